/*
 * Writes a Tweed or Bolton record to a patient file, loads it through the tab's OPEN with the fake
 * desktop's chooser pointed at it, and compares every field and result the export functions give
 * for the same file with the tab's control texts. The Tweed rows vary guidance, a replacement IMPA
 * and at most one spoiled entry, and the warning boxes the tab raised must match the export's
 * messages in order. chosenFiles has to be set before openClicked, because OPEN takes its file
 * from the fake desktop.
 */
#include "bolton/boltontab.h"
#include "common/fileio.h"
#include "export/analysisexport.h"
#include "support/appfixture.h"
#include "tweed/tweedfile.h"
#include "tweed/tweedtab.h"

#include <QtTest>

using namespace vel;
using namespace vel::test;

// The export promises what OPEN on the tab shows; this holds it to that,
// through the very functions velmora-export reads each file with.
class ExportMatchesTabTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void tweedFiles_data();
    void tweedFiles();
    void boltonFile();
};

// Each row spoils at most one entry: indexes 4 and 19 are cleared, index 10 is set to "0.0", and
// -1 leaves all twenty filled, so the expected warning is either empty, the incomplete text or the
// zero text.
void ExportMatchesTabTest::tweedFiles_data()
{
    QTest::addColumn<bool>("guidance");
    QTest::addColumn<bool>("replaceImpa");
    // An entry to spoil (its index among the twenty, -1 for none) and what
    // the checks then say.
    QTest::addColumn<int>("spoiled");
    QTest::addColumn<QString>("spoiledText");
    QTest::addColumn<QString>("warning");
    // Both texts are compared with the export's messages exactly, so they must match the checks
    // character for character.
    const QString incomplete = QStringLiteral("All fields must be filled in before calculating!");
    const QString zeroAfh = QStringLiteral("AFA value must be different than ZERO!");
    QTest::newRow("plain") << false << false << -1 << QString() << QString();
    QTest::newRow("with guidance") << true << false << -1 << QString() << QString();
    QTest::newRow("replacement IMPA and guidance") << true << true << -1 << QString() << QString();
    QTest::newRow("replacement IMPA, an entry missing") << false << true << 4 << QString() << incomplete;
    // Index 10 is set to "0.0" rather than cleared, so every field is filled and only the zero
    // check can fail.
    QTest::newRow("replacement IMPA and guidance, AFH zero") << true << true << 10 << QStringLiteral("0.0") << zeroAfh;
    QTest::newRow("guidance, an entry missing") << true << false << 19 << QString() << incomplete;
}

void ExportMatchesTabTest::tweedFiles()
{
    QFETCH(bool, guidance);
    QFETCH(bool, replaceImpa);
    QFETCH(int, spoiled);
    QFETCH(QString, spoiledText);
    QFETCH(QString, warning);
    AppFixture f("Button3");
    TweedRecord r;
    r.patient = QStringLiteral("MARIA SILVA");
    r.age = QStringLiteral("15");
    r.male = true;
    // Twenty values in the same order as r.entries; with no spoiled entry no check fails and no
    // warning is expected.
    const char* values[] = {"31.0", "62.0", "95.0", "14.0", "80.0", "83.5", "2.0", "65.0", "16.0", "12.0",
                            "110.0", "70.0", "30.5", "22.0", "15.0", "12.0", "-3.0", "2.5", "20.0", "16.0"};
    for (int i = 0; i < 20; ++i)
        r.entries[i] = QLatin1String(values[i]);
    // A spoiled index of -1 leaves the values above as they are.
    if (spoiled >= 0)
        r.entries[spoiled] = spoiledText;
    r.replaceImpa = replaceImpa;
    // Without a replacement the IMPA text stays empty, as a file saved without one would store it.
    r.replacementImpa = replaceImpa ? QStringLiteral("90.0") : QString();
    r.guidance = guidance;
    // The answers are filled even when guidance is off, so the last check below shows that the
    // guidance text follows the guidance flag rather than the stored answers.
    r.answers.anteriorCrowding = true;
    r.answers.anteriorCrowdingUnder3mm = true;
    r.answers.molarsClassIIRelation = true;
    r.answers.thirdMolarsInappropriate = true;
    r.answers.skeletalDisharmony = true;
    r.answers.horizontalClassIII = true;
    r.answers.deepOverbite = true;
    r.answers.verticalMiddle = true;
    r.answers.facialDisharmony = true;
    r.answers.facialSevere = true;
    const QString path = f.analyses(QStringLiteral("MARIA SILVA-PROGRESS.twe"));
    replaceFile(path, r.toBytes());

    f.desktop.chosenFiles = {path};
    f.main()->tweed()->openClicked();
    const QMap<QString, QString> tab = f.main()->tweed()->controlTexts();
    // The export reads the same file again on its own, without going through the tab.
    const ExportedAnalysis exported = exportTweedFile(path);
    QStringList shown;
    // Only warning boxes count; boxes with any other icon are ignored on both sides.
    for (const auto& box : std::as_const(f.messenger.boxes)) {
        if (box.icon == Messenger::Icon::Warning)
            shown << box.text();
    }
    // The comparison covers both order and count, so an extra or missing warning fails here.
    QCOMPARE(exported.messages, shown);
    QCOMPARE(exported.messages, warning.isEmpty() ? QStringList() : QStringList{warning});
    // Only names the export produces are checked, and QMap::value gives an empty string for a name
    // the tab lacks, so an empty exported value passes even if no such control exists.
    for (const auto& [name, value] : exported.fields + exported.results)
        QVERIFY2(tab.value(name) == value, qPrintable(name + QStringLiteral(": tab '") + tab.value(name)
                                                        + QStringLiteral("' export '") + value + QLatin1Char('\'')));
    // Empty only with no replacement IMPA and a failed check: "replacement IMPA, an entry missing"
    // still shows the replacement, while "guidance, an entry missing" leaves it empty.
    QCOMPARE(tab.value(QStringLiteral("dcimpares")).isEmpty(), !replaceImpa && !warning.isEmpty());
    // Filled only with guidance on and no warning: "replacement IMPA and guidance, AFH zero" has
    // guidance but a warning, so it must stay empty.
    QCOMPARE(!tab.value(QStringLiteral("dsantinfo")).isEmpty(), guidance && warning.isEmpty());
}

void ExportMatchesTabTest::boltonFile()
{
    AppFixture f("Button4");
    BoltonRecord r;
    r.patient = QStringLiteral("ANA");
    for (int i = 0; i < 12; ++i) {
        // Widths rise by 0.1 a tooth: i = 11 gives 6.5 + 1.1 = "7.6" above and 6.0 + 1.1 = "7.1"
        // below.
        r.maxilla[i] = QString::number(6.5 + i * 0.1, 'f', 1);
        r.mandible[i] = QString::number(6.0 + i * 0.1, 'f', 1);
    }
    // Only one of the four molar entries is set, so the remaining three are opened and exported
    // empty.
    r.thirdMolarLeft = QStringLiteral("10.0");
    const QString path = f.analyses(QStringLiteral("ANA.bol"));
    replaceFile(path, r.toBytes());
    f.desktop.chosenFiles = {path};
    f.main()->bolton()->openClicked();
    const QMap<QString, QString> tab = f.main()->bolton()->controlTexts();
    // The export is given the Bolton tables loaded from the scratch folder the tab uses, so both
    // compute from the same tables.
    const ExportedAnalysis exported = exportBoltonFile(path, loadBoltonTables(f.scratch.folder().boltonTables()));
    for (const auto& [name, value] : exported.fields + exported.results)
        QVERIFY2(tab.value(name) == value, qPrintable(name));
}

// QTEST_MAIN creates an application object, which the widgets of the fixture need.
QTEST_MAIN(ExportMatchesTabTest)
#include "tst_export_matches_tab.moc"
