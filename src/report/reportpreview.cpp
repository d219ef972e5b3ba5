/*
 * Shows a rendered report in a modal dialog. A print preview widget asks for its pages through
 * paintRequested and gets them from renderReport, while a tool bar prints, sets up the page, saves
 * a PDF, zooms and closes. The printer carries the report's own margin-free paper, so the preview
 * and the printout come from one painting. Saving renders the report again into PDF bytes instead
 * of using the preview, and a failed write is reported through the messenger.
 */
#include "report/reportpreview.h"

#include "common/desktop.h"
#include "common/messenger.h"

#include "report/reportrenderer.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QFileInfo>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QSaveFile>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace vel {

namespace {

const QString kTitle = QStringLiteral("Velmora");

// The save dialog suggests pdfName in the current directory; cancelling it gives an empty path,
// which ends here with nothing written.
void savePdf(Desktop& desktop, Messenger& messenger, const Report& report, const ReportParameters& params,
             int lastPage, const QString& baseDir, const QString& pdfName, const QString& title)
{
    QString path = desktop.chooseSaveFile(QStringLiteral("Save as PDF"), QDir::current().absoluteFilePath(pdfName),
                                          QStringLiteral("PDF files (*.pdf)"));
    if (path.isEmpty())
        return;
    // The extension is added only when absent in any letter case: "report" becomes "report.pdf",
    // while "Scan.PDF" stays as it is.
    if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        path += QLatin1String(".pdf");
    QSaveFile file(path);
    // QSaveFile replaces the target only on commit, and the chain stops at the first failing step.
    // A failure therefore leaves any earlier file in place, and the box shows the file name with
    // the device's error text.
    const bool written = file.open(QIODevice::WriteOnly) && file.write(renderReportToPdf(report, params, lastPage, baseDir, title)) >= 0
                         && file.commit();
    if (!written)
        messenger.error(kTitle, {QStringLiteral("%1: %2").arg(QFileInfo(path).fileName(), file.errorString())});
}

}  // namespace

void QtReportViewer::show(const Report& report, const ReportParameters& params, int lastPage, const QString& baseDir,
                          const QString& pdfName, const QString& title)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(reportPageLayout(report));
    // Full-page mode on the margin-free layout makes the whole sheet paintable, matching the
    // definition's positions, which count from the paper's corner.
    printer.setFullPage(true);
    printer.setDocName(QStringLiteral("Printing..."));

    QDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(title.isEmpty() ? kTitle : title);
    dialog.setWindowModality(Qt::ApplicationModal);
    // A page at 100 % where the screen allows it. A page wider than that (a
    // landscape report) is fitted to the width instead: cut at the right, its
    // last columns would not be seen at all.
    const QRect screen = dialog.screen()->availableGeometry();
    // Example at 96 dpi: A4 portrait is about 794 px, plus 80 makes 874, so the dialog takes the
    // 900 minimum and the page shows at 100 %. A4 landscape is about 1123 px, plus 80 makes 1203,
    // which a 1280 px screen caps at 1152, so fullSize is false.
    const int pageWidth = printer.pageLayout().fullRectPixels(dialog.logicalDpiX()).width();
    constexpr int kAroundPage = 80;  // the frame, the page's margin and the scroll bar
    dialog.resize(std::min(std::max(900, pageWidth + kAroundPage), screen.width() * 9 / 10),
                  std::min(1000, screen.height() * 9 / 10));
    const bool fullSize = pageWidth + kAroundPage <= dialog.width();

    auto* tools = new QToolBar(&dialog);
    auto* preview = new QPrintPreviewWidget(&printer, &dialog);
    auto* status = new QStatusBar(&dialog);
    status->setSizeGripEnabled(true);
    auto* where = new QLabel(status);
    status->addPermanentWidget(where);
    QObject::connect(preview, &QPrintPreviewWidget::previewChanged, where, [preview, where] {
        where->setText(QStringLiteral("Page %1 of %2").arg(preview->currentPage()).arg(preview->pageCount()));
    });
    auto* layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tools);
    layout->addWidget(preview, 1);
    layout->addWidget(status);

    // The same painting serves the preview and the printer; only the status
    // line tells which one is running.
    QString statusText = QStringLiteral("Generating page %p");
    // Captured by reference: dialog.exec below keeps this frame alive while the preview can ask
    // for pages. statusText is read at each paint, so the Print action can change its wording.
    QObject::connect(preview, &QPrintPreviewWidget::paintRequested, &dialog, [&](QPrinter* target) {
        renderReport(report, params, lastPage, target, baseDir, [&](int page) {
            status->showMessage(QString(statusText).replace(QLatin1String("%p"), QString::number(page)));
            // Painted at once: the event loop does not run until all pages are done.
            status->repaint();
        });
        status->clearMessage();
    });

    const auto add = [&](const QString& text, const QKeySequence& key, auto slot) {
        QAction* action = tools->addAction(text);
        action->setShortcut(key);
        QObject::connect(action, &QAction::triggered, &dialog, slot);
        return action;
    };
    add(QStringLiteral("Print…"), QKeySequence::Print, [&] {
        QPrintDialog ask(&printer, &dialog);
        ask.setWindowTitle(kTitle);
        if (ask.exec() != QDialog::Accepted)
            return;
        // preview->print paints onto the printer through the same paintRequested handler; the
        // wording is swapped only around that call.
        statusText = QStringLiteral("Printing page %p");
        preview->print();
        statusText = QStringLiteral("Generating page %p");
    });
    // An accepted page setup changes the printer's layout, and updatePreview then paints the pages
    // again for it.
    add(QStringLiteral("Page setup…"), QKeySequence(), [&] {
        QPageSetupDialog setup(&printer, &dialog);
        setup.setWindowTitle(kTitle);
        if (setup.exec() == QDialog::Accepted)
            preview->updatePreview();
    });
    add(QStringLiteral("Save as PDF…"), QKeySequence::SaveAs, [&] {
        // The PDF is rendered from the report's own page layout, so changes made in Page setup do
        // not reach it.
        savePdf(desktop_, messenger_, report, params, lastPage, baseDir, pdfName, title);
    });
    tools->addSeparator();
    add(QStringLiteral("Zoom in"), QKeySequence::ZoomIn, [&] { preview->zoomIn(); });
    add(QStringLiteral("Zoom out"), QKeySequence::ZoomOut, [&] { preview->zoomOut(); });
    add(QStringLiteral("100 %"), QKeySequence(Qt::CTRL | Qt::Key_0), [&] { preview->setZoomFactor(1.0); });
    tools->addSeparator();
    add(QStringLiteral("Close"), QKeySequence::Close, [&] { dialog.reject(); });

    if (fullSize) {
        preview->setZoomMode(QPrintPreviewWidget::CustomZoom);
        preview->setZoomFactor(1.0);
    } else {
        preview->setZoomMode(QPrintPreviewWidget::FitToWidth);
    }
    // Blocks until the dialog closes; the printer, the widgets and everything the lambdas capture
    // live on this frame.
    dialog.exec();
}

}  // namespace vel
