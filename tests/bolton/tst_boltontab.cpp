/*
 * Drives the Bolton tab of a running application end to end: it clicks the tab's buttons, then
 * checks its labels, fields, message boxes, saved files and usage count. Each test builds a
 * BoltonFixture, which reaches the tab through the shell's main window, fills it with typeCase and
 * reads results by widget object name. The fixture's messenger records the boxes shown and answers
 * questions from its answers list. Its desktop hands out chosenFiles one per OPEN click and logs
 * each file request. Saved analyses are written to and read from the fixture's scratch analyses
 * folder.
 */
#include "app/mainwindow.h"
#include "app/shell.h"
#include "common/usagestats.h"
#include "bolton/boltonfile.h"
#include "bolton/boltontab.h"
#include "common/fileio.h"
#include "entry/crlabel.h"
#include "entry/entryfield.h"
#include "support/appfixture.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace vel;
using namespace vel::test;

namespace {

const char* const kMaxilla[12] = {"10.2", "6.8", "7.1", "7.9", "6.6", "8.6", "8.6", "6.6", "7.9", "7.1", "6.8", "10.2"};
const char* const kMandible[12] = {"11.1", "7.2", "7.0", "6.9", "5.9", "5.4", "5.4", "5.9", "6.9", "7.0", "7.2", "11.1"};

// Harness over AppFixture that finds the tab's widgets by object name; every lookup goes through
// tab(), so each call searches the tab afresh.
struct BoltonFixture : AppFixture {
    BoltonFixture() : AppFixture("Button4") {}
    BoltonTab* tab() const { return shell->mainWindow()->bolton(); }
    EntryField* field(const QString& name) const { return tab()->field(name); }
    // Reads a result label by object name through crText; tests compare it with QString() to check
    // that the label was cleared.
    QString result(const char* name) const { return crText(tab()->findChild<QLabel*>(QLatin1String(name))); }
    QPushButton* button(const char* name) const { return tab()->findChild<QPushButton*>(QLatin1String(name)); }
    // The abrirb check box is ticked while the tab holds an analysis loaded from a file; tests
    // only read it.
    bool opened() const { return tab()->findChild<QCheckBox*>(QStringLiteral("abrirb"))->isChecked(); }
    // Usage counter for Bolton calculations: it rises by one for each calculation that completes,
    // typed or from an opened file, and stays put for refused ones.
    int boltonCount() const { return stats().bolton; }

    // Fills the patient name and all 24 widths, then the four transfer-area molars; with molars
    // false the molar fields are set empty, so CALCULATE asks its molar question.
    void typeCase(const QString& patient = QStringLiteral("ANA MARIA"), bool molars = true) const
    {
        field(QStringLiteral("bpaciente"))->setText(patient);
        for (int i = 0; i < 12; ++i) {
            // Names are zero-padded to two digits, so i == 0 gives s01 and i == 11 gives s12.
            field(QStringLiteral("s%1").arg(i + 1, 2, 10, QLatin1Char('0')))->setText(QLatin1String(kMaxilla[i]));
            field(QStringLiteral("i%1").arg(i + 1, 2, 10, QLatin1Char('0')))->setText(QLatin1String(kMandible[i]));
        }
        const char* molarValues[] = {"10.5", "10.4", "10.4", "10.5"};
        const char* molarNames[] = {"termole", "segmole", "segmold", "termold"};
        for (int i = 0; i < 4; ++i)
            field(QLatin1String(molarNames[i]))->setText(molars ? QLatin1String(molarValues[i]) : QLatin1String(""));
    }
    // The transfer area counts as locked when termole is read-only; the tests let that one field
    // stand for all four molars.
    bool transferLocked() const { return field(QStringLiteral("termole"))->isReadOnly(); }
    // Samples the patient field and the first and last widths; all three read-only means CALCULATE
    // has locked the entries.
    bool widthsLocked() const
    {
        return field(QStringLiteral("bpaciente"))->isReadOnly() && field(QStringLiteral("s01"))->isReadOnly()
               && field(QStringLiteral("i12"))->isReadOnly();
    }
    // Snapshot of every entry field as name=text, sorted so that two snapshots compare equal
    // whatever order findChildren returns.
    QStringList allTexts() const
    {
        QStringList texts;
        for (EntryField* f : tab()->findChildren<EntryField*>())
            texts << f->objectName() + QLatin1Char('=') + f->text();
        texts.sort();
        return texts;
    }
};

}  // namespace

// QtTest runs these slots in declaration order, and each _data slot feeds rows to the test of the
// same name.
class BoltonTabTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void filledMolarsNeedNoQuestion();
    void molarQuestionYesLocksTheTransferArea();
    void molarQuestionNoChangesNothing();
    void checksWarnWithoutCounting();
    void backKeepsAndNewClears();
    void saveMessagesInOrder();
    void saveThenOpenRestoresTheAnalysis();
    void alreadyOpenMeansThisPatientsFile_data();
    void alreadyOpenMeansThisPatientsFile();
    void openIgnoresCancelAndOtherExtensions();
    void aBadFileLeavesTheTabAsItWas();
    void aFileThatFailsACheckStaysToBePutRight();
    void missingTablesEndTheActionWithAnError();
    void aNameFromAFileCannotLeaveTheFolder_data();
    void aNameFromAFileCannotLeaveTheFolder();
    void longSumsStandClearOfTheirCaptions_data();
    void longSumsStandClearOfTheirCaptions();
};

// With all four molars filled, CALCULATE shows no box. The mandibular twelve of 87.0 exceed the
// tabled 85.8 by 1.2, and the front six of 36.4 exceed 35.5 by 0.9. The entries lock while the
// transfer area stays editable.
void BoltonTabTest::filledMolarsNeedNoQuestion()
{
    BoltonFixture f;
    f.typeCase();
    f.button("bCalcular")->click();
    QVERIFY(f.messenger.boxes.isEmpty());
    QCOMPARE(f.boltonCount(), 1);
    QCOMPARE(f.result("x10012res"), QStringLiteral("92.2 %"));
    QCOMPARE(f.result("busca12"), QStringLiteral("+ 91.3 :"));
    QCOMPARE(f.result("tab12res"), QStringLiteral("85.8"));
    QCOMPARE(f.result("res12"), QStringLiteral("1.2"));
    QCOMPARE(f.result("diag12"), QStringLiteral("Excessive mandibular\rdiscrepancy of 1.2mm"));
    QCOMPARE(f.result("tab6res"), QStringLiteral("35.5"));
    QCOMPARE(f.result("diag6"), QStringLiteral("Excessive mandibular\rdiscrepancy of 0.9mm"));
    QVERIFY(f.tab()->findChild<QFrame*>(QStringLiteral("Shape19"))->isVisible());
    QVERIFY(f.widthsLocked());
    QVERIFY(!f.transferLocked());
    // After a calculation CALCULATE is disabled, and the clear button reads BACK until it is
    // pressed.
    QVERIFY(!f.button("bCalcular")->isEnabled());
    QCOMPARE(f.button("blimpar")->text(), QStringLiteral("BACK"));
}

// One empty molar brings up a Confirm question; Yes completes the calculation and also locks the
// molars.
void BoltonTabTest::molarQuestionYesLocksTheTransferArea()
{
    BoltonFixture f;
    f.typeCase();
    f.field(QStringLiteral("segmold"))->clear();
    // The messenger uses this answer for the next question, so it must be queued before the click.
    f.messenger.answers = {Messenger::Answer::Yes};
    f.button("bCalcular")->click();
    QCOMPARE(f.messenger.boxes.size(), 1);
    QVERIFY(f.messenger.last().question);
    QCOMPARE(f.messenger.last().title, QStringLiteral("Confirm"));
    QCOMPARE(f.messenger.last().text(),
             QStringLiteral("Second and third mandibular molars' dimensions are not necessary for Bolton Analysis, but "
                            "must be filled in if you intend to import it to Tweed Analysis. Would you like to proceed?"));
    QCOMPARE(f.boltonCount(), 1);
    QVERIFY(f.transferLocked());
    QVERIFY(f.field(QStringLiteral("segmold"))->isReadOnly());
    // BACK gives every field back, the transfer area included.
    f.button("blimpar")->click();
    for (const char* name : {"termole", "segmole", "segmold", "termold", "bpaciente", "s01", "i12"})
        QVERIFY2(!f.field(QLatin1String(name))->isReadOnly(), name);
    QCOMPARE(f.field(QStringLiteral("termole"))->text(), QStringLiteral("10.5"));

    // Molars that add up to zero are asked about too.
    BoltonFixture g;
    g.typeCase();
    for (const char* name : {"termole", "segmole", "segmold", "termold"})
        g.field(QLatin1String(name))->setText(QStringLiteral("0.0"));
    g.messenger.answers = {Messenger::Answer::Yes};
    g.button("bCalcular")->click();
    QCOMPARE(g.messenger.boxes.size(), 1);
}

// Both No and closing the box leave the tab as it was: no count, no results, CALCULATE still
// enabled and the entries editable. The loop reuses one fixture, so the second pass also shows
// that the first answer left nothing half done.
void BoltonTabTest::molarQuestionNoChangesNothing()
{
    BoltonFixture f;
    f.typeCase(QStringLiteral("ANA"), false);
    for (const Messenger::Answer answer : {Messenger::Answer::No, Messenger::Answer::Closed}) {
        f.messenger.answers = {answer};
        f.button("bCalcular")->click();
        QCOMPARE(f.boltonCount(), 0);
        QCOMPARE(f.result("sup12res"), QString());
        QVERIFY(f.button("bCalcular")->isEnabled());
        QVERIFY(!f.widthsLocked());
    }
}

// An empty width is caught before any molar question, with a warning that neither counts nor
// disables CALCULATE.
void BoltonTabTest::checksWarnWithoutCounting()
{
    BoltonFixture f;
    f.typeCase();
    f.field(QStringLiteral("i10"))->clear();
    f.button("bCalcular")->click();
    QCOMPARE(f.messenger.last().icon, Messenger::Icon::Warning);
    QCOMPARE(f.messenger.last().title, QStringLiteral("Bolton Analysis"));
    QCOMPARE(f.messenger.last().lines, QStringList{QStringLiteral("All fields must be filled in before calculating!")});
    QCOMPARE(f.boltonCount(), 0);
    QVERIFY(f.button("bCalcular")->isEnabled());
}

// BACK after a calculation keeps every entry but clears the results and unlocks the fields, and
// the button then reads NEW; the File New action then empties every field and hides Shape20.
void BoltonTabTest::backKeepsAndNewClears()
{
    BoltonFixture f;
    f.typeCase();
    f.button("bCalcular")->click();
    const QStringList typed = f.allTexts();
    f.button("blimpar")->click();  // BACK
    QCOMPARE(f.allTexts(), typed);
    QCOMPARE(f.result("diag12"), QString());
    QVERIFY(!f.widthsLocked());
    QVERIFY(f.button("bCalcular")->isEnabled());
    QCOMPARE(f.button("blimpar")->text(), QStringLiteral("NEW"));

    f.button("bCalcular")->click();
    // The main window's fileNew action is used here because after the second calculation the
    // button reads BACK again.
    f.shell->mainWindow()->findChild<QAction*>(QStringLiteral("fileNew"))->trigger();
    for (EntryField* field : f.tab()->findChildren<EntryField*>())
        QVERIFY2(field->text().isEmpty(), qPrintable(field->objectName()));
    QCOMPARE(f.result("sup12res"), QString());
    QVERIFY(!f.tab()->findChild<QFrame*>(QStringLiteral("Shape20"))->isVisible());
}

// SAVE is tried in four states in turn: before a calculation, after one, with the file already
// there, and with no name.
void BoltonTabTest::saveMessagesInOrder()
{
    BoltonFixture f;
    f.typeCase();
    f.button("bsalvar")->click();
    QCOMPARE(f.messenger.last().lines, QStringList{QStringLiteral("The analysis is not complete!")});
    QCOMPARE(f.messenger.last().icon, Messenger::Icon::Warning);

    f.button("bCalcular")->click();
    f.button("bsalvar")->click();
    QCOMPARE(f.messenger.last().icon, Messenger::Icon::Information);
    QCOMPARE(f.messenger.last().lines, QStringList{QStringLiteral("Analysis successfully saved!")});
    // The file is named after the patient field plus .bol, inside the analyses folder.
    const QByteArray saved = readFileBytes(f.analyses(QStringLiteral("ANA MARIA.bol")));
    // A saved record is 219 bytes, the size the other tests use for a well-formed file; the molar
    // typed as 10.5 is read back from it.
    QCOMPARE(saved.size(), 219);
    QCOMPARE(BoltonRecord::fromBytes(saved).thirdMolarRight, QStringLiteral("10.5"));

    f.button("bsalvar")->click();
    QCOMPARE(f.messenger.last().icon, Messenger::Icon::Error);
    QCOMPARE(f.messenger.last().lines, QStringList{QStringLiteral("This patient already has an Analysis saved!")});
    // The refused save leaves the earlier bytes unchanged.
    QCOMPARE(readFileBytes(f.analyses(QStringLiteral("ANA MARIA.bol"))), saved);

    f.field(QStringLiteral("bpaciente"))->clear();
    f.button("bsalvar")->click();
    QCOMPARE(f.messenger.last().lines, QStringList{QStringLiteral("Patient`s name must be filled in!")});
    // The error boxes do not tear down the shell: its tray is still there.
    QVERIFY(f.shell->tray() != nullptr);
}

// The test saves, presses the clear button twice (BACK, then NEW) to empty the tab, then opens the
// file. OPEN restores the same entries and diagnosis without the molar question and counts a
// second calculation.
void BoltonTabTest::saveThenOpenRestoresTheAnalysis()
{
    BoltonFixture f;
    f.typeCase();
    // 7.90 must come back from the file as typed, not as 7.9.
    f.field(QStringLiteral("s04"))->setText(QStringLiteral("7.90"));  // kept as typed, within its capacity
    f.button("bCalcular")->click();
    const QString diagnosis = f.result("diag12");
    const QStringList typed = f.allTexts();
    f.button("bsalvar")->click();
    f.button("blimpar")->click();
    f.button("blimpar")->click();
    QCOMPARE(f.field(QStringLiteral("bpaciente"))->text(), QString());

    // The fake desktop answers the next file dialog with this path.
    f.desktop.chosenFiles = {f.analyses(QStringLiteral("ANA MARIA.bol"))};
    f.messenger.clear();
    f.button("babrir")->click();
    QCOMPARE(f.desktop.fileRequests.size(), 1);
    // OPEN asks for a file in the scratch analyses folder, with a filter that includes *.bol.
    QCOMPARE(f.desktop.fileRequests[0].folder, f.scratch.folder().analyses());
    QVERIFY(f.desktop.fileRequests[0].filter.contains(QStringLiteral("*.bol")));
    QVERIFY(f.messenger.boxes.isEmpty());  // no molar question for a file
    QCOMPARE(f.allTexts(), typed);
    QCOMPARE(f.result("diag12"), diagnosis);
    QVERIFY(f.opened());
    QVERIFY(f.widthsLocked());
    QVERIFY(!f.transferLocked());
    // An opened analysis shows NEW at once, not BACK.
    QCOMPARE(f.button("blimpar")->text(), QStringLiteral("NEW"));
    QCOMPARE(f.boltonCount(), 2);

    // NEW from a file clears the flag as well.
    f.button("blimpar")->click();
    QVERIFY(!f.opened());
    QCOMPARE(f.field(QStringLiteral("s01"))->text(), QString());
}

// OPEN refuses only when the name on screen equals the file's name without .bol; a shorter name
// contained in the file's or folder's name, and an empty field, do not count.
void BoltonTabTest::alreadyOpenMeansThisPatientsFile_data()
{
    QTest::addColumn<QString>("onScreen");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("refused");
    QTest::newRow("same patient") << "ANA MARIA" << "ANA MARIA.bol" << true;
    QTest::newRow("a name inside another") << "ANA" << "ANA MARIA.bol" << false;
    QTest::newRow("a name inside the folder's") << "A" << "ANA MARIA.bol" << false;
    QTest::newRow("empty field") << "" << "ANA MARIA.bol" << false;
}

// Prepares a saved file for ANA MARIA and an emptied tab, puts onScreen in the patient field and
// opens file. A refusal shows an error and leaves the widths empty; otherwise the file's patient
// replaces the name typed.
void BoltonTabTest::alreadyOpenMeansThisPatientsFile()
{
    QFETCH(QString, onScreen);
    QFETCH(QString, file);
    QFETCH(bool, refused);
    BoltonFixture f;
    f.typeCase(QStringLiteral("ANA MARIA"));
    f.button("bCalcular")->click();
    f.button("bsalvar")->click();
    f.button("blimpar")->click();
    f.button("blimpar")->click();
    f.field(QStringLiteral("bpaciente"))->setText(onScreen);
    f.messenger.clear();
    f.desktop.chosenFiles = {f.analyses(file)};
    f.button("babrir")->click();
    if (refused) {
        QCOMPARE(f.messenger.last().icon, Messenger::Icon::Error);
        QCOMPARE(f.messenger.last().lines, QStringList{QStringLiteral("The file is already open!")});
        QCOMPARE(f.field(QStringLiteral("s01"))->text(), QString());
    } else {
        QVERIFY(f.messenger.boxes.isEmpty());
        QCOMPARE(f.field(QStringLiteral("bpaciente"))->text(), QStringLiteral("ANA MARIA"));
    }
}

// Two OPEN clicks. The first dialog is cancelled with an empty path, and the second returns X.BOL,
// whose upper-case extension the tab does not accept; neither click changes the entries or shows a
// box.
void BoltonTabTest::openIgnoresCancelAndOtherExtensions()
{
    BoltonFixture f;
    f.typeCase();
    // The file is 219 bytes, the size of a saved record, so only its extension sets it apart.
    replaceFile(f.analyses(QStringLiteral("X.BOL")), QByteArray(219, '\0'));
    const QStringList typed = f.allTexts();
    f.desktop.chosenFiles = {QString(), f.analyses(QStringLiteral("X.BOL"))};
    f.button("babrir")->click();
    f.button("babrir")->click();
    QCOMPARE(f.allTexts(), typed);
    QVERIFY(f.messenger.boxes.isEmpty());
    QVERIFY(f.shell->tray());
}

// A file too short to be a record (100 bytes against 219) and a file that does not exist both end
// in an error whose text starts with the file name and ': '. Entries and results stay as they
// were.
void BoltonTabTest::aBadFileLeavesTheTabAsItWas()
{
    BoltonFixture f;
    f.typeCase();
    f.button("bCalcular")->click();
    const QStringList typed = f.allTexts();
    const QString diagnosis = f.result("diag12");
    replaceFile(f.analyses(QStringLiteral("SHORT.bol")), QByteArray(100, '\1'));
    f.desktop.chosenFiles = {f.analyses(QStringLiteral("SHORT.bol")), f.analyses(QStringLiteral("GONE.bol"))};
    for (const char* name : {"SHORT.bol", "GONE.bol"}) {
        f.button("babrir")->click();
        QCOMPARE(f.messenger.last().icon, Messenger::Icon::Error);
        QVERIFY(f.messenger.last().text().startsWith(QLatin1String(name) + QStringLiteral(": ")));
        QCOMPARE(f.allTexts(), typed);
        QCOMPARE(f.result("diag12"), diagnosis);
    }
}

// A record lacking i10 is loaded onto the tab with only its check's warning. It is marked as
// opened and left editable, with no count until it is put right.
void BoltonTabTest::aFileThatFailsACheckStaysToBePutRight()
{
    BoltonFixture f;
    BoltonRecord r;
    r.patient = QStringLiteral("ANA MARIA");
    for (int i = 0; i < 12; ++i) {
        r.maxilla[i] = QLatin1String(kMaxilla[i]);
        r.mandible[i] = QLatin1String(kMandible[i]);
    }
    r.mandible[9].clear();  // i10; no molars either
    replaceFile(f.analyses(QStringLiteral("ANA MARIA.bol")), r.toBytes());
    f.desktop.chosenFiles = {f.analyses(QStringLiteral("ANA MARIA.bol"))};
    f.button("babrir")->click();
    // Its check's warning alone, over the file's entries, open to be put right.
    QCOMPARE(f.messenger.boxes.size(), 1);
    QCOMPARE(f.messenger.last().icon, Messenger::Icon::Warning);
    QCOMPARE(f.messenger.last().title, QStringLiteral("Bolton Analysis"));
    QCOMPARE(f.messenger.last().lines, QStringList{QStringLiteral("All fields must be filled in before calculating!")});
    QCOMPARE(f.field(QStringLiteral("bpaciente"))->text(), QStringLiteral("ANA MARIA"));
    QCOMPARE(f.field(QStringLiteral("s01"))->text(), QStringLiteral("10.2"));
    QCOMPARE(f.result("sup12res"), QString());
    QVERIFY(f.opened());
    QVERIFY(!f.widthsLocked());
    QVERIFY(f.button("bCalcular")->isEnabled());
    QCOMPARE(f.boltonCount(), 0);

    // Put right, it is still the file's analysis: no molars' question, NEW kept.
    f.field(QStringLiteral("i10"))->setText(QStringLiteral("7.0"));
    f.button("bCalcular")->click();
    // Still one box, the earlier warning: the recalculation adds no molar question.
    QCOMPARE(f.messenger.boxes.size(), 1);
    QCOMPARE(f.result("diag12"), QStringLiteral("Excessive mandibular\rdiscrepancy of 1.2mm"));
    QVERIFY(f.widthsLocked());
    QVERIFY(!f.transferLocked());
    QCOMPARE(f.button("blimpar")->text(), QStringLiteral("NEW"));
    // The count reaches one only now that the calculation completes.
    QCOMPARE(f.boltonCount(), 1);
}

// Without Bolton.cef in the scratch folder, CALCULATE fails with an error naming that file. It
// counts nothing and leaves the window open and CALCULATE enabled.
void BoltonTabTest::missingTablesEndTheActionWithAnError()
{
    BoltonFixture f;
    f.typeCase();
    QFile::remove(f.scratch.path(QStringLiteral("Bolton.cef")));
    f.button("bCalcular")->click();
    QCOMPARE(f.messenger.last().icon, Messenger::Icon::Error);
    QVERIFY(f.messenger.last().text().startsWith(QStringLiteral("Bolton.cef: ")));
    QCOMPARE(f.boltonCount(), 0);
    QCOMPARE(f.result("sup12res"), QString());
    QVERIFY(f.button("bCalcular")->isEnabled());
    QVERIFY(f.shell->mainWindow()->isVisible());
}

// Patient names read from a file that SAVE must not turn into a path: one climbing out of the
// analyses folder, one starting with a dot.
void BoltonTabTest::aNameFromAFileCannotLeaveTheFolder_data()
{
    QTest::addColumn<QString>("patient");
    QTest::newRow("out of the folder") << "../ESCAPED";
    // A hidden file is one OPEN does not list and a copy of the folder may miss.
    QTest::newRow("a hidden file") << ".HIDDEN";
}

// The crafted name is shown as read, but SAVE refuses it with an error quoting it. The Analyses
// folder, hidden files included, still holds only the crafted file.
void BoltonTabTest::aNameFromAFileCannotLeaveTheFolder()
{
    QFETCH(QString, patient);
    BoltonFixture f;
    BoltonRecord crafted;
    crafted.patient = patient;
    for (int i = 0; i < 12; ++i) {
        crafted.maxilla[i] = QLatin1String(kMaxilla[i]);
        crafted.mandible[i] = QLatin1String(kMandible[i]);
    }
    replaceFile(f.analyses(QStringLiteral("CRAFTED.bol")), crafted.toBytes());
    f.desktop.chosenFiles = {f.analyses(QStringLiteral("CRAFTED.bol"))};
    f.button("babrir")->click();
    QCOMPARE(f.field(QStringLiteral("bpaciente"))->text(), patient);
    f.button("bsalvar")->click();
    QCOMPARE(f.messenger.last().icon, Messenger::Icon::Error);
    QVERIFY(f.messenger.last().text().contains(QStringLiteral("\"%1\" cannot be used").arg(patient)));
    // ESCAPED.bol is where ../ESCAPED.bol would land from the Analyses folder, one level up in the
    // scratch folder.
    QVERIFY(!QFile::exists(f.scratch.path(QStringLiteral("ESCAPED.bol"))));
    QCOMPARE(QDir(f.scratch.path(QStringLiteral("Analyses"))).entryList(QDir::Files | QDir::Hidden),
             QStringList{"CRAFTED.bol"});
}

// Rows set six posterior and six anterior widths on both arches. For example, 9.0 and 7.8 give 6 ×
// 9.0 + 6 × 7.8 = 100.8 for the twelve and 46.8 for the six, and 9.5 with 17.0 pushes the six past
// 100 as well.
void BoltonTabTest::longSumsStandClearOfTheirCaptions_data()
{
    QTest::addColumn<QString>("posterior");  // the six widths outside canine to canine
    QTest::addColumn<QString>("anterior");   // the six from canine to canine
    QTest::addColumn<QString>("twelve");
    QTest::addColumn<QString>("six");
    QTest::newRow("twelve of 100.8") << "9.0" << "7.8" << "100.8" << "46.8";
    QTest::newRow("twelve of 114.0") << "9.5" << "9.5" << "114.0" << "57.0";
    QTest::newRow("six of 102.0 too") << "9.5" << "17.0" << "159.0" << "102.0";
}

// Checks that long sums fit inside their labels and run neither into their captions nor into the
// pair before them on the row.
void BoltonTabTest::longSumsStandClearOfTheirCaptions()
{
    QFETCH(QString, posterior);
    QFETCH(QString, anterior);
    QFETCH(QString, twelve);
    QFETCH(QString, six);
    BoltonFixture f;
    f.typeCase();
    // Both arches get the same widths, so the maxillary and mandibular sums match.
    for (const char arch : {'s', 'i'}) {
        for (int i = 0; i < 12; ++i)
            f.field(QStringLiteral("%1%2").arg(QLatin1Char(arch)).arg(i + 1, 2, 10, QLatin1Char('0')))
                ->setText(i >= 3 && i <= 8 ? anterior : posterior);
    }
    f.button("bCalcular")->click();
    QCOMPARE(f.result("sup12res"), twelve);
    QCOMPARE(f.result("inf6res"), six);

    // Captions are searched for only in the frame that holds sup12res.
    QWidget* frame = f.tab()->findChild<QLabel*>(QStringLiteral("sup12res"))->parentWidget();
    int previousEnd = -1;  // where the pair before on the row ends
    // Order matters: each six-tooth sum follows the twelve-tooth sum on its row, whose right edge
    // previousEnd then holds.
    for (const char* name : {"sup12res", "sup6res", "inf12res", "inf6res"}) {
        auto* value = f.tab()->findChild<QLabel*>(QLatin1String(name));
        // Its caption is the nearest label left of it on its row.
        QLabel* caption = nullptr;
        for (QLabel* l : frame->findChildren<QLabel*>()) {
            if (l->y() == value->y() && l->x() < value->x() && (!caption || l->x() > caption->x()))
                caption = l;
        }
        QVERIFY(caption);
        // The caption's text ends at its x plus the text's advance, not at the label's full width.
        const int captionEnd = caption->x() + caption->fontMetrics().horizontalAdvance(caption->text());
        const int width = value->fontMetrics().horizontalAdvance(value->text());
        // Right-aligned text starts width pixels before the label's right edge; a label spanning
        // 100..159 showing a 30-pixel value starts it at 130.
        const int valueStart = value->geometry().right() + 1 - width;  // right-aligned
        const QString what = QStringLiteral("\"%1\" ends at %2, %3 \"%4\" starts at %5 (label %6..%7)")
                                 .arg(caption->text())
                                 .arg(captionEnd)
                                 .arg(QLatin1String(name), value->text())
                                 .arg(valueStart)
                                 .arg(value->x())
                                 .arg(value->geometry().right());
        QVERIFY2(width <= value->width(), qPrintable(what));
        // At least 6 pixels must separate the caption text from the value text.
        QVERIFY2(captionEnd + 6 <= valueStart, qPrintable(what));
        QVERIFY2(!caption->geometry().intersects(value->geometry()), qPrintable(what));
        QVERIFY2(frame->contentsRect().contains(value->geometry()), qPrintable(what));
        // Only the six-tooth pairs are checked against the value before them; sup12res and
        // inf12res start their rows.
        if (QByteArray(name).contains('6'))
            QVERIFY2(previousEnd + 10 <= caption->x(), qPrintable(what));
        previousEnd = value->geometry().right();
    }
}

// QTEST_MAIN builds the QApplication that these widget tests need.
QTEST_MAIN(BoltonTabTest)
#include "tst_boltontab.moc"
