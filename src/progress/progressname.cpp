/*
 * Finds the saved Tweed stages for a name as the user typed it, and builds the titles and file
 * name of the treatment progress report. The lookup tries the exact name first and only then
 * compares folded names across the folder's Tweed files.
 */
#include "progress/progressname.h"

#include "patients/patientindex.h"

#include <QDir>

namespace vel {

StageLookup lookUpStages(const QString& folder, const QString& typed)
{
    StageLookup found;
    found.files = patientStageFiles(folder, typed);
    if (!found.files.isEmpty()) {
        found.patient = typed;
        return found;
    }
    const QString wanted = foldForSearch(typed.trimmed());
    if (wanted.isEmpty())
        return found;
    // Only Tweed files are listed, hidden and system ones included, sorted by name.
    const QStringList names = QDir(folder).entryList({QLatin1Char('*') + kindSuffix(FileKind::Tweed)},
                                                     QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& name : names) {
        const auto c = classify(name);
        // A patient has one file per stage, so each name is added only once.
        if (c && c->kind == FileKind::Tweed && !found.alike.contains(c->patient) && foldForSearch(c->patient) == wanted)
            found.alike.append(c->patient);
    }
    // With exactly one alike name, it becomes the patient and the list is emptied; with none or
    // several, the patient stays empty.
    if (found.alike.size() == 1) {
        found.patient = found.alike.takeFirst();
        found.files = patientStageFiles(folder, found.patient);
    }
    return found;
}

QString progressDocument()
{
    return QStringLiteral("Treatment Progress");
}

QString progressTitle(const QString& patient)
{
    return patient + QStringLiteral(" \u2014 ") + progressDocument();
}

QString progressPdfBase(const QString& patient)
{
    QString name = patient;
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    return name + QStringLiteral(" - ") + progressDocument();
}

}  // namespace vel
