/*
 * Drives the print buttons of the Tweed, Bolton, treatment outline and history tabs through an
 * application fixture, and checks what each print hands to the report preview and which message
 * boxes it raises. RecordingViewer takes the preview's place: each show call appends a Shown
 * record instead of opening a window, so a test reads back the report name, its parameters, the
 * last page to print and the PDF file name. PrintFixture builds the application around that
 * viewer, fills and calculates one Tweed case, and ticks a fixed set of guidance answers. A print
 * needs a calculation or a save first, and most tests then inspect viewer.shown and
 * messenger.last().
 */
#include "app/tray.h"
#include "bolton/boltontab.h"
#include "common/fileio.h"
#include "entry/entryfield.h"
#include "guidance/guidewindow.h"
#include "notes/historytab.h"
#include "notes/outlinetab.h"
#include "report/reportengine.h"
#include "report/reportviewer.h"
#include "support/appfixture.h"
#include "tweed/tweedanalysis.h"
#include "tweed/tweedfile.h"
#include "tweed/tweedtab.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>

using namespace vel;
using namespace vel::test;

namespace {

// Records what the preview would have shown.
struct RecordingViewer : ReportViewer {
    // One record per show call, holding what the preview was given; the unnamed fourth argument of
    // show is not kept.
    struct Shown {
        QString report;
        ReportParameters params;
        int lastPage;
        bool hideEnabled;
        QString pdfName;
        QString title;
    };
    // Grows by one entry per preview opened, in call order, so a test can count entries before and
    // after a click to see whether a print reached the preview.
    QList<Shown> shown;
    // Called inside show, so it records the tray's hide item as it stood while the preview was up;
    // until a PrintFixture replaces it, the answer is false.
    std::function<bool()> hideEnabled = [] { return false; };
    // Stands in for opening the preview window; nothing is rendered here.
    void show(const Report& report, const ReportParameters& params, int lastPage, const QString&,
              const QString& pdfName, const QString& title) override
    {
        shown.append({report.name, params, lastPage, hideEnabled(), pdfName, title});
    }
};

// Application fixture wired to a RecordingViewer; the button name, Button3 unless given, goes to
// AppFixture as it stands, and the Bolton, history and outline tests pass another one.
struct PrintFixture : AppFixture {
    explicit PrintFixture(RecordingViewer& viewer, const char* button = "Button3") : AppFixture(button, &viewer)
    {
        // The lambda captures this, so it may only run while the fixture lives; in every test the
        // viewer is declared before the fixture and show is reached only through the fixture's
        // buttons.
        viewer.hideEnabled = [this] { return shell->tray()->hideItem()->isEnabled(); };
    }
    TweedTab* tweed() const { return main()->tweed(); }
    void clickTweed(const char* name) const { tweed()->findChild<QPushButton*>(QLatin1String(name))->click(); }
    // Fills one complete Tweed case and calculates it; the default patient name gives the reports
    // and PDF names a known value.
    void calculateTweed(const QString& patient = QStringLiteral("TEST PATIENT"))
    {
        // Positional: value i goes to the control named by kTweedEntries[i], so this order must
        // follow that table, and the loop's count of 20 must match the length of this array.
        const char* values[] = {"25.0", "62.0", "95.0", "10.0", "83.0", "79.5", "2.0", "72.0", "15.0", "12.0",
                                "110.0", "75.0", "30.5", "27.0", "15.0", "14.0", "-2.0", "-1.5", "20.0", "18.0"};
        tweed()->entry(QStringLiteral("twPaciente"))->setText(patient);
        tweed()->entry(QStringLiteral("Idade"))->setText(QStringLiteral("12"));
        for (int i = 0; i < 20; ++i)
            tweed()->entry(QLatin1String(kTweedEntries[i].control))->setText(QLatin1String(values[i]));
        tweed()->findChild<QRadioButton*>(QStringLiteral("GenFem"))->setChecked(true);
        // One Yes answer is queued before the click, for a question box the calculation may raise.
        messenger.answers = {Messenger::Answer::Yes};
        clickTweed("tCalcular");
    }
    // Ticks one fixed set of guidance answers and asks for the diagnosis, which gives the Tweed
    // print its second page; it clicks calculate again before reaching shell->guide(), so
    // calculateTweed must have run first.
    void guidance() const
    {
        clickTweed("tCalcular");
        GuideWindow* guide = shell->guide();
        for (const char* name : {"daapinh", "maior", "dmrel", "dpadq"})
            guide->box(QLatin1String(name))->setChecked(true);
        guide->findChild<QRadioButton*>(QStringLiteral("clsim"))->setChecked(true);
        for (const char* name : {"horcl2", "sem"})
            guide->box(QLatin1String(name))->setChecked(true);
        guide->findChild<QPushButton*>(QStringLiteral("gdiag"))->click();
    }
};

// The separator placed between alternative texts: four breaks, the word "or", two breaks; expected
// values are built with it rather than spelled out.
const QString kOr = QStringLiteral("\r\r\r\ror\r\r");

}  // namespace

class PrintingTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void tweedNeedsACalculation();
    void tweedParametersWithoutGuidance();
    void tweedParametersWithGuidanceAndNoLeak();
    void tweedStageWordAndReplacementImpa();
    void missingDefinitionsFileIsReported();
    void boltonParameters();
    void outlinePrintSavesFirst();
    void outlinePrintAfterARefusedSave_data();
    void outlinePrintAfterARefusedSave();
    void historyPrintsTheHistoryOnScreen();
    void historyFromAnotherFolderPrintsFromThatFile();
    void pdfNameStaysAFileName_data();
    void pdfNameStaysAFileName();
};

// Printing before any calculation must warn and leave the preview untouched.
void PrintingTest::tweedNeedsACalculation()
{
    RecordingViewer viewer;
    PrintFixture f(viewer);
    f.clickTweed("timprimir");
    QCOMPARE(f.messenger.last().lines, QStringList{QStringLiteral("The analysis is not complete!")});
    QCOMPARE(f.messenger.last().icon, Messenger::Icon::Warning);
    QVERIFY(viewer.shown.isEmpty());
}

// After one calculation without guidance the Tweed print has only its analysis page, so lastPage
// is 1.
void PrintingTest::tweedParametersWithoutGuidance()
{
    RecordingViewer viewer;
    PrintFixture f(viewer);
    f.calculateTweed();
    f.clickTweed("timprimir");
    QCOMPARE(viewer.shown.size(), 1);
    const auto& s = viewer.shown.constLast();
    QCOMPARE(s.report, QStringLiteral("report1"));
    QCOMPARE(s.lastPage, 1);
    QCOMPARE(s.pdfName, QStringLiteral("TEST PATIENT - report1.pdf"));
    // The hide item is disabled while the preview is up and enabled again once show has returned.
    QVERIFY(!s.hideEnabled);
    QVERIFY(f.shell->tray()->hideItem()->isEnabled());
    const ReportParameters& p = s.params;
    // Captioned lines put two spaces after the colon; the stage word follows the name after "  -
    // ", PRE-TX for the stage selected by default.
    QCOMPARE(p.value(QStringLiteral("nome")), QStringLiteral("Patient:  TEST PATIENT  -  PRE-TX"));
    QCOMPARE(p.value(QStringLiteral("idade")), QStringLiteral("Age:  12 years old"));
    QCOMPARE(p.value(QStringLiteral("genero")), QStringLiteral("Gender:  Female"));
    QCOMPARE(p.value(QStringLiteral("fma")), QString::fromUtf8("FMA (22° to 28°):  25.0°"));
    QCOMPARE(p.value(QStringLiteral("anb")), QString::fromUtf8("ANB ( 1° to 5°):  3.5°"));
    QCOMPARE(p.value(QStringLiteral("aobo")), QStringLiteral("AO - BO ( 0 to 4 mm):  2.0mm"));
    QCOMPARE(p.value(QStringLiteral("ls")), QStringLiteral("Upper Lip:  15.0"));
    QCOMPARE(p.value(QStringLiteral("afpafa")), QStringLiteral("PFH / AFH ( 65% to 75%):  68%"));
    QCOMPARE(p.value(QStringLiteral("horn")), QStringLiteral("Balanced Face"));
    QCOMPARE(p.value(QStringLiteral("itot")), QStringLiteral("Difficulty Index:  18.2"));
    QCOMPARE(p.value(QStringLiteral("aer")), QStringLiteral("RS:  30.5"));
    QCOMPARE(p.value(QStringLiteral("cres")), QStringLiteral("Estim Increase:  6.0"));
    QCOMPARE(p.value(QStringLiteral("total")), QStringLiteral("Total Surplus/Deficit:  -10.4"));
    QCOMPARE(p.value(QStringLiteral("dcimpa")), QStringLiteral("IMPA:  87.0"));
    QCOMPARE(p.value(QStringLiteral("dif")), QStringLiteral("DIFFICULTY INDEX  MILD: 18.2"));
    // No key of the diagnosis page, the cruz, disc and desarm families, may reach the parameters
    // when no guidance was given.
    for (const QString& name : p.keys())
        QVERIFY2(!name.startsWith(QLatin1String("cruz")) && !name.startsWith(QLatin1String("disc"))
                     && !name.startsWith(QLatin1String("desarm")),
                 qPrintable(name));
}

// Guidance adds the second page; a later case without guidance must then inherit none of its
// parameters.
void PrintingTest::tweedParametersWithGuidanceAndNoLeak()
{
    RecordingViewer viewer;
    PrintFixture f(viewer);
    f.calculateTweed();
    f.guidance();
    f.clickTweed("timprimir");
    const auto& with = viewer.shown.constLast();
    QCOMPARE(with.lastPage, 2);
    const ReportParameters& p = with.params;
    QCOMPARE(p.value(QStringLiteral("cruzh1")), QStringLiteral("____"));
    QCOMPARE(p.value(QStringLiteral("cruzv1")), QStringLiteral("||"));
    QCOMPARE(p.value(QStringLiteral("a1")) + p.value(QStringLiteral("a4")), QStringLiteral("44"));
    QCOMPARE(p.value(QStringLiteral("discantinfo")), QStringLiteral("Anterior Surplus/Deficit"));
    QCOMPARE(p.value(QStringLiteral("discant")), QStringLiteral("Extract:"));
    // Midarch -4.5, no crowding, Class II relation: two alternatives with "or".
    QCOMPARE(p.value(QStringLiteral("discmed")), QStringLiteral("Extract:") + kOr + QStringLiteral("Extract:"));
    QCOMPARE(p.value(QStringLiteral("cruzh3")), QStringLiteral("____"));
    QCOMPARE(p.value(QStringLiteral("m5")) + p.value(QStringLiteral("m8")), QStringLiteral("45"));
    QCOMPARE(p.value(QStringLiteral("discpos")), QStringLiteral("Await full development of the\rthird molars"));
    // Groups the guidance did not set have no cross parameter at all, not an empty one.
    QVERIFY(!p.contains(QStringLiteral("cruzh4")));
    QCOMPARE(p.value(QStringLiteral("desarm")),
             QStringLiteral("Extract:") + kOr + QStringLiteral("Extract:") + kOr + QStringLiteral("Extract:"));
    QCOMPARE(p.value(QStringLiteral("d5")) + p.value(QStringLiteral("d7")), QStringLiteral("4"));
    QCOMPARE(p.value(QStringLiteral("cruzh7")), QStringLiteral("____"));
    QVERIFY(!p.contains(QStringLiteral("cruzh8")));

    // Another patient without guidance: none of the first one's diagnosis prints.
    f.clickTweed("tLimpar");
    f.clickTweed("tLimpar");
    f.calculateTweed(QStringLiteral("OTHER PATIENT"));
    f.clickTweed("timprimir");
    const ReportParameters& q = viewer.shown.constLast().params;
    QCOMPARE(viewer.shown.constLast().lastPage, 1);
    // Besides the three families, the pattern rejects any name made of one of the letters a, m, d
    // or p followed by digits, such as a1, m5 or d7, which the first case's diagnosis did set.
    for (const QString& name : q.keys())
        QVERIFY2(!name.startsWith(QLatin1String("cruz")) && !name.startsWith(QLatin1String("disc"))
                     && !name.startsWith(QLatin1String("desarm")) && !QRegularExpression(QStringLiteral("^[amdp]\\d+$")).match(name).hasMatch(),
                 qPrintable(name));
}

// Each stage radio changes the word after the name: inter1 gives PROGRESS, final gives POST-TX;
// the tab is cleared between rounds.
void PrintingTest::tweedStageWordAndReplacementImpa()
{
    RecordingViewer viewer;
    PrintFixture f(viewer);
    const std::pair<const char*, const char*> stages[] = {{"inter1", "PROGRESS"}, {"final", "POST-TX"}};
    for (const auto& [button, word] : stages) {
        f.tweed()->findChild<QRadioButton*>(QLatin1String(button))->setChecked(true);
        f.calculateTweed();
        f.clickTweed("timprimir");
        QVERIFY(viewer.shown.constLast().params.value(QStringLiteral("nome")).endsWith(QStringLiteral("  -  ") + QLatin1String(word)));
        f.clickTweed("tLimpar");
    }
    // With dcnao checked, the IMPA typed into dcopcres, 90.0, is printed in place of the 87.0 that
    // the same entries gave in tweedParametersWithoutGuidance.
    f.tweed()->findChild<QRadioButton*>(QStringLiteral("dcnao"))->setChecked(true);
    f.tweed()->entry(QStringLiteral("dcopcres"))->setText(QStringLiteral("90.0"));
    f.messenger.answers = {Messenger::Answer::Yes};
    f.clickTweed("tCalcular");
    f.clickTweed("timprimir");
    QCOMPARE(viewer.shown.constLast().params.value(QStringLiteral("dcimpa")), QStringLiteral("IMPA:  90.0"));
}

// Three failures of the definitions file, each checked for what the user is told: the file
// missing, the file damaged, and the file lacking the report asked for.
void PrintingTest::missingDefinitionsFileIsReported()
{
    RecordingViewer viewer;
    PrintFixture f(viewer);
    f.calculateTweed();
    QFile::remove(f.scratch.folder().reportDefinitions());
    f.clickTweed("timprimir");
    QVERIFY(viewer.shown.isEmpty());
    QCOMPARE(f.messenger.last().icon, Messenger::Icon::Error);
    // The error box carries the tab's title.
    QCOMPARE(f.messenger.last().title, QStringLiteral("Tweed Analysis"));
    QCOMPARE(f.messenger.last().lines,
             (QStringList{QStringLiteral("   Some files necessary to run the software could not be found!"),
                          QStringLiteral("                 Please reinstall de software and try again.")}));

    // A damaged file: the box names it and the line, and nothing prints.
    replaceFile(f.scratch.folder().reportDefinitions(), "<reports>\n<report name=\"report1\">\n<page>\n");
    f.clickTweed("timprimir");
    QVERIFY(viewer.shown.isEmpty());
    QCOMPARE(f.messenger.last().icon, Messenger::Icon::Error);
    QVERIFY(f.messenger.last().text().contains(QString::fromUtf8("Análises.rav")));
    QVERIFY(f.messenger.last().text().contains(QStringLiteral("line")));

    // A file without the report: nothing, and no message.
    replaceFile(f.scratch.folder().reportDefinitions(), "<reports><report name=\"other\"><page/></report></reports>");
    RecordingViewer second;
    PrintFixture g(second);
    // The same contents are written into g's scratch folder before g calculates, so g prints
    // against a file that parses but has no report1.
    replaceFile(g.scratch.folder().reportDefinitions(), "<reports><report name=\"other\"><page/></report></reports>");
    g.calculateTweed();
    // Clearing after the calculation keeps any box it raised from counting against the print.
    g.messenger.clear();
    g.clickTweed("timprimir");
    QVERIFY(second.shown.isEmpty());
    QVERIFY(g.messenger.boxes.isEmpty());
}

// Bolton print: refused before calculation with the same warning as the Tweed tab, then report2
// from twelve upper and twelve lower widths.
void PrintingTest::boltonParameters()
{
    RecordingViewer viewer;
    PrintFixture f(viewer, "Button4");
    BoltonTab* tab = f.main()->bolton();
    tab->findChild<QPushButton*>(QStringLiteral("bimprimir"))->click();
    QCOMPARE(f.messenger.last().lines, QStringList{QStringLiteral("The analysis is not complete!")});
    // The expected figures follow from these: the twelve maxilla values sum to 92.7, the rs12
    // checked, the mandible ones to 87.0, the contai12, and 87.0 / 92.7 ≈ 0.939 gives 93.9 %.
    const char* maxilla[12] = {"8.5", "6.8", "7.1", "7.9", "6.6", "8.6", "8.6", "6.6", "7.9", "7.1", "6.8", "10.2"};
    const char* mandible[12] = {"11.1", "7.2", "7.0", "6.9", "5.9", "5.4", "5.4", "5.9", "6.9", "7.0", "7.2", "11.1"};
    tab->field(QStringLiteral("bpaciente"))->setText(QStringLiteral("ANA"));
    for (int i = 0; i < 12; ++i) {
        // Field names are zero-padded to two digits (s01 to s12, i01 to i12), while the parameters
        // they print under are not (s1, i12).
        tab->field(QStringLiteral("s%1").arg(i + 1, 2, 10, QLatin1Char('0')))->setText(QLatin1String(maxilla[i]));
        tab->field(QStringLiteral("i%1").arg(i + 1, 2, 10, QLatin1Char('0')))->setText(QLatin1String(mandible[i]));
    }
    for (const char* name : {"termole", "segmole", "segmold", "termold"})
        tab->field(QLatin1String(name))->setText(QStringLiteral("10.0"));
    tab->findChild<QPushButton*>(QStringLiteral("bCalcular"))->click();
    tab->findChild<QPushButton*>(QStringLiteral("bimprimir"))->click();
    QCOMPARE(viewer.shown.size(), 1);
    const auto& s = viewer.shown.constLast();
    QCOMPARE(s.report, QStringLiteral("report2"));
    QCOMPARE(s.lastPage, 1);
    QCOMPARE(s.pdfName, QStringLiteral("ANA - report2.pdf"));
    QCOMPARE(s.params.value(QStringLiteral("nome")), QStringLiteral("Patient:  ANA"));
    QCOMPARE(s.params.value(QStringLiteral("s1")), QStringLiteral("8.5"));
    QCOMPARE(s.params.value(QStringLiteral("i12")), QStringLiteral("11.1"));
    QCOMPARE(s.params.value(QStringLiteral("rs12")), QStringLiteral("92.7"));
    QCOMPARE(s.params.value(QStringLiteral("contai12")), QStringLiteral("87.0"));
    QCOMPARE(s.params.value(QStringLiteral("contatotal12")), QStringLiteral("93.9 %"));
    // The discrepancy figure is read back from res12, so this checks the wording around the
    // number, not the number itself.
    QCOMPARE(s.params.value(QStringLiteral("diag12")),
             QStringLiteral("Sum of mesiodistal diameters\r\r654321 | 123456\r\rExcessive mandibular\rdiscrepancy of ")
                 + s.params.value(QStringLiteral("res12")) + QStringLiteral("mm"));
    // The four molar fields are filled, yet none of them is among the parameters.
    QVERIFY(!s.params.contains(QStringLiteral("termole")));
}

// Outline print saves before printing; without a patient name it stops with a message and writes
// nothing.
void PrintingTest::outlinePrintSavesFirst()
{
    RecordingViewer viewer;
    PrintFixture f(viewer, "Button8");
    OutlineTab* tab = f.main()->outline();
    tab->memo()->setPlainText(QStringLiteral("Phase 1"));
    tab->findChild<QPushButton*>(QStringLiteral("poimprimir"))->click();
    QCOMPARE(f.messenger.last().lines, QStringList{QStringLiteral("There is no Treatment Outline!")});
    // Checked on disk: no file at all in the Analyses folder.
    QVERIFY(QDir(f.scratch.path(QStringLiteral("Analyses"))).entryList(QDir::Files).isEmpty());

    tab->patient()->setText(QStringLiteral("JOSE"));
    tab->memo()->setPlainText(QStringLiteral("Phase 1\nPhase 2"));
    tab->findChild<QPushButton*>(QStringLiteral("poimprimir"))->click();
    QCOMPARE(f.messenger.last().lines, QStringList{QStringLiteral("Treatment Plan successfully saved!")});
    QVERIFY(QFile::exists(f.analyses(QStringLiteral("JOSE.otl"))));
    QCOMPARE(viewer.shown.size(), 1);
    QCOMPARE(viewer.shown[0].report, QStringLiteral("report4"));
    // 50 is the page bound the memo reports are printed with; report4 is the outline's layout.
    QCOMPARE(viewer.shown[0].lastPage, 50);
    QCOMPARE(viewer.shown[0].pdfName, QStringLiteral("JOSE - report4.pdf"));
    QCOMPARE(viewer.shown[0].params.value(QStringLiteral("nome")), QStringLiteral("Patient:  JOSE"));
    // Each line break of the memo becomes \r, and the last line gets one too.
    QCOMPARE(viewer.shown[0].params.value(QStringLiteral("memo1")), QStringLiteral("Phase 1\rPhase 2\r"));
}

// PRINT runs SAVE first; what SAVE did not store is not printed.
void PrintingTest::outlinePrintAfterARefusedSave_data()
{
    // The expected icon travels as an int and is compared as one.
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("icon");
    QTest::newRow("another patient's outline under the name") << "taken" << int(Messenger::Icon::Warning);
    QTest::newRow("text Windows-1252 cannot hold") << "unstorable" << int(Messenger::Icon::Warning);
    QTest::newRow("the write fails") << "folder gone" << int(Messenger::Icon::Error);
}

// Each fault makes the save that printing runs first refuse or fail; the test then wants exactly
// one new box with the expected icon, no preview, and the outline file byte for byte as before.
void PrintingTest::outlinePrintAfterARefusedSave()
{
    QFETCH(QString, fault);
    QFETCH(int, icon);
    RecordingViewer viewer;
    PrintFixture f(viewer, "Button8");
    OutlineTab* tab = f.main()->outline();
    const QString jose = f.analyses(QStringLiteral("JOSE.otl"));
    // "taken": an outline already saved under the name, then the tab cleared, so the print's save
    // would write over a different outline.
    if (fault == QLatin1String("taken")) {
        tab->patient()->setText(QStringLiteral("JOSE"));
        tab->memo()->setPlainText(QStringLiteral("Jose's own plan"));
        tab->findChild<QPushButton*>(QStringLiteral("posalvar"))->click();
        tab->findChild<QPushButton*>(QStringLiteral("polimpar"))->click();
    }
    QFile before(jose);
    // A file that does not exist reads as empty bytes, so the closing comparison also shows that
    // no file was created.
    const QByteArray stored = before.open(QIODevice::ReadOnly) ? before.readAll() : QByteArray();
    tab->patient()->setText(QStringLiteral("JOSE"));
    // The arrow U+2192 is the text Windows-1252 cannot hold, as the data row says.
    tab->memo()->setPlainText(fault == QLatin1String("unstorable") ? QStringLiteral("Phase 1 \u2192 Phase 2")
                                                                   : QStringLiteral("Phase 1"));
    if (fault == QLatin1String("folder gone"))
        QVERIFY(QDir(f.scratch.path(QStringLiteral("Analyses"))).removeRecursively());
    // Boxes are counted before the click so earlier ones, such as those from the save in "taken",
    // are left out.
    const int boxes = f.messenger.boxes.size();
    tab->findChild<QPushButton*>(QStringLiteral("poimprimir"))->click();
    QCOMPARE(f.messenger.boxes.size(), boxes + 1);
    QCOMPARE(int(f.messenger.last().icon), icon);
    QCOMPARE(viewer.shown.size(), 0);
    QFile after(jose);
    QCOMPARE(after.open(QIODevice::ReadOnly) ? after.readAll() : QByteArray(), stored);
}

// History print takes the history on screen; setToday fixes the clock so the dated text does not
// change between runs.
void PrintingTest::historyPrintsTheHistoryOnScreen()
{
    RecordingViewer viewer;
    PrintFixture f(viewer, "Button7");
    HistoryTab* tab = f.main()->history();
    tab->setToday([] { return QDate(2026, 12, 10); });
    tab->findChild<QPushButton*>(QStringLiteral("plimprimir"))->click();
    QCOMPARE(f.messenger.last().lines, QStringList{QStringLiteral("There is no Treatment Plan!")});

    tab->patient()->setText(QStringLiteral("JOSE"));
    tab->description()->setPlainText(QStringLiteral("Bonding"));
    // The history is saved before printing so its file exists.
    tab->findChild<QPushButton*>(QStringLiteral("plsalvar"))->click();
    tab->findChild<QPushButton*>(QStringLiteral("plimprimir"))->click();
    QCOMPARE(viewer.shown.size(), 1);
    QCOMPARE(viewer.shown[0].report, QStringLiteral("report3"));
    QCOMPARE(viewer.shown[0].lastPage, 50);
    QCOMPARE(viewer.shown[0].pdfName, QStringLiteral("JOSE - report3.pdf"));
    const QString memo = viewer.shown[0].params.value(QStringLiteral("memo1"));
    // An entry prints as two breaks, its description, a break and a rule of 145 dashes; the
    // patient's name is not part of the memo.
    QVERIFY(memo.contains(QStringLiteral("\r\rBonding\r") + QString(145, QLatin1Char('-')) + QLatin1Char('\r')));
    QVERIFY(!memo.contains(QStringLiteral("JOSE")));

    // Another name typed over the history on screen: nothing prints.
    tab->patient()->setText(QStringLiteral("MARIA"));
    tab->findChild<QPushButton*>(QStringLiteral("plimprimir"))->click();
    QCOMPARE(viewer.shown.size(), 1);
    QCOMPARE(f.messenger.last().icon, Messenger::Icon::Warning);

    // The file gone since: an error box naming it.
    tab->patient()->setText(QStringLiteral("JOSE"));
    // With the saved history file deleted, print fails with an error whose text starts with the
    // file's name and ": ".
    QFile::remove(f.analyses(QStringLiteral("JOSE.pln")));
    tab->findChild<QPushButton*>(QStringLiteral("plimprimir"))->click();
    QCOMPARE(viewer.shown.size(), 1);
    QCOMPARE(f.messenger.last().icon, Messenger::Icon::Error);
    QVERIFY(f.messenger.last().text().startsWith(QStringLiteral("JOSE.pln: ")));
}

// A history opened from outside the patients' folder (a backup) prints from
// the file it was read from, not from the patient's file of that name.
void PrintingTest::historyFromAnotherFolderPrintsFromThatFile()
{
    RecordingViewer viewer;
    PrintFixture f(viewer, "Button7");
    HistoryTab* tab = f.main()->history();
    // QVERIFY returns from the lambda only, so a failed open is recorded but this test goes on.
    const auto write = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    QVERIFY(QDir(f.scratch.path(QString())).mkdir(QStringLiteral("backup")));
    const QString backup = f.scratch.path(QStringLiteral("backup/JOSE.pln"));
    write(backup, "JOSE\r\n10/12/26\r\n\r\nBonding from the backup\r\n");
    write(f.analyses(QStringLiteral("JOSE.pln")), "JOSE\r\n11/12/26\r\n\r\nThe practice's copy\r\n");
    // chosenFiles supplies the answer the open dialog would give.
    f.desktop.chosenFiles = {backup};
    tab->findChild<QPushButton*>(QStringLiteral("plabrir"))->click();
    QCOMPARE(tab->patient()->text(), QStringLiteral("JOSE"));
    const int boxes = f.messenger.boxes.size();
    tab->findChild<QPushButton*>(QStringLiteral("plimprimir"))->click();
    // No box at all: printing from the opened file asks nothing and warns of nothing.
    QCOMPARE(f.messenger.boxes.size(), boxes);
    QCOMPARE(viewer.shown.size(), 1);
    const QString memo = viewer.shown[0].params.value(QStringLiteral("memo1"));
    QVERIFY2(memo.contains(QStringLiteral("Bonding from the backup")), qPrintable(memo));
    QVERIFY(!memo.contains(QStringLiteral("practice's copy")));
    QCOMPARE(viewer.shown[0].params.value(QStringLiteral("nome")), QStringLiteral("Patient:  JOSE"));
}

// pdfFileName joins patient and report as "patient - report.pdf"; with no patient only the report
// name is left.
void PrintingTest::pdfNameStaysAFileName_data()
{
    QTest::addColumn<QString>("patient");
    QTest::addColumn<QString>("name");
    QTest::newRow("typed") << "MARIA DA SILVA, JR" << "MARIA DA SILVA, JR - report1.pdf";
    QTest::newRow("none") << "" << "report1.pdf";
    // Names read from a file are not filtered: none may lead out of the folder.
    QTest::newRow("from a file") << "../ANA\\B\tC" << ".._ANA_B_C - report1.pdf";
}

void PrintingTest::pdfNameStaysAFileName()
{
    QFETCH(QString, patient);
    QFETCH(QString, name);
    QCOMPARE(pdfFileName(patient, QStringLiteral("report1")), name);
}

QTEST_MAIN(PrintingTest)
#include "tst_printing.moc"
