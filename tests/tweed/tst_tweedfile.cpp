/*
 * Drives the Tweed tab through its buttons in a full application fixture to check the 199-byte
 * .twe record and the save and open flows. TweedRecord is tested directly for its byte layout and
 * for how stored guide bytes turn back into answers. The other tests fill a case with
 * calculateCase, optionally run the guidance, then click tsalvar, tLimpar and tabrir. They inspect
 * the boxes recorded by the fixture's messenger, the files in the scratch Analyses folder, the
 * tab's flag check boxes and the usage counters. Files to open are handed back by the fixture's
 * desktop from chosenFiles set beforehand.
 */
#include "app/tray.h"
#include "common/fileio.h"
#include "entry/crlabel.h"
#include "entry/entryfield.h"
#include "guidance/guidewindow.h"
#include "support/appfixture.h"
#include "support/cases.h"
#include "tweed/tweedanalysis.h"
#include "tweed/tweedfile.h"
#include "tweed/tweedtab.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QRadioButton>
#include <QtTest>

using namespace vel;
using namespace vel::test;

namespace {

struct TweedFileFixture : AppFixture {
    TweedFileFixture() : AppFixture("Button3") {}
    // All widget lookups go through the Tweed tab of the fixture's main window.
    TweedTab* tab() const { return main()->tweed(); }
    // Finds a child of the tab by object name. It returns null for a missing name, so the helpers
    // built on it assume the name exists.
    template <typename T = QWidget>
    T* w(const char* name) const { return tab()->findChild<T*>(QLatin1String(name)); }
    void click(const char* name) const { w<QPushButton>(name)->click(); }
    QString text(const char* name) const { return crText(w<QLabel>(name)); }
    bool flag(const char* name) const { return w<QCheckBox>(name)->isChecked(); }
    // The file a save writes: patient name, stage suffix and .twe, inside the fixture's analyses
    // folder.
    QString path(const QString& patient = QStringLiteral("TEST PATIENT"), const char* stage = "-PRE-TX") const
    {
        return analyses(patient + QLatin1String(stage) + QStringLiteral(".twe"));
    }

    // A complete case (ANB 3.5); the IMPA question is answered as given.
    void calculateCase(Messenger::Answer answer = Messenger::Answer::Yes,
                       const QString& patient = QStringLiteral("TEST PATIENT"))
    {
        // The twenty values go to kTweedEntries in order; SNA 83.0 and SNB 79.5 are the pair that
        // gives ANB 3.5.
        const char* values[] = {"25.0", "62.0", "95.0", "10.0", "83.0", "79.5", "2.0", "72.0", "15.0", "12.0",
                                "110.0", "75.0", "30.5", "27.0", "15.0", "14.0", "-2.0", "-1.5", "20.0", "18.0"};
        tab()->entry(QStringLiteral("twPaciente"))->setText(patient);
        tab()->entry(QStringLiteral("Idade"))->setText(QStringLiteral("12"));
        for (int i = 0; i < 20; ++i)
            tab()->entry(QLatin1String(kTweedEntries[i].control))->setText(QLatin1String(values[i]));
        // Female is selected so the gender check passes.
        w<QRadioButton>("GenFem")->setChecked(true);
        // Queues the single reply the messenger gives to the question that calculating asks, which
        // decides whether the target IMPA is kept.
        messenger.answers = {answer};
        click("tCalcular");
    }
    // Guidance with Class II, no subdivision: three skeletal lines.
    void guidance() const
    {
        // A second click on tCalcular, once a case is calculated, opens the guide that answerGuide
        // then fills in.
        click("tCalcular");
        GuideWindow* guide = shell->guide();
        answerGuide(guide);
        guide->findChild<QPushButton*>(QStringLiteral("gdiag"))->click();
    }
    // The lines of the most recent box the messenger recorded.
    QStringList lastLines() const { return messenger.last().lines; }
};

// Counts the times a window is shown.
struct ShowCounter : QObject {
    int shows = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Show)
            ++shows;
        // Returning false lets every event through, so counting never changes what the window
        // does.
        return false;
    }
};

// Builds a length-prefixed field: one length byte, then the text, zero-padded to capacity + 1
// bytes. Callers keep the text within capacity.
QByteArray field(const char* text, int capacity)
{
    QByteArray f(capacity + 1, '\0');
    f[0] = static_cast<char>(qstrlen(text));
    for (int i = 0; text[i]; ++i)
        f[1 + i] = text[i];
    return f;
}

}  // namespace

class TweedFileTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void recordLayout();
    void guideBytesRestoreAsClicks_data();
    void guideBytesRestoreAsClicks();
    void saveBranchesInSequence();
    void silentNoWriteWhileTheImpaIsPending();
    void aFailedWriteSetsNoFlag();
    void openWithoutGuidance();
    void openWithGuidance();
    void openRunsTheGuidanceUnseen_data();
    void openRunsTheGuidanceUnseen();
    void alreadyOpenMeansThisAnalysis();
    void aBadFileLeavesTheTabAsItWas();
    void missingFolderIsNamed();
};

void TweedFileTest::recordLayout()
{
    // Fills every part of a record with values that show truncation and the answer bytes, then
    // compares the bytes exactly.
    TweedRecord r;
    r.guidance = true;
    // 60 characters against a capacity of 50, so only 50 are written.
    r.patient = QString(60, QLatin1Char('A'));
    // Age has a capacity of 2, so "100" is stored as "10".
    r.age = QStringLiteral("100");
    r.male = true;
    for (int i = 0; i < 20; ++i)
        r.entries[i] = QStringLiteral("%1.5").arg(i);
    // Each entry has a capacity of 5, so "1234.0" loses its last character.
    r.entries[0] = QStringLiteral("1234.0");
    r.replaceImpa = false;
    r.replacementImpa = QStringLiteral("90.0");  // not written without the option No
    r.answers.anteriorCrowding = true;
    r.answers.anteriorCrowdingUnder3mm = true;
    r.answers.thirdMolarsAppropriate = true;
    r.answers.skeletalDisharmony = true;
    r.answers.horizontalClassII = true;
    r.answers.leftSubdivision = true;
    r.answers.deepOverbite = true;
    r.answers.verticalMiddle = true;
    r.answers.facialDisharmony = true;

    QByteArray expected;
    // Offset 0, the guidance flag; then the patient at 1..51, the age at 52..54, and the male byte
    // at 55.
    expected += '\1';
    expected += field("AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA", 50);
    expected += field("10", 2);
    expected += '\1';
    // The twenty entry fields take 6 bytes each, offsets 56..175.
    expected += field("1234.", 5);
    for (int i = 1; i < 20; ++i)
        expected += field(QStringLiteral("%1.5").arg(i).toLatin1().constData(), 5);
    // Offset 176, the replacement flag, cleared because replaceImpa is false; the 6 zero bytes at
    // 177..182 are where the replacement field would go.
    expected += '\0';
    expected += QByteArray(6, '\0');
    //          183 184 185 186 187 188 189 190 191 192 193 194 195 196 197 198
    expected += QByteArray("\1\1\0\0\0\1\1\1e\0\0m\1\1\1\0", 16);
    // 1 + 51 + 3 + 1 + 120 + 1 + 6 + 16 = 199.
    QCOMPARE(expected.size(), 199);
    QCOMPARE(r.toBytes(), expected);

    r.replaceImpa = true;
    const QByteArray withReplacement = r.toBytes();
    // Turning the option on writes the flag at 176 and the replacement as a 5-character field
    // right after it.
    QCOMPARE(withReplacement.at(176), '\1');
    QCOMPARE(withReplacement.mid(177, 6), field("90.0", 5));

    // Subdivision and severity fall back to s and v.
    TweedRecord plain;
    // A default record still writes letters in these two positions, not zero bytes.
    QCOMPARE(plain.toBytes().at(191), 's');
    QCOMPARE(plain.toBytes().at(194), 'v');
    plain.answers.rightSubdivision = true;
    plain.answers.openBiteMild = true;
    QCOMPARE(plain.toBytes().at(191), 'd');
    QCOMPARE(plain.toBytes().at(194), 's');
}

void TweedFileTest::guideBytesRestoreAsClicks_data()
{
    // Rows give only the sixteen guide bytes and the names of the answers the record should end
    // with.
    QTest::addColumn<QByteArray>("guide");   // bytes 183..198
    QTest::addColumn<QString>("checked");     // the answers the guide ends with
    QTest::newRow("crowding without amount is more") << QByteArray("\1\0\0\0\0\1\0\0s\0\0v\0\0\0\0", 16)
                                                     << "daapinh maior dpadq";
    QTest::newRow("amount ignored without crowding") << QByteArray("\0\1\0\0\0\0\0\0s\0\0v\0\0\0\0", 16)
                                                     << "dpinadeq";
    QTest::newRow("no disharmony stops") << QByteArray("\0\0\1\1\1\1\0\1d\0\1s\0\0\1\1", 16)
                                         << "dmapinh dmrel dmpro dpadq";
    QTest::newRow("right subdivision, mild open bite")
        << QByteArray("\0\0\0\0\0\1\1\1d\0\1s\0\0\0\0", 16) << "dpadq clsim horcl2 direita aberta suave";
    QTest::newRow("unknown subdivision and severity")
        << QByteArray("\0\0\0\0\0\1\1\1x\0\1x\0\0\0\0", 16) << "dpadq clsim horcl2 sem aberta severa";
    QTest::newRow("deep overbite mild, facial severe")
        << QByteArray("\0\0\0\0\0\1\1\0s\1\0v\1\1\1\0", 16) << "dpadq clsim horcl3 profunda media desarm dessevera";
    QTest::newRow("deep overbite severe, facial mild")
        << QByteArray("\0\0\0\0\0\1\1\0s\0\0v\1\0\1\1", 16) << "dpadq clsim profunda severa desarm dessuave";
}

void TweedFileTest::guideBytesRestoreAsClicks()
{
    QFETCH(QByteArray, guide);
    QFETCH(QString, checked);
    // Starts from the bytes of an empty record, sets the guidance flag and swaps in the row's
    // guide bytes.
    QByteArray bytes = TweedRecord().toBytes();
    bytes[0] = '\1';
    bytes.replace(183, 16, guide);
    const GuideAnswers a = TweedRecord::fromBytes(bytes).answers;
    // The fixed order of this list fixes the order of the joined names that each row expects.
    const std::pair<const char*, bool> all[] = {
        {"daapinh", a.anteriorCrowding}, {"menor", a.anteriorCrowdingUnder3mm}, {"maior", a.anteriorCrowdingOver3mm},
        {"dmapinh", a.midarchCrowding}, {"dmrel", a.molarsClassIIRelation}, {"dmpro", a.maxillaryIncisorsProtrusion},
        {"dpadq", a.thirdMolarsAppropriate}, {"dpinadeq", a.thirdMolarsInappropriate}, {"clsim", a.skeletalDisharmony},
        {"horcl2", a.horizontalClassII}, {"direita", a.rightSubdivision}, {"esquerda", a.leftSubdivision},
        {"sem", a.noSubdivision}, {"horcl3", a.horizontalClassIII}, {"aberta", a.openBite},
        {"profunda", a.deepOverbite}, {"suave", a.openBiteMild}, {"media", a.verticalMiddle},
        {"severa", a.verticalSevere}, {"desarm", a.facialDisharmony}, {"dessuave", a.facialMild},
        {"dessevera", a.facialSevere},
    };
    QStringList on;
    for (const auto& [name, value] : all) {
        if (value)
            on << QLatin1String(name);
    }
    QCOMPARE(on.join(QLatin1Char(' ')), checked);
    // Without the guidance flag the bytes are not read at all.
    bytes[0] = '\0';
    // GuideAnswers{} is the state of no answer given.
    QVERIFY(TweedRecord::fromBytes(bytes).answers == GuideAnswers{});
}

void TweedFileTest::saveBranchesInSequence()
{
    TweedFileFixture f;
    // Saving before any calculation only warns.
    f.click("tsalvar");
    QCOMPARE(f.lastLines(), QStringList{QStringLiteral("The Analysis is not complete!")});
    QCOMPARE(f.messenger.last().icon, Messenger::Icon::Warning);
    QCOMPARE(f.messenger.last().title, QStringLiteral("Tweed Analysis"));

    f.calculateCase();
    f.w<QRadioButton>("inter1")->setEnabled(true);
    f.click("tsalvar");
    QCOMPARE(f.lastLines(), QStringList{QStringLiteral("Analysis successfully saved!")});
    QCOMPARE(f.messenger.last().icon, Messenger::Icon::Information);
    // Exactly one file of the record size is written; its first byte is 0 because no guidance was
    // run yet.
    const QByteArray first = readFileBytes(f.path());
    QCOMPARE(first.size(), 199);
    QCOMPARE(first.at(0), '\0');
    QVERIFY(f.flag("parcial"));
    QVERIFY(!f.flag("completo"));

    f.click("tsalvar");
    // A second save of the same analysis is refused with an Error box.
    QCOMPARE(f.lastLines(), QStringList{QStringLiteral("This patient already has an Analysis saved!")});
    QCOMPARE(f.messenger.last().icon, Messenger::Icon::Error);

    f.guidance();
    f.click("tsalvar");
    QCOMPARE(f.lastLines(), QStringList{QStringLiteral("Analysis successfully saved!")});
    const QByteArray withGuidance = readFileBytes(f.path());
    // After the guidance, the same file is rewritten with the guidance flag set.
    QCOMPARE(withGuidance.at(0), '\1');
    QCOMPARE(withGuidance.at(193), '\1');  // the guide's answers went with it
    QVERIFY(f.flag("completo"));

    f.click("tsalvar");
    QCOMPARE(f.lastLines(), QStringList{QStringLiteral("This patient already has an Analysis and Space Tx Guidance saved!")});
    // Once analysis and guidance are saved, further saves leave the file byte for byte as it was.
    QCOMPARE(readFileBytes(f.path()), withGuidance);

    // A new analysis of the same patient and stage replaces the file only with its guidance.
    f.click("tLimpar");
    f.click("tLimpar");
    f.calculateCase();
    f.click("tsalvar");
    QCOMPARE(f.lastLines(), QStringList{QStringLiteral("This patient already has an Analysis saved!")});
    // The fresh analysis has no guidance, so it may not replace a file that already holds one.
    QCOMPARE(readFileBytes(f.path()), withGuidance);
}

void TweedFileTest::silentNoWriteWhileTheImpaIsPending()
{
    TweedFileFixture f;
    // Pre-fills the target path with 199 bytes that no save writes, so any write would show.
    replaceFile(f.path(), QByteArray(199, '\7'));
    // Answering No leaves the target IMPA to be replaced, and no replacement has been given yet.
    f.calculateCase(Messenger::Answer::No);
    f.messenger.clear();
    f.click("tsalvar");
    // Saving in that state neither writes nor shows any box.
    QVERIFY(f.messenger.boxes.isEmpty());
    QCOMPARE(readFileBytes(f.path()), QByteArray(199, '\7'));
}

void TweedFileTest::aFailedWriteSetsNoFlag()
{
    TweedFileFixture f;
    f.calculateCase();
    f.click("tsalvar");
    f.guidance();
    // Something the file cannot be renamed over: the save fails and says so.
    QVERIFY(QFile::remove(f.path()));
    // A directory at the file's own path, with something inside so it is not empty.
    QVERIFY(QDir(f.scratch.path(QStringLiteral("Analyses"))).mkpath(f.path() + QStringLiteral("/inside")));
    f.click("tsalvar");
    QCOMPARE(f.messenger.last().icon, Messenger::Icon::Error);
    // The error text starts with the file name followed by a colon.
    QVERIFY(f.messenger.last().text().startsWith(QStringLiteral("TEST PATIENT-PRE-TX.twe: ")));
    // A failed save must not mark the analysis as saved with its guidance.
    QVERIFY(!f.flag("completo"));
    // Once the way is clear the same SAVE goes through.
    QVERIFY(QDir(f.path()).removeRecursively());
    f.click("tsalvar");
    QCOMPARE(f.lastLines(), QStringList{QStringLiteral("Analysis successfully saved!")});
    QVERIFY(f.flag("completo"));
}

void TweedFileTest::openWithoutGuidance()
{
    TweedFileFixture f;
    f.calculateCase(Messenger::Answer::No);
    // Answering No above showed the replacement entry; 90.0 goes into it before calculating again.
    f.tab()->entry(QStringLiteral("dcopcres"))->setText(QStringLiteral("90.0"));
    f.w<QRadioButton>("inter2")->setChecked(true);
    f.messenger.answers = {Messenger::Answer::Yes};
    f.click("tCalcular");
    f.click("tsalvar");
    // Choosing inter2 makes the file end in -FINAL.
    QVERIFY(QFile::exists(f.path(QStringLiteral("TEST PATIENT"), "-FINAL")));
    f.click("tLimpar");
    f.click("tLimpar");
    // Counter value before opening, to show that opening counts as one more Tweed analysis.
    const int before = f.stats().tweed;

    f.desktop.chosenFiles = {f.path(QStringLiteral("TEST PATIENT"), "-FINAL")};
    f.messenger.clear();
    f.click("tabrir");
    // The open dialog starts in the analyses folder and filters on .twe.
    QCOMPARE(f.desktop.fileRequests.constLast().folder, f.scratch.folder().analyses());
    QVERIFY(f.desktop.fileRequests.constLast().filter.contains(QStringLiteral("*.twe")));
    QVERIFY(f.messenger.boxes.isEmpty());  // accepted without the IMPA question
    QCOMPARE(f.stats().tweed, before + 1);
    QCOMPARE(f.tab()->entry(QStringLiteral("twPaciente"))->text(), QStringLiteral("TEST PATIENT"));
    QVERIFY(f.w<QRadioButton>("inter2")->isChecked());
    QVERIFY(f.w<QRadioButton>("GenFem")->isChecked());
    QCOMPARE(f.text("dcimpares"), QStringLiteral("90.0"));
    // The value the calculation gives for IMPA 95 measured against the replacement 90, 5 degrees
    // at 0.8.
    QCOMPARE(f.text("anadcres"), QStringLiteral("-4.0"));
    // The replacement controls are hidden after opening, although the file holds a replacement.
    QVERIFY(!f.w("dcopcres")->isVisible());
    QVERIFY(!f.w("dcnao")->isVisible());
    QCOMPARE(f.w<QPushButton>("tCalcular")->text(), QStringLiteral("SPACE TX GUIDANCE"));
    QCOMPARE(f.w<QPushButton>("tLimpar")->text(), QStringLiteral("NEW"));
    // Opening sets abrir and marks the analysis as saved without guidance.
    QVERIFY(f.flag("abrir") && f.flag("parcial") && !f.flag("completo"));
    QVERIFY(f.shell->guide()->answers() == GuideAnswers{});
}

void TweedFileTest::openWithGuidance()
{
    TweedFileFixture f;
    f.calculateCase();
    f.guidance();
    // The guidance panel text is captured so it can be compared after reopening.
    const QString panelBefore = f.text("dsdesc3") + f.text("d09") + f.text("dsdesc4") + f.text("d13");
    QCOMPARE(panelBefore, QStringLiteral("Extract:4Extractions and Intrusive\rdirectional force treatment4"));
    f.click("tsalvar");
    f.click("tLimpar");
    f.click("tLimpar");
    // After the two tLimpar clicks the panel is empty, so the match after opening comes from the
    // file.
    QCOMPARE(f.text("dsdesc"), QString());
    const UsageStats before = f.stats();

    f.desktop.chosenFiles = {f.path()};
    f.messenger.clear();
    f.click("tabrir");
    // Exactly one box, the Information caution; the guide itself is never shown.
    QCOMPARE(f.messenger.boxes.size(), 1);  // the caution, once
    QCOMPARE(f.messenger.last().icon, Messenger::Icon::Information);
    QVERIFY(f.main()->isEnabled());
    QVERIFY(!f.shell->guide()->isVisible());
    // With the guidance restored from the file, tCalcular is disabled.
    QVERIFY(!f.w<QPushButton>("tCalcular")->isEnabled());
    QVERIFY(!f.w("dsantinfo")->isHidden());
    QCOMPARE(f.text("dsdesc3") + f.text("d09") + f.text("dsdesc4") + f.text("d13"), panelBefore);
    QVERIFY(f.flag("completo"));
    // Opening with guidance counts once in both usage counters.
    QCOMPARE(f.stats().tweed, before.tweed + 1);
    QCOMPARE(f.stats().guidance, before.guidance + 1);
    // The guide starts empty, severities included.
    QVERIFY(f.shell->guide()->answers() == GuideAnswers{});
    // The severity box suave is hidden again, along with the cleared answers.
    QVERIFY(f.shell->guide()->box(QStringLiteral("suave"))->isHidden());

    f.click("tsalvar");
    // The reopened file counts as saved with guidance, so saving again is refused.
    QCOMPARE(f.lastLines(), QStringList{QStringLiteral("This patient already has an Analysis and Space Tx Guidance saved!")});
}

void TweedFileTest::openRunsTheGuidanceUnseen_data()
{
    // false rows rewrite two guide bytes in the saved file before reopening.
    QTest::addColumn<bool>("answered");  // the stored answers pass the guide's checks
    QTest::newRow("answered") << true;
    QTest::newRow("skeletal disharmony without a finding") << false;
}

void TweedFileTest::openRunsTheGuidanceUnseen()
{
    QFETCH(bool, answered);
    TweedFileFixture f;
    f.calculateCase();
    f.guidance();
    f.click("tsalvar");
    f.click("tLimpar");
    f.click("tLimpar");
    if (!answered) {
        // Yes kept, Class II and the open bite taken away, as no SAVE writes it.
        QByteArray bytes = readFileBytes(f.path());
        // Both bytes are cleared while the file's skeletal-disharmony answer stays yes.
        bytes[190] = '\0';
        bytes[193] = '\0';
        replaceFile(f.path(), bytes);
    }
    const UsageStats before = f.stats();
    GuideWindow* guide = f.shell->guide();
    ShowCounter counter;
    // Counts every Show the guide receives while the file opens.
    guide->installEventFilter(&counter);

    f.desktop.chosenFiles = {f.path()};
    f.messenger.clear();
    f.click("tabrir");
    QCOMPARE(f.messenger.boxes.first().icon, Messenger::Icon::Information);  // the caution
    QCOMPARE(f.stats().tweed, before.tweed + 1);
    // Whatever happens, the guide's own answers come back empty.
    QVERIFY(guide->answers() == GuideAnswers{});
    if (answered) {
        // With complete answers the guidance runs without the guide ever being shown.
        QCOMPARE(counter.shows, 0);
        QVERIFY(!guide->isVisible());
        QCOMPARE(f.messenger.boxes.size(), 1);
        QVERIFY(f.main()->isEnabled());
        QVERIFY(f.shell->tray()->hideItem()->isEnabled());
        QVERIFY(!f.w("dsantinfo")->isHidden());
        QCOMPARE(f.stats().guidance, before.guidance + 1);
        return;
    }
    // What the file lacks is the clinician's to answer: the guide stays up,
    // and the warning over it gave the Hide item back, as any box does.
    QCOMPARE(f.messenger.last().lines,
             QStringList{QStringLiteral("No Disharmony selected! If there is no skeletal disharmony, please Check NO!")});
    // With incomplete answers the guide opens once and the main window is disabled until the guide
    // is dismissed.
    QCOMPARE(counter.shows, 1);
    QVERIFY(guide->isVisible());
    QVERIFY(!f.main()->isEnabled());
    QVERIFY(f.shell->tray()->hideItem()->isEnabled());
    QVERIFY(f.w("dsantinfo")->isHidden());
    // Guidance that did not finish is not counted.
    QCOMPARE(f.stats().guidance, before.guidance);
    // Cancelling the guide gives the main window and the Hide item back.
    guide->findChild<QPushButton*>(QStringLiteral("gcancelar"))->click();
    QVERIFY(f.main()->isEnabled());
    QVERIFY(f.shell->tray()->hideItem()->isEnabled());
}

void TweedFileTest::alreadyOpenMeansThisAnalysis()
{
    TweedFileFixture f;
    // Two patients whose names share a prefix, saved as separate files.
    f.calculateCase(Messenger::Answer::Yes, QStringLiteral("ANA"));
    f.click("tsalvar");
    f.click("tLimpar");
    f.click("tLimpar");
    f.calculateCase(Messenger::Answer::Yes, QStringLiteral("ANA MARIA"));
    f.click("tsalvar");

    // ANA MARIA's own file while her analysis is accepted: refused.
    f.desktop.chosenFiles = {f.path(QStringLiteral("ANA MARIA"))};
    // Opening the analysis that is already accepted in the tab is refused.
    f.click("tabrir");
    QCOMPARE(f.lastLines(), QStringList{QStringLiteral("The file is already open!")});
    // ANA's file, whose name is part of this one: opened.
    f.click("tLimpar");
    f.click("tLimpar");
    f.calculateCase(Messenger::Answer::Yes, QStringLiteral("ANA"));
    f.desktop.chosenFiles = {f.path(QStringLiteral("ANA MARIA"))};
    f.messenger.clear();
    // The check compares the whole name, so ANA's analysis in the tab does not block ANA MARIA's
    // file.
    f.click("tabrir");
    QVERIFY(f.messenger.boxes.isEmpty());
    QCOMPARE(f.tab()->entry(QStringLiteral("twPaciente"))->text(), QStringLiteral("ANA MARIA"));
    // From the entry state the same file loads again.
    f.click("tLimpar");
    f.tab()->entry(QStringLiteral("twPaciente"))->setText(QStringLiteral("ANA MARIA"));
    f.desktop.chosenFiles = {f.path(QStringLiteral("ANA MARIA"))};
    f.click("tabrir");
    QVERIFY(f.messenger.boxes.isEmpty());
    // The loaded analysis shows the tab in its calculated state.
    QCOMPARE(f.w<QPushButton>("tCalcular")->text(), QStringLiteral("SPACE TX GUIDANCE"));
}

void TweedFileTest::aBadFileLeavesTheTabAsItWas()
{
    TweedFileFixture f;
    f.calculateCase();
    // A checked guide box is part of the state that must survive the failed open.
    f.shell->guide()->box(QStringLiteral("dmrel"))->setChecked(true);
    // 150 bytes is shorter than a record, so reading it fails.
    replaceFile(f.analyses(QStringLiteral("SHORT-PRE-TX.twe")), QByteArray(150, '\1'));
    f.desktop.chosenFiles = {f.analyses(QStringLiteral("SHORT-PRE-TX.twe"))};
    f.click("tabrir");
    QCOMPARE(f.messenger.last().icon, Messenger::Icon::Error);
    // The error names the file, and the tab keeps the calculated case and its results.
    QVERIFY(f.messenger.last().text().startsWith(QStringLiteral("SHORT-PRE-TX.twe: ")));
    QCOMPARE(f.tab()->entry(QStringLiteral("twPaciente"))->text(), QStringLiteral("TEST PATIENT"));
    QCOMPARE(f.text("andiscres"), QStringLiteral("-10.4"));
    QCOMPARE(f.w<QPushButton>("tCalcular")->text(), QStringLiteral("SPACE TX GUIDANCE"));
}

void TweedFileTest::missingFolderIsNamed()
{
    TweedFileFixture f;
    f.calculateCase();
    // Removes the whole analyses folder before saving.
    QVERIFY(QDir(f.scratch.path(QStringLiteral("Analyses"))).removeRecursively());
    f.click("tsalvar");
    QCOMPARE(f.messenger.last().icon, Messenger::Icon::Error);
    // The error names the missing folder rather than the file.
    QVERIFY(f.messenger.last().text().startsWith(QStringLiteral("Analyses: the patients' folder is missing")));
    QVERIFY(!f.flag("completo"));
    // The failed save leaves the main window open.
    QVERIFY(f.main()->isVisible());
}

// Unlike the calculation test, this one needs a full application object, because it creates and
// shows widgets.
QTEST_MAIN(TweedFileTest)
#include "tst_tweedfile.moc"
