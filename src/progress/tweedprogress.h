#pragma once
#include "common/controltexts.h"
#include "report/progressplot.h"
#include "tweed/tweedanalysis.h"
#include "tweed/tweedfile.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A patient's Tweed analyses stage by stage, as OPEN of each file shows
// them, with what treatment changed from the first stage to the last.
namespace vel {

// How a row's change is told.
enum class ProgressKind {
    Number,   // "+2.5": as many decimals as the more precise text, at least one
    Percent,  // "+3": whole points, as the ratio is shown
    Text,     // no change: the facial height index, the grade
};

struct ProgressRowSpec {
    const char* control;  // the Tweed tab's control
    const char* caption;  // UTF-8, unique within the table
    ProgressKind kind;
    std::optional<TweedNorm> norm;  // the range its caption on the tab states
};

// The Tweed analysis's rows in order: the twenty entries, ANB, PFH/AFH, the
// facial height index, the headfilm discrepancy, the three areas and the
// total, the difficulty index items and totals, the grade.
const QList<ProgressRowSpec>& progressRows();

// Last minus first, from the texts as shown, by the program's one rounding
// rule; empty when either text is not a number.
QString progressChange(const QString& first, const QString& last, ProgressKind kind);

// One stage's file, read and opened.
struct ProgressStage {
    Stage stage = Stage::PreTx;
    QString path;
    // Why this stage shows no values: the file could not be read, or its
    // analysis fails the checks OPEN makes (the tab's own warning).
    QString problem;
    ControlTexts shown;  // control → text, as the tab shows it
    bool hasValues() const { return problem.isEmpty(); }
};

// Reads a stage file and runs OPEN's calculation on it; never throws.
ProgressStage readProgressStage(const QString& path);
// The same for a record already read; `path` names it (the stage comes from its name).
ProgressStage progressStage(const QString& path, const TweedRecord& record);
// A stage whose file could not be read, and why.
ProgressStage unreadStage(const QString& path, const QString& problem);

struct ProgressRow {
    ProgressRowSpec spec;
    QStringList values;  // one per stage, in the stages' order; empty for a stage without values
    QString change;      // last stage with values minus the first one
};

struct TweedProgress {
    QString patient;
    QList<ProgressStage> stages;  // in clinical order
    QList<ProgressRow> rows;
    // Stages that have values: a change needs two.
    int comparable() const;
};

// The heading of the change: "Change" where it runs from the first stage
// shown to the last, otherwise the stages it compares, "Change (POST-TX −
// PROGRESS)", so a first or last stage without values is not read as part
// of it.
QString changeHeading(const TweedProgress& progress);

// The stages in clinical order, side by side.
TweedProgress compareStages(const QString& patient, QList<ProgressStage> stages);

// The rows a plot shows unless others are chosen: FMA, FMIA, IMPA and ANB.
QStringList defaultPlotRows();
// The chosen rows' values over the stages; FMA, FMIA, IMPA and ANB with the
// band of the norm their captions state.
ProgressPlot progressPlot(const TweedProgress& progress, const QStringList& controls = defaultPlotRows());


}  // namespace vel
