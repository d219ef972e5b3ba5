// The recovery copies across a crash: what a restore brings back, which
// program owns which copies, and what a crafted copy can never bring in.
#include "app/recoverykeeper.h"
#include "bolton/boltonfile.h"
#include "bolton/boltontab.h"
#include "common/fileio.h"
#include "common/recovery.h"
#include "entry/entryfield.h"
#include "guidance/guidewindow.h"
#include "notes/historytab.h"
#include "notes/notefiles.h"
#include "notes/notewidgets.h"
#include "notes/outlinetab.h"
#include "steiner/steinertab.h"
#include "support/appfixture.h"
#include "support/cases.h"
#include "tweed/tweedanalysis.h"
#include "tweed/tweedfile.h"
#include "tweed/tweedtab.h"

#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRadioButton>
#include <QStandardPaths>
#include <QtTest>

#include <functional>

using namespace vel;
using namespace vel::test;

namespace {

// Twenty Tweed entry texts, in the same index order as kTweedEntries, used to build a file
// directly.
const char* const kCase[] = {"25.0", "62.0", "95.0", "10.0", "83.0", "79.5", "2.0", "72.0", "15.0", "12.0",
                             "110.0", "75.0", "30.5", "27.0", "15.0", "14.0", "-2.0", "-1.5", "20.0", "18.0"};

// Every recovery copy in the folder, wherever a program keeps it.
QStringList copiesLeft(const QString& recovery, const QString& name = QStringLiteral("*.json"))
{
    // Searches recursively, hidden files included, and sorts the result so lists compare
    // regardless of directory order. The pattern defaults to recovery copies; "*.damaged*" finds
    // copies that were set aside.
    QStringList found;
    QDirIterator it(recovery, {name}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        found.append(it.next());
    found.sort();
    return found;
}

void click(QWidget* in, const char* name)
{
    // A missing button fails with its name as the message instead of being dereferenced.
    QPushButton* button = in->findChild<QPushButton*>(QLatin1String(name));
    QVERIFY2(button, name);
    button->click();
}

// The program started again on a folder, the launcher up and the question,
// if any, answered.
struct Start {
    ScriptedMessenger messenger;
    FakeDesktop desktop;
    ModalGate gate;
    // Declared last, so it is destroyed first, before the messenger, desktop and gate it was built
    // with.
    std::unique_ptr<Shell> shell;
    Start(const ScratchFolder& scratch, QList<Messenger::Answer> answers)
    {
        messenger.answers = std::move(answers);
        // The gate is set before the shell exists, so a box shown during startup already reports
        // to it.
        messenger.setGate(&gate);
        shell = std::make_unique<Shell>(scratch.folder(), messenger, desktop, gate);
        shell->show();
        shell->launcher()->becomeLauncher();
        // Processes pending events once, so queued startup work has run before the test inspects
        // anything.
        QCoreApplication::processEvents();
    }
    MainWindow* main() const { return shell->mainWindow(); }
    // True if any box recorded so far was a question, such as the recovery offer; errors and
    // warnings don't count.
    bool asked() const
    {
        return std::any_of(messenger.boxes.cbegin(), messenger.boxes.cend(),
                           [](const auto& b) { return b.question; });
    }
};

// How a tab came to hold unsaved work, what the clinician does again after a
// restore (the results are not restored), and what comes next either way.
struct Scenario {
    const char* name;
    Page page;
    // Puts the tab into a state with unsaved work.
    std::function<void(Start&)> before;
    // What must be done again after a restore; it may be empty.
    std::function<void(Start&)> redo;
    // The step both runs end with; its boxes and resulting files are what get compared.
    std::function<void(Start&)> next;
    const char* lastMessage;  // what `next` ends with, crash or not
};


}  // namespace

class RecoveryTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void restoreThenSaveDoesWhatSaveWouldHaveDone_data();
    void restoreThenSaveDoesWhatSaveWouldHaveDone();
    void twoProgramsKeepTheirOwnCopies();
    void aProgramThatDiedIsOffered();
    void craftedCopiesMeetTheFilters_data();
    void craftedCopiesMeetTheFilters();
    void recoveryAsALinkIsRefused();
};

namespace {

struct Folders {
    ScratchFolder scratch;
    QString analyses(const QString& name) const { return scratch.path(QStringLiteral("Analyses/") + name); }
};

// A global because the scenario lambdas sit in a static array and capture nothing.
// restoreThenSaveDoesWhatSaveWouldHaveDone points it at the current run's folders before before()
// calls file().
Folders* current = nullptr;  // the folder the scenario's files are put in

QString file(const char* name)
{
    return current->analyses(QString::fromUtf8(name));
}

void typeTweed(Start& s)
{
    s.main()->setCurrentPage(Page::Tweed);
    typeTweedCase(s.main(), QStringLiteral("MARIA SILVA"));
}

void acceptTweed(Start& s)
{
    // Yes answers the question that calculate asks on a fresh case, which accepts the analysis.
    s.messenger.answers = {Messenger::Answer::Yes};
    click(s.main()->tweed(), "tCalcular");
}

void saveTweed(Start& s)
{
    click(s.main()->tweed(), "tsalvar");
}

// Each row runs once straight through and once across a restart with restore. An empty lastMessage
// skips the check of the final box.
const Scenario kScenarios[] = {
    {"Tweed, typed", Page::Tweed, typeTweed, {},
     [](Start& s) {
         acceptTweed(s);
         saveTweed(s);
     },
     "Analysis successfully saved!"},
    {"Tweed, accepted with guidance", Page::Tweed,
     [](Start& s) {
         typeTweed(s);
         acceptTweed(s);
         click(s.main()->tweed(), "tCalcular");  // SPACE TX GUIDANCE
         // The shared helper answers the guide's questions before gdiag is clicked.
         answerGuide(s.shell->guide());
         click(s.shell->guide(), "gdiag");
     },
     [](Start& s) {
         // The answers are the guide's again: GUIDANCE asks nothing more.
         acceptTweed(s);
         click(s.main()->tweed(), "tCalcular");
         click(s.shell->guide(), "gdiag");
     },
     saveTweed, "Analysis successfully saved!"},
    {"Tweed, opened and mended", Page::Tweed,
     [](Start& s) {
         // A file whose AFH is zero: OPEN refuses to calculate, the clinician mends it.
         TweedRecord r;
         r.patient = QStringLiteral("PAULO");
         r.age = QStringLiteral("14");
         r.male = true;
         // Fills every entry from kCase, then sets whichever index kTweedEntries names twafa to
         // 0.0; no index is hard-coded.
         for (int i = 0; i < 20; ++i)
             r.entries[i] = QLatin1String(kCase[i]);
         for (int i = 0; i < 20; ++i) {
             if (QLatin1String(kTweedEntries[i].control) == QLatin1String("twafa"))
                 r.entries[i] = QStringLiteral("0.0");
         }
         // The file carries a replacement IMPA, which is the one the later calculation uses.
         r.replaceImpa = true;
         r.replacementImpa = QStringLiteral("90.0");
         createNewFile(file("PAULO-PROGRESS.twe"), r.toBytes());
         s.main()->openPatientFile(file("PAULO-PROGRESS.twe"));
         s.main()->tweed()->entry(QStringLiteral("twafa"))->setText(QStringLiteral("65.0"));
     },
     {},
     [](Start& s) {
         // The file's analysis goes straight on, with its own IMPA, and is
         // not saved over.
         click(s.main()->tweed(), "tCalcular");
         // dcimpares is filled once the calculation has run from the file's IMPA.
         QCOMPARE(s.main()->tweed()->findChild<QLabel*>(QStringLiteral("dcimpares"))->text().isEmpty(), false);
         saveTweed(s);
     },
     "This patient already has an Analysis saved!"},
    {"Bolton, typed", Page::Bolton,
     [](Start& s) {
         s.main()->setCurrentPage(Page::Bolton);
         typeBoltonCase(s.main(), QStringLiteral("ANA"), false);
     },
     {},
     [](Start& s) {
         s.messenger.answers = {Messenger::Answer::Yes};
         s.main()->bolton()->calculateClicked();
         s.main()->bolton()->saveClicked();
     },
     "Analysis successfully saved!"},
    {"Bolton, opened and mended", Page::Bolton,
     [](Start& s) {
         BoltonRecord r;
         r.patient = QStringLiteral("ANA");
         for (int i = 0; i < 12; ++i) {
             r.maxilla[i] = QStringLiteral("8.0");
             r.mandible[i] = QStringLiteral("6.0");
         }
         // One maxilla value is cleared before writing. After opening, s01 is typed, so the tab
         // holds unsaved changes over an opened file.
         r.maxilla[0].clear();
         createNewFile(file("ANA.bol"), r.toBytes());
         s.main()->openPatientFile(file("ANA.bol"));
         s.main()->bolton()->field(QStringLiteral("s01"))->setText(QStringLiteral("8.0"));
     },
     {},
     [](Start& s) {
         // Without the molars' question: the file is calculated as it is.
         s.main()->bolton()->calculateClicked();
         s.main()->bolton()->saveClicked();
     },
     "This patient already has an Analysis saved!"},
    {"outline, opened and added to", Page::Outline,
     [](Start& s) {
         // The patient already has an outline file; it is opened and a line appended, and saving
         // it updates the file.
         writeOutlineFile(file("ANA.otl"), QStringLiteral("ANA"), {QStringLiteral("Class II, headgear.")});
         s.main()->openPatientFile(file("ANA.otl"));
         s.main()->outline()->memo()->appendPlainText(QStringLiteral("Review in June."));
     },
     {}, [](Start& s) { s.main()->outline()->saveClicked(); }, "successfully updated"},
    {"outline, typed over another's", Page::Outline,
     [](Start& s) {
         // The same file exists, but the tab is typed fresh for that patient, so saving meets an
         // existing file.
         writeOutlineFile(file("ANA.otl"), QStringLiteral("ANA"), {QStringLiteral("Class II, headgear.")});
         s.main()->setCurrentPage(Page::Outline);
         s.main()->outline()->patient()->setText(QStringLiteral("ANA"));
         s.main()->outline()->memo()->setPlainText(QStringLiteral("Another plan."));
     },
     {}, [](Start& s) { s.main()->outline()->saveClicked(); }, "already saved"},
    {"history, opened and added to", Page::History,
     [](Start& s) {
         // A history file with one entry is opened and a description typed, so saving adds to it.
         appendHistoryEntry(file("ANA.pln"), QStringLiteral("ANA"), QStringLiteral("01/12/2026"),
                            {QStringLiteral("Bands placed.")});
         s.main()->openPatientFile(file("ANA.pln"));
         s.main()->history()->description()->setPlainText(QStringLiteral("Archwire changed."));
     },
     {}, [](Start& s) { s.main()->history()->saveClicked(); }, "successfully updated"},
    {"Steiner, typed", Page::Steiner,
     [](Start& s) {
         // Only typed. Its next does nothing, so the row checks just that the restore reproduces
         // the entries and that neither run writes files.
         s.main()->setCurrentPage(Page::Steiner);
         s.main()->steiner()->findChild<EntryField*>(QStringLiteral("stpaciente"))->setText(QStringLiteral("PEDRO"));
         s.main()->steiner()->findChild<EntryField*>(QStringLiteral("stsna"))->setText(QStringLiteral("82.0"));
     },
     {}, [](Start&) {}, ""},
};

struct Outcome {
    QList<QStringList> boxes;  // what `next` showed, caption and lines
    // Every file under Analyses, path to bytes, after next.
    QMap<QString, QByteArray> files;
    TypedEntries entries;
    QString title;
    bool modified = false;
    // History and outline show content that is not an entry: the history text and the outline
    // marker.
    QString view;  // what a tab shows beyond its entries
};

QString viewOf(Start& s, Page page)
{
    if (page == Page::History)
        return s.main()->history()->history()->toPlainText();
    if (page == Page::Outline)
        return s.main()->outline()->marker();
    return {};
}

void runNext(const Scenario& sc, Start& s, Outcome& o, const Folders& f)
{
    // Clears earlier boxes so that only next's boxes are recorded.
    s.messenger.clear();
    sc.next(s);
    for (const auto& b : std::as_const(s.messenger.boxes))
        o.boxes.append(QStringList{b.title} + b.lines);
    // Snapshots the whole Analyses folder, so a stray or missing write shows up in the comparison.
    QMap<QString, QByteArray> files = diskContents(f.scratch.path(QStringLiteral("Analyses")));
    o.files = files;
}

}  // namespace

void RecoveryTest::restoreThenSaveDoesWhatSaveWouldHaveDone_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(std::size(kScenarios)); ++i)
        QTest::newRow(kScenarios[i].name) << i;
}

// Runs the scenario on two separate scratch folders. The first run goes straight through and
// records entries, title, modified flag, view, boxes and files. The second forces the recovery
// copy to disk and ends the shell before next, as a crash would, then restarts with Yes. The
// restored state and the outcome of next must equal the straight run's.
void RecoveryTest::restoreThenSaveDoesWhatSaveWouldHaveDone()
{
    QFETCH(int, index);
    const Scenario& sc = kScenarios[index];

    // Without a crash.
    Folders straight;
    Outcome expected;
    {
        // Points file() at this run's folder before before() writes anything.
        current = &straight;
        Start s(straight.scratch, {});
        s.shell->launcher()->findChild<QPushButton*>(QStringLiteral("Button3"))->click();
        sc.before(s);
        expected.entries = s.main()->page(sc.page)->typedEntries();
        expected.title = s.main()->windowTitle();
        expected.modified = s.main()->isWindowModified();
        expected.view = viewOf(s, sc.page);
        runNext(sc, s, expected, straight);
    }
    // Confirms the straight run ended with the scenario's expected message, so the comparison
    // below compares the intended outcome.
    if (*sc.lastMessage)
        QVERIFY2(expected.boxes.constLast().join(QLatin1Char('\n')).contains(QLatin1String(sc.lastMessage)),
                 qPrintable(expected.boxes.constLast().join(QLatin1Char('\n'))));

    // With a crash where `next` would have begun, and Yes at the next start.
    Folders crashed;
    current = &crashed;
    {
        Start s(crashed.scratch, {});
        s.shell->launcher()->findChild<QPushButton*>(QStringLiteral("Button3"))->click();
        sc.before(s);
        // Forces the copy to disk now, so the shell destroyed at the end of this scope leaves it
        // behind.
        s.shell->recovery().flush();
        // before() may show messages, but the last one must not be a question.
        QVERIFY(s.messenger.boxes.isEmpty() || !s.messenger.last().question);
    }
    Start s(crashed.scratch, {Messenger::Answer::Yes});
    QVERIFY(s.asked());
    QVERIFY(s.main()->isVisible());
    // The restore reopens the scenario's page as the current one.
    QCOMPARE(s.main()->pages()->currentIndex(), s.main()->indexOf(sc.page));
    QCOMPARE(s.main()->page(sc.page)->typedEntries(), expected.entries);
    QCOMPARE(s.main()->windowTitle(), expected.title);
    QCOMPARE(s.main()->isWindowModified(), expected.modified);
    QCOMPARE(viewOf(s, sc.page), expected.view);
    // An empty std::function tests false, so rows without a redo skip it.
    if (sc.redo)
        sc.redo(s);
    Outcome after;
    runNext(sc, s, after, crashed);
    // Boxes and files must match the straight run exactly, so restoring and then going on does
    // what going on would have done.
    QCOMPARE(after.boxes, expected.boxes);
    QCOMPARE(after.files, expected.files);
}

void RecoveryTest::twoProgramsKeepTheirOwnCopies()
{
    Folders f;
    const QString recovery = f.scratch.path(QStringLiteral("Recovery"));
    Start first(f.scratch, {});
    first.shell->launcher()->findChild<QPushButton*>(QStringLiteral("Button3"))->click();
    typeTweedCase(first.main(), QStringLiteral("PAULO"));
    first.shell->recovery().flush();
    // fileFor gives this program's own path for its Tweed copy; the second program's path must
    // differ.
    const QString firstCopy = first.shell->recovery().folder().fileFor(QStringLiteral("tweed"));
    const QByteArray firstBytes = readFileBytes(firstCopy);

    // A second program on the same folder while the first runs: nothing of
    // the first's is offered, taken or touched.
    Start second(f.scratch, {});
    QVERIFY(!second.asked());
    second.shell->launcher()->findChild<QPushButton*>(QStringLiteral("Button3"))->click();
    typeTweedCase(second.main(), QStringLiteral("JOANA"));
    second.shell->recovery().flush();
    const QString secondCopy = second.shell->recovery().folder().fileFor(QStringLiteral("tweed"));
    QVERIFY(secondCopy != firstCopy);
    QStringList both{firstCopy, secondCopy};
    both.sort();
    QCOMPARE(copiesLeft(recovery), both);
    QCOMPARE(readFileBytes(firstCopy), firstBytes);
    // Clearing the tab removes only the second program's copy, while the first's file keeps its
    // bytes.
    click(second.main()->tweed(), "tLimpar");
    QCOMPARE(copiesLeft(recovery), QStringList{firstCopy});
    QCOMPARE(readFileBytes(firstCopy), firstBytes);

    // A third start while the first runs finds nothing to offer either.
    second.shell.reset();
    {
        Start third(f.scratch, {Messenger::Answer::No});
        QVERIFY(!third.asked());
    }
    QCOMPARE(copiesLeft(recovery), QStringList{firstCopy});

    // The first ends with its work typed: the next start offers it.
    first.shell.reset();
    Start later(f.scratch, {Messenger::Answer::Yes});
    QVERIFY(later.asked());
    QVERIFY(later.messenger.boxes.constLast().text().contains(QStringLiteral("PAULO")));
    QCOMPARE(later.main()->tweed()->entry(QStringLiteral("twPaciente"))->text(), QStringLiteral("PAULO"));
    // After the restore the only copy left is at the path the new program uses for its Tweed copy.
    QCOMPARE(copiesLeft(recovery), QStringList{later.shell->recovery().folder().fileFor(QStringLiteral("tweed"))});
}

void RecoveryTest::aProgramThatDiedIsOffered()
{
    // Skipped where flock(1) is absent, since nothing else here can hold the lock from another
    // process.
    const QString flock = QStandardPaths::findExecutable(QStringLiteral("flock"));
    if (flock.isEmpty())
        QSKIP("flock(1) is not installed: no second process can hold a program's lock");
    Folders f;
    const QString recovery = f.scratch.path(QStringLiteral("Recovery"));
    QString session;
    {
        // The copy a program wrote; its folder stays when the program goes.
        RecoveryFolder folder(f.scratch.folder());
        RecoveryCopy copy;
        copy.tab = QStringLiteral("outline");
        copy.patient = QStringLiteral("ANA");
        copy.written = QDateTime(QDate(2026, 12, 10), QTime(17, 6));
        copy.entries = {{QStringLiteral("popaciente"), QStringLiteral("ANA")},
                        {QStringLiteral("outline"), QStringLiteral("Line one")}};
        folder.write(copy);
        // The session folder is the directory holding the copy, and its owner file is what gets
        // locked.
        session = QFileInfo(folder.fileFor(copy.tab)).path();
    }
    // Another process holds that folder's lock, as the program that wrote it
    // would while it runs.
    QProcess holder;
    // -o: only the flock process holds it, so killing that one frees it;
    // the shell under it ends when its input does.
    holder.start(flock, {QStringLiteral("-o"), QStringLiteral("-n"), session + QStringLiteral("/owner"),
                         QStringLiteral("-c"), QStringLiteral("echo locked; read x")});
    // Waiting for the "locked" line ensures the lock is held before the program starts. With -n,
    // flock gives up at once instead of waiting if the lock is taken.
    QVERIFY(holder.waitForStarted());
    QVERIFY(holder.waitForReadyRead(10000));
    QCOMPARE(holder.readAll(), QByteArray("locked\n"));
    {
        Start s(f.scratch, {Messenger::Answer::No});
        QVERIFY(!s.asked());
    }
    // The held copy was neither offered nor removed.
    QCOMPARE(copiesLeft(recovery).size(), 1);

    // Killed: the lock goes with it, and the copy is offered.
    holder.kill();
    QVERIFY(holder.waitForFinished());
    // Closing the input lets the shell left under flock see end of file in read and exit.
    holder.closeWriteChannel();
    Start s(f.scratch, {Messenger::Answer::Yes});
    QVERIFY(s.asked());
    // The restored outline holds the copy's text.
    QCOMPARE(s.main()->outline()->memo()->toPlainText(), QStringLiteral("Line one"));
}

void RecoveryTest::craftedCopiesMeetTheFilters_data()
{
    QTest::addColumn<QString>("tab");
    QTest::addColumn<TypedEntries>("entries");
    QTest::addColumn<TypedEntries>("state");
    QTest::addColumn<QString>("named");  // what the warning must name
    // Adds the flawed entry after a valid patient name, so only that field is wrong.
    const auto tweed = [](const QString& name, const QString& value) {
        TypedEntries e{{QStringLiteral("twPaciente"), QStringLiteral("MARIA")}};
        e.append({name, value});
        return e;
    };
    // Rows with flaws in state use empty entries, and the reverse.
    const TypedEntries none;
    QTest::newRow("three decimals") << "tweed" << tweed("twfma", "25.123") << none << "twfma";
    QTest::newRow("letters in a number") << "tweed" << tweed("twfmia", "abc") << none << "twfmia";
    QTest::newRow("negative in a positive field") << "tweed" << tweed("twfma", "-25.0") << none << "twfma";
    QTest::newRow("three-digit age") << "tweed" << tweed("Idade", "123") << none << "Idade";
    QTest::newRow("lower-case name") << "tweed" << TypedEntries{{"twPaciente", "maria"}} << none << "twPaciente";
    QTest::newRow("name beyond Windows-1252") << "bolton" << TypedEntries{{"bpaciente", QString::fromUtf8("ŁUKASZ")}}
                                              << none << "bpaciente";
    // A name of 51 letters.
    QTest::newRow("name too long") << "tweed" << TypedEntries{{"twPaciente", QString(51, QLatin1Char('A'))}} << none
                                   << "twPaciente";
    QTest::newRow("two of one group") << "tweed" << TypedEntries{{"GenFem", "1"}, {"GenMasc", "1"}} << none << "GenMasc";
    QTest::newRow("a button neither on nor off") << "tweed" << TypedEntries{{"GenFem", "yes"}} << none << "GenFem";
    QTest::newRow("a flag neither on nor off") << "tweed" << none << TypedEntries{{"abrir", "2"}} << "abrir";
    QTest::newRow("a Bolton flag neither on nor off") << "bolton" << none << TypedEntries{{"abrirb", "on"}} << "abrirb";
    QTest::newRow("a state the Bolton tab has not") << "bolton" << none << TypedEntries{{"abrir", "1"}} << "abrir";
    QTest::newRow("a replacement IMPA not typeable") << "tweed" << none
                                                     << TypedEntries{{"abrir", "1"}, {"dcopcres", "9e99"}} << "dcopcres";
    QTest::newRow("guide answers damaged") << "tweed" << none << TypedEntries{{"guide", "01x"}} << "guide";
    QTest::newRow("a state the tab has not") << "steiner" << none << TypedEntries{{"abrir", "1"}} << "abrir";
    // Rows with a file path put it in state, and the warning must name the path or file given.
    QTest::newRow("an outline file that is none") << "outline" << TypedEntries{{"popaciente", "ANA"}}
                                                  << TypedEntries{{"source", "/etc/passwd"}} << "/etc/passwd";
    QTest::newRow("a history file given relatively") << "history" << TypedEntries{{"plpaciente", "ANA"}}
                                                     << TypedEntries{{"shown path", "../ANA.pln"}} << "ANA.pln";
}

// Writes one crafted copy through RecoveryFolder and keeps its bytes and the stats file's bytes.
// It then starts with Yes queued, which must never be used, because the copy is refused before any
// question.
void RecoveryTest::craftedCopiesMeetTheFilters()
{
    QFETCH(QString, tab);
    QFETCH(TypedEntries, entries);
    QFETCH(TypedEntries, state);
    QFETCH(QString, named);
    Folders f;
    RecoveryCopy copy;
    copy.tab = tab;
    copy.patient = QStringLiteral("X");
    copy.written = QDateTime(QDate(2026, 12, 10), QTime(17, 6));
    copy.entries = entries;
    copy.state = state;
    {
        RecoveryFolder folder(f.scratch.folder());
        folder.write(copy);
    }
    // The write leaves exactly one copy, and its bytes are kept to check the copy set aside.
    const QByteArray bytes = readFileBytes(copiesLeft(f.scratch.path(QStringLiteral("Recovery"))).constFirst());
    const QByteArray statsBefore = readFileBytes(f.scratch.path(QStringLiteral("Stats.cef")));
    Start s(f.scratch, {Messenger::Answer::Yes});
    // Refused whole, named, set aside with its bytes, and no question asked.
    QVERIFY(!s.asked());
    QCOMPARE(s.messenger.boxes.size(), 1);
    const QString warning = s.messenger.last().text();
    QCOMPARE(s.messenger.last().icon, Messenger::Icon::Warning);
    QVERIFY2(warning.contains(named), qPrintable(warning));
    // The warning names the copy's file, which is the tab's name followed by .json.
    QVERIFY2(warning.contains(QStringLiteral("%1.json").arg(tab)), qPrintable(warning));
    const QStringList aside = copiesLeft(f.scratch.path(QStringLiteral("Recovery")), QStringLiteral("*.damaged*"));
    QCOMPARE(aside.size(), 1);
    // The copy set aside keeps the very bytes that were written.
    QCOMPARE(readFileBytes(aside.constFirst()), bytes);
    QCOMPARE(copiesLeft(f.scratch.path(QStringLiteral("Recovery"))), QStringList());
    // Nothing was restored, so the main window never appears.
    QVERIFY(!s.main()->isVisible());
    // The stats file is unchanged, so nothing was counted.
    QCOMPARE(readFileBytes(f.scratch.path(QStringLiteral("Stats.cef"))), statsBefore);
}

void RecoveryTest::recoveryAsALinkIsRefused()
{
    // Runs twice: with Recovery as a symbolic link to an unrelated folder, and to the Analyses
    // folder itself. Each target holds a well-formed copy that must be neither offered nor
    // altered.
    for (const char* target : {"elsewhere", "Analyses"}) {
        Folders f;
        const QString recovery = f.scratch.path(QStringLiteral("Recovery"));
        const QString there = f.scratch.path(QLatin1String(target));
        QDir().mkpath(there);
        // What a copy would look like there; it is not this program's to touch.
        RecoveryCopy copy;
        copy.tab = QStringLiteral("tweed");
        copy.patient = QStringLiteral("MARIA");
        copy.written = QDateTime(QDate(2026, 12, 10), QTime(17, 6));
        copy.entries = {{QStringLiteral("twPaciente"), QStringLiteral("MARIA")}};
        QFile planted(there + QStringLiteral("/tweed.json"));
        QVERIFY(planted.open(QIODevice::WriteOnly));
        planted.write(recoveryBytes(copy));
        planted.close();
        // QFile::link creates a symbolic link on Unix; here the Recovery path points at the target
        // folder.
        QVERIFY(QFile::link(there, recovery));
        // Snapshot of the target, which must stay byte for byte the same throughout.
        const QMap<QString, QByteArray> before = diskContents(there);

        Start s(f.scratch, {Messenger::Answer::Yes});
        // No question and exactly one warning, mentioning Recovery and the link.
        QVERIFY(!s.asked());
        QCOMPARE(s.messenger.boxes.size(), 1);
        QCOMPARE(s.messenger.last().icon, Messenger::Icon::Warning);
        QVERIFY2(s.messenger.last().text().contains(QStringLiteral("Recovery")), qPrintable(s.messenger.last().text()));
        QVERIFY(s.messenger.last().text().contains(QStringLiteral("link")));

        // Typed work keeps no copy there, and the box is not raised again.
        s.shell->launcher()->findChild<QPushButton*>(QStringLiteral("Button3"))->click();
        typeTweedCase(s.main(), QStringLiteral("PAULO"));
        s.shell->recovery().flush();
        // Flushing typed work writes nothing through the link.
        QCOMPARE(diskContents(there), before);
        QCOMPARE(s.messenger.boxes.size(), 1);

        // A plain folder again: copies are kept from the next change on.
        QVERIFY(QFile::remove(recovery));
        // A new change after the removal is what triggers a copy, and flush writes it into a real
        // Recovery folder.
        s.main()->tweed()->entry(QStringLiteral("Idade"))->setText(QStringLiteral("13"));
        s.shell->recovery().flush();
        QCOMPARE(copiesLeft(recovery).size(), 1);
        QCOMPARE(diskContents(there), before);
    }
}

// Creates the QApplication and runs each private slot; the moc include is needed because Q_OBJECT
// is declared in this .cpp.
QTEST_MAIN(RecoveryTest)
#include "tst_recovery.moc"
