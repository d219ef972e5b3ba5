/*
 * Drives the notes tabs of the application through a Shell built on a scratch folder, a recording
 * messenger and a scripted desktop, and checks the bytes that Treatment Outline (.otl) and
 * Treatment History (.pln) saves leave in the Analyses folder. NotesFixture opens the shell and
 * clicks a launcher button to reach a tab. It then presses the tab's buttons by object name and
 * reads back the message boxes, the file-dialog requests and the widgets' text. The first tests
 * call the line helpers (decodeLines, encodeLines, textLines, unstorableCharacters,
 * appendHistoryEntry) directly. The rest go through the window, so each refusal or failure is
 * checked both on disk and on screen.
 */
#include "app/mainwindow.h"
#include "app/shell.h"
#include "common/fileio.h"
#include "entry/entryfield.h"
#include "notes/historytab.h"
#include "notes/notefiles.h"
#include "notes/outlinetab.h"
#include "support/fakes.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

using namespace vel;
using namespace vel::test;

namespace {

// Exact warning line shown both when the name field is left and when SAVE is pressed on a name
// whose outline is stored in a file other than the one the screen is tied to. Tests compare whole
// message lines against it.
const QString kAlreadySaved = QStringLiteral("You have already saved a Treatment Outline for this patient!");
// The line each history entry ends with: 145 hyphens plus CR LF, so 147 bytes on disk. The size
// arithmetic in saveKeepsToTheCapOpenReads counts it through kSeparator.size().
const QByteArray kSeparator = QByteArray(145, '-') + "\r\n";

// Holds everything one test needs. The folder, messenger, desktop and gate are declared before the
// shell, so they are built before it, handed to it at construction, and destroyed after it.
struct NotesFixture {
    ScratchFolder scratch;
    ScriptedMessenger messenger;
    FakeDesktop desktop;
    ModalGate gate;
    std::unique_ptr<Shell> shell;

    // Builds and shows the shell, makes its launcher the launcher window and clicks the named
    // button. The default "Button8" leads to the outline tab; the history tests pass "Button7".
    explicit NotesFixture(const char* launcherButton = "Button8")
    {
        // Done before the shell is built, so the messenger and the shell use the same gate from
        // the start.
        messenger.setGate(&gate);
        shell = std::make_unique<Shell>(scratch.folder(), messenger, desktop, gate);
        shell->show();
        shell->launcher()->becomeLauncher();
        shell->launcher()->findChild<QPushButton*>(QLatin1String(launcherButton))->click();
    }
    OutlineTab* outline() const { return shell->mainWindow()->outline(); }
    HistoryTab* history() const { return shell->mainWindow()->history(); }
    // Presses a main-window button by object name. If no button has that name, the check fails
    // with the name as its message and the click is skipped.
    void click(const char* name) const
    {
        auto* b = shell->mainWindow()->findChild<QPushButton*>(QLatin1String(name));
        QVERIFY2(b, name);
        b->click();
    }
    QString analyses(const QString& name) const { return scratch.path(QStringLiteral("Analyses/") + name); }
    QByteArray bytes(const QString& name) const { return readFileBytes(analyses(name)); }
    // Lines of the most recent box, or an empty list when none was shown, so a test can compare
    // without checking boxes first.
    QStringList lastLines() const { return messenger.boxes.isEmpty() ? QStringList() : messenger.last().lines; }
    // Lists only plain files and sorts them by name, which is QDir's default, so tests can compare
    // against an expected list in order.
    QStringList analysesFiles() const { return QDir(scratch.path(QStringLiteral("Analyses"))).entryList(QDir::Files); }

    // Sets name and memo directly, with no key events and no focus change, so the name field's
    // check does not run until leavePatient.
    void typeOutline(const QString& patient, const QString& text) const
    {
        outline()->patient()->setText(patient);
        outline()->memo()->setPlainText(text);
    }
    // Sends the focus-out that tabbing away would send; this is what makes the tab look for an
    // outline already stored under the name.
    void leavePatient() const
    {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(outline()->patient(), &out);
    }
    // One string for the tab's state, "name|memo|marker". The marker reads "open" once the screen
    // is tied to a file by a save or an open, so "ANA|typed|" means text not tied to any file.
    QString outlineScreen() const
    {
        return outline()->patient()->text() + QLatin1Char('|') + outline()->memo()->toPlainText() + QLatin1Char('|')
               + outline()->marker();
    }
    // Same shape for the history tab: name, the description being typed, then the history pane.
    QString historyScreen() const
    {
        return history()->patient()->text() + QLatin1Char('|') + history()->description()->toPlainText()
               + QLatin1Char('|') + history()->history()->toPlainText();
    }
};

}  // namespace

// Each slot builds its own fixture, so no state passes between tests except the default locale,
// which init puts back.
class NotesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // US English before every test, so dates come out as M/d/yy (5 March 2024 is "3/5/24"), which
    // the expected bytes rely on.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // Files.
    void linesOnDisk_data();
    void linesOnDisk();
    void memoParagraphsBecomeLines_data();
    void memoParagraphsBecomeLines();
    void unstorableCharactersAreFound();
    void historyAppendKeepsWhatIsThere();

    // Treatment Outline.
    void outlineSavedThenUpdated();
    void outlineOpenReadsNameAndLines_data();
    void outlineOpenReadsNameAndLines();
    void leavingOnAnotherPatientsOutline();
    void leavingOnTheOutlineOnScreenKeepsEdits();
    void saveNeverReplacesAnotherPatientsOutline();
    void outlineFailuresLoseNothing();
    void saveKeepsToTheCapOpenReads_data();
    void saveKeepsToTheCapOpenReads();

    // Treatment History.
    void historyFirstAndSecondSave();
    void historySaveRefusals();
    void historyOpen();
    void historyFailuresLoseNothing();

    void namesAreWindows1252WithCrLf_data();
    void namesAreWindows1252WithCrLf();
};

// Each row pairs bytes on disk with the lines decodeLines should give. Only rows that are empty or
// end in CR LF are also checked in the other direction, since encodeLines writes CR LF after each
// line.
void NotesTest::linesOnDisk_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("empty") << QByteArray() << QStringList();
    QTest::newRow("CR LF, last one ends the line") << QByteArray("A\r\nb c\r\n") << QStringList{"A", "b c"};
    QTest::newRow("bare LF, no last line end") << QByteArray("A\nb") << QStringList{"A", "b"};
    QTest::newRow("empty lines kept") << QByteArray("A\r\n\r\n\r\nb\r\n") << QStringList{"A", "", "", "b"};
    QTest::newRow("one empty line") << QByteArray("\r\n") << QStringList{""};
    // The bytes are read as Windows-1252, not UTF-8, so each byte becomes one of the characters
    // the row expects.
    QTest::newRow("Windows-1252") << QByteArray("\xc9\x80\r\n") << QStringList{QString::fromUtf8("É€")};
}

void NotesTest::linesOnDisk()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    QCOMPARE(decodeLines(bytes), lines);
    // Bare LF or an unterminated last line cannot come back byte for byte. "A\nb" decodes to two
    // lines that encode as "A\r\nb\r\n", so the reverse check is limited to canonical input.
    if (bytes.isEmpty() || bytes.endsWith("\r\n"))
        QCOMPARE(encodeLines(lines), bytes);
}

// textLines splits at LF, CR LF or a lone CR. An empty memo gives no lines at all, while "Phase
// 1\n" gives a trailing empty line, so a memo ending in a newline keeps it on disk.
void NotesTest::memoParagraphsBecomeLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("empty memo has no lines") << "" << QStringList();
    QTest::newRow("paragraphs") << "Phase 1\nPhase 2" << QStringList{"Phase 1", "Phase 2"};
    QTest::newRow("trailing empty paragraph") << "Phase 1\n" << QStringList{"Phase 1", ""};
    QTest::newRow("pasted line ends") << "a\r\nb\rc" << QStringList{"a", "b", "c"};
    // No wrapping: a paragraph of 400 characters stays one line.
    QTest::newRow("a long paragraph stays whole") << QString(400, QLatin1Char('x')) << QStringList{QString(400, 'x')};
}

// Besides the split itself, checks that encoding and then decoding joins back to the same text.
// For example "a\r\nb\rc" comes back as "a\nb\nc".
void NotesTest::memoParagraphsBecomeLines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QCOMPARE(textLines(text), lines);
    // What is written is read back as the same memo text.
    QCOMPARE(decodeLines(encodeLines(lines)).join(QLatin1Char('\n')), textLines(text).join(QLatin1Char('\n')));
}

// Returns, in order, the characters Windows-1252 cannot hold, each once. "→" occurs twice in the
// second string but is named once, and the emoji comes back whole as its two UTF-16 units. A
// string that is fully storable gives an empty QString.
void NotesTest::unstorableCharactersAreFound()
{
    QCOMPARE(unstorableCharacters(QString::fromUtf8("JOSÉ ÇA, € “quoted” ? ÿ")), QString());
    QCOMPARE(unstorableCharacters(QString::fromUtf8("a → b → c 😀 Ω")), QString::fromUtf8("→😀Ω"));
}

// Works on a file directly, outside the window. The call returns false when it creates the file,
// writing the name line first, and true when it appends. On an append the name passed in is not
// written, as "IGNORED" shows.
void NotesTest::historyAppendKeepsWhatIsThere()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ANA.pln"));
    QVERIFY(!appendHistoryEntry(path, QStringLiteral("ANA"), QStringLiteral("1/2/24"), {QStringLiteral("x")}));
    const QByteArray first = readFileBytes(path);
    // A new history is the name line, then one entry: date, empty line, text lines, separator.
    QCOMPARE(first, QByteArray("ANA\r\n1/2/24\r\n\r\nx\r\n") + kSeparator);

    QVERIFY(appendHistoryEntry(path, QStringLiteral("IGNORED"), QStringLiteral("1/3/24"), {QStringLiteral("y")}));
    QCOMPARE(readFileBytes(path), first + "1/3/24\r\n\r\ny\r\n" + kSeparator);

    // A hand-edited history without its last line end gets the entry on a line of its own.
    replaceFile(path, "ANA\r\nnote");
    // The file ended right after "note" with no CR LF, so the append ends that line first;
    // otherwise the date would join "note" on one line.
    QVERIFY(appendHistoryEntry(path, QStringLiteral("ANA"), QStringLiteral("1/4/24"), {QStringLiteral("z")}));
    QCOMPARE(readFileBytes(path), QByteArray("ANA\r\nnote\r\n1/4/24\r\n\r\nz\r\n") + kSeparator);
}

// Follows one outline through its life: refused without a name (nothing written), a first save, an
// update to an empty memo, then Clear and a second patient's file.
void NotesTest::outlineSavedThenUpdated()
{
    NotesFixture f;
    f.click("posalvar");
    QCOMPARE(f.messenger.last().icon, Messenger::Icon::Warning);
    QCOMPARE(f.messenger.last().title, QStringLiteral("Treatment Outline"));
    QCOMPARE(f.lastLines(), QStringList{QStringLiteral("Patient`s name must be filled in!")});
    QVERIFY(f.analysesFiles().isEmpty());

    f.typeOutline(QStringLiteral("ANA"), QStringLiteral("Phase 1\nPhase 2"));
    f.click("posalvar");
    QCOMPARE(f.messenger.last().icon, Messenger::Icon::Information);
    QCOMPARE(f.lastLines(), QStringList{QStringLiteral("Treatment Plan successfully saved!")});
    // After the first save the screen is tied to ANA.otl, which is why the next SAVE under that
    // name updates instead of refusing.
    QCOMPARE(f.outline()->marker(), QStringLiteral("open"));
    QCOMPARE(f.bytes(QStringLiteral("ANA.otl")), QByteArray("ANA\r\nPhase 1\r\nPhase 2\r\n"));

    // An empty memo is saved as the name line alone, since textLines gives no lines for it.
    f.outline()->memo()->setPlainText(QString());
    f.click("posalvar");
    QCOMPARE(f.lastLines(), QStringList{QStringLiteral("Treatment Plan successfully updated!")});
    QCOMPARE(f.bytes(QStringLiteral("ANA.otl")), QByteArray("ANA\r\n"));

    // Clear empties the name, the memo and the tie to a file, so BIA's save below creates a new
    // file.
    f.click("polimpar");
    QCOMPARE(f.outlineScreen(), QStringLiteral("||"));
    f.typeOutline(QStringLiteral("BIA"), QStringLiteral("x"));
    f.click("posalvar");
    QCOMPARE(f.lastLines(), QStringList{QStringLiteral("Treatment Plan successfully saved!")});
    QCOMPARE(f.analysesFiles(), (QStringList{"ANA.otl", "BIA.otl"}));
}

// The first line of a .otl is the patient's name and the rest are memo lines joined with "\n"; an
// empty line inside the memo is kept.
void NotesTest::outlineOpenReadsNameAndLines_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("screen");
    QTest::newRow("name line only") << QByteArray("ANA\r\n") << "ANA||open";
    QTest::newRow("lines") << QByteArray("ANA\r\nPhase 1\r\n\r\nPhase 2\r\n") << "ANA|Phase 1\n\nPhase 2|open";
    QTest::newRow("bare LF, no last line end") << QByteArray("ANA\nPhase 1") << "ANA|Phase 1|open";
}

// The screen starts with another name and memo to show that OPEN replaces both. The dialog is
// asked for once, in the Analyses folder, with a filter including *.otl, and a good open shows no
// box.
void NotesTest::outlineOpenReadsNameAndLines()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, screen);
    NotesFixture f;
    replaceFile(f.analyses(QStringLiteral("ANA.otl")), content);
    f.typeOutline(QStringLiteral("OTHER"), QStringLiteral("replaced"));
    f.desktop.chosenFiles = {f.analyses(QStringLiteral("ANA.otl"))};
    f.click("poabrir");
    QCOMPARE(f.desktop.fileRequests.size(), 1);
    QCOMPARE(f.desktop.fileRequests[0].folder, f.scratch.folder().analyses());
    QVERIFY(f.desktop.fileRequests[0].filter.contains(QStringLiteral("*.otl")));
    QCOMPARE(f.outlineScreen(), screen);
    QVERIFY(f.messenger.boxes.isEmpty());
    // Opened from the patient's own file: SAVE updates it.
    f.click("posalvar");
    // Tied to the opened file, SAVE under the same name counts as an update, not as the "already
    // saved" refusal.
    QCOMPARE(f.lastLines(), QStringList{QStringLiteral("Treatment Plan successfully updated!")});
}

// Leaving the name field on a name whose outline is stored elsewhere warns, then asks for the file
// dialog once. chosenFiles is empty here, so the dialog counts as cancelled.
void NotesTest::leavingOnAnotherPatientsOutline()
{
    NotesFixture f;
    replaceFile(f.analyses(QStringLiteral("ANA.otl")), "ANA\r\nstored\r\n");
    f.typeOutline(QStringLiteral("ANA"), QStringLiteral("typed"));
    f.leavePatient();
    QCOMPARE(f.messenger.last().icon, Messenger::Icon::Warning);
    QCOMPARE(f.lastLines(), QStringList{kAlreadySaved});
    QCOMPARE(f.desktop.fileRequests.size(), 1);
    // The dialog was cancelled: cleared, and no file behind the screen.
    QCOMPARE(f.outlineScreen(), QStringLiteral("||"));
    // With the screen cleared and untied, a different name saves normally.
    f.typeOutline(QStringLiteral("BIA"), QStringLiteral("new"));
    f.click("posalvar");
    QCOMPARE(f.lastLines(), QStringList{QStringLiteral("Treatment Plan successfully saved!")});

    // Picking the stored outline in the dialog shows it.
    f.click("polimpar");
    // Second round: the stored file is chosen in the dialog, so leaving the field opens it over
    // the empty memo, and the file on disk is untouched.
    f.typeOutline(QStringLiteral("ANA"), QString());
    f.desktop.chosenFiles = {f.analyses(QStringLiteral("ANA.otl"))};
    f.leavePatient();
    QCOMPARE(f.outlineScreen(), QStringLiteral("ANA|stored|open"));
    QCOMPARE(f.bytes(QStringLiteral("ANA.otl")), QByteArray("ANA\r\nstored\r\n"));
}

// When the name matches the file the screen is already tied to, leaving the field neither warns
// nor opens the dialog, so unsaved edits stay.
void NotesTest::leavingOnTheOutlineOnScreenKeepsEdits()
{
    NotesFixture f;
    f.typeOutline(QStringLiteral("ANA"), QStringLiteral("first"));
    f.click("posalvar");
    // Drops the save's success box, so the later isEmpty checks see only what leaving the field
    // does.
    f.messenger.clear();
    f.outline()->memo()->setPlainText(QStringLiteral("edited"));
    f.leavePatient();
    QVERIFY(f.messenger.boxes.isEmpty());
    QVERIFY(f.desktop.fileRequests.isEmpty());
    QCOMPARE(f.outlineScreen(), QStringLiteral("ANA|edited|open"));

    // Leaving a name without an outline, or an empty field, does nothing either.
    for (const QString& name : {QStringLiteral("NOBODY"), QString()}) {
        // NOBODY has no .otl file, and an empty name has nothing to look up; the memo keeps
        // "edited" in both cases.
        f.outline()->patient()->setText(name);
        f.leavePatient();
        QVERIFY(f.messenger.boxes.isEmpty());
        QCOMPARE(f.outline()->memo()->toPlainText(), QStringLiteral("edited"));
    }
}

// SAVE makes the same check as leaving the field, for the cases where the focus-out never ran or
// the name changed after an open.
void NotesTest::saveNeverReplacesAnotherPatientsOutline()
{
    NotesFixture f;
    const QByteArray stored("ANA\r\nstored\r\n");
    replaceFile(f.analyses(QStringLiteral("ANA.otl")), stored);

    // Typed without leaving the field.
    f.typeOutline(QStringLiteral("ANA"), QStringLiteral("typed"));
    // No focus-out has happened, yet SAVE still finds ANA.otl and refuses. Screen and file stay as
    // they were, and the marker stays empty.
    f.click("posalvar");
    QCOMPARE(f.messenger.last().icon, Messenger::Icon::Warning);
    QCOMPARE(f.lastLines(), QStringList{kAlreadySaved});
    QCOMPARE(f.outlineScreen(), QStringLiteral("ANA|typed|"));
    QCOMPARE(f.bytes(QStringLiteral("ANA.otl")), stored);

    // Another patient's outline opened, then renamed to ANA.
    replaceFile(f.analyses(QStringLiteral("BIA.otl")), "BIA\r\nhers\r\n");
    // Opening BIA.otl ties the screen to it, so renaming to ANA does not make ANA.otl this
    // screen's file.
    f.desktop.chosenFiles = {f.analyses(QStringLiteral("BIA.otl"))};
    f.click("poabrir");
    f.outline()->patient()->setText(QStringLiteral("ANA"));
    f.click("posalvar");
    QCOMPARE(f.lastLines(), QStringList{kAlreadySaved});
    QCOMPARE(f.bytes(QStringLiteral("ANA.otl")), stored);
    QCOMPARE(f.outline()->memo()->toPlainText(), QStringLiteral("hers"));

    // An outline saved under a new name belongs to that file from then on.
    f.outline()->patient()->setText(QStringLiteral("CAROL"));
    // The first SAVE under CAROL creates CAROL.otl and ties the screen to it, so the second is
    // reported as an update. BIA.otl keeps its own name line and is not rewritten.
    f.click("posalvar");
    f.click("posalvar");
    QCOMPARE(f.lastLines(), QStringList{QStringLiteral("Treatment Plan successfully updated!")});
    QCOMPARE(f.bytes(QStringLiteral("CAROL.otl")), QByteArray("CAROL\r\nhers\r\n"));
    QCOMPARE(f.bytes(QStringLiteral("BIA.otl")), QByteArray("BIA\r\nhers\r\n"));
}

void NotesTest::outlineFailuresLoseNothing()
{
    NotesFixture f;
    // A file that cannot be read leaves the outline on screen as it was.
    f.typeOutline(QStringLiteral("ANA"), QStringLiteral("typed"));
    // The scripted desktop gives out its chosen files one per dialog: first a file that does not
    // exist, then an empty string, which the second OPEN takes as a cancel.
    f.desktop.chosenFiles = {f.analyses(QStringLiteral("GONE.otl")), QString()};
    f.click("poabrir");
    QCOMPARE(f.messenger.last().icon, Messenger::Icon::Error);
    QVERIFY(f.messenger.last().text().startsWith(QStringLiteral("GONE.otl: ")));
    QCOMPARE(f.outlineScreen(), QStringLiteral("ANA|typed|"));
    f.click("poabrir");  // cancelled
    QCOMPARE(f.outlineScreen(), QStringLiteral("ANA|typed|"));

    // Characters the file cannot hold are named, not turned into '?'.
    f.outline()->memo()->setPlainText(QString::fromUtf8("wire → bend"));
    // With "→" in the memo, SAVE warns and names the character; no file is written at all.
    f.click("posalvar");
    QCOMPARE(f.messenger.last().icon, Messenger::Icon::Warning);
    QVERIFY(f.messenger.last().text().contains(QString::fromUtf8("→")));
    QVERIFY(f.analysesFiles().isEmpty());

    // A name read from a crafted file never leads outside the patients' folder.
    replaceFile(f.analyses(QStringLiteral("CRAFTED.otl")), "../ESCAPED\r\ntext\r\n");
    // The name field takes the file's first line as it is, path separators included. The check
    // comes at SAVE, which refuses the name with an error and writes neither inside nor outside
    // Analyses.
    f.desktop.chosenFiles = {f.analyses(QStringLiteral("CRAFTED.otl"))};
    f.click("poabrir");
    QCOMPARE(f.outline()->patient()->text(), QStringLiteral("../ESCAPED"));
    f.click("posalvar");
    QCOMPARE(f.messenger.last().icon, Messenger::Icon::Error);
    QVERIFY(f.messenger.last().text().contains(QStringLiteral("cannot be used")));
    QVERIFY(!QFile::exists(f.scratch.path(QStringLiteral("ESCAPED.otl"))));
    QCOMPARE(f.analysesFiles(), QStringList{"CRAFTED.otl"});

    // Without the patients' folder SAVE ends with an error box and the text stays.
    f.typeOutline(QStringLiteral("ANA"), QStringLiteral("typed"));
    // The screen is recorded before the folder is removed, to show the error changes nothing. SAVE
    // does not make the folder again, and the main window stays up.
    const QString onScreen = f.outlineScreen();
    QVERIFY(QDir(f.scratch.path(QStringLiteral("Analyses"))).removeRecursively());
    f.click("posalvar");
    QCOMPARE(f.messenger.last().icon, Messenger::Icon::Error);
    QVERIFY(f.messenger.last().text().startsWith(QStringLiteral("Analyses: ")));
    QCOMPARE(f.outlineScreen(), onScreen);
    QVERIFY(!QFile::exists(f.scratch.path(QStringLiteral("Analyses"))));
    QVERIFY(f.shell->mainWindow()->isVisible());
}

namespace {

// Lines of text that make `bytes` bytes on disk with their line ends.
QString linesOfSize(qint64 bytes)
{
    // For 2500 bytes: two lines of 998 'x' take 1000 bytes each with CR LF, leaving 500, so the
    // last line holds 498 'y', and 1000 + 1000 + 500 = 2500. The loop stops below 1002, so the
    // last line has 0 to 999 characters; bytes must be at least 2.
    QStringList lines;
    for (; bytes >= 1002; bytes -= 1000)
        lines.append(QString(998, QLatin1Char('x')));
    // Joined with "\n" like a memo; textLines plus encodeLines then add CR LF after every line,
    // the last one included, which the 2 bytes per line above count.
    lines.append(QString(bytes - 2, QLatin1Char('y')));
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

// An outline or history that OPEN would refuse as too large is never saved:
// one cap for both, the warning gives the size and the cap, and nothing on
// disk or on screen changes. At the cap itself the file saves and reads.
void NotesTest::saveKeepsToTheCapOpenReads_data()
{
    // Each row: which tab, whether ANA already has a file, and the byte size the save would reach.
    // The sizes are cap + 1 and the cap itself, the smallest refused and the largest accepted.
    QTest::addColumn<bool>("history");
    QTest::addColumn<bool>("existing");
    QTest::addColumn<qint64>("size");
    const qint64 cap = readCap::kTextFile;
    QTest::newRow("a new outline, one byte over") << false << false << cap + 1;
    QTest::newRow("an outline replaced, one byte over") << false << true << cap + 1;
    QTest::newRow("an outline at the cap") << false << true << cap;
    QTest::newRow("a new history, one byte over") << true << false << cap + 1;
    QTest::newRow("an entry that takes a history over") << true << true << cap + 1;
    QTest::newRow("an entry that fills a history to the cap") << true << true << cap;
}

// Builds the text so the saved file would be exactly `size` bytes, saves once, and expects exactly
// one box. Over the cap that box is a warning naming file, size and cap; otherwise it is a success
// box, and OPEN must then read the file back without another box.
void NotesTest::saveKeepsToTheCapOpenReads()
{
    QFETCH(bool, history);
    QFETCH(bool, existing);
    QFETCH(qint64, size);
    // The cap is inclusive: a file of exactly readCap::kTextFile bytes fits.
    const bool fits = size <= readCap::kTextFile;
    NotesFixture f(history ? "Button7" : "Button8");
    const QString name = history ? QStringLiteral("ANA.pln") : QStringLiteral("ANA.otl");
    QPlainTextEdit* typed = history ? f.history()->description() : f.outline()->memo();
    QByteArray before;
    if (history) {
        // A fixed date keeps the entry's length known: 5 March 2024 under init's US locale is
        // "3/5/24".
        f.history()->setToday([] { return QDate(2024, 3, 5); });
        f.history()->patient()->setText(QStringLiteral("ANA"));
        // The entry "3/5/24", an empty line, the text and the separator.
        const qint64 entry = 8 + 2 + 9 + kSeparator.size();
        if (existing) {
            // linesOfSize joins with "\n" and leaves the last line open; swapping in CR LF and
            // adding a final CR LF gives exactly the count asked for. The text is all 'x' and 'y',
            // so toLatin1 loses nothing.
            before = "ANA\r\n" + linesOfSize(size - entry - 5).replace(QLatin1Char('\n'), QLatin1String("\r\n")).toLatin1()
                     + "\r\n";
            replaceFile(f.analyses(name), before);
            typed->setPlainText(QStringLiteral("Bonding"));
        } else {
            // A new history is the name line (5 bytes), the date line (8), the empty line (2), the
            // description lines and the separator, so the description gets what is left.
            typed->setPlainText(linesOfSize(size - 5 - 8 - 2 - kSeparator.size()));
        }
    } else {
        if (existing) {
            f.typeOutline(QStringLiteral("ANA"), QStringLiteral("as saved"));
            // Saved through save() directly, so the screen is tied to ANA.otl and the large save
            // below is an update of an existing file.
            QVERIFY(f.outline()->save());
            before = f.bytes(name);
        }
        // The outline file is "ANA\r\n" plus the memo lines, hence size - 5.
        f.typeOutline(QStringLiteral("ANA"), linesOfSize(size - 5));
    }
    const QString text = typed->toPlainText();
    // Drops earlier boxes, so the count below is that of this one SAVE.
    f.messenger.clear();
    f.click(history ? "plsalvar" : "posalvar");

    QCOMPARE(f.messenger.boxes.size(), 1);
    if (!fits) {
        QCOMPARE(f.messenger.last().icon, Messenger::Icon::Warning);
        QCOMPARE(f.messenger.last().title, history ? QStringLiteral("Treatment History") : QStringLiteral("Treatment Outline"));
        const QString warning = f.messenger.last().text();
        // The warning starts with the file name and carries both the size the file would reach and
        // the cap.
        QVERIFY2(warning.startsWith(name + QStringLiteral(": ")), qPrintable(warning));
        QVERIFY2(warning.contains(QStringLiteral(" %1 bytes").arg(size)), qPrintable(warning));
        QVERIFY2(warning.contains(QStringLiteral("the %1 a file of its kind can have").arg(readCap::kTextFile)),
                 qPrintable(warning));
        // A refusal changes nothing: the typed text stays, no file appears, and an existing file
        // keeps its bytes.
        QCOMPARE(typed->toPlainText(), text);
        QCOMPARE(f.analysesFiles(), existing ? QStringList{name} : QStringList());
        if (existing)
            QCOMPARE(f.bytes(name), before);
        return;
    }
    QCOMPARE(f.messenger.last().icon, Messenger::Icon::Information);
    // Accepted at the cap, and the file has exactly the predicted size, which confirms the byte
    // arithmetic above.
    QCOMPARE(QFileInfo(f.analyses(name)).size(), size);
    // What was saved opens again.
    f.desktop.chosenFiles = {f.analyses(name)};
    f.click(history ? "plabrir" : "poabrir");
    // Still one box, so OPEN reads without complaint what SAVE accepted at the cap.
    QCOMPARE(f.messenger.boxes.size(), 1);
    if (history)
        QVERIFY(f.history()->history()->toPlainText().endsWith(QStringLiteral("Bonding\n") + QString(145, QLatin1Char('-'))));
    else
        QCOMPARE(f.outline()->memo()->toPlainText(), text);
}

// The first save creates ANA.pln with the name line; the second only appends. The lambda reads
// `today` by reference, so changing it moves the tab's clock.
void NotesTest::historyFirstAndSecondSave()
{
    NotesFixture f("Button7");
    QDate today(2024, 3, 5);
    f.history()->setToday([&] { return today; });
    f.history()->patient()->setText(QStringLiteral("ANA"));
    f.history()->description()->setPlainText(QStringLiteral("Bonding\nUpper arch\nLower arch"));
    f.click("plsalvar");
    QCOMPARE(f.messenger.last().icon, Messenger::Icon::Information);
    QCOMPARE(f.messenger.last().title, QStringLiteral("Treatment History"));
    QCOMPARE(f.lastLines(), QStringList{QStringLiteral("Treatment Plan successfully saved!")});
    const QByteArray first = QByteArray("ANA\r\n3/5/24\r\n\r\nBonding\r\nUpper arch\r\nLower arch\r\n") + kSeparator;
    QCOMPARE(f.bytes(QStringLiteral("ANA.pln")), first);
    // The name line shows in the patient field, and the history pane holds the rest of the file
    // joined with "\n".
    QCOMPARE(f.historyScreen(),
             QStringLiteral("ANA||3/5/24\n\nBonding\nUpper arch\nLower arch\n") + QString(145, QLatin1Char('-')));

    // The date follows the user's regional format.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Under the German locale the short date is dd.MM.yy, so 9 April 2024 is written "09.04.24".
    today = QDate(2024, 4, 9);
    f.history()->description()->setPlainText(QStringLiteral("Check"));
    f.click("plsalvar");
    QCOMPARE(f.lastLines(), QStringList{QStringLiteral("Treatment Plan successfully updated!")});
    QCOMPARE(f.bytes(QStringLiteral("ANA.pln")), first + "09.04.24\r\n\r\nCheck\r\n" + kSeparator);
    QVERIFY(f.historyScreen().endsWith(QStringLiteral("09.04.24\n\nCheck\n") + QString(145, QLatin1Char('-'))));
    // A successful save empties the description; the refusals in historySaveRefusals leave it as
    // typed.
    QCOMPARE(f.history()->description()->toPlainText(), QString());
}

// Each case must give exactly one warning containing its message and leave both ANA.pln and the
// typed description as they were.
void NotesTest::historySaveRefusals()
{
    NotesFixture f("Button7");
    const QByteArray stored = QByteArray("ANA\r\n1/1/24\r\n\r\nx\r\n") + kSeparator;
    replaceFile(f.analyses(QStringLiteral("ANA.pln")), stored);

    struct Case {
        QString patient, description, message;
    };
    // A description of only spaces and empty lines counts as not filled in, like an empty one. The
    // last case expects the unstorable character to be named.
    const Case cases[] = {
        {QString(), QStringLiteral("Bonding"), QStringLiteral("Patient`s name must be filled in!")},
        {QStringLiteral("ANA"), QString(), QStringLiteral("The field Procedure Description must be filled in before saving!")},
        {QStringLiteral("ANA"), QStringLiteral(" \n\n "),
         QStringLiteral("The field Procedure Description must be filled in before saving!")},
        {QStringLiteral("ANA"), QString::fromUtf8("wire → bend"), QString::fromUtf8("→")},
    };
    // The messenger is cleared per case, so the single-box count applies to each click.
    for (const Case& c : cases) {
        f.history()->patient()->setText(c.patient);
        f.history()->description()->setPlainText(c.description);
        f.messenger.clear();
        f.click("plsalvar");
        QCOMPARE(f.messenger.boxes.size(), 1);
        QCOMPARE(f.messenger.last().icon, Messenger::Icon::Warning);
        QVERIFY2(f.messenger.last().text().contains(c.message), qPrintable(f.messenger.last().text()));
        QCOMPARE(f.bytes(QStringLiteral("ANA.pln")), stored);
        QCOMPARE(f.history()->description()->toPlainText(), c.description);
    }
    // No refusal created any other file.
    QCOMPARE(f.analysesFiles(), QStringList{"ANA.pln"});
}

// The first OPEN is cancelled by the empty string and must leave name and draft untouched with no
// box; the second OPEN reads ANA.pln.
void NotesTest::historyOpen()
{
    NotesFixture f("Button7");
    replaceFile(f.analyses(QStringLiteral("ANA.pln")), QByteArray("ANA\r\n1/1/24\r\n\r\nx\r\n") + kSeparator);
    f.history()->patient()->setText(QStringLiteral("BIA"));
    f.history()->description()->setPlainText(QStringLiteral("draft"));
    const QString before = f.historyScreen();

    f.desktop.chosenFiles = {QString(), f.analyses(QStringLiteral("ANA.pln"))};
    f.click("plabrir");
    QCOMPARE(f.historyScreen(), before);
    QVERIFY(f.messenger.boxes.isEmpty());
    // The dialog request carries both a default suffix and a filter for .pln.
    QCOMPARE(f.desktop.fileRequests[0].suffix, QStringLiteral("*.pln"));
    QVERIFY(f.desktop.fileRequests[0].filter.contains(QStringLiteral("*.pln")));

    f.click("plabrir");
    // Opening replaces the name and the history pane and empties the description draft.
    QCOMPARE(f.historyScreen(), QStringLiteral("ANA||1/1/24\n\nx\n") + QString(145, QLatin1Char('-')));
    // pllimpar clears all three parts.
    f.click("pllimpar");
    QCOMPARE(f.historyScreen(), QStringLiteral("||"));
}

// The same failure rules as the outline tab: a choice that cannot be read, a name with a path in
// it, a missing Analyses folder.
void NotesTest::historyFailuresLoseNothing()
{
    NotesFixture f("Button7");
    f.history()->patient()->setText(QStringLiteral("ANA"));
    f.history()->description()->setPlainText(QStringLiteral("draft"));
    const QString before = f.historyScreen();
    f.desktop.chosenFiles = {f.analyses(QStringLiteral("GONE.pln"))};
    f.click("plabrir");
    QCOMPARE(f.messenger.last().icon, Messenger::Icon::Error);
    QVERIFY(f.messenger.last().text().startsWith(QStringLiteral("GONE.pln: ")));
    QCOMPARE(f.historyScreen(), before);

    // The crafted history is only a name line. Opening empties the description, so it is typed
    // again, and SAVE then fails on the name rather than on an empty description.
    replaceFile(f.analyses(QStringLiteral("CRAFTED.pln")), "../ESCAPED\r\n");
    f.desktop.chosenFiles = {f.analyses(QStringLiteral("CRAFTED.pln"))};
    f.click("plabrir");
    f.history()->description()->setPlainText(QStringLiteral("draft"));
    f.click("plsalvar");
    QVERIFY(f.messenger.last().text().contains(QStringLiteral("cannot be used")));
    QVERIFY(!QFile::exists(f.scratch.path(QStringLiteral("ESCAPED.pln"))));
    QCOMPARE(f.analysesFiles(), QStringList{"CRAFTED.pln"});

    f.history()->patient()->setText(QStringLiteral("ANA"));
    // Back to a plain name, so the missing folder is the only failure left; the draft survives it.
    QVERIFY(QDir(f.scratch.path(QStringLiteral("Analyses"))).removeRecursively());
    f.click("plsalvar");
    QCOMPARE(f.messenger.last().icon, Messenger::Icon::Error);
    QVERIFY(f.messenger.last().text().startsWith(QStringLiteral("Analyses: ")));
    QCOMPARE(f.history()->description()->toPlainText(), QStringLiteral("draft"));
    QVERIFY(f.shell->mainWindow()->isVisible());
}

// The same encoding check runs once per tab.
void NotesTest::namesAreWindows1252WithCrLf_data()
{
    QTest::addColumn<bool>("history");
    QTest::newRow("outline") << false;
    QTest::newRow("history") << true;
}

// typeText sends real key events, so the name goes through the field's filter, which makes
// capitals. The save must then be Windows-1252 with CR LF, and OPEN must decode it back.
void NotesTest::namesAreWindows1252WithCrLf()
{
    QFETCH(bool, history);
    NotesFixture f(history ? "Button7" : "Button8");
    EntryField* patient = history ? f.history()->patient() : f.outline()->patient();
    QPlainTextEdit* memo = history ? f.history()->description() : f.outline()->memo();
    typeText(patient, QString::fromUtf8("josé ça"));  // the name filter makes capitals of them
    QCOMPARE(patient->text(), QString::fromUtf8("JOSÉ ÇA"));
    memo->setPlainText(QString::fromUtf8("Bráquete\n€ 20"));
    // Set in both runs; only the history file carries a date, "12/31/24" under the US locale.
    f.history()->setToday([] { return QDate(2024, 12, 31); });
    f.click(history ? "plsalvar" : "posalvar");

    const QString file = QString::fromUtf8("JOSÉ ÇA") + (history ? QStringLiteral(".pln") : QStringLiteral(".otl"));
    // The capitalised name and the memo lines in single-byte form, each ended by CR LF; the
    // history adds its date line, an empty line and the separator.
    const QByteArray expected = history ? QByteArray("JOS\xc9 \xc7" "A\r\n12/31/24\r\n\r\nBr\xe1quete\r\n\x80 20\r\n")
                                              + kSeparator
                                        : QByteArray("JOS\xc9 \xc7" "A\r\nBr\xe1quete\r\n\x80 20\r\n");
    QCOMPARE(f.bytes(file), expected);

    // And they read back as they were typed.
    f.desktop.chosenFiles = {f.analyses(file)};
    f.click(history ? "plabrir" : "poabrir");
    QCOMPARE(patient->text(), QString::fromUtf8("JOSÉ ÇA"));
    // After OPEN the history tab's description is empty and the text is in the history pane, so
    // only the outline memo is compared.
    if (!history)
        QCOMPARE(memo->toPlainText(), QString::fromUtf8("Bráquete\n€ 20"));
}

QTEST_MAIN(NotesTest)
#include "tst_notes.moc"
