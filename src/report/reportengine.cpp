/*
 * Prints named reports. It keeps the text parameters set by the program, loads the definitions
 * file from the working folder on first use, and hands the chosen report with those parameters to
 * the viewer inside the messenger's modal section. A missing file, something other than a regular
 * file in its place, an unreadable definition or an unknown report name each ends the print with
 * an error under the given title. An unknown name is reported only when the caller asks for it.
 */
#include "report/reportengine.h"

#include "common/fileio.h"

#include "common/messenger.h"
#include "common/texts.h"
#include "report/reportviewer.h"

#include <QFileInfo>

namespace vel {

ReportEngine::ReportEngine(WorkingFolder folder, Messenger& messenger, ReportViewer& viewer)
    : folder_(std::move(folder)), messenger_(messenger), viewer_(viewer)
{
}

void ReportEngine::setParameter(const QString& name, const QString& text)
{
    // Removing the name on empty text keeps params_ free of empty values.
    if (text.isEmpty())
        params_.remove(name);
    else
        params_.insert(name, text);
}

QString pdfFileName(const QString& patient, const QString& reportName)
{
    // Example: patient " P1 " and report "Summary" give "P1 - Summary.pdf". Slashes, backslashes
    // and control characters become '_', so the name stays a single file name.
    QString name = patient.trimmed().isEmpty() ? reportName : patient.trimmed() + QStringLiteral(" - ") + reportName;
    for (QChar& c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 32)
            c = QLatin1Char('_');
    }
    return name + QStringLiteral(".pdf");
}

void ReportEngine::print(const QString& reportName, const QString& title, const QString& patient, bool tellMissing,
                         const std::optional<Document>& document)
{
    const QString path = folder_.reportDefinitions();
    if (!QFileInfo::exists(path)) {
        messenger_.error(title, missingFilesLines());
        return;
    }
    // Something else in the file's place is named, not taken for a missing file.
    try {
        requireRegularFile(path);
    } catch (const FileError& e) {
        messenger_.error(title, {e.message()});
        return;
    }
    // Definitions are kept after the first successful load, and later edits to the file are not
    // read. A failed load stores nothing, so the next print tries again.
    if (!definitions_) {
        try {
            definitions_ = ReportDefinitions::load(path);
        } catch (const ReportError& e) {
            messenger_.error(title, {e.text()});
            return;
        }
    }
    const Report* report = definitions_->find(reportName);
    if (!report) {
        // When tellMissing is false, an absent report is skipped silently.
        if (tellMissing)
            messenger_.error(title, {QStringLiteral("The report layouts (%1) have no \"%2\".").arg(QFileInfo(path).fileName(), reportName),
                                     QStringLiteral("This version's layouts hold it: an update places them beside the old ones"),
                                     QStringLiteral("as %1.new.").arg(QFileInfo(path).fileName())});
        return;
    }
    // A given document supplies its own PDF name and title; otherwise the name comes from the
    // patient and the report, and the title is left empty.
    const QString pdfName = document ? document->pdfName : pdfFileName(patient, reportName);
    const QString shownTitle = document ? document->title : QString();
    // The lambda captures by reference, so report and params_ are used while the call is still
    // running.
    messenger_.whileModal([&] { viewer_.show(*report, params_, lastPage_, definitions_->baseDir(), pdfName, shownTitle); });
}

}  // namespace vel
