#include "common/patientfile.h"

#include "common/fileio.h"

#include <QDir>
#include <QFileInfo>

namespace vel {

QString stageWord(Stage stage)
{
    switch (stage) {
    case Stage::PreTx: return QStringLiteral("PRE-TX");
    case Stage::Progress: return QStringLiteral("PROGRESS");
    case Stage::Final: return QStringLiteral("FINAL");
    case Stage::PostTx: return QStringLiteral("POST-TX");
    }
    return QString();
}

QString stageSuffix(Stage stage)
{
    return QLatin1Char('-') + stageWord(stage) + kindSuffix(FileKind::Tweed);
}

namespace {

// OPEN's order: the first word found wins, Pre-TX when none is.
constexpr Stage kOpenOrder[] = {Stage::PostTx, Stage::Progress, Stage::Final};

QString dashed(Stage stage)
{
    return QLatin1Char('-') + stageWord(stage);
}

}  // namespace

Stage stageFromFileName(const QString& fileName)
{
    for (const Stage s : kOpenOrder) {
        if (fileName.contains(dashed(s)))
            return s;
    }
    return Stage::PreTx;
}

QString kindSuffix(FileKind kind)
{
    switch (kind) {
    case FileKind::Tweed: return QStringLiteral(".twe");
    case FileKind::Bolton: return QStringLiteral(".bol");
    case FileKind::Outline: return QStringLiteral(".otl");
    case FileKind::History: return QStringLiteral(".pln");
    }
    return QString();
}

QString kindCaption(FileKind kind)
{
    switch (kind) {
    case FileKind::Tweed: return QStringLiteral("Tweed Analysis");
    case FileKind::Bolton: return QStringLiteral("Bolton Analysis");
    case FileKind::Outline: return QStringLiteral("Treatment Outline");
    case FileKind::History: return QStringLiteral("Treatment History");
    }
    return QString();
}

bool openAccepts(const QString& path, FileKind kind)
{
    return path.contains(kindSuffix(kind));
}

QString PatientFileName::subject() const
{
    return kind == FileKind::Tweed ? stageWord(stage) : kindCaption(kind);
}

std::optional<FileKind> kindOfName(const QString& fileName, SuffixCase suffixCase)
{
    const Qt::CaseSensitivity cs = suffixCase == SuffixCase::Any ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (const FileKind kind : kFileKinds) {
        if (fileName.endsWith(kindSuffix(kind), cs))
            return kind;
    }
    return std::nullopt;
}

std::optional<PatientFileName> classify(const QString& fileName, SuffixCase suffixCase)
{
    if (const std::optional<FileKind> kind = kindOfName(fileName, suffixCase)) {
        PatientFileName name;
        name.kind = *kind;
        name.patient = fileName.chopped(kindSuffix(*kind).size());
        if (*kind == FileKind::Tweed) {
            name.stage = stageFromFileName(fileName);
            // The patient is what comes before the stage's word, where the
            // name holds it: "MARIA-FINAL.twe" and "MARIA-FINAL-2.twe" are
            // both MARIA's; "MARIA.twe", which OPEN takes as Pre-TX, too.
            const qsizetype at = fileName.indexOf(dashed(name.stage));
            if (at >= 0)
                name.patient = fileName.left(at);
        }
        if (name.patient.isEmpty())
            return std::nullopt;
        return name;
    }
    return std::nullopt;
}

QString patientFileName(const QString& patient, FileKind kind, Stage stage)
{
    return kind == FileKind::Tweed ? patient + stageSuffix(stage) : patient + kindSuffix(kind);
}

QList<StageFile> patientStageFiles(const QString& folder, const QString& patient)
{
    const QDir dir(folder);
    QList<StageFile> files;
    QStringList others;  // read once, only when a stage is not under the name SAVE writes
    bool listed = false;
    for (const Stage stage : kStages) {
        const QString own = patientFileName(patient, FileKind::Tweed, stage);
        if (QFileInfo(dir.filePath(own)).isFile()) {
            files.append({stage, dir.filePath(own)});
            continue;
        }
        if (!listed) {
            others = dir.entryList({QLatin1Char('*') + kindSuffix(FileKind::Tweed)},
                                   QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
            listed = true;
        }
        // Otherwise the first other name, in name order, that classify()
        // gives this patient's stage: OPEN would take it as that stage.
        for (const QString& name : std::as_const(others)) {
            const auto c = classify(name);
            if (c && c->patient == patient && c->stage == stage) {
                files.append({stage, dir.filePath(name)});
                break;
            }
        }
    }
    return files;
}

UnusableName::UnusableName(const QString& name)
    : std::runtime_error(QStringLiteral("\"%1\" cannot be used as a patient's file name.").arg(name).toStdString())
{
}

QString patientFilePath(const WorkingFolder& folder, const QString& name, const QString& suffix)
{
    const QString fileName = name + suffix;
    // A leading dot would also make a hidden file: OPEN would not list it and
    // a copy of the folder might leave it behind. That covers "." and "..".
    bool usable = !name.isEmpty() && !name.startsWith(QLatin1Char('.'));
    for (const QChar c : fileName)
        usable = usable && c != QLatin1Char('/') && c != QLatin1Char('\\') && c.unicode() >= 32;
    if (!usable)
        throw UnusableName(name);
    const QFileInfo analyses(folder.analyses());
    const QString root = QDir::toNativeSeparators(folder.root());
    if (analyses.exists() && !analyses.isDir())
        throw FileError(folder.analyses(),
                        QStringLiteral("this is a file, not a folder. The patients' files are kept in a folder named "
                                       "\"Analyses\" in %1: move this file away, put the folder back (or restore it "
                                       "from a backup) and try again.")
                            .arg(root));
    if (!analyses.isDir())
        throw FileError(folder.analyses(),
                        QStringLiteral("the patients' folder is missing. Create a folder named \"Analyses\" in %1 "
                                       "(or restore it from a backup) and try again.")
                            .arg(root));
    const QString path = QDir(folder.analyses()).filePath(fileName);
    const QFileInfo info(path);
    // A link is followed only as long as it stays among the patients' files:
    // saving through it must never replace or extend a file elsewhere.
    if (info.isSymLink()) {
        const QString target = QDir::toNativeSeparators(info.symLinkTarget());
        if (!info.exists())
            throw FileError(path, QStringLiteral("this is a link to a file that is not there (%1). Remove the link "
                                                 "from \"Analyses\" and try again.")
                                      .arg(target));
        const QString inside = QDir(folder.analyses()).canonicalPath() + QLatin1Char('/');
        if (!info.canonicalFilePath().startsWith(inside))
            throw FileError(path, QStringLiteral("this is a link to a file outside the patients' folder (%1), and "
                                                 "patient files are only written inside \"Analyses\". Put the file "
                                                 "itself in place of the link and try again.")
                                      .arg(target));
    }
    // Otherwise "already saved" checks would take the folder for the patient's file.
    if (info.isDir())
        throw FileError(path, QStringLiteral("this is a folder, not a patient's file. Move or rename the folder in "
                                             "\"Analyses\" and try again."));
    if (info.exists() && !info.isFile())
        throw FileError(path, QStringLiteral("this is not an ordinary file (it is a pipe, a device or a socket), so "
                                             "it is not used. Remove it from \"Analyses\" and try again."));
    return path;
}

}  // namespace vel
