/*
 * Checks calculateTweed and checkTweedInputs on text inputs by comparing the exact text each
 * result label would show. Each case starts from baseline(), a normal case in which every
 * difficulty item is zero, and changes only the entries a row names. The name tables reach
 * TweedInputs and TweedResults members through pointers to members, so a row can address any field
 * by its member name. Slots sharing the changes/expected columns call addRowColumns in their _data
 * function and verifyRow in the body; the rest declare their own columns. The expected numbers
 * encode the calculation's bands, weights and rounding order.
 */
#include "tweed/tweedcalc.h"

#include <QHash>
#include <QtTest>

using namespace vel;

// A row names the entries it changes and the result labels it checks, as
// (name, text) pairs; the names are the member names of TweedInputs and
// TweedResults.
using Texts = QList<QPair<QString, QString>>;

// Registers both enums with the meta-type system so they can serve as QTest column types and be
// read back with QFETCH.
Q_DECLARE_METATYPE(vel::Tone)
Q_DECLARE_METATYPE(vel::TweedCheck::Failure)

namespace vel {
// Readable failure messages for the enums.
char* toString(Tone tone)
{
    // Indexed by the enum's integer value, so the order must follow the enum's declaration order.
    // QTest frees the qstrdup copy after printing it in a QCOMPARE failure.
    static const char* const names[] = {"None", "Green", "Olive", "Red"};
    return qstrdup(names[static_cast<int>(tone)]);
}
char* toString(TweedCheck::Failure failure)
{
    // Same scheme as for Tone: one name per Failure value, in declaration order.
    static const char* const names[] = {"None", "Incomplete", "NoGender", "ZeroAfh"};
    return qstrdup(names[static_cast<int>(failure)]);
}
}  // namespace vel

namespace {

// Stringizes the member name, so a row's key is always spelled exactly like the member it reaches
// and cannot drift from it.
#define VEL_MEMBER(type, name) {QStringLiteral(#name), &type::name}

// Built once, on the first call, as a function-local static. The keys are the member names of
// every QString entry of TweedInputs that a row may set.
const QHash<QString, QString TweedInputs::*>& inputTexts()
{
    static const QHash<QString, QString TweedInputs::*> map = {
        VEL_MEMBER(TweedInputs, patient),           VEL_MEMBER(TweedInputs, age),
        VEL_MEMBER(TweedInputs, fma),               VEL_MEMBER(TweedInputs, fmia),
        VEL_MEMBER(TweedInputs, impa),              VEL_MEMBER(TweedInputs, occPlane),
        VEL_MEMBER(TweedInputs, sna),               VEL_MEMBER(TweedInputs, snb),
        VEL_MEMBER(TweedInputs, aoBo),              VEL_MEMBER(TweedInputs, zAngle),
        VEL_MEMBER(TweedInputs, upperLip),          VEL_MEMBER(TweedInputs, totalChin),
        VEL_MEMBER(TweedInputs, afh),               VEL_MEMBER(TweedInputs, pfh),
        VEL_MEMBER(TweedInputs, anteriorRequired),  VEL_MEMBER(TweedInputs, anteriorAvailable),
        VEL_MEMBER(TweedInputs, midRequired),       VEL_MEMBER(TweedInputs, midAvailable),
        VEL_MEMBER(TweedInputs, spee),              VEL_MEMBER(TweedInputs, molarCorrection),
        VEL_MEMBER(TweedInputs, posteriorRequired), VEL_MEMBER(TweedInputs, posteriorAvailable),
        VEL_MEMBER(TweedInputs, replacementImpa),
    };
    return map;
}

// The bool members are kept apart from the texts because withChanges turns their row text into
// true or false rather than copying it.
const QHash<QString, bool TweedInputs::*>& inputFlags()
{
    static const QHash<QString, bool TweedInputs::*> map = {
        VEL_MEMBER(TweedInputs, male),
        VEL_MEMBER(TweedInputs, female),
        VEL_MEMBER(TweedInputs, keepImpa),
    };
    return map;
}

// Every result label a row may check. baselineIsNormalEverywhere also walks all of these keys, so
// a label added here is checked there too.
const QHash<QString, QString TweedResults::*>& resultTexts()
{
    static const QHash<QString, QString TweedResults::*> map = {
        VEL_MEMBER(TweedResults, anb),                         VEL_MEMBER(TweedResults, pfhAfhRatio),
        VEL_MEMBER(TweedResults, facialHeightIndex),           VEL_MEMBER(TweedResults, headfilmFma),
        VEL_MEMBER(TweedResults, targetFmia),                  VEL_MEMBER(TweedResults, targetImpa),
        VEL_MEMBER(TweedResults, headfilmDiscrepancy),         VEL_MEMBER(TweedResults, anteriorToothArchDiscrepancy),
        VEL_MEMBER(TweedResults, anteriorHeadfilmDiscrepancy), VEL_MEMBER(TweedResults, softTissueModification),
        VEL_MEMBER(TweedResults, anteriorSurplusDeficit),      VEL_MEMBER(TweedResults, midarchToothArchDiscrepancy),
        VEL_MEMBER(TweedResults, midarchSurplusDeficit),       VEL_MEMBER(TweedResults, posteriorToothArchDiscrepancy),
        VEL_MEMBER(TweedResults, estimatedIncrease),           VEL_MEMBER(TweedResults, posteriorSurplusDeficit),
        VEL_MEMBER(TweedResults, totalSurplusDeficit),         VEL_MEMBER(TweedResults, difficultyFma),
        VEL_MEMBER(TweedResults, difficultyAnb),               VEL_MEMBER(TweedResults, difficultyZAngle),
        VEL_MEMBER(TweedResults, difficultyOccPlane),          VEL_MEMBER(TweedResults, difficultySnb),
        VEL_MEMBER(TweedResults, difficultyPfhAfh),            VEL_MEMBER(TweedResults, craniofacialDifficulty),
        VEL_MEMBER(TweedResults, difficultyAnteriorToothArch), VEL_MEMBER(TweedResults, difficultyHeadfilm),
        VEL_MEMBER(TweedResults, difficultySoftTissue),        VEL_MEMBER(TweedResults, difficultyMidarchToothArch),
        VEL_MEMBER(TweedResults, difficultySpee),              VEL_MEMBER(TweedResults, difficultyMolarCorrection),
        VEL_MEMBER(TweedResults, difficultyPosteriorArea),     VEL_MEMBER(TweedResults, spaceAnalysisDifficulty),
        VEL_MEMBER(TweedResults, difficultyIndex),             VEL_MEMBER(TweedResults, grade),
    };
    return map;
}

#undef VEL_MEMBER

// A complete, unremarkable adult case: every measurement inside its normal
// range, the measured IMPA on its target (FMA 25 gives 87), no discrepancy in
// any area, so every difficulty item is "0.0" and a row's changes stand alone.
TweedInputs baseline()
{
    TweedInputs in;
    in.patient = QStringLiteral("Maria Silva");
    // Age 20 is past both growth limits seen in totalSpace_data (14 for girls, 16 for boys), so
    // the estimated increase is 0.
    in.age = QStringLiteral("20");
    // Only male is set. With female left as it is, the gender rule in checkTweedInputs is
    // satisfied by male alone; rows that switch to female must also clear male.
    in.male = true;
    // FMA 25 lies in the 20–30 band, where the target FMIA is 68 and the target IMPA is 180 − 25 −
    // 68 = 87. It also sits inside the 22–28 range of the FMA item.
    in.fma = QStringLiteral("25.0");
    in.fmia = QStringLiteral("67.0");
    in.impa = QStringLiteral("87.0");
    in.occPlane = QStringLiteral("10.0");
    // SNA 82 and SNB 80 give ANB 2.0, inside the 1–5 range of the ANB item; SNB 80 is inside its
    // own 78–82 range.
    in.sna = QStringLiteral("82.0");
    in.snb = QStringLiteral("80.0");
    in.aoBo = QStringLiteral("2.0");
    in.zAngle = QStringLiteral("75.0");
    // Lip and chin are equal, so there is no lip excess and the soft-tissue modification is 0.
    in.upperLip = QStringLiteral("12.0");
    in.totalChin = QStringLiteral("12.0");
    // 66 over 100 gives 66%, inside both the balanced band (65–75) and the 65–68 range of the
    // PFH/AFH item.
    in.afh = QStringLiteral("100.0");
    in.pfh = QStringLiteral("66.0");
    // Required equals available in all three areas, so every tooth-arch discrepancy, and with it
    // every area total, is 0.
    in.anteriorRequired = QStringLiteral("30.0");
    in.anteriorAvailable = QStringLiteral("30.0");
    in.midRequired = QStringLiteral("20.0");
    in.midAvailable = QStringLiteral("20.0");
    in.spee = QStringLiteral("0.0");
    in.molarCorrection = QStringLiteral("0.0");
    in.posteriorRequired = QStringLiteral("24.0");
    in.posteriorAvailable = QStringLiteral("24.0");
    return in;
}

// Flags take "yes" or "no".
TweedInputs withChanges(const Texts& changes)
{
    // Each call starts from a fresh baseline, so one row's changes never carry into the next.
    TweedInputs in = baseline();
    // Changes apply in row order, so a name given twice keeps its last text.
    for (const auto& [name, text] : changes) {
        // Text members are looked up before flags. A name found in neither table aborts the whole
        // run, so a misspelt row fails loudly instead of leaving the baseline untouched.
        if (const auto t = inputTexts().find(name); t != inputTexts().end())
            in.*(*t) = text;
        else if (const auto f = inputFlags().find(name); f != inputFlags().end())
            in.*(*f) = text == QLatin1String("yes");
        else
            qFatal("no input named %s", qPrintable(name));
    }
    return in;
}

QString resultText(const TweedResults& r, const QString& name)
{
    // An unknown label aborts the run for the same reason as in withChanges.
    const auto it = resultTexts().find(name);
    if (it == resultTexts().end())
        qFatal("no result named %s", qPrintable(name));
    return r.*(*it);
}

}  // namespace

// Each slot runs the pure calculation or check functions. QTEST_APPLESS_MAIN at the end means no
// application object is created.
class TweedCalcTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void baselineIsNormalEverywhere();
    void workedCase();
    void facialHeight_data();
    void facialHeight();
    void cephalometrics_data();
    void cephalometrics();
    void headfilm_data();
    void headfilm();
    void totalSpace_data();
    void totalSpace();
    void difficultyItems_data();
    void difficultyItems();
    void grade_data();
    void grade();
    void checks_data();
    void checks();

private:
    // Must be called from every _data function whose body is verifyRow, because verifyRow fetches
    // exactly these two columns.
    static void addRowColumns();
    // Static so that the one-line slots can hand over to it. QFETCH works here because it reads
    // the current data row, not the caller's locals.
    static void verifyRow();
};

void TweedCalcTest::addRowColumns()
{
    QTest::addColumn<Texts>("changes");
    QTest::addColumn<Texts>("expected");
}

void TweedCalcTest::verifyRow()
{
    QFETCH(Texts, changes);
    QFETCH(Texts, expected);
    // Runs the calculation on the baseline plus this row's changes only.
    const TweedResults r = calculateTweed(withChanges(changes));
    // Only the labels a row lists are compared. Checking stops at the first mismatch, and the
    // failure message names the label together with both texts.
    for (const auto& [name, text] : expected) {
        const QString actual = resultText(r, name);
        // A plain inequality with a custom message is used instead of QCOMPARE so that the failing
        // label's name appears in the output.
        if (actual != text)
            QFAIL(qPrintable(QStringLiteral("%1 is \"%2\", expected \"%3\"").arg(name, actual, text)));
    }
}

// The rows below lean on this: the baseline contributes nothing anywhere.
void TweedCalcTest::baselineIsNormalEverywhere()
{
    // This test fails first if a baseline change makes any later row's single change stop standing
    // alone.
    const TweedResults r = calculateTweed(baseline());
    QCOMPARE(r.anb, QStringLiteral("2.0"));
    QCOMPARE(r.pfhAfhRatio, QStringLiteral("66%"));
    // 180 − 25 − 68, as traced in baseline().
    QCOMPARE(r.targetImpa, QStringLiteral("87.0"));
    // Past the cephalometric results, the headfilm targets and the grade,
    // every space result and every difficulty value is nothing.
    const QStringList telling{"anb",        "pfhAfhRatio", "facialHeightIndex", "headfilmFma",
                              "targetFmia", "targetImpa",  "grade"};
    // Walks every result label in the table except the listed ones; each must read "0.0", and a
    // failure prints the label's name.
    for (const QString& name : resultTexts().keys()) {
        if (!telling.contains(name))
            QVERIFY2(resultText(r, name) == QLatin1String("0.0"), qPrintable(name));
    }
    // A total of 0.0 is below 60, so the grade is MILD and its tone is Green.
    QCOMPARE(r.grade, QStringLiteral("DIFFICULTY INDEX  MILD: 0.0"));
    QCOMPARE(r.gradeTone, Tone::Green);
}

// A girl of 12 with something to count in every item, worked through by hand;
// each label is the one-decimal text the next step reads back.
void TweedCalcTest::workedCase()
{
    TweedInputs in = baseline();
    // A girl of 12 is two years short of the girls' limit of 14; at 3.0 a year that gives the 6.0
    // increase expected further down.
    in.age = QStringLiteral("12");
    in.male = false;
    in.female = true;
    // FMA 31 falls in the band from 30 up: the target FMIA is 65 and the target IMPA is 180 − 31 −
    // 65 = 84.
    in.fma = QStringLiteral("31.0");
    in.impa = QStringLiteral("90.0");
    in.occPlane = QStringLiteral("14.0");
    in.sna = QStringLiteral("83.0");
    in.snb = QStringLiteral("77.5");
    in.zAngle = QStringLiteral("66.0");
    in.upperLip = QStringLiteral("15.0");
    in.totalChin = QStringLiteral("9.0");
    in.afh = QStringLiteral("120.0");
    in.pfh = QStringLiteral("75.0");
    in.anteriorRequired = QStringLiteral("28.0");
    in.anteriorAvailable = QStringLiteral("25.5");
    in.midRequired = QStringLiteral("20.0");
    in.midAvailable = QStringLiteral("18.4");
    in.spee = QStringLiteral("-2.0");
    in.molarCorrection = QStringLiteral("-1.5");
    in.posteriorRequired = QStringLiteral("26.0");
    in.posteriorAvailable = QStringLiteral("19.0");

    const TweedResults r = calculateTweed(in);
    // 83.0 − 77.5 = 5.5, which is 0.5 above the ANB range.
    QCOMPARE(r.anb, QStringLiteral("5.5"));
    QCOMPARE(r.pfhAfhRatio, QStringLiteral("63%"));  // 62.5 exactly, away from zero
    // 75 over 120 gives 62.5%, inside the 55–65 band, which is the Olive orthodontic band.
    QCOMPARE(r.facialHeightIndex, QStringLiteral("Orthodontic Treatment"));
    QCOMPARE(r.facialHeightIndexTone, Tone::Olive);

    QCOMPARE(r.headfilmFma, QStringLiteral("31.0"));
    QCOMPARE(r.targetFmia, QStringLiteral("65.0"));
    QCOMPARE(r.targetImpa, QStringLiteral("84.0"));
    // The measured IMPA 90 is 6 degrees above the target 84; at 0.8 per degree that is 4.8,
    // negative because it is a deficit.
    QCOMPARE(r.headfilmDiscrepancy, QStringLiteral("-4.8"));

    // Available minus required: 25.5 − 28.0.
    QCOMPARE(r.anteriorToothArchDiscrepancy, QStringLiteral("-2.5"));
    QCOMPARE(r.anteriorHeadfilmDiscrepancy, QStringLiteral("-4.8"));
    QCOMPARE(r.softTissueModification, QStringLiteral("-1.2"));  // lip excess 6.0 less the 4.8 already covered
    // −2.5 + (−4.8 + −1.2) = −8.5, following the anterior sum order pinned in totalSpace_data.
    QCOMPARE(r.anteriorSurplusDeficit, QStringLiteral("-8.5"));
    // 18.4 − 20.0.
    QCOMPARE(r.midarchToothArchDiscrepancy, QStringLiteral("-1.6"));
    // (−1.6 + −2.0) + −1.5: the discrepancy, then the Spee, then the molar correction.
    QCOMPARE(r.midarchSurplusDeficit, QStringLiteral("-5.1"));
    // 19.0 − 26.0.
    QCOMPARE(r.posteriorToothArchDiscrepancy, QStringLiteral("-7.0"));
    QCOMPARE(r.estimatedIncrease, QStringLiteral("6.0"));
    // −7.0 plus the 6.0 increase.
    QCOMPARE(r.posteriorSurplusDeficit, QStringLiteral("-1.0"));
    // (−8.5 + −5.1) + −1.0.
    QCOMPARE(r.totalSurplusDeficit, QStringLiteral("-14.6"));

    // 3 degrees above the upper bound of 28, at 5 per degree.
    QCOMPARE(r.difficultyFma, QStringLiteral("15.0"));
    // 0.5 above 5, at 15 per degree.
    QCOMPARE(r.difficultyAnb, QStringLiteral("7.5"));
    // 4 degrees below 70, at 2 per degree.
    QCOMPARE(r.difficultyZAngle, QStringLiteral("8.0"));
    // 2 degrees above 12, at 3 per degree.
    QCOMPARE(r.difficultyOccPlane, QStringLiteral("6.0"));
    // 0.5 below 78, at 5 per degree.
    QCOMPARE(r.difficultySnb, QStringLiteral("2.5"));
    // Taken from the unrounded 62.5%, not the displayed 63%: 2.5 below 65, at 3 per point, gives
    // 7.5 (the displayed value would give 6.0).
    QCOMPARE(r.difficultyPfhAfh, QStringLiteral("7.5"));
    // 15.0 + 7.5 + 8.0 + 6.0 + 2.5 + 7.5.
    QCOMPARE(r.craniofacialDifficulty, QStringLiteral("46.5"));
    // The 2.5 anterior deficit weighs 1.5 per millimetre.
    QCOMPARE(r.difficultyAnteriorToothArch, QStringLiteral("3.8"));  // 3.75
    // The headfilm item counts the size of the 4.8 discrepancy, at 1 per millimetre.
    QCOMPARE(r.difficultyHeadfilm, QStringLiteral("4.8"));
    // Half of the 1.2 soft-tissue modification.
    QCOMPARE(r.difficultySoftTissue, QStringLiteral("0.6"));
    QCOMPARE(r.difficultyMidarchToothArch, QStringLiteral("1.6"));
    QCOMPARE(r.difficultySpee, QStringLiteral("2.0"));
    // The 1.5 molar correction counts double.
    QCOMPARE(r.difficultyMolarCorrection, QStringLiteral("3.0"));
    // Half of the posterior total of −1.0, taken after the increase.
    QCOMPARE(r.difficultyPosteriorArea, QStringLiteral("0.5"));
    // The space items summed: 3.8 + 4.8 + 0.6 + 1.6 + 2.0 + 3.0 + 0.5.
    QCOMPARE(r.spaceAnalysisDifficulty, QStringLiteral("16.3"));
    // Craniofacial 46.5 plus space 16.3.
    QCOMPARE(r.difficultyIndex, QStringLiteral("62.8"));
    // 62.8 is at least 60 and below 120, so the grade is MODERATE with tone Olive.
    QCOMPARE(r.grade, QStringLiteral("DIFFICULTY INDEX  MODERATE: 62.8"));
    QCOMPARE(r.gradeTone, Tone::Olive);
}

// The band comes from the unrounded ratio, so 64.9% and 74.9% show the same
// whole percentage as the neighbouring band.
void TweedCalcTest::facialHeight_data()
{
    // Rows set pfh and afh directly and check the whole percentage, the band text and the band's
    // tone.
    QTest::addColumn<QString>("pfh");
    QTest::addColumn<QString>("afh");
    QTest::addColumn<QString>("percent");
    QTest::addColumn<QString>("horn");
    QTest::addColumn<Tone>("tone");

    const QString surgery = QStringLiteral("Surgery and Orthodontics");
    const QString ortho = QStringLiteral("Orthodontic Treatment");
    const QString balanced = QStringLiteral("Balanced Face");
    // The rows mark the band edges: below 55% surgery (Red), 55 to under 65 orthodontic (Olive),
    // 65 to under 75 balanced (Green), 75 up to and including 85 orthodontic again, and above 85
    // surgery.
    QTest::newRow("0.549") << "54.9" << "100" << "55%" << surgery << Tone::Red;
    QTest::newRow("0.55") << "55.0" << "100" << "55%" << ortho << Tone::Olive;
    // The same 0.55 reached by dividing 44 by 80 must also land in the orthodontic band, not just
    // below it.
    QTest::newRow("0.55 from 44/80") << "44" << "80" << "55%" << ortho << Tone::Olive;
    QTest::newRow("0.649") << "64.9" << "100" << "65%" << ortho << Tone::Olive;
    QTest::newRow("0.65") << "65.0" << "100" << "65%" << balanced << Tone::Green;
    // 65.5% shows as 66%, rounding half up as 62.5 does in workedCase.
    QTest::newRow("0.655 rounds up") << "65.5" << "100" << "66%" << balanced << Tone::Green;
    QTest::newRow("0.749") << "74.9" << "100" << "75%" << balanced << Tone::Green;
    QTest::newRow("0.75") << "75.0" << "100" << "75%" << ortho << Tone::Olive;
    QTest::newRow("0.85") << "85.0" << "100" << "85%" << ortho << Tone::Olive;
    // 85.0 still counts as orthodontic; only a ratio above 85% turns to surgery.
    QTest::newRow("0.851") << "85.1" << "100" << "85%" << surgery << Tone::Red;
}

void TweedCalcTest::facialHeight()
{
    QFETCH(QString, pfh);
    QFETCH(QString, afh);
    QFETCH(QString, percent);
    QFETCH(QString, horn);
    QFETCH(Tone, tone);
    // Sets the two members directly instead of going through withChanges, since these rows use
    // their own columns.
    TweedInputs in = baseline();
    in.pfh = pfh;
    in.afh = afh;
    const TweedResults r = calculateTweed(in);
    QCOMPARE(r.pfhAfhRatio, percent);
    QCOMPARE(r.facialHeightIndex, horn);
    QCOMPARE(r.facialHeightIndexTone, tone);
}

void TweedCalcTest::cephalometrics_data()
{
    addRowColumns();
    // ANB 80.0 − 82.5 = −2.5 is 3.5 below the lower bound of 1, and 3.5 × 15 = 52.5. SNB 82.5 is
    // 0.5 above 82, giving 2.5, and the two sum to 55.0.
    QTest::newRow("negative ANB weighs below the range")
        << Texts{{"sna", "80.0"}, {"snb", "82.5"}}
        << Texts{{"anb", "-2.5"}, {"difficultyAnb", "52.5"}, {"difficultySnb", "2.5"},
                 {"craniofacialDifficulty", "55.0"}};
    // 0.96 is below the range, but the item reads the displayed 1.0.
    QTest::newRow("ANB item reads the displayed ANB")
        << Texts{{"sna", "80.96"}, {"snb", "80.0"}} << Texts{{"anb", "1.0"}, {"difficultyAnb", "0.0"}};
}

// Like headfilm, totalSpace and difficultyItems, this slot only runs verifyRow on the current row.
void TweedCalcTest::cephalometrics() { verifyRow(); }

void TweedCalcTest::headfilm_data()
{
    addRowColumns();
    // FMA 20.0 opens the middle band: FMIA 68, IMPA 180 − 20 − 68 = 92.
    QTest::newRow("FMA 20.0") << Texts{{"fma", "20.0"}}
                              << Texts{{"headfilmFma", "20.0"}, {"targetFmia", "68.0"}, {"targetImpa", "92.0"}};
    // Inside the middle band the target IMPA falls by one degree for each degree of FMA.
    QTest::newRow("FMA 20.1") << Texts{{"fma", "20.1"}}
                              << Texts{{"headfilmFma", "20.1"}, {"targetFmia", "68.0"}, {"targetImpa", "91.9"}};
    QTest::newRow("FMA 29.9") << Texts{{"fma", "29.9"}}
                              << Texts{{"headfilmFma", "29.9"}, {"targetFmia", "68.0"}, {"targetImpa", "82.1"}};
    // From 30 up the target FMIA drops to 65, so IMPA is 180 − 30 − 65 = 85.
    QTest::newRow("FMA 30.0") << Texts{{"fma", "30.0"}}
                              << Texts{{"headfilmFma", "30.0"}, {"targetFmia", "65.0"}, {"targetImpa", "85.0"}};
    // Below 20 the target IMPA stays at 92 and FMIA takes the rest: 180 − 15 − 92 = 73.
    QTest::newRow("FMA 15.0") << Texts{{"fma", "15.0"}}
                              << Texts{{"headfilmFma", "15.0"}, {"targetFmia", "73.0"}, {"targetImpa", "92.0"}};
    // The arithmetic uses the displayed 25.3; from 25.25 the target would be 86.8.
    QTest::newRow("FMA 25.25 computes from 25.3")
        << Texts{{"fma", "25.25"}} << Texts{{"headfilmFma", "25.3"}, {"targetFmia", "68.0"}, {"targetImpa", "86.7"}};
    // 180 − 15.3 − 92 = 72.7, computed from the displayed FMA.
    QTest::newRow("FMA 15.25 computes from 15.3")
        << Texts{{"fma", "15.25"}} << Texts{{"headfilmFma", "15.3"}, {"targetFmia", "72.7"}, {"targetImpa", "92.0"}};
    // The band is chosen from the typed 29.96, though 30.0 is displayed.
    QTest::newRow("FMA 29.96 stays in the middle band")
        << Texts{{"fma", "29.96"}} << Texts{{"headfilmFma", "30.0"}, {"targetFmia", "68.0"}, {"targetImpa", "82.0"}};
    // The targets come from the displayed 28.0 (IMPA 180 − 28 − 68 = 84), while the FMA item
    // weighs the typed 28.04: 0.04 above 28, times 5, gives 0.2.
    QTest::newRow("FMA 28.04") << Texts{{"fma", "28.04"}}
                               << Texts{{"headfilmFma", "28.0"}, {"targetFmia", "68.0"}, {"targetImpa", "84.0"},
                                        {"difficultyFma", "0.2"}};
    // IMPA 95 is 8 degrees above 87, and 8 × 0.8 = 6.4, shown as a deficit.
    QTest::newRow("IMPA 95 above its target")
        << Texts{{"impa", "95.0"}}
        << Texts{{"targetImpa", "87.0"}, {"anteriorHeadfilmDiscrepancy", "-6.4"}, {"headfilmDiscrepancy", "-6.4"}};
    // IMPA 85 is 2 degrees below 87, giving +1.6.
    QTest::newRow("IMPA below its target is a surplus")
        << Texts{{"impa", "85.0"}} << Texts{{"anteriorHeadfilmDiscrepancy", "1.6"}, {"headfilmDiscrepancy", "1.6"}};
    // targetImpa keeps the target; the tab puts the replacement there itself.
    QTest::newRow("replacement IMPA replaces the target")
        << Texts{{"impa", "95.0"}, {"keepImpa", "no"}, {"replacementImpa", "90.0"}}
        << Texts{{"targetImpa", "87.0"}, {"anteriorHeadfilmDiscrepancy", "-4.0"}, {"headfilmDiscrepancy", "-4.0"}};
    // With keepImpa set, the 95 is still measured against 87, so the replacement 90 has no effect.
    QTest::newRow("replacement ignored while keeping the target")
        << Texts{{"impa", "95.0"}, {"keepImpa", "yes"}, {"replacementImpa", "90.0"}}
        << Texts{{"anteriorHeadfilmDiscrepancy", "-6.4"}};
}

void TweedCalcTest::headfilm() { verifyRow(); }

void TweedCalcTest::totalSpace_data()
{
    // Every row here starts from the baseline IMPA target of 87 and equal lip and chin, so only
    // the listed changes produce the space figures.
    addRowColumns();
    // Soft-tissue modification.
    QTest::newRow("soft tissue: surplus headfilm")
        << Texts{{"impa", "85.0"}, {"upperLip", "20.0"}, {"totalChin", "10.0"}}
        << Texts{{"anteriorHeadfilmDiscrepancy", "1.6"}, {"softTissueModification", "0.0"}};
    // A lip thinner than the chin leaves no excess, so nothing is added on top of the headfilm
    // deficit.
    QTest::newRow("soft tissue: lip thinner than chin")
        << Texts{{"impa", "95.0"}, {"upperLip", "10.0"}, {"totalChin", "12.0"}}
        << Texts{{"anteriorHeadfilmDiscrepancy", "-6.4"}, {"softTissueModification", "0.0"}};
    // An excess of 3.0 is fully covered by the 6.4 headfilm deficit, so the modification stays 0.
    QTest::newRow("soft tissue: excess covered by headfilm")
        << Texts{{"impa", "95.0"}, {"upperLip", "15.0"}, {"totalChin", "12.0"}}
        << Texts{{"anteriorHeadfilmDiscrepancy", "-6.4"}, {"softTissueModification", "0.0"}};
    // IMPA 89.5 gives a headfilm deficit of 2.5 × 0.8 = 2.0. The lip excess of 5.0 minus those 2.0
    // leaves −3.0, and the anterior total is 0 + (−2.0 + −3.0) = −5.0.
    QTest::newRow("soft tissue: excess beyond headfilm")
        << Texts{{"impa", "89.5"}, {"upperLip", "15.0"}, {"totalChin", "10.0"}}
        << Texts{{"anteriorHeadfilmDiscrepancy", "-2.0"}, {"softTissueModification", "-3.0"},
                 {"anteriorSurplusDeficit", "-5.0"}};

    // Estimated increase.
    QTest::newRow("increase: female 12") << Texts{{"male", "no"}, {"female", "yes"}, {"age", "12"}}
                                         << Texts{{"estimatedIncrease", "6.0"}, {"posteriorSurplusDeficit", "6.0"}};
    // At the girls' limit of 14 there is no increase left.
    QTest::newRow("increase: female 14") << Texts{{"male", "no"}, {"female", "yes"}, {"age", "14"}}
                                         << Texts{{"estimatedIncrease", "0.0"}};
    // A girl of 15 is past her limit even though a boy of 15 would still grow.
    QTest::newRow("increase: female 15 uses the girls' limit")
        << Texts{{"male", "no"}, {"female", "yes"}, {"age", "15"}} << Texts{{"estimatedIncrease", "0.0"}};
    // The boys' limit is 16: two years short at 3.0 a year gives 6.0.
    QTest::newRow("increase: male 14 uses the boys' limit") << Texts{{"age", "14"}}
                                                            << Texts{{"estimatedIncrease", "6.0"}};
    QTest::newRow("increase: male 15") << Texts{{"age", "15"}} << Texts{{"estimatedIncrease", "3.0"}};
    QTest::newRow("increase: male 16") << Texts{{"age", "16"}} << Texts{{"estimatedIncrease", "0.0"}};
    // Age 0 still follows the same rule: 16 years short, times 3, gives 48.0. It is the only
    // non-zero area, so the grand total is 48.0 too.
    QTest::newRow("increase: male 0") << Texts{{"age", "0"}}
                                      << Texts{{"estimatedIncrease", "48.0"}, {"posteriorSurplusDeficit", "48.0"},
                                               {"totalSurplusDeficit", "48.0"}};

    // Area totals. The sums are taken in a fixed order; in another order these
    // inputs leave a tiny negative remainder that shows as "-0.0".
    QTest::newRow("anterior: disc + (headfilm + soft tissue)")
        << Texts{{"impa", "87.2"}, {"upperLip", "12.7"}, {"anteriorAvailable", "30.7"}}
        << Texts{{"anteriorToothArchDiscrepancy", "0.7"}, {"anteriorHeadfilmDiscrepancy", "-0.2"},
                 {"softTissueModification", "-0.5"}, {"anteriorSurplusDeficit", "0.0"}};
    // 15.8 − 20.0 = −4.2; (−4.2 + −1.4) + 5.6 ends at 0.0 in this order.
    QTest::newRow("midarch: (disc + Spee) + molar correction")
        << Texts{{"midAvailable", "15.8"}, {"spee", "-1.4"}, {"molarCorrection", "5.6"}}
        << Texts{{"midarchToothArchDiscrepancy", "-4.2"}, {"midarchSurplusDeficit", "0.0"}};
    // 20.0 − 24.0 = −4.0, plus a boy of 15's 3.0, gives −1.0.
    QTest::newRow("posterior: disc + increase")
        << Texts{{"age", "15"}, {"posteriorAvailable", "20.0"}}
        << Texts{{"posteriorToothArchDiscrepancy", "-4.0"}, {"estimatedIncrease", "3.0"},
                 {"posteriorSurplusDeficit", "-1.0"}};
    // Areas of −4.2, −1.4 and 5.6 must sum to 0.0 in the order (anterior + midarch) + posterior.
    QTest::newRow("grand total: (anterior + midarch) + posterior")
        << Texts{{"anteriorAvailable", "25.8"}, {"midAvailable", "18.6"}, {"posteriorAvailable", "29.6"}}
        << Texts{{"anteriorSurplusDeficit", "-4.2"}, {"midarchSurplusDeficit", "-1.4"},
                 {"posteriorSurplusDeficit", "5.6"}, {"totalSurplusDeficit", "0.0"}};
}

void TweedCalcTest::totalSpace() { verifyRow(); }

void TweedCalcTest::difficultyItems_data()
{
    // The FMA rows show the band 22–28 at 5 per degree outside it; ANB 1–5 at 15; Z 70–80 at 2;
    // occlusal plane 8–12 at 3; SNB 78–82 at 5; PFH/AFH 65–68% at 3.
    addRowColumns();
    // Cranio-facial items: the bounds are normal.
    QTest::newRow("FMA 22") << Texts{{"fma", "22.0"}} << Texts{{"difficultyFma", "0.0"}};
    QTest::newRow("FMA 28") << Texts{{"fma", "28.0"}} << Texts{{"difficultyFma", "0.0"}};
    QTest::newRow("FMA 30") << Texts{{"fma", "30.0"}} << Texts{{"difficultyFma", "10.0"}};
    QTest::newRow("FMA 20") << Texts{{"fma", "20.0"}} << Texts{{"difficultyFma", "10.0"}};
    // The item weighs the typed FMA: 1.96 × 5 = 9.8, although the FMA shows as 30.0.
    QTest::newRow("FMA 29.96 typed") << Texts{{"fma", "29.96"}} << Texts{{"difficultyFma", "9.8"}};
    // Only SNA changes, so ANB is SNA − 80.
    QTest::newRow("ANB 1") << Texts{{"sna", "81.0"}} << Texts{{"difficultyAnb", "0.0"}};
    QTest::newRow("ANB 5") << Texts{{"sna", "85.0"}} << Texts{{"difficultyAnb", "0.0"}};
    QTest::newRow("ANB 5.5") << Texts{{"sna", "85.5"}} << Texts{{"difficultyAnb", "7.5"}};
    QTest::newRow("Z 70") << Texts{{"zAngle", "70"}} << Texts{{"difficultyZAngle", "0.0"}};
    QTest::newRow("Z 80") << Texts{{"zAngle", "80"}} << Texts{{"difficultyZAngle", "0.0"}};
    QTest::newRow("Z 65") << Texts{{"zAngle", "65"}} << Texts{{"difficultyZAngle", "10.0"}};
    QTest::newRow("Z 83") << Texts{{"zAngle", "83"}} << Texts{{"difficultyZAngle", "6.0"}};
    QTest::newRow("Occ 8") << Texts{{"occPlane", "8"}} << Texts{{"difficultyOccPlane", "0.0"}};
    QTest::newRow("Occ 12") << Texts{{"occPlane", "12"}} << Texts{{"difficultyOccPlane", "0.0"}};
    QTest::newRow("Occ 5") << Texts{{"occPlane", "5"}} << Texts{{"difficultyOccPlane", "9.0"}};
    QTest::newRow("Occ 13.5") << Texts{{"occPlane", "13.5"}} << Texts{{"difficultyOccPlane", "4.5"}};
    QTest::newRow("SNB 78") << Texts{{"snb", "78"}} << Texts{{"difficultySnb", "0.0"}};
    QTest::newRow("SNB 82") << Texts{{"snb", "82"}} << Texts{{"difficultySnb", "0.0"}};
    QTest::newRow("SNB 75") << Texts{{"snb", "75"}} << Texts{{"difficultySnb", "15.0"}};
    QTest::newRow("SNB 83") << Texts{{"snb", "83"}} << Texts{{"difficultySnb", "5.0"}};
    QTest::newRow("PFH/AFH 65%") << Texts{{"pfh", "65"}} << Texts{{"difficultyPfhAfh", "0.0"}};
    QTest::newRow("PFH/AFH 68%") << Texts{{"pfh", "68"}} << Texts{{"difficultyPfhAfh", "0.0"}};
    // 62 over 100 is 3 points below 65, times 3.
    QTest::newRow("PFH/AFH 62%") << Texts{{"pfh", "62"}} << Texts{{"difficultyPfhAfh", "9.0"}};
    QTest::newRow("PFH/AFH 70%") << Texts{{"pfh", "70"}} << Texts{{"difficultyPfhAfh", "6.0"}};
    // Shown as 65%, but the item takes the ratio unrounded.
    QTest::newRow("PFH/AFH 64.5%")
        << Texts{{"pfh", "64.5"}}
        << Texts{{"pfhAfhRatio", "65%"}, {"difficultyPfhAfh", "1.5"}};
    // 0.4 above 68, times 3, is 1.2, while the label shows 68%.
    QTest::newRow("PFH/AFH 68.4%")
        << Texts{{"pfh", "68.4"}}
        << Texts{{"pfhAfhRatio", "68%"}, {"difficultyPfhAfh", "1.2"}};

    // Space items.
    QTest::newRow("anterior disc -4.0")
        << Texts{{"anteriorAvailable", "26.0"}}
        << Texts{{"difficultyAnteriorToothArch", "6.0"}};
    // A surplus costs nothing; only a deficit is weighed, at 1.5 per millimetre, as the −4.0 row
    // gives 6.0.
    QTest::newRow("anterior disc 2.0")
        << Texts{{"anteriorAvailable", "32.0"}}
        << Texts{{"difficultyAnteriorToothArch", "0.0"}};
    // The headfilm item counts a surplus as well as a deficit, by its size.
    QTest::newRow("headfilm surplus 1.6") << Texts{{"impa", "85.0"}} << Texts{{"difficultyHeadfilm", "1.6"}};
    QTest::newRow("headfilm deficit -6.4") << Texts{{"impa", "95.0"}} << Texts{{"difficultyHeadfilm", "6.4"}};
    // Half of the −3.0 modification traced in totalSpace_data.
    QTest::newRow("soft tissue -3.0")
        << Texts{{"impa", "89.5"}, {"upperLip", "15.0"}, {"totalChin", "10.0"}}
        << Texts{{"difficultySoftTissue", "1.5"}};
    QTest::newRow("midarch disc -2.5")
        << Texts{{"midAvailable", "17.5"}}
        << Texts{{"difficultyMidarchToothArch", "2.5"}};
    // As in the anterior area, a midarch surplus adds nothing.
    QTest::newRow("midarch disc 2.0")
        << Texts{{"midAvailable", "22.0"}}
        << Texts{{"difficultyMidarchToothArch", "0.0"}};
    QTest::newRow("Spee -2.5") << Texts{{"spee", "-2.5"}} << Texts{{"difficultySpee", "2.5"}};
    // The molar correction weighs double its size in either direction.
    QTest::newRow("molar correction 1.5")
        << Texts{{"molarCorrection", "1.5"}}
        << Texts{{"difficultyMolarCorrection", "3.0"}};
    QTest::newRow("molar correction -3.0")
        << Texts{{"molarCorrection", "-3.0"}}
        << Texts{{"difficultyMolarCorrection", "6.0"}};
    // Half of 0.5 is 0.25, which shows as 0.3.
    QTest::newRow("posterior total -0.5") << Texts{{"posteriorAvailable", "23.5"}}
                                          << Texts{{"posteriorSurplusDeficit", "-0.5"},
                                                   {"difficultyPosteriorArea", "0.3"}};
    // The posterior item weighs the total after the increase, not the disc.
    QTest::newRow("posterior item after the increase") << Texts{{"age", "15"}, {"posteriorAvailable", "20.0"}}
                                                       << Texts{{"difficultyPosteriorArea", "0.5"}};
}

// Runs verifyRow on the current row.
void TweedCalcTest::difficultyItems() { verifyRow(); }

// Exact totals come from the Spee item and the molar-correction item (twice
// its size), everything else normal; one row splits the total over both
// subtotals.
void TweedCalcTest::grade_data()
{
    // This slot has its own columns: the total and the grade text come from the same row.
    QTest::addColumn<Texts>("changes");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("label");
    QTest::addColumn<Tone>("tone");

    // 25.0 × 2 + 9.9 = 59.9, the last MILD total.
    QTest::newRow("59.9") << Texts{{"molarCorrection", "-25.0"}, {"spee", "-9.9"}} << "59.9"
                          << "DIFFICULTY INDEX  MILD: 59.9" << Tone::Green;
    // 60.0 is the first MODERATE total.
    QTest::newRow("60.0") << Texts{{"molarCorrection", "-25.0"}, {"spee", "-10.0"}} << "60.0"
                          << "DIFFICULTY INDEX  MODERATE: 60.0" << Tone::Olive;
    QTest::newRow("75.5") << Texts{{"molarCorrection", "-30.0"}, {"spee", "-15.5"}} << "75.5"
                          << "DIFFICULTY INDEX  MODERATE: 75.5" << Tone::Olive;
    // 55.0 × 2 + 9.9 = 119.9, still MODERATE.
    QTest::newRow("119.9") << Texts{{"molarCorrection", "-55.0"}, {"spee", "-9.9"}} << "119.9"
                           << "DIFFICULTY INDEX  MODERATE: 119.9" << Tone::Olive;
    // 120.0 is the first SEVERE total, with tone Red.
    QTest::newRow("120.0") << Texts{{"molarCorrection", "-55.0"}, {"spee", "-10.0"}} << "120.0"
                           << "DIFFICULTY INDEX  SEVERE: 120.0" << Tone::Red;
    // Z angle 65 adds 10.0 to the craniofacial subtotal and the molar correction adds 50.0 to the
    // space subtotal, so the grade reads their sum.
    QTest::newRow("10.0 + 50.0") << Texts{{"zAngle", "65.0"}, {"molarCorrection", "-25.0"}} << "60.0"
                                 << "DIFFICULTY INDEX  MODERATE: 60.0" << Tone::Olive;
}

void TweedCalcTest::grade()
{
    QFETCH(Texts, changes);
    QFETCH(QString, total);
    QFETCH(QString, label);
    QFETCH(Tone, tone);
    const TweedResults r = calculateTweed(withChanges(changes));
    QCOMPARE(r.difficultyIndex, total);
    QCOMPARE(r.grade, label);
    QCOMPARE(r.gradeTone, tone);
}

void TweedCalcTest::checks_data()
{
    // Rows give the changes, the expected failure, and the exact warning text, which is empty when
    // nothing fails.
    QTest::addColumn<Texts>("changes");
    QTest::addColumn<TweedCheck::Failure>("failure");
    QTest::addColumn<QString>("warning");

    using F = TweedCheck::Failure;
    const QString incomplete = QStringLiteral("All fields must be filled in before calculating!");
    const QString noGender = QStringLiteral("Patient`s gender was not selected!");
    const QString zeroAfh = QStringLiteral("AFA value must be different than ZERO!");

    // The baseline leaves keepImpa and replacementImpa as the struct has them, and that counts as
    // complete.
    QTest::newRow("complete, target IMPA kept, no replacement") << Texts{} << F::None << QString();
    QTest::newRow("female") << Texts{{"male", "no"}, {"female", "yes"}} << F::None << QString();

    // Every entry is required, except the replacement IMPA while the target is kept.
    QStringList names = inputTexts().keys();
    // QHash keys come in no fixed order, so they are sorted to keep row names and row order stable
    // from run to run.
    names.sort();
    for (const QString& name : names) {
        // The replacement IMPA is skipped here because it is only required after keepImpa is
        // answered No, which the next two rows cover.
        if (name != QLatin1String("replacementImpa"))
            QTest::addRow("empty %s", qPrintable(name)) << Texts{{name, ""}} << F::Incomplete << incomplete;
    }
    QTest::newRow("replacement empty after No")
        << Texts{{"keepImpa", "no"}, {"replacementImpa", ""}} << F::Incomplete << incomplete;
    QTest::newRow("replacement given after No")
        << Texts{{"keepImpa", "no"}, {"replacementImpa", "90.0"}} << F::None << QString();

    // With male cleared and female never set, no gender is selected.
    QTest::newRow("no gender") << Texts{{"male", "no"}} << F::NoGender << noGender;
    QTest::newRow("AFH 0") << Texts{{"afh", "0"}} << F::ZeroAfh << zeroAfh;
    QTest::newRow("AFH 0.0") << Texts{{"afh", "0.0"}} << F::ZeroAfh << zeroAfh;
    // A text that cannot be parsed is reported the same way as a zero AFH.
    QTest::newRow("AFH unparsable") << Texts{{"afh", "1,5"}} << F::ZeroAfh << zeroAfh;

    // Order: completeness, then gender, then AFH.
    QTest::newRow("incomplete before gender") << Texts{{"male", "no"}, {"pfh", ""}} << F::Incomplete << incomplete;
    QTest::newRow("incomplete before AFH") << Texts{{"afh", "0"}, {"patient", ""}} << F::Incomplete << incomplete;
    QTest::newRow("gender before AFH") << Texts{{"male", "no"}, {"afh", "0"}} << F::NoGender << noGender;
}

void TweedCalcTest::checks()
{
    QFETCH(Texts, changes);
    QFETCH(TweedCheck::Failure, failure);
    QFETCH(QString, warning);
    // Only the check is run; the calculation is not involved.
    const TweedCheck check = checkTweedInputs(withChanges(changes));
    QCOMPARE(check.failure, failure);
    QCOMPARE(check.warning, warning);
}

// No application object is needed, since only the calculation and check functions are called.
QTEST_APPLESS_MAIN(TweedCalcTest)
#include "tst_tweedcalc.moc"
