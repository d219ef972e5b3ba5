#pragma once
#include "bolton/boltontables.h"
#include "progress/tweedprogress.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <utility>

// A stored analysis as its tab shows it right after OPEN on a freshly
// started program: the same restore, the same calculation without questions,
// and for a Tweed file with guidance the guidance on the stored answers.
// Nothing is counted and nothing is written.
namespace vel {

struct ExportedAnalysis {
    QString file;
    QString kind;  // "tweed" or "bolton"
    QList<std::pair<QString, QString>> fields;   // entry fields by control name, in tab order
    QList<std::pair<QString, QString>> results;  // every result label, empty ones included
    QStringList messages;                         // the warnings the tab would have shown

    // Fields and results together, for the report parameters.
    QMap<QString, QString> controls() const;
};

// Both read the file and throw FileError when it cannot be read or is too
// short; the analysis is named by the path as shown (the stage comes from
// its name).
ExportedAnalysis exportTweedFile(const FilePath& path);
ExportedAnalysis exportBoltonFile(const FilePath& path, const BoltonTables& tables);
// The same for a record already read; `path` names it.
ExportedAnalysis exportTweedRecord(const QString& path, const struct TweedRecord& record);
ExportedAnalysis exportBoltonRecord(const QString& path, const struct BoltonRecord& record, const BoltonTables& tables);

// One JSON array, an object per analysis, keys in the order above, written
// a piece at a time as each analysis is read: jsonStart(), appendJsonAnalysis()
// for each (the first with `first`), jsonEnd(). An analysis is added to the
// end of `out`, the output's own buffer: nothing is made for it alone.
QByteArray jsonStart();
void appendJsonAnalysis(QByteArray& out, const ExportedAnalysis& analysis, bool first);
QByteArray jsonEnd();
// A spreadsheet per kind (RFC 4180, UTF-8) a line at a time: the headings
// of a kind, and an analysis's row for its own kind. A cell a spreadsheet
// would run as a formula starts with an apostrophe.
QByteArray csvHeader(const QString& kind);
QByteArray csvRow(const ExportedAnalysis& analysis);

// Treatment progress. A patient's stages as one JSON object (after a comma
// and a line break unless `first`): the patient, the stages present, the
// reason of each stage without values, and every row's values by stage with
// its change. And the spreadsheet: one row per patient and measurement, a
// column per stage.
QByteArray progressJson(const TweedProgress& progress, bool first);
// The change's column is headed as each patient's own change is
// (`changeHeading`): the stages it compares where all of them compare the
// same, and said to run between the first and last stages with values where
// they differ.
// Every spreadsheet begins with UTF-8's byte-order mark: without it a
// spreadsheet program on another system reads "JOÃO" in its own code page.
inline constexpr char kSpreadsheetStart[] = "\xEF\xBB\xBF";
QByteArray progressCsvHeader(const QStringList& changeHeadings = {});
QByteArray progressCsvRows(const TweedProgress& progress);

}  // namespace vel
