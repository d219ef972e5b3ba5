/*
 * Tests the Bolton workflow's decision functions directly, without widgets: planBoltonCalculation,
 * boltonOpenRefusal, openBoltonRecord and decideBoltonSave. Each takes plain values and returns a
 * plan or result that the tests compare field by field. Every test is table-driven through its
 * _data slot. passingRecord supplies a complete record whose checks pass, and rows empty or zero
 * single widths to reach each refusal.
 */
#include "bolton/boltonworkflow.h"

#include <QtTest>

using namespace vel;

// Registers both types with the meta-type system so that QTest data columns can hold them.
Q_DECLARE_METATYPE(vel::BoltonSave::Action)
Q_DECLARE_METATYPE(vel::BoltonTransferArea)

namespace {

// The exact text the plan must carry as its question; any change in wording fails calculate.
const QString kMolarQuestion = QStringLiteral(
    "Second and third mandibular molars' dimensions are not necessary for Bolton Analysis, but must be filled in "
    "if you intend to import it to Tweed Analysis. Would you like to proceed?");
// The single warning for any empty width, expected from both calculating and opening.
const QString kIncomplete = QStringLiteral("All fields must be filled in before calculating!");

// Maxillary twelve 95.4 (six 46.0) over mandibular twelve 87.2 (six 36.0): a
// mandibular excess of 0.5 mm overall and of 0.5 mm in front.
BoltonRecord passingRecord()
{
    const char* maxilla[12] = {"10.2", "6.8", "7.1", "7.9", "6.6", "8.5", "8.5", "6.6", "7.9", "7.1", "6.8", "11.4"};
    const char* mandible[12] = {"11.1", "7.2", "7.0", "6.6", "5.4", "6.0", "6.0", "5.4", "6.6", "7.0", "7.2", "11.7"};
    BoltonRecord r;
    r.patient = QStringLiteral("ANA MARIA");
    for (int i = 0; i < 12; ++i) {
        r.maxilla[i] = QLatin1String(maxilla[i]);
        r.mandible[i] = QLatin1String(mandible[i]);
    }
    return r;
}

// Builds a transfer area from four molar texts in the order termole, segmole, segmold, termold; an
// empty string leaves that molar unfilled.
BoltonTransferArea molars(const char* termole, const char* segmole, const char* segmold, const char* termold)
{
    return {QLatin1String(termole), QLatin1String(segmole), QLatin1String(segmold), QLatin1String(termold)};
}

}  // namespace

class BoltonWorkflowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void calculate_data();
    void calculate();
    void openRefusesOnlyThePatientsOwnFile_data();
    void openRefusesOnlyThePatientsOwnFile();
    void openCalculatesTheRecord_data();
    void openCalculatesTheRecord();
    void openUsesTheTablesGiven();
    void save_data();
    void save();
};

// Rows cover typed and opened analyses. The question comes only for typed ones whose molars are
// incomplete or add up to zero, and a failed check outranks it. back says whether the clear button
// turns into BACK, which happens only for typed analyses that pass.
void BoltonWorkflowTest::calculate_data()
{
    QTest::addColumn<int>("emptied");  // a mandibular width left empty, or -1
    QTest::addColumn<BoltonTransferArea>("transfer");
    QTest::addColumn<bool>("opened");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<bool>("asks");
    QTest::addColumn<bool>("back");
    const BoltonTransferArea filled = molars("10.5", "10.4", "10.4", "10.5");
    // Filled molars bring no question, and a typed analysis shows BACK.
    QTest::newRow("typed, molars filled") << -1 << filled << false << QString() << false << true;
    QTest::newRow("typed, one molar empty") << -1 << molars("10.5", "10.4", "", "10.5") << false << QString() << true
                                            << true;
    QTest::newRow("typed, no molars") << -1 << BoltonTransferArea{} << false << QString() << true << true;
    QTest::newRow("typed, molars adding up to zero")
        << -1 << molars("0.0", "0.0", "0.0", "0.0") << false << QString() << true << true;
    // One molar of some size is enough, the others may be zero.
    QTest::newRow("typed, one molar above zero")
        << -1 << molars("0.0", "0.0", "0.0", "9.0") << false << QString() << false << true;
    // A file's analysis goes straight on and keeps NEW, molars or none.
    QTest::newRow("opened, no molars") << -1 << BoltonTransferArea{} << true << QString() << false << false;
    QTest::newRow("opened, molars filled") << -1 << filled << true << QString() << false << false;
    // The checks come before the question: a refused calculation asks nothing.
    QTest::newRow("typed, i10 empty, no molars") << 9 << BoltonTransferArea{} << false << kIncomplete << false
                                                 << false;
    QTest::newRow("opened, i10 empty") << 9 << filled << true << kIncomplete << false << false;
}

// Empties one mandibular width if asked, then plans the calculation from the patient, both arches,
// the transfer area and the opened flag.
void BoltonWorkflowTest::calculate()
{
    QFETCH(int, emptied);
    QFETCH(BoltonTransferArea, transfer);
    QFETCH(bool, opened);
    QFETCH(QString, warning);
    QFETCH(bool, asks);
    QFETCH(bool, back);
    BoltonRecord r = passingRecord();
    if (emptied >= 0)
        r.mandible[emptied].clear();
    const BoltonInputs in{r.patient, r.maxilla, r.mandible};
    const BoltonCalculationPlan plan = planBoltonCalculation({in, transfer, opened});
    QCOMPARE(plan.warning, warning);
    QCOMPARE(plan.question, asks ? kMolarQuestion : QString());
    // Only a Yes to the question locks the transfer area.
    QCOMPARE(plan.locksTransfer, asks);
    QCOMPARE(plan.showsBack, back);
}

// A refusal needs an exact, case-sensitive match of onScreen plus .bol and a request from this
// window; an empty name beside the file .bol is not refused.
void BoltonWorkflowTest::openRefusesOnlyThePatientsOwnFile_data()
{
    QTest::addColumn<QString>("onScreen");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("forAnotherWindow");
    QTest::addColumn<bool>("refused");
    QTest::newRow("the patient's own file") << "ANA MARIA" << "ANA MARIA.bol" << false << true;
    QTest::newRow("asked for by another window") << "ANA MARIA" << "ANA MARIA.bol" << true << false;
    QTest::newRow("a name inside another") << "ANA" << "ANA MARIA.bol" << false << false;
    QTest::newRow("another name inside it") << "ANA MARIA" << "ANA.bol" << false << false;
    QTest::newRow("names differing in case") << "Ana Maria" << "ANA MARIA.bol" << false << false;
    QTest::newRow("no patient on screen") << "" << ".bol" << false << false;
}

void BoltonWorkflowTest::openRefusesOnlyThePatientsOwnFile()
{
    QFETCH(QString, onScreen);
    QFETCH(QString, file);
    QFETCH(bool, forAnotherWindow);
    QFETCH(bool, refused);
    QCOMPARE(boltonOpenRefusal(file, onScreen, forAnotherWindow),
             refused ? QStringLiteral("The file is already open!") : QString());
}

void BoltonWorkflowTest::openCalculatesTheRecord_data()
{
    QTest::addColumn<int>("zeroed");   // a mandibular width set to 0.0, or -1
    QTest::addColumn<int>("emptied");  // a maxillary width left empty, or -1
    QTest::addColumn<QString>("warning");
    QTest::addColumn<QString>("diag12");
    QTest::addColumn<QString>("diag6");
    QTest::newRow("complete, no molars") << -1 << -1 << QString()
                                         << "Excessive mandibular\rdiscrepancy of 0.5mm"
                                         << "Excessive mandibular\rdiscrepancy of 0.5mm";
    QTest::newRow("a width missing") << -1 << 0 << kIncomplete << QString() << QString();
    // i04 to i09 zero: only the mandibular six add up to nothing.
    QTest::newRow("mandibular six zero") << 3 << -1 << "Sum of 6 anterior mandibular teeth must be greater than ZERO!"
                                         << QString() << QString();
}

// Opening always hands back the record's entries, and calculates only when the checks pass; with
// passingRecord intact, sup12res is the maxillary total 10.2 + … + 11.4 = 95.4.
void BoltonWorkflowTest::openCalculatesTheRecord()
{
    QFETCH(int, zeroed);
    QFETCH(int, emptied);
    QFETCH(QString, warning);
    QFETCH(QString, diag12);
    QFETCH(QString, diag6);
    BoltonRecord r = passingRecord();
    // zeroed 3 sets i04 to i09, the six front widths.
    if (zeroed >= 0) {
        for (int i = zeroed; i < zeroed + 6; ++i)
            r.mandible[i] = QStringLiteral("0.0");
    }
    if (emptied >= 0)
        r.maxilla[emptied].clear();
    const OpenedBolton o = openBoltonRecord(r, BoltonTables::standard());
    QCOMPARE(o.warning, warning);
    // calculated() is true exactly when there is no warning.
    QCOMPARE(o.calculated(), warning.isEmpty());
    QCOMPARE(o.results.diag12, diag12);
    QCOMPARE(o.results.diag6, diag6);
    QCOMPARE(o.results.sup12res, warning.isEmpty() ? QStringLiteral("95.4") : QString());
    // The entries go on the tab as the file holds them, refused or not.
    QCOMPARE(o.inputs.patient, r.patient);
    QCOMPARE(o.inputs.maxilla, r.maxilla);
    QCOMPARE(o.inputs.mandible, r.mandible);
}

// Bolton.cef as read, not the published tables.
void BoltonWorkflowTest::openUsesTheTablesGiven()
{
    BoltonTables tables = BoltonTables::standard();
    tables.overall[10].mandible = 80.0;  // row 95
    // The maxillary 95.4 reads the changed entry, so tab12res becomes 80.0 and res12 is the
    // mandibular 87.2 less 80.0, that is 7.2.
    const OpenedBolton o = openBoltonRecord(passingRecord(), tables);
    QCOMPARE(o.results.tab12res, QStringLiteral("80.0"));
    QCOMPARE(o.results.res12, QStringLiteral("7.2"));
}

// Rows pin the order of SAVE's checks: the calculation first, then the name, then an existing
// file. The first two refusals are warnings and the existing file is not, and only a calculated,
// named, new analysis is created.
void BoltonWorkflowTest::save_data()
{
    QTest::addColumn<bool>("calculated");
    QTest::addColumn<bool>("named");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<BoltonSave::Action>("action");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("warning");
    using A = BoltonSave::Action;
    // Nothing else counts without a calculation, not even a file already there.
    QTest::newRow("not calculated") << false << true << true << A::Refuse << "The analysis is not complete!" << true;
    QTest::newRow("not calculated, no name") << false << false << false << A::Refuse
                                             << "The analysis is not complete!" << true;
    // The name is asked for before any file is looked at.
    QTest::newRow("no name") << true << false << true << A::Refuse << "Patient`s name must be filled in!" << true;
    QTest::newRow("file there") << true << true << true << A::Refuse << "This patient already has an Analysis saved!"
                                << false;
    QTest::newRow("new file") << true << true << false << A::Create << "Analysis successfully saved!" << false;
}

void BoltonWorkflowTest::save()
{
    QFETCH(bool, calculated);
    QFETCH(bool, named);
    QFETCH(bool, exists);
    QFETCH(BoltonSave::Action, action);
    QFETCH(QString, message);
    QFETCH(bool, warning);
    // The request fields are calculated, named and exists, in that order.
    const BoltonSave plan = decideBoltonSave({calculated, named, exists});
    QCOMPARE(plan.action, action);
    QCOMPARE(plan.message, message);
    QCOMPARE(plan.warning, warning);
}

// QTEST_APPLESS_MAIN runs without a QApplication, since these tests use no widgets.
QTEST_APPLESS_MAIN(BoltonWorkflowTest)
#include "tst_boltonworkflow.moc"
