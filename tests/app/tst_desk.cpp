/*
 * Drives the main window through its tabs and checks what the clinician sees: the window title and
 * its modified mark, files opened from a path or from the patients window through each tab's OPEN,
 * the question before typed work is replaced, and locked fields' colours. It also follows the
 * recovery copies a RecoveryKeeper writes for unsaved work, how they are parsed, offered on the
 * next start, restored or removed, and how damaged ones are set aside. DeskFixture starts a window
 * from the launcher, and its helpers type a Tweed case; leaveWork and Restart stand for a program
 * that ended with work left and the next start that finds it. Each answer the scripted messenger
 * must give is queued before the click that asks.
 */
#include "app/recoverykeeper.h"
#include "bolton/boltontab.h"
#include "common/controltexts.h"
#include "steiner/steinertab.h"
#include "common/fileio.h"
#include "common/recovery.h"
#include "entry/crlabel.h"
#include "entry/entryfield.h"
#include "notes/outlinetab.h"
#include "patients/patientindex.h"
#include "patients/patientswindow.h"
#include "support/appfixture.h"
#include "support/cases.h"
#include "tweed/tweedanalysis.h"
#include "tweed/tweedtab.h"

#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>

using namespace vel;
using namespace vel::test;

namespace {

// Twenty values typed into the Tweed tab, paired by index with the first twenty controls of
// kTweedEntries; typeTweed and leaveWork use the same pairs, so a restored tab can be compared
// field by field with this table.
const char* const kCase[] = {"25.0", "62.0", "95.0", "10.0", "83.0", "79.5", "2.0", "72.0", "15.0", "12.0",
                             "110.0", "75.0", "30.5", "27.0", "15.0", "14.0", "-2.0", "-1.5", "20.0", "18.0"};

// The launcher button named by `button` is the one the fixture's start clicks; every test here
// that uses the fixture lands with the Tweed tab current and an untouched title.
struct DeskFixture : AppFixture {
    explicit DeskFixture(const char* button = "Button3") : AppFixture(button) {}
    TweedTab* tweed() const { return main()->tweed(); }
    // Looks up a child by object name with findChild, so it yields null when no child has that
    // name or the child is not a T; the tests call through the result directly.
    template <typename T = QWidget>
    T* w(QWidget* in, const char* name) const { return in->findChild<T*>(QLatin1String(name)); }
    // Each setText goes through the field as typing would, so the tab's reactions run: the title
    // gains its mark and the recovery timer starts. Ticking "GenFem" is stored in copies as the
    // value "1".
    void typeTweed(const QString& patient = QStringLiteral("MARIA SILVA"))
    {
        tweed()->entry(QStringLiteral("twPaciente"))->setText(patient);
        tweed()->entry(QStringLiteral("Idade"))->setText(QStringLiteral("12"));
        for (int i = 0; i < 20; ++i)
            tweed()->entry(QLatin1String(kTweedEntries[i].control))->setText(QLatin1String(kCase[i]));
        w<QRadioButton>(tweed(), "GenFem")->setChecked(true);
    }
    // The Yes is queued before CALCULATE because that click asks a question the scripted messenger
    // must answer. SAVE then writes "<patient>-PRE-TX.twe" into the analyses folder, the name
    // later tests look for.
    void calculateAndSaveTweed(const QString& patient = QStringLiteral("MARIA SILVA"))
    {
        typeTweed(patient);
        messenger.answers = {Messenger::Answer::Yes};
        w<QPushButton>(tweed(), "tCalcular")->click();
        w<QPushButton>(tweed(), "tsalvar")->click();
    }
    // The raw title keeps Qt's "[*]" placeholder, so a title with unsaved work is compared with
    // "[*]" in it, while modified() reports the flag that decides whether the mark shows.
    QString title() const { return main()->windowTitle(); }
    bool modified() const { return main()->isWindowModified(); }
    // Only a path from the keeper's folder: the file exists only once a flush or the end of the
    // program has written a copy for that tab key.
    QString recoveryFile(const char* key) const { return shell->recovery().folder().fileFor(QLatin1String(key)); }
};

// The copy's state and shown are left at their defaults, which serialize as an empty state and a
// null shown; recoveryCopiesAreRead_data relies on that to build a first-version copy.
RecoveryCopy copyOf(const QString& tab, const QString& patient, const QDateTime& written, const TypedEntries& entries)
{
    RecoveryCopy copy;
    copy.tab = tab;
    copy.patient = patient;
    copy.written = written;
    copy.entries = entries;
    return copy;
}

// Every recovery copy left in the folder, wherever a program keeps it.
QStringList copiesLeft(const ScratchFolder& scratch, const QString& name = QStringLiteral("*.json"))
{
    // Hidden files and subfolders are included so copies are found wherever a program's folder
    // keeps them; sorting makes the comparisons with expected lists independent of directory
    // order.
    QStringList found;
    QDirIterator it(scratch.path(QStringLiteral("Recovery")), {name}, QDir::Files | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found.append(it.next());
    found.sort();
    return found;
}

// Suffix of every title that names a subject; a window whose current tab has no subject shows the
// program name alone, without this suffix.
const QString kDash = QStringLiteral(" \u2014 Velmora");

}  // namespace

// Each slot is one scenario with its own fixture or scratch folder, so no state passes from one
// test to the next.
class DeskTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void titleNamesThePatientItsFileAndUnsavedWork();
    void openingFromAPathGoesThroughOpen();
    void patientsWindowOpensThroughTheTabs();
    void openingOverUnsavedWorkAsksFirst();
    void patientsChordIsTheWindowsFromAnyField();
    void recoveryCopyFollowsUnsavedWork();
    void recoveryCopyIsWrittenAtTheEnd();
    void recoveryFailureIsToldOnce();
    void recoveryCopiesAreRead_data();
    void recoveryCopiesAreRead();
    void restoreFillsTheFieldsAndComputesNothing();
    void declinedRestoreRemovesTheCopies();
    void damagedCopiesAreNamedAndKeptAside();
    void lockedFieldsLookReadOnly();
};

void DeskTest::titleNamesThePatientItsFileAndUnsavedWork()
{
    DeskFixture f;
    // A fresh window names no patient and carries no mark.
    QCOMPARE(f.title(), QStringLiteral("Velmora"));
    QVERIFY(!f.modified());

    f.typeTweed();
    // Typed work that is in no file: the patient without a stage, and the "[*]" that turns into
    // the modified mark.
    QCOMPARE(f.title(), QStringLiteral("MARIA SILVA[*]") + kDash);
    QVERIFY(f.modified());

    f.messenger.answers = {Messenger::Answer::Yes};
    f.w<QPushButton>(f.tweed(), "tCalcular")->click();
    // CALCULATE writes nothing, so the work is still unsaved until SAVE.
    QVERIFY(f.modified());
    f.w<QPushButton>(f.tweed(), "tsalvar")->click();
    // Once saved, the stage of the file joins the name in parentheses and the mark goes.
    QCOMPARE(f.title(), QStringLiteral("MARIA SILVA (PRE-TX)") + kDash);
    QVERIFY(!f.modified());
    // The boxes keep the tab's caption.
    QCOMPARE(f.messenger.last().title, QStringLiteral("Tweed Analysis"));

    // Another tab, another subject; an untouched one is the program alone.
    f.main()->setCurrentPage(Page::Bolton);
    // The title follows the current tab, so the untouched Bolton tab shows the program name alone
    // even though the Tweed tab holds a saved file.
    QCOMPARE(f.title(), QStringLiteral("Velmora"));
    typeBoltonCase(f.main(), QStringLiteral("JOSÉ ÂNGELO"));
    QCOMPARE(f.title(), QStringLiteral("JOSÉ ÂNGELO[*]") + kDash);
    f.main()->setCurrentPage(Page::Tweed);
    QCOMPARE(f.title(), QStringLiteral("MARIA SILVA (PRE-TX)") + kDash);

    // BACK keeps the saved entries: still the file; a changed stage is not.
    f.w<QPushButton>(f.tweed(), "tLimpar")->click();
    // The first tLimpar acts as BACK: the entries equal the saved file's, so the tab still shows
    // that file.
    QCOMPARE(f.title(), QStringLiteral("MARIA SILVA (PRE-TX)") + kDash);
    f.w<QRadioButton>(f.tweed(), "inter2")->setChecked(true);
    // A stage other than the saved one means the tab no longer matches its file, so the stage
    // drops out and the mark returns.
    QCOMPARE(f.title(), QStringLiteral("MARIA SILVA[*]") + kDash);
    f.w<QRadioButton>(f.tweed(), "inicial")->setChecked(true);
    // Ticking the saved stage again makes the entries equal the saved ones, so the file's title
    // comes back without a save; hasUnsavedWork compares with what was saved, not with a history
    // of edits.
    QCOMPARE(f.title(), QStringLiteral("MARIA SILVA (PRE-TX)") + kDash);
    f.w<QPushButton>(f.tweed(), "tLimpar")->click();
    // The second tLimpar is NEW proper: the tab is empty, shows no file, and the title is the
    // program name alone.
    QCOMPARE(f.title(), QStringLiteral("Velmora"));
    QVERIFY(!f.modified());

    // A note opened from its file.
    f.main()->setCurrentPage(Page::Outline);
    OutlineTab* outline = f.main()->outline();
    outline->patient()->setText(QStringLiteral("ANA"));
    outline->memo()->setPlainText(QStringLiteral("Class II, headgear."));
    QCOMPARE(f.title(), QStringLiteral("ANA[*]") + kDash);
    // save() on the outline reports success as a bool, so a failed write would fail here rather
    // than at the title check.
    QVERIFY(outline->save());
    QCOMPARE(f.title(), QStringLiteral("ANA (Treatment Outline)") + kDash);
    outline->memo()->appendPlainText(QStringLiteral("Review in June."));
    // After an edit the name is unchanged, so the kind stays in the title while the mark shows
    // that the note differs from its file.
    QCOMPARE(f.title(), QStringLiteral("ANA (Treatment Outline)[*]") + kDash);
    QVERIFY(f.modified());

    // The Steiner tab keeps no file, so nothing on it waits to be saved.
    f.main()->setCurrentPage(Page::Steiner);
    f.w<EntryField>(f.main()->steiner(), "stpaciente")->setText(QStringLiteral("PEDRO"));
    f.w<QPushButton>(f.main()->steiner(), "stcalcular")->click();
    // The Steiner tab saves no file, so its title names the patient with no stage and no mark even
    // after CALCULATE.
    QCOMPARE(f.title(), QStringLiteral("PEDRO") + kDash);
    QVERIFY(!f.modified());
}

void DeskTest::openingFromAPathGoesThroughOpen()
{
    DeskFixture f;
    f.calculateAndSaveTweed();
    const QString saved = f.analyses(QStringLiteral("MARIA SILVA-PRE-TX.twe"));
    QVERIFY(QFileInfo::exists(saved));

    // The analysis on screen is this very file: its tab is shown, nothing
    // is read or counted again.
    f.messenger.clear();
    f.main()->setCurrentPage(Page::Bolton);
    // Usage counts before the reopen; opening the file already on screen must leave the Tweed
    // count as it is.
    const UsageStats counted = f.stats();
    f.main()->openPatientFile(saved);
    QCOMPARE(f.main()->pages()->currentIndex(), f.main()->indexOf(Page::Tweed));
    QVERIFY(f.messenger.boxes.isEmpty());
    QCOMPARE(f.stats().tweed, counted.tweed);

    // A file too short is refused before the tab changes.
    QFile bad(f.analyses(QStringLiteral("JOAO-FINAL.twe")));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("short");
    bad.close();
    // Snapshot of every control text, so a refused file is shown to change nothing on the tab.
    const ControlTexts before = f.tweed()->controlTexts();
    f.main()->openPatientFile(bad.fileName());
    QCOMPARE(f.messenger.last().icon, Messenger::Icon::Error);
    QVERIFY(f.messenger.last().text().contains(QStringLiteral("JOAO-FINAL.twe")));
    QCOMPARE(f.tweed()->controlTexts(), before);

    // From another tab, a file opens in its own tab, the stage from its name.
    QFile::copy(saved, f.analyses(QStringLiteral("MARIA SILVA-FINAL.twe")));
    // Two clicks because the first acts as BACK while results are shown and only the second
    // clears; an empty tab then lets the FINAL file open without a question about unsaved work.
    f.w<QPushButton>(f.tweed(), "tLimpar")->click();
    f.w<QPushButton>(f.tweed(), "tLimpar")->click();
    f.main()->setCurrentPage(Page::Bolton);
    f.main()->openPatientFile(f.analyses(QStringLiteral("MARIA SILVA-FINAL.twe")));
    QCOMPARE(f.main()->pages()->currentIndex(), f.main()->indexOf(Page::Tweed));
    // The stage is taken from the file name: a "-FINAL" file ticks "inter2", and the title reads
    // "(FINAL)".
    QVERIFY(f.w<QRadioButton>(f.tweed(), "inter2")->isChecked());
    // A non-empty "idlabel" shows that opening from a path also calculates, as OPEN does.
    QVERIFY(!f.tweed()->findChild<QLabel*>(QStringLiteral("idlabel"))->text().isEmpty());
    QCOMPARE(f.title(), QStringLiteral("MARIA SILVA (FINAL)") + kDash);
    // No file dialog was asked for: the path replaces the dialog's answer.
    QVERIFY(f.desktop.fileRequests.isEmpty());

    // Behind a secondary window nothing opens.
    f.main()->setEnabled(false);
    f.main()->openPatientFile(f.analyses(QStringLiteral("nobody.bol")));
    QCOMPARE(f.main()->pages()->currentIndex(), f.main()->indexOf(Page::Tweed));
}

void DeskTest::patientsWindowOpensThroughTheTabs()
{
    DeskFixture f;
    f.calculateAndSaveTweed();
    // The File menu keeps its items; the new one comes after them.
    QStringList items;
    for (QAction* a : f.main()->findChild<QMenu*>(QStringLiteral("menuFile"))->actions())
        items.append(a->isSeparator() ? QStringLiteral("-") : a->text());
    // The new Patients item is added after the existing ones, separated, so the order of the older
    // items is unchanged.
    QCOMPARE(items, (QStringList{"&New", "&Open...", "&Save", "-", "&Print...", "-", "E&xit", "-", "Pa&tients..."}));

    f.main()->findChild<QAction*>(QStringLiteral("filePatients"))->trigger();
    PatientsWindow* window = f.main()->patientsWindow();
    QVERIFY(window->isVisible());
    using Model = PatientsModel;
    // Maps a source row and column through the view's filter proxy; rowOf for an unlisted patient
    // gives an index that maps to an invalid one, which the isValid checks catch.
    auto cell = [&](const QString& patient, int column) {
        return window->filter()->mapFromSource(window->model()->index(window->model()->rowOf(patient), column));
    };
    QVERIFY(cell(QStringLiteral("MARIA SILVA"), Model::PreTxColumn).isValid());

    // A file saved in a tab is listed while the window is up.
    f.main()->setCurrentPage(Page::Bolton);
    typeBoltonCase(f.main(), QStringLiteral("JOÃO"));
    f.main()->bolton()->calculateClicked();
    f.main()->bolton()->saveClicked();
    // The list updates while the window is up: a Bolton file saved on its tab appears without
    // reopening the window, and its cell carries the saved path in PathRole.
    QVERIFY(cell(QStringLiteral("JOÃO"), Model::BoltonColumn).isValid());
    QCOMPARE(cell(QStringLiteral("JOÃO"), Model::BoltonColumn).data(Model::PathRole).toString(),
             f.analyses(QStringLiteral("JOÃO.bol")));

    // Enter on the cell of the analysis on screen shows its tab, and no
    // "The file is already open!".
    f.messenger.clear();
    // Return on the cell of the file already shown only switches to its tab; no box is raised and
    // nothing is reread.
    window->view()->setCurrentIndex(cell(QStringLiteral("MARIA SILVA"), Model::PreTxColumn));
    QTest::keyClick(window->view(), Qt::Key_Return);
    QCOMPARE(f.main()->pages()->currentIndex(), f.main()->indexOf(Page::Tweed));
    QVERIFY(f.messenger.boxes.isEmpty());
    QCOMPARE(f.title(), QStringLiteral("MARIA SILVA (PRE-TX)") + kDash);

    // Another patient's file replaces the tab's, read and calculated as OPEN does.
    f.main()->setCurrentPage(Page::Bolton);
    // Two NEW calls, as with tLimpar, leave the Bolton tab empty so opening another patient's file
    // asks nothing.
    f.main()->bolton()->newClicked();
    f.main()->bolton()->newClicked();
    const UsageStats before = f.stats();
    window->view()->setCurrentIndex(cell(QStringLiteral("JOÃO"), Model::BoltonColumn));
    QTest::keyClick(window->view(), Qt::Key_Enter);
    QCOMPARE(f.main()->bolton()->field(QStringLiteral("bpaciente"))->text(), QStringLiteral("JOÃO"));
    // Opening through the window counts the analysis once, as the tab's own OPEN does, and
    // requests no file dialog.
    QCOMPARE(f.stats().bolton, before.bolton + 1);
    QCOMPARE(f.title(), QStringLiteral("JOÃO (Bolton Analysis)") + kDash);
    QVERIFY(f.desktop.fileRequests.isEmpty());

    // Back to the launcher: the list goes with the window.
    f.shell->backToLauncher();
    QVERIFY(!window->isVisible());
}

// A file opened from another window never throws away what was typed on its
// tab without asking; the tab's own OPEN, whose dialog is that decision,
// asks nothing.
void DeskTest::openingOverUnsavedWorkAsksFirst()
{
    DeskFixture f;
    f.calculateAndSaveTweed(QStringLiteral("JOÃO SILVA"));
    const QString joao = f.analyses(QStringLiteral("JOÃO SILVA-PRE-TX.twe"));
    // The saved file is cleared away (BACK, then NEW) so that the typed PAULO case is unsaved work
    // in no file.
    f.w<QPushButton>(f.tweed(), "tLimpar")->click();
    f.w<QPushButton>(f.tweed(), "tLimpar")->click();
    f.typeTweed(QStringLiteral("PAULO"));
    // Flushing writes the copy now instead of after the keeper's delay, so its bytes can be
    // compared after the refused open.
    f.shell->recovery().flush();
    const QByteArray copy = readFileBytes(f.recoveryFile("tweed"));
    const TypedEntries typed = f.tweed()->typedEntries();
    const UsageStats before = f.stats();

    f.main()->findChild<QAction*>(QStringLiteral("filePatients"))->trigger();
    PatientsWindow* window = f.main()->patientsWindow();
    // QVERIFY inside the lambda returns only from the lambda; the failure is still recorded, and
    // the test goes on to its next check.
    auto openCell = [&](const QString& patient, int column) {
        const int row = window->model()->rowOf(patient);
        QVERIFY(row >= 0);
        window->view()->setCurrentIndex(window->filter()->mapFromSource(window->model()->index(row, column)));
        QTest::keyClick(window->view(), Qt::Key_Return);
    };

    // Cancel (or Escape, or Enter on the default) keeps everything.
    f.main()->setCurrentPage(Page::Outline);
    f.messenger.clear();
    // Closed stands for Cancel, Escape or Enter on the default button; all of them must keep the
    // work.
    f.messenger.answers = {Messenger::Answer::Closed};
    openCell(QStringLiteral("JOÃO SILVA"), PatientsModel::PreTxColumn);
    QCOMPARE(f.messenger.boxes.size(), 1);
    const ScriptedMessenger::Box& question = f.messenger.last();
    QCOMPARE(question.text(),
             QStringLiteral("The Tweed Analysis tab holds unsaved work for PAULO. Open JOÃO SILVA (PRE-TX) and discard it?"));
    QCOMPARE(question.action, QStringLiteral("Open"));
    QCOMPARE(question.icon, Messenger::Icon::Warning);
    QCOMPARE(question.title, QStringLiteral("Confirm"));
    // The Tweed tab is made current before the question, so the clinician sees the work being
    // asked about, and it stays current after Cancel.
    QCOMPARE(f.main()->pages()->currentIndex(), f.main()->indexOf(Page::Tweed));
    QCOMPARE(f.tweed()->typedEntries(), typed);
    QCOMPARE(f.title(), QStringLiteral("PAULO[*]") + kDash);
    // The copy is unchanged both right away and after another flush, so the refusal left the
    // recovery state as it was.
    QCOMPARE(readFileBytes(f.recoveryFile("tweed")), copy);
    f.shell->recovery().flush();
    QCOMPARE(readFileBytes(f.recoveryFile("tweed")), copy);
    QCOMPARE(f.stats().tweed, before.tweed);

    // Open replaces the work with the file, and its copy goes.
    f.messenger.clear();
    f.messenger.answers = {Messenger::Answer::Yes};
    openCell(QStringLiteral("JOÃO SILVA"), PatientsModel::PreTxColumn);
    QCOMPARE(f.messenger.boxes.size(), 1);
    QCOMPARE(f.tweed()->patientName(), QStringLiteral("JOÃO SILVA"));
    QCOMPARE(f.title(), QStringLiteral("JOÃO SILVA (PRE-TX)") + kDash);
    QCOMPARE(f.stats().tweed, before.tweed + 1);
    // Open replaces the typed work with the file, which now matches what is on screen, so the copy
    // for that tab is removed.
    QVERIFY(!QFileInfo::exists(f.recoveryFile("tweed")));

    // Work on the very file that is asked for is asked about too, and Open
    // reads the file back instead of refusing it as already open.
    f.main()->setCurrentPage(Page::Bolton);
    typeBoltonCase(f.main(), QStringLiteral("ANA"));
    f.main()->bolton()->calculateClicked();
    f.main()->bolton()->saveClicked();
    f.main()->bolton()->newClicked();  // BACK: the widths can be changed again
    // A changed width makes the Bolton tab differ from its own saved file.
    f.main()->bolton()->field(QStringLiteral("s01"))->setText(QStringLiteral("9.9"));
    f.messenger.clear();
    f.messenger.answers = {Messenger::Answer::Yes};
    openCell(QStringLiteral("ANA"), PatientsModel::BoltonColumn);
    QCOMPARE(f.messenger.boxes.size(), 1);
    QCOMPARE(f.messenger.last().text(),
             QStringLiteral("The Bolton Analysis tab holds unsaved work for ANA. Open ANA (Bolton Analysis) and discard it?"));
    // After Yes the file is read back, so the changed width is gone; the file already on screen is
    // not refused when the tab holds other work.
    QVERIFY(f.main()->bolton()->field(QStringLiteral("s01"))->text() != QStringLiteral("9.9"));
    QCOMPARE(f.title(), QStringLiteral("ANA (Bolton Analysis)") + kDash);

    // The tab's own OPEN asks nothing.
    f.main()->setCurrentPage(Page::Tweed);
    f.w<QPushButton>(f.tweed(), "tLimpar")->click();
    f.w<QPushButton>(f.tweed(), "tLimpar")->click();
    f.typeTweed(QStringLiteral("PAULO"));
    f.messenger.clear();
    f.desktop.chosenFiles = {joao};
    // The chosen file stands for the dialog's answer; the tab's own OPEN raises no box even over
    // unsaved work.
    f.w<QPushButton>(f.tweed(), "tabrir")->click();
    QVERIFY(f.messenger.boxes.isEmpty());
    QCOMPARE(f.tweed()->patientName(), QStringLiteral("JOÃO SILVA"));
}

void DeskTest::patientsChordIsTheWindowsFromAnyField()
{
    DeskFixture f;
    // The window must be active for the key chord to reach its shortcut.
    f.main()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.main()));
    EntryField* fma = f.tweed()->entry(QStringLiteral("twfma"));
    fma->setFocus();
    fma->setText(QStringLiteral("1"));
    // Ctrl+Shift+O from inside an entry field opens the patients window.
    QTest::keyClick(fma, Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(f.main()->patientsWindow()->isVisible());
    // The chord types nothing into the field and raises no box.
    QCOMPARE(fma->text(), QStringLiteral("1"));
    QVERIFY(f.messenger.boxes.isEmpty());
}

void DeskTest::recoveryCopyFollowsUnsavedWork()
{
    DeskFixture f;
    RecoveryKeeper& keeper = f.shell->recovery();
    // No timer runs before anything is typed, so an untouched window writes no copy.
    QVERIFY(!keeper.timer()->isActive());
    f.typeTweed();
    // Written a little after the last change, not at every key.
    QVERIFY(keeper.timer()->isActive());
    QCOMPARE(keeper.timer()->interval(), RecoveryKeeper::kDelayMs);
    // The timer restarts at each change, so until it fires or a flush runs there is no copy on
    // disk.
    QVERIFY(!QFileInfo::exists(f.recoveryFile("tweed")));
    keeper.flush();
    QVERIFY(QFileInfo::exists(f.recoveryFile("tweed")));
    const RecoveryCopy copy = parseRecovery(readFileBytes(f.recoveryFile("tweed")));
    QCOMPARE(copy.tab, QStringLiteral("tweed"));
    QCOMPARE(copy.patient, QStringLiteral("MARIA SILVA"));
    QCOMPARE(copy.entries, f.tweed()->typedEntries());
    QVERIFY(copy.entries.contains(qMakePair(QStringLiteral("twfma"), QStringLiteral("25.0"))));
    // A ticked radio button is stored as the pair of its name and "1".
    QVERIFY(copy.entries.contains(qMakePair(QStringLiteral("GenFem"), QStringLiteral("1"))));

    // Never among the patients' files.
    QCOMPARE(QDir(f.analyses(QString())).entryList(QDir::Files), QStringList());

    // A link in the copy's place is never written through.
    const QString outside = f.scratch.path(QStringLiteral("outside.txt"));
    QFile mine(outside);
    QVERIFY(mine.open(QIODevice::WriteOnly));
    mine.write("mine");
    mine.close();
    QVERIFY(QFile::remove(f.recoveryFile("tweed")));
    // The copy's path is replaced by a symbolic link to a file outside the folder before the next
    // write.
    QVERIFY(QFile::link(outside, f.recoveryFile("tweed")));
    f.tweed()->entry(QStringLiteral("Idade"))->setText(QStringLiteral("13"));
    keeper.flush();
    QCOMPARE(readFileBytes(outside), QByteArray("mine"));
    // The write removed the link and made a regular file with the current entries, leaving the
    // linked file's bytes as they were.
    QVERIFY(!QFileInfo(f.recoveryFile("tweed")).isSymLink());
    QCOMPARE(parseRecovery(readFileBytes(f.recoveryFile("tweed"))).entries, f.tweed()->typedEntries());

    // Saved: nothing is left to recover.
    f.messenger.answers = {Messenger::Answer::Yes};
    f.w<QPushButton>(f.tweed(), "tCalcular")->click();
    f.w<QPushButton>(f.tweed(), "tsalvar")->click();
    // SAVE leaves no unsaved work on the Tweed tab, so its copy is removed at once, without
    // waiting for a flush.
    QVERIFY(!QFileInfo::exists(f.recoveryFile("tweed")));

    // Cleared by NEW: nothing either.
    f.main()->setCurrentPage(Page::Steiner);
    f.main()->steiner();
    f.w<EntryField>(f.main()->steiner(), "stpaciente")->setText(QStringLiteral("PEDRO"));
    keeper.flush();
    QVERIFY(QFileInfo::exists(f.recoveryFile("steiner")));
    f.w<QPushButton>(f.main()->steiner(), "stlimpar")->click();
    // NEW on the Steiner tab empties it, so the copy written for its typed name goes too.
    QVERIFY(!QFileInfo::exists(f.recoveryFile("steiner")));
}

void DeskTest::recoveryCopyIsWrittenAtTheEnd()
{
    // The scratch folder outlives the shell so that the copy written when the shell is destroyed
    // can be read afterwards.
    ScratchFolder scratch;
    {
        ScriptedMessenger messenger;
        FakeDesktop desktop;
        ModalGate gate;
        Shell shell(scratch.folder(), messenger, desktop, gate);
        shell.show();
        shell.launcher()->becomeLauncher();
        shell.launcher()->findChild<QPushButton*>(QStringLiteral("Button4"))->click();
        typeBoltonCase(shell.mainWindow(), QStringLiteral("LUÍSA"));
        // The timer has not fired yet, so no copy exists before the program ends.
        QVERIFY(copiesLeft(scratch).isEmpty());
        // The program ends at once, before the timer.
    }
    // Destroying the shell wrote the pending copy: exactly one bolton.json is found under the
    // recovery folder.
    QCOMPARE(copiesLeft(scratch, QStringLiteral("bolton.json")).size(), 1);
    const RecoveryCopy copy = parseRecovery(readFileBytes(copiesLeft(scratch).constFirst()));
    QCOMPARE(copy.patient, QStringLiteral("LUÍSA"));
    QVERIFY(copy.entries.contains(qMakePair(QStringLiteral("bpaciente"), QStringLiteral("LUÍSA"))));
}

void DeskTest::recoveryFailureIsToldOnce()
{
    DeskFixture f;
    // A file where the folder would be.
    QFile blocker(f.scratch.path(QStringLiteral("Recovery")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    f.typeTweed();
    f.messenger.clear();
    f.shell->recovery().flush();
    QCOMPARE(f.messenger.boxes.size(), 1);
    QCOMPARE(f.messenger.last().icon, Messenger::Icon::Warning);
    QVERIFY(f.messenger.last().text().contains(QStringLiteral("Recovery")));
    f.tweed()->entry(QStringLiteral("Idade"))->setText(QStringLiteral("13"));
    f.shell->recovery().flush();
    // A second failing flush raises no new box: the warning is given once.
    QCOMPARE(f.messenger.boxes.size(), 1);
    // The work on screen is untouched.
    QCOMPARE(f.tweed()->entry(QStringLiteral("Idade"))->text(), QStringLiteral("13"));
}

void DeskTest::recoveryCopiesAreRead_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    // A complete current copy with entries, state and shown all set; its bytes are the base every
    // damaged variant is cut from.
    RecoveryCopy good = copyOf(QStringLiteral("tweed"), QStringLiteral("ANA"), QDateTime(QDate(2026, 12, 1), QTime(9, 30)),
                               {{QStringLiteral("twPaciente"), QStringLiteral("ANA")}});
    good.state = {{QStringLiteral("abrir"), QStringLiteral("1")}};
    good.shown = TypedEntries{{QStringLiteral("twPaciente"), QStringLiteral("ANA")}};
    const QByteArray bytes = recoveryBytes(good);
    // An empty reason means the bytes must parse; otherwise the reason is a substring of the
    // DamagedRecovery message.
    QTest::newRow("whole") << bytes << QString();
    // A copy of the first version has no state of its file: it shows none.
    QByteArray first = recoveryBytes(copyOf(good.tab, good.patient, good.written, good.entries));
    // These replacements rely on the exact layout recoveryBytes writes; the QVERIFY below fails if
    // any of them matched nothing.
    first.replace("\"version\": 2", "\"version\": 1");
    first.replace(QByteArray(",\n    \"shown\": null"), QByteArray());
    first.replace(QByteArray(",\n    \"state\": [\n    ]"), QByteArray());
    QVERIFY(!first.contains("state") && !first.contains("shown"));
    QTest::newRow("first version") << first << QString();
    QTest::newRow("empty") << QByteArray() << QStringLiteral("cut short");
    // Half the bytes of a whole copy must be reported as cut short, as empty bytes are.
    QTest::newRow("cut short") << bytes.left(bytes.size() / 2) << QStringLiteral("cut short");
    QTest::newRow("another format") << QByteArray(R"({"format": "notes", "version": 1})")
                                    << QStringLiteral("not a recovery copy");
    QByteArray later = bytes;
    later.replace("\"version\": 2", "\"version\": 3");
    QTest::newRow("another version") << later << QStringLiteral("another version");
    QByteArray noEntries = bytes;
    noEntries.replace("\"entries\"", "\"entrees\"");
    QTest::newRow("entries missing") << noEntries << QStringLiteral("missing");
    QByteArray badEntry = bytes;
    // The first "ANA" that ends a line, a string inside an entry, becomes the number 7, which must
    // be refused as an entry of the wrong kind.
    badEntry.replace("\"ANA\"\n", "7\n");
    QTest::newRow("entry of the wrong kind") << badEntry << QStringLiteral("entry");
    QByteArray badTime = bytes;
    badTime.replace("2026-12-01T09:30:00", "yesterday");
    QTest::newRow("time damaged") << badTime << QStringLiteral("time");
    QByteArray badState = bytes;
    // The state's string value "1" becomes the number 1, which must be refused as state of the
    // wrong kind.
    badState.replace("\"1\"\n", "1\n");
    QTest::newRow("state of the wrong kind") << badState << QStringLiteral("state");
}

void DeskTest::recoveryCopiesAreRead()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    // Bytes that must parse: a first-version copy comes back with no state and no shown file, and
    // a current one must write back to exactly the same bytes.
    if (reason.isEmpty()) {
        const RecoveryCopy copy = parseRecovery(bytes);
        QCOMPARE(copy.patient, QStringLiteral("ANA"));
        QCOMPARE(copy.written, QDateTime(QDate(2026, 12, 1), QTime(9, 30)));
        if (bytes.contains("\"version\": 1")) {
            QVERIFY(copy.state.isEmpty());
            QVERIFY(!copy.shown);
        } else {
            QCOMPARE(recoveryBytes(copy), bytes);
        }
        return;
    }
    // Damaged bytes must throw DamagedRecovery; reaching QFAIL means the parser accepted them.
    try {
        parseRecovery(bytes);
        QFAIL("a damaged copy was read");
    } catch (const DamagedRecovery& e) {
        QVERIFY2(e.reason().contains(reason), qPrintable(e.reason()));
    }
}

namespace {

// A program that ended with a Tweed case typed and an outline half written.
void leaveWork(const ScratchFolder& scratch)
{
    // A program gone: its folder is unlocked when this one goes.
    RecoveryFolder folder(scratch.folder());
    // The tab's entries as a copy stores them: text fields with their text, ticked radio buttons
    // with "1", then the twenty measurements from kCase.
    TypedEntries tweed{{QStringLiteral("twPaciente"), QStringLiteral("MARIA SILVA")},
                       {QStringLiteral("Idade"), QStringLiteral("12")},
                       {QStringLiteral("GenFem"), QStringLiteral("1")},
                       {QStringLiteral("inter1"), QStringLiteral("1")}};
    for (int i = 0; i < 20; ++i)
        tweed.append({QLatin1String(kTweedEntries[i].control), QLatin1String(kCase[i])});
    // Two copies, the outline written a minute after the Tweed case, so the restore question has
    // two lines to name.
    folder.write(copyOf(QStringLiteral("tweed"), QStringLiteral("MARIA SILVA"), QDateTime(QDate(2026, 12, 10), QTime(17, 5)),
                        tweed));
    folder.write(copyOf(QStringLiteral("outline"), QStringLiteral("ANA"), QDateTime(QDate(2026, 12, 10), QTime(17, 6)),
                        {{QStringLiteral("popaciente"), QStringLiteral("ANA")},
                         {QStringLiteral("outline"), QStringLiteral("Line one\nLine two")}}));
}

struct Restart {
    ScriptedMessenger messenger;
    FakeDesktop desktop;
    ModalGate gate;
    std::unique_ptr<Shell> shell;
    // Answers are queued before the shell starts, because the restore question is asked during
    // start-up.
    explicit Restart(const ScratchFolder& scratch, QList<Messenger::Answer> answers)
    {
        messenger.answers = std::move(answers);
        shell = std::make_unique<Shell>(scratch.folder(), messenger, desktop, gate);
        shell->show();
        shell->launcher()->becomeLauncher();
        // The question comes once the launcher is up.
        QVERIFY(messenger.boxes.isEmpty());
        // Processing events lets the question queued after the launcher appeared be asked; a
        // QVERIFY failing above returns from the constructor before this line.
        QCoreApplication::processEvents();
    }
};

}  // namespace

void DeskTest::restoreFillsTheFieldsAndComputesNothing()
{
    ScratchFolder scratch;
    leaveWork(scratch);
    // The usage file's bytes before the restart; a restore must count nothing.
    const QByteArray statsBefore = readFileBytes(scratch.path(QStringLiteral("Stats.cef")));
    Restart r(scratch, {Messenger::Answer::Yes});
    QCOMPARE(r.messenger.boxes.size(), 1);
    const ScriptedMessenger::Box& box = r.messenger.last();
    QVERIFY(box.question);
    QCOMPARE(box.title, QStringLiteral("Confirm"));
    // Each copy is named by its tab's caption, its patient and the time it was written.
    QVERIFY2(box.text().contains(QStringLiteral("Tweed Analysis: MARIA SILVA, 2026-12-10 17:05")), qPrintable(box.text()));
    QVERIFY(box.text().contains(QStringLiteral("Treatment Outline: ANA, 2026-12-10 17:06")));

    MainWindow* main = r.shell->mainWindow();
    TweedTab* tweed = main->tweed();
    QCOMPARE(tweed->entry(QStringLiteral("twPaciente"))->text(), QStringLiteral("MARIA SILVA"));
    for (int i = 0; i < 20; ++i)
        QCOMPARE(tweed->entry(QLatin1String(kTweedEntries[i].control))->text(), QLatin1String(kCase[i]));
    QVERIFY(tweed->findChild<QRadioButton*>(QStringLiteral("GenFem"))->isChecked());
    QVERIFY(tweed->findChild<QRadioButton*>(QStringLiteral("inter1"))->isChecked());
    QCOMPARE(main->outline()->memo()->toPlainText(), QStringLiteral("Line one\nLine two"));
    // Nothing computed, counted or saved: CALCULATE is the clinician's.
    QVERIFY(crText(tweed->findChild<QLabel*>(QStringLiteral("idlabel"))).isEmpty());
    QCOMPARE(tweed->findChild<QPushButton*>(QStringLiteral("tCalcular"))->text(), QStringLiteral("CALCULATE"));
    QCOMPARE(readFileBytes(scratch.path(QStringLiteral("Stats.cef"))), statsBefore);
    QCOMPARE(QDir(scratch.path(QStringLiteral("Analyses"))).entryList(QDir::Files), QStringList());
    // The main window opens on the first restored tab, marked unsaved.
    QVERIFY(main->isVisible());
    QCOMPARE(main->pages()->currentIndex(), main->indexOf(Page::Tweed));
    QCOMPARE(main->windowTitle(), QStringLiteral("MARIA SILVA[*]") + kDash);
    // The copies stay until the work is saved or cleared, the program's own now.
    RecoveryFolder& own = r.shell->recovery().folder();
    // The copies now sit in this program's own folder, sorted so the outline comes before the
    // Tweed case.
    QCOMPARE(copiesLeft(scratch), (QStringList{own.fileFor(QStringLiteral("outline")), own.fileFor(QStringLiteral("tweed"))}));
    // NEW on the outline clears that work, so only its copy goes and the Tweed copy stays.
    main->outline()->newClicked();
    QCOMPARE(copiesLeft(scratch), QStringList{own.fileFor(QStringLiteral("tweed"))});
}

void DeskTest::declinedRestoreRemovesTheCopies()
{
    ScratchFolder scratch;
    leaveWork(scratch);
    {
        // Closed without an answer: asked again next time.
        Restart r(scratch, {Messenger::Answer::Closed});
        QCOMPARE(r.messenger.boxes.size(), 1);
        QCOMPARE(copiesLeft(scratch).size(), 2);
    }
    Restart r(scratch, {Messenger::Answer::No});
    QCOMPARE(r.messenger.boxes.size(), 1);
    // No removes every copy, and the folder is left without any entry of the ended program.
    QCOMPARE(copiesLeft(scratch), QStringList());
    // Nothing of the program gone is left either.
    QCOMPARE(QDir(scratch.path(QStringLiteral("Recovery"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList());
    // Declined work does not bring the main window up.
    QVERIFY(!r.shell->mainWindow()->isVisible());
}

void DeskTest::damagedCopiesAreNamedAndKeptAside()
{
    ScratchFolder scratch;
    leaveWork(scratch);
    const QString recovery = scratch.path(QStringLiteral("Recovery/"));
    // The QFile closes when the lambda returns, so each file is complete before the restart reads
    // it.
    auto put = [&](const QString& name, const QByteArray& bytes) {
        QFile file(recovery + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    // Bytes cut off in the middle, which must be reported as cut short.
    put(QStringLiteral("bolton.json"), "{\"format\": \"Velmora recovery\", \"vers");
    // A well-formed copy for a tab key no tab answers to.
    put(QStringLiteral("chart.json"), recoveryBytes(copyOf(QStringLiteral("chart"), QString(), QDateTime::currentDateTime(), {})));
    // A control this version does not have.
    put(QStringLiteral("steiner.json"),
        recoveryBytes(copyOf(QStringLiteral("steiner"), QString(), QDateTime::currentDateTime(),
                             {{QStringLiteral("stpaciente"), QStringLiteral("X")}, {QStringLiteral("stnew"), QStringLiteral("1")}})));
    // Asked to keep none of it, the question is still about the good copies.
    Restart r(scratch, {Messenger::Answer::No});
    // Two boxes: first the warning naming every damaged file, then the question about the good
    // copies.
    QCOMPARE(r.messenger.boxes.size(), 2);
    const ScriptedMessenger::Box& warning = r.messenger.boxes.at(0);
    QCOMPARE(warning.icon, Messenger::Icon::Warning);
    for (const char* name : {"bolton.json", "chart.json", "steiner.json"}) {
        QVERIFY2(warning.text().contains(QLatin1String(name)), name);
        QVERIFY(!QFileInfo::exists(recovery + QLatin1String(name)));
        // Each damaged file is renamed with a ".damaged" suffix rather than removed.
        QVERIFY(QFileInfo::exists(recovery + QLatin1String(name) + QStringLiteral(".damaged")));
    }
    QVERIFY(warning.text().contains(QStringLiteral("cut short")));
    QVERIFY(r.messenger.boxes.at(1).question);
    // The Steiner copy was refused for its unknown control, so the question does not offer it.
    QVERIFY(!r.messenger.boxes.at(1).text().contains(QStringLiteral("Steiner")));
    // Kept aside, never read again.
    r.shell.reset();
    Restart again(scratch, {});
    // No box on the next start: the ".damaged" files are not read again, and No removed the good
    // copies.
    QVERIFY(again.messenger.boxes.isEmpty());
}

void DeskTest::lockedFieldsLookReadOnly()
{
    DeskFixture f;
    const QColor editable = QApplication::palette().color(QPalette::Base);
    const QColor locked = QApplication::palette().color(QPalette::Window);
    // Editable fields use the Base colour and locked ones the Window colour; the two must differ
    // for the checks to mean anything.
    QVERIFY(editable != locked);
    auto base = [](QWidget* w) { return w->palette().color(QPalette::Base); };
    EntryField* fma = f.tweed()->entry(QStringLiteral("twfma"));

    f.typeTweed();
    QCOMPARE(base(fma), editable);
    f.messenger.answers = {Messenger::Answer::Yes};
    f.w<QPushButton>(f.tweed(), "tCalcular")->click();
    // After CALCULATE the measurements and the patient's name are read-only and painted with the
    // Window colour.
    QVERIFY(fma->isReadOnly());
    QCOMPARE(base(fma), locked);
    QCOMPARE(base(f.tweed()->entry(QStringLiteral("twPaciente"))), locked);
    f.w<QPushButton>(f.tweed(), "tLimpar")->click();
    // BACK makes the fields editable again and gives back the Base colour.
    QVERIFY(!fma->isReadOnly());
    QCOMPARE(base(fma), editable);

    // The transfer area looks open while it is, as the widths do.
    f.main()->setCurrentPage(Page::Bolton);
    BoltonTab* bolton = f.main()->bolton();
    EntryField* transfer = bolton->field(QStringLiteral("termole"));
    QCOMPARE(base(transfer), editable);
    // Without the molars the transfer area is locked too, once confirmed.
    typeBoltonCase(f.main(), QStringLiteral("ANA"), false);
    f.messenger.answers = {Messenger::Answer::Yes};
    bolton->calculateClicked();
    QVERIFY(transfer->isReadOnly());
    QCOMPARE(base(transfer), locked);
    QCOMPARE(base(bolton->field(QStringLiteral("s01"))), locked);
    // NEW unlocks both the widths and the transfer area, restoring their Base colour.
    bolton->newClicked();
    QVERIFY(!transfer->isReadOnly());
    QCOMPARE(base(transfer), editable);
    QCOMPARE(base(bolton->field(QStringLiteral("s01"))), editable);
}

QTEST_MAIN(DeskTest)
#include "tst_desk.moc"
