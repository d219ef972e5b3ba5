/*
 * Drives the program's file dialogs and report preview from inside their own modal event loops and
 * checks how they look and what they leave behind. whenModal sets up a zero-interval timer before
 * a blocking call opens a modal window; the timer's handler then runs inside that window's exec
 * loop and acts once the window is ready. whenTheDialogShowsFiles builds on it to wait until a
 * file dialog has listed its folder, run a check and cancel the dialog. The tests set up files,
 * the working directory and the shared dialog settings, make the blocking call, then assert on
 * what the callbacks recorded. main points the shared settings at a temporary folder first.
 */
#include "app/qtseams.h"
#include "report/reportdefinition.h"
#include "report/reportengine.h"
#include "report/reportpreview.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QGraphicsView>
#include <QHeaderView>
#include <QPrintPreviewWidget>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

#include <functional>

namespace {

// Once a modal window is up and `ready` for it, runs `act` on it. No real
// time is waited: the polling runs in the window's own event loop.
void whenModal(const std::function<bool(QWidget*)>& ready, const std::function<void(QWidget*)>& act)
{
    // The clock and timer live on the heap because the lambda outlives this function; the lambda
    // copies both pointers, and the timeout branch frees them.
    auto* clock = new QElapsedTimer;
    clock->start();
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [=] {
        QWidget* modal = QApplication::activeModalWidget();
        // Keeps polling until a modal widget exists and satisfies `ready`, or 20 000 ms have
        // passed. In the timeout case the code below still goes ahead with whatever modal is up,
        // even one that is not ready.
        if (!(modal && ready(modal)) && clock->elapsed() < 20000)
            return;
        poll->stop();
        // deleteLater rather than delete, because the timer is still emitting the signal whose
        // handler is running here.
        poll->deleteLater();
        delete clock;
        if (modal)
            act(modal);
    });
    // An interval of 0 fires whenever the event loop is idle, so this must be armed before the
    // blocking call that opens the modal. The modal's own loop then delivers the ticks.
    poll->start(0);
}

// Runs `check` on the file dialog once it shows the folder's files, then cancels it.
void whenTheDialogShowsFiles(const std::function<void(QFileDialog*)>& check, bool* ran)
{
    // Ready means a QFileDialog whose "treeView" child shows at least two rows under its root.
    // That is only true once the file-system model has listed the folder, which is filled
    // asynchronously.
    const auto loaded = [](QWidget* w) {
        auto* files = qobject_cast<QFileDialog*>(w) ? w->findChild<QTreeView*>(QStringLiteral("treeView")) : nullptr;
        return files && files->model()->rowCount(files->rootIndex()) >= 2;
    };
    whenModal(loaded, [=](QWidget* w) {
        // On a timeout `check` is skipped and `*ran` stays false, so the caller's QVERIFY(ran)
        // fails instead of the test hanging.
        if (loaded(w)) {
            check(static_cast<QFileDialog*>(w));
            *ran = true;
        }
        // The dialog is rejected in every case, so the blocking call that opened it returns.
        static_cast<QDialog*>(w)->reject();
    });
}

void makeFiles(const QString& folder, const QStringList& names)
{
    for (const QString& name : names) {
        QFile f(QDir(folder).filePath(name));
        // A failing QVERIFY here returns only from this helper, not from the calling test.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(199 * 1024, '\0'));
    }
}

// Qt's own dialog without places, in detail view, every column as wide as
// its caption and its cells and all of them in sight.
void checkTheLook(QFileDialog* dialog)
{
    QVERIFY(dialog->testOption(QFileDialog::DontUseNativeDialog));
    auto* sidebar = dialog->findChild<QWidget*>(QStringLiteral("sidebar"));
    QVERIFY(sidebar && !sidebar->isVisible());

    // The cells' widths are public on the base class only.
    QAbstractItemView* files = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    QVERIFY(files->isVisible());
    // The header is reached through QTreeView, so the pointer is cast back down.
    QHeaderView* header = static_cast<QTreeView*>(files)->header();
    // Every visible column has to fit within the viewport's width, measured from its left edge at
    // 0.
    const int room = files->viewport()->width();
    for (int column = 0; column < header->count(); ++column) {
        // Asking for the cells' width lays the view out first.
        const int cells = files->sizeHintForColumn(column);
        const int size = header->sectionSize(column);
        const int start = header->sectionViewportPosition(column);
        const QString caption = header->model()->headerData(column, Qt::Horizontal).toString();
        const QString what = QStringLiteral("%1: %2 px, %3 for the caption, %4 for the files, at %5..%6 of %7")
                                 .arg(caption)
                                 .arg(size)
                                 .arg(header->sectionSizeHint(column))
                                 .arg(cells)
                                 .arg(start)
                                 .arg(start + size)
                                 .arg(room);
        // Column 2 may be hidden. Every other column must be visible, and `what` carries the
        // measurements into any failure message.
        if (column != 2)  // Name, Size and Date Modified; the type is a courtesy
            QVERIFY2(!header->isSectionHidden(column), qPrintable(what));
        if (header->isSectionHidden(column))
            continue;
        QVERIFY2(size >= header->sectionSizeHint(column), qPrintable(what));
        QVERIFY2(size >= cells, qPrintable(what));
        QVERIFY2(start >= 0 && start + size <= room, qPrintable(what));
    }
}

}  // namespace

// The program's file dialogs, as it shows them.
class FileDialogsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void openShowsTheFolderWithoutPlacesAndWithWholeColumns();
    void saveAsPdfOffersThePatientsReport();
    void thePreviewShowsTheWholeWidth_data();
    void thePreviewShowsTheWholeWidth();
};

void FileDialogsTest::openShowsTheFolderWithoutPlacesAndWithWholeColumns()
{
    QTemporaryDir work;
    // The dialog must list at least two entries, and two of the three files created match the
    // filter passed below.
    const QString folder = work.filePath(QStringLiteral("Analyses"));
    QVERIFY(QDir().mkpath(folder));
    makeFiles(folder, {QStringLiteral("MARIA DA CONCEICAO SILVA SANTOS-PRE-TX.twe"), QStringLiteral("ANA-POST-TX.twe"),
                       QStringLiteral("ANA.bol")});
    // What other Qt programs' dialogs left in the settings all of them share.
    const QStringList places{QStringLiteral("file:///usr")};
    const QStringList history{QStringLiteral("file:///var")};
    {
        // These are the organisation-wide settings that Qt dialogs share. The scope ends here so
        // the values are written before the dialog reads them.
        QSettings shared(QSettings::UserScope, QStringLiteral("QtProject"));
        shared.setValue(QStringLiteral("FileDialog/shortcuts"), places);
        shared.setValue(QStringLiteral("FileDialog/history"), history);
    }
    // The working directory is recorded so the test can check that choosing a file leaves it
    // unchanged.
    const QString cwd = QDir::currentPath();

    bool ran = false;
    // Armed before chooseFile, which blocks until the dialog is cancelled.
    whenTheDialogShowsFiles(
        [&](QFileDialog* dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Open..."));
            QCOMPARE(QDir(dialog->directory()).canonicalPath(), QDir(folder).canonicalPath());
            QCOMPARE(dialog->nameFilters(), QStringList{QStringLiteral("Tweed Analysis file (*.twe)")});
            QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFile);
            // The history seeded into the shared settings must not appear in this dialog.
            QVERIFY(!dialog->history().contains(QStringLiteral("/var")));
            checkTheLook(dialog);
        },
        &ran);
    vel::QtDesktop desktop;
    const QString chosen =
        desktop.chooseFile(folder, QStringLiteral("Tweed Analysis file (*.twe)"), QStringLiteral("*.twe"));
    QVERIFY(ran);
    // The dialog was rejected, so no file is returned.
    QCOMPARE(chosen, QString());
    QCOMPARE(QDir::currentPath(), cwd);
    // No folder of this program's patients is remembered, nothing of the others' is lost.
    QSettings shared(QSettings::UserScope, QStringLiteral("QtProject"));
    QCOMPARE(shared.value(QStringLiteral("FileDialog/shortcuts")).toStringList(), places);
    QCOMPARE(shared.value(QStringLiteral("FileDialog/history")).toStringList(), history);
    QVERIFY(!shared.contains(QStringLiteral("FileDialog/lastVisited")));
}

void FileDialogsTest::saveAsPdfOffersThePatientsReport()
{
    const vel::ReportDefinitions reports =
        vel::ReportDefinitions::load(QString::fromUtf8(VELMORA_DATA_DIR "/Análises.rav"));
    const vel::Report* report = reports.find(QStringLiteral("report2"));
    QVERIFY(report);
    QTemporaryDir work;
    // The two PDFs give the save dialog enough rows to count as loaded.
    makeFiles(work.path(), {QStringLiteral("ANA - report2.pdf"), QStringLiteral("JOSE DA SILVA - report4.pdf")});
    const QString cwd = QDir::currentPath();
    // The assertion below expects the suggested file in the working directory, so the working
    // directory is moved into the scratch folder.
    QDir::setCurrent(work.path());

    QString offered;
    bool ran = false;
    const auto isPreview = [](QWidget* w) { return w->windowTitle() == QLatin1String("Velmora"); };
    // Nested use of whenModal: inside the preview's loop, the file-dialog poll is armed and then
    // the save action is triggered. Its dialog runs its own nested loop, gets cancelled, and
    // trigger returns before the preview is rejected.
    whenModal(isPreview, [&](QWidget* preview) {
        QAction* save = nullptr;
        for (QAction* a : preview->findChildren<QAction*>()) {
            // The match is on the exact text, including the single ellipsis character.
            if (a->text() == QString::fromUtf8("Save as PDF…"))
                save = a;
        }
        if (save) {
            whenTheDialogShowsFiles(
                [&](QFileDialog* dialog) {
                    QCOMPARE(dialog->windowTitle(), QStringLiteral("Save as PDF"));
                    QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
                    // The first selected file is the name the dialog proposes.
                    offered = dialog->selectedFiles().value(0);
                    checkTheLook(dialog);
                },
                &ran);
            save->trigger();
        }
        static_cast<QDialog*>(preview)->reject();
    });
    vel::QtMessenger messenger;
    vel::QtDesktop desktop;
    vel::QtReportViewer viewer(messenger, desktop);
    // show blocks until the preview closes, which is when the callback above rejects it.
    viewer.show(*report, {{QStringLiteral("nome"), QStringLiteral("Patient:  MARIA SILVA")}}, 1, reports.baseDir(),
                vel::pdfFileName(QStringLiteral("MARIA SILVA"), QStringLiteral("report2")), QString());
    // Restored before any check, because a failing QVERIFY returns early.
    QDir::setCurrent(cwd);
    QVERIFY(ran);
    QCOMPARE(offered, QDir(work.path()).filePath(QStringLiteral("MARIA SILVA - report2.pdf")));
    QVERIFY(!QFile::exists(offered));  // cancelled: nothing written
    QVERIFY(!QSettings(QSettings::UserScope, QStringLiteral("QtProject")).contains(QStringLiteral("FileDialog/lastVisited")));
}

void FileDialogsTest::thePreviewShowsTheWholeWidth_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("portrait") << QStringLiteral("report2");
    QTest::newRow("landscape, treatment progress") << QStringLiteral("report5");
}

void FileDialogsTest::thePreviewShowsTheWholeWidth()
{
    QFETCH(QString, name);
    const vel::ReportDefinitions reports =
        vel::ReportDefinitions::load(QString::fromUtf8(VELMORA_DATA_DIR "/Análises.rav"));
    const vel::Report* report = reports.find(name);
    QVERIFY(report);
    // These sentinels fail both checks if the preview's graphics view is never found.
    int hidden = -1;
    qreal zoom = 0;
    const auto isPreview = [](QWidget* w) { return w->findChild<QPrintPreviewWidget*>() != nullptr; };
    whenModal(isPreview, [&](QWidget* dialog) {
        // Pending events are processed first so the preview has laid out and fitted the page
        // before it is measured.
        QCoreApplication::processEvents();
        auto* preview = dialog->findChild<QPrintPreviewWidget*>();
        auto* view = preview ? preview->findChild<QGraphicsView*>() : nullptr;
        if (view) {
            // A maximum of 0 means the scene fits horizontally and nothing needs scrolling.
            hidden = view->horizontalScrollBar()->maximum();
            zoom = preview->zoomFactor();
        }
        static_cast<QDialog*>(dialog)->reject();
    });
    vel::QtMessenger messenger;
    vel::QtDesktop desktop;
    vel::QtReportViewer viewer(messenger, desktop);
    viewer.show(*report, {{QStringLiteral("nome"), QStringLiteral("Patient:  MARIA SILVA")}}, 1, reports.baseDir(),
                vel::pdfFileName(QStringLiteral("MARIA SILVA"), name), QString());
    // Nothing of the page lies beyond the right edge, and it is never enlarged.
    QCOMPARE(hidden, 0);
    QVERIFY2(zoom > 0 && zoom <= 1.0, qPrintable(QString::number(zoom)));
}

int main(int argc, char* argv[])
{
    // The shared settings of Qt's dialogs live in a folder of the test's own.
    QTemporaryDir config;
    // Set before QApplication is built, so every QSettings in the run reads and writes under the
    // temporary folder.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    QApplication app(argc, argv);
    FileDialogsTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_filedialogs.moc"
