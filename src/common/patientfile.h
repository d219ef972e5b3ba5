#pragma once
#include "common/workingfolder.h"

#include <QString>
#include <QStringList>

#include <iterator>
#include <optional>
#include <stdexcept>

// What a patient file is: its kind, and for a Tweed analysis the stage of
// treatment it was taken at, told from its name the way the tabs' OPEN tells
// them, and the name a tab's SAVE gives it. Every window, list and the export
// ask here, so that one name is one file of one kind everywhere.
namespace vel {

// The stages of treatment a Tweed analysis is taken at, in clinical order.
enum class Stage { PreTx, Progress, Final, PostTx };
inline constexpr Stage kStages[] = {Stage::PreTx, Stage::Progress, Stage::Final, Stage::PostTx};
inline constexpr int kStageCount = static_cast<int>(std::size(kStages));

QString stageWord(Stage stage);    // "PRE-TX" ...
QString stageSuffix(Stage stage);  // "-PRE-TX.twe" ...
// The stage a file's name names, as OPEN of a Tweed file selects it: Post-TX
// when it holds "-POST-TX", otherwise Progress for "-PROGRESS", otherwise
// Final for "-FINAL", otherwise Pre-TX. Case-sensitive, anywhere in the name.
Stage stageFromFileName(const QString& fileName);

// The kinds of patient file.
enum class FileKind { Tweed, Bolton, Outline, History };
inline constexpr FileKind kFileKinds[] = {FileKind::Tweed, FileKind::Bolton, FileKind::Outline, FileKind::History};

QString kindSuffix(FileKind kind);  // ".twe", ".bol", ".otl", ".pln"
// What the title and the questions call a file of the kind: "Bolton
// Analysis" ...; a Tweed file is called by its stage's word instead.
QString kindCaption(FileKind kind);
// OPEN's own test of the path a dialog returned: it names a file of the
// kind when it holds the kind's suffix anywhere.
bool openAccepts(const QString& path, FileKind kind);

struct PatientFileName {
    QString patient;
    FileKind kind = FileKind::Tweed;
    Stage stage = Stage::PreTx;  // a Tweed file's; Pre-TX for the others
    // "PRE-TX" for a Tweed file, the kind's caption for the others.
    QString subject() const;
    friend bool operator==(const PatientFileName&, const PatientFileName&) = default;
};

enum class SuffixCase { AsWritten, Any };
// The kind a file's name ends in; nothing for another name.
std::optional<FileKind> kindOfName(const QString& fileName, SuffixCase suffix = SuffixCase::AsWritten);
// The patient, kind and stage a file's name stands for: the kind by the
// suffix the tabs write (`Any`: in any case as well, as the export accepts),
// a Tweed file's stage by OPEN's test, and the patient the name before the
// stage's "-WORD" (the whole name before the suffix when it holds none).
// Nothing for a name of no kind or of no patient.
std::optional<PatientFileName> classify(const QString& fileName, SuffixCase suffix = SuffixCase::AsWritten);

// The name SAVE gives the file: "MARIA-FINAL.twe", "MARIA.bol".
QString patientFileName(const QString& patient, FileKind kind, Stage stage = Stage::PreTx);

// A patient's Tweed files in a folder, one a stage in clinical order: each
// name that classify() gives to the patient, the one SAVE would write
// preferred where two claim a stage.
struct StageFile {
    Stage stage;
    QString path;
};
QList<StageFile> patientStageFiles(const QString& folder, const QString& patient);
// Whether a patient's Tweed stages make a treatment progress: two or more.
inline bool showsProgress(qsizetype stages)
{
    return stages >= 2;
}

// A patient name that would take a file out of the patients' folder (or
// cannot name a file at all).
class UnusableName : public std::runtime_error {
public:
    explicit UnusableName(const QString& name);
};

// The patient's file in the Analyses folder: the name as typed plus the
// suffix. Names come from the name filter, but also from files, so the check
// is made here, where the path is built. The Analyses folder missing or not
// a folder, or a folder where the patient's file would be, is a FileError.
QString patientFilePath(const WorkingFolder& folder, const QString& name, const QString& suffix);

}  // namespace vel
