/*
 * Checks the guidance rules with Qt Test data-driven slots: which warning validateAnswers gives
 * for a set of checked answers, what suggestDiagnosis proposes for each area, and what
 * worksheetSums totals from the worksheet fields. Each rows function fills a table, and its slot
 * runs once per row. The slot builds a GuideAnswers from a blank-separated list of control names,
 * then turns the resulting Diagnosis block into one compact string, so each expected outcome is a
 * single string. The area tests put "0.0" in every input except their own.
 * eachBlockReadsItsOwnInput then checks that the four inputs reach the right blocks.
 */
#include "guidance/guidancerules.h"
#include "guidance/worksheetsums.h"

#include <QHash>
#include <QtTest>

#include <algorithm>

using namespace vel;

namespace {

// Rows name the checked answers by their control names, blank separated;
// clsim absent means No is selected.
GuideAnswers answersOf(const QString& checked)
{
    // Built once, on the first call. Each control name maps to a pointer to one bool member, so
    // setting an answer is a lookup rather than a chain of ifs. Naming a control twice just sets
    // the same member again.
    static const QHash<QString, bool GuideAnswers::*> members = {
        {QStringLiteral("daapinh"), &GuideAnswers::anteriorCrowding},
        {QStringLiteral("menor"), &GuideAnswers::anteriorCrowdingUnder3mm},
        {QStringLiteral("maior"), &GuideAnswers::anteriorCrowdingOver3mm},
        {QStringLiteral("dmapinh"), &GuideAnswers::midarchCrowding},
        {QStringLiteral("dmrel"), &GuideAnswers::molarsClassIIRelation},
        {QStringLiteral("dmpro"), &GuideAnswers::maxillaryIncisorsProtrusion},
        {QStringLiteral("dpadq"), &GuideAnswers::thirdMolarsAppropriate},
        {QStringLiteral("dpinadeq"), &GuideAnswers::thirdMolarsInappropriate},
        {QStringLiteral("clsim"), &GuideAnswers::skeletalDisharmony},
        {QStringLiteral("horcl2"), &GuideAnswers::horizontalClassII},
        {QStringLiteral("direita"), &GuideAnswers::rightSubdivision},
        {QStringLiteral("esquerda"), &GuideAnswers::leftSubdivision},
        {QStringLiteral("sem"), &GuideAnswers::noSubdivision},
        {QStringLiteral("horcl3"), &GuideAnswers::horizontalClassIII},
        {QStringLiteral("aberta"), &GuideAnswers::openBite},
        {QStringLiteral("profunda"), &GuideAnswers::deepOverbite},
        {QStringLiteral("suave"), &GuideAnswers::openBiteMild},
        {QStringLiteral("media"), &GuideAnswers::verticalMiddle},
        {QStringLiteral("severa"), &GuideAnswers::verticalSevere},
        {QStringLiteral("desarm"), &GuideAnswers::facialDisharmony},
        {QStringLiteral("dessuave"), &GuideAnswers::facialMild},
        {QStringLiteral("dessevera"), &GuideAnswers::facialSevere},
    };
    // Members not named in the row keep the default that GuideAnswers gives them.
    GuideAnswers answers;
    // SkipEmptyParts makes an empty row give no names. It also makes the leading blank harmless
    // when a slot appends " dpadq" to an empty row: "" plus " dpadq" yields just dpadq.
    for (const QString& name : checked.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const auto it = members.find(name);
        // A typo in a row stops the whole run here, instead of silently leaving an answer
        // unchecked and letting the row pass for the wrong reason.
        if (it == members.end())
            qFatal("no answer named %s", qPrintable(name));
        // Dereferencing the iterator gives the member pointer, and .* applies it to this
        // GuideAnswers.
        answers.*(*it) = true;
    }
    return answers;
}

// A line reads "[or ]text[|UL,UR/LL,LR]": the marks part appears when the
// chart is drawn, or flagged "nochart:" when marks were written without it.
QString describe(const DiagnosisLine& line)
{
    // A line the rules mark as an alternative gets "or " in front, which is why expected
    // multi-line blocks read "x ; or y".
    QString s = line.orBefore ? QStringLiteral("or ") : QString();
    s += line.text;
    const auto& k = line.marks;
    // The marks count as written if any one of them holds text.
    const bool anyMark = std::any_of(k.begin(), k.end(), [](const QString& m) { return !m.isEmpty(); });
    // A line with no chart and all marks empty shows only its text. A line never touched at all
    // comes out as an empty string, and the block describe trims such lines from the end.
    if (line.chart || anyMark) {
        // The "nochart:" tag appears in no expected string, so marks written without the chart
        // make the compare fail visibly.
        s += line.chart ? QStringLiteral("|") : QStringLiteral("|nochart:");
        // Indexes 0 to 3 directly, so the line's marks must hold at least four entries. For
        // example, marks 4, 4, 5, 5 read "Extract:|4,4/5,5".
        s += k[0] + QLatin1Char(',') + k[1] + QLatin1Char('/') + k[2] + QLatin1Char(',') + k[3];
    }
    return s;
}

// A block reads its lines joined by " ; ", trailing untouched lines left out.
// Its caption must be shown exactly when the block holds a suggestion, so only
// a caption that disagrees with that is spelled out.
template <std::size_t N>
QString describe(bool caption, const std::array<DiagnosisLine, N>& lines)
{
    // Every line is rendered, including empty ones.
    QStringList parts;
    for (const DiagnosisLine& line : lines)
        parts << describe(line);
    // Only trailing empties are dropped. An empty line between two filled ones would still show as
    // an empty slot between separators.
    while (!parts.isEmpty() && parts.last().isEmpty())
        parts.removeLast();
    QString s = parts.join(QStringLiteral(" ; "));
    // A caption shown over an empty block gives just "[caption shown]", with no leading blank
    // since s is empty. An expected "" therefore means no lines and the caption hidden.
    if (caption && parts.isEmpty())
        s += QStringLiteral("[caption shown]");
    else if (!caption && !parts.isEmpty())
        s += QStringLiteral(" [caption hidden]");
    return s;
}

// Wraps one line in a one-element array, so a single-line block goes through the same trimming and
// caption check.
QString describe(bool caption, const DiagnosisLine& line)
{
    return describe(caption, std::array<DiagnosisLine, 1>{line});
}

// Aggregate initialisation is positional, so the order a, m, p, anb must match the member order of
// GuidanceInputs. The tests use them as the anterior, midarch, posterior and skeletal inputs, in
// that order.
GuidanceInputs inputs(const QString& a, const QString& m, const QString& p, const QString& anb)
{
    return GuidanceInputs{a, m, p, anb};
}

// The other areas' value in each table: no area needs an extraction and no
// horizontal rule fires, so the table's own input stands alone.
const QString zero = QStringLiteral("0.0");

// The rule texts below hold '\r' where the text breaks onto a new line. The compare is exact, so
// those characters must match too.
const char* const kSurgery = "Surgery and Orthodontics";
const char* const kIntrusive = "Extractions and Intrusive\rdirectional force treatment";
const char* const kDistal = "Extraction, distal tipping\rforces and Intrusive\rdirectional force treatment";
const char* const kBitePlates =
    "Bite plates, U and D elastics and\rother extrusive directional forces.\rSurgery and Orthodontics";
const char* const kCompensated = "Can be compensated by tooth\rpositioning";

// The three lines of a Class II without subdivision at 3 <= ANB < 5.
const QString kClassIIBoth =
    QStringLiteral("Extract:|8,8/8,8 ; or Extract:|4,4/, ; or Extract:|4,4/5,5");

// Appends next as a further alternative line. For example, after(kClassIIBoth, kSurgery) expects
// the three Class II lines followed by "or Surgery and Orthodontics".
QString after(const QString& lines, const char* next)
{
    return lines + QStringLiteral(" ; or ") + QLatin1String(next);
}

}  // namespace

// Each name_data slot declares columns and adds rows. QtTest then calls the matching slot once per
// row, and that slot reads the columns with QFETCH.
class GuidanceRulesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void validation_data();
    void validation();
    void anterior_data();
    void anterior();
    void midarch_data();
    void midarch();
    void posterior_data();
    void posterior();
    void skeletal_data();
    void skeletal();
    void eachBlockReadsItsOwnInput();
    void worksheetSums_data();
    void worksheetSums();
};

// The expected warning is the first problem found. The rows fix the order: crowding amount, then
// third molars, then Yes with no finding, Class II subdivision, open-bite severity, deep-overbite
// severity and facial severity. An empty warning means the answers pass.
void GuidanceRulesTest::validation_data()
{
    QTest::addColumn<QString>("checked");
    QTest::addColumn<QString>("warning");

    // The leading and trailing blanks belong to the warnings, because QCOMPARE matches them
    // exactly.
    const QString crowding = QStringLiteral(" A Crowding option must be checked! ");
    const QString molars = QStringLiteral(" Third molars position must be checked!");
    const QString none =
        QStringLiteral("No Disharmony selected! If there is no skeletal disharmony, please Check NO!");
    const QString classII = QStringLiteral(" Horizontal Class II subdivision was not selected!");
    const QString openBite = QStringLiteral(" Vertical disharmony - Open Bite was not selected!");
    const QString deepBite = QStringLiteral(" Vertical disharmony - Deep Overbite was not selected!");
    const QString facial = QStringLiteral(" Facial disharmony was not selected!");

    // Nothing checked gives the molars warning, not the crowding one. Crowding is only questioned
    // once its box is checked.
    QTest::newRow("nothing answered") << "" << molars;
    QTest::newRow("only appropriate molars") << "dpadq" << QString();
    QTest::newRow("only inappropriate molars") << "dpinadeq" << QString();
    QTest::newRow("midarch answers without molars") << "dmapinh dmrel dmpro" << molars;
    // Crowding without an amount outranks the missing molars: this row has both problems and
    // expects crowding.
    QTest::newRow("crowding without amount, no molars") << "daapinh" << crowding;
    QTest::newRow("crowding without amount") << "daapinh dpadq" << crowding;
    QTest::newRow("crowding amount, no molars") << "daapinh menor" << molars;
    QTest::newRow("crowding less") << "daapinh menor dpadq" << QString();
    QTest::newRow("crowding more") << "daapinh maior dpinadeq" << QString();
    // With Yes and no molars, the molars warning wins over the empty skeletal answer.
    QTest::newRow("Yes, no molars") << "clsim" << molars;
    QTest::newRow("Yes, crowding without amount") << "daapinh clsim horcl2" << crowding;
    QTest::newRow("Yes alone") << "dpadq clsim" << none;
    // The severity and subdivision boxes do not count as a finding by themselves. Only a
    // horizontal, vertical or facial choice satisfies Yes.
    QTest::newRow("Yes with only a dependant box") << "dpadq clsim sem suave dessuave" << none;
    // With No selected, the leftover skeletal boxes are not checked at all, so the row passes.
    QTest::newRow("No with skeletal boxes left over")
        << "dpadq horcl2 aberta profunda desarm" << QString();
    QTest::newRow("Class II without subdivision") << "dpadq clsim horcl2" << classII;
    // A missing subdivision is reported before the open-bite and facial problems in the same row.
    QTest::newRow("Class II first of all") << "dpadq clsim horcl2 aberta desarm" << classII;
    QTest::newRow("Class II right") << "dpadq clsim horcl2 direita" << QString();
    QTest::newRow("Class II left") << "dpadq clsim horcl2 esquerda" << QString();
    QTest::newRow("Class II none") << "dpadq clsim horcl2 sem" << QString();
    QTest::newRow("Class III needs nothing more") << "dpadq clsim horcl3" << QString();
    QTest::newRow("open bite without severity") << "dpadq clsim aberta" << openBite;
    QTest::newRow("open bite before facial") << "dpadq clsim horcl2 direita aberta desarm" << openBite;
    QTest::newRow("open bite mild") << "dpadq clsim aberta suave" << QString();
    QTest::newRow("open bite moderate") << "dpadq clsim aberta media" << QString();
    QTest::newRow("open bite severe") << "dpadq clsim aberta severa" << QString();
    QTest::newRow("deep overbite without severity") << "dpadq clsim profunda" << deepBite;
    // Deep overbite accepts only the moderate or severe boxes. The mild box that satisfies open
    // bite leaves it unanswered.
    QTest::newRow("deep overbite does not count suave") << "dpadq clsim profunda suave" << deepBite;
    QTest::newRow("deep overbite before facial") << "dpadq clsim horcl3 profunda desarm" << deepBite;
    QTest::newRow("deep overbite mild") << "dpadq clsim profunda media" << QString();
    QTest::newRow("deep overbite severe") << "dpadq clsim profunda severa" << QString();
    QTest::newRow("facial without severity") << "dpadq clsim desarm" << facial;
    QTest::newRow("facial after the rest") << "dpadq clsim horcl2 sem aberta severa desarm" << facial;
    QTest::newRow("facial mild") << "dpadq clsim desarm dessuave" << QString();
    // Every group is answered once, so validation passes even with more than one crowding and
    // midarch box checked.
    QTest::newRow("everything answered")
        << "daapinh maior dmapinh dpinadeq clsim horcl2 sem aberta suave desarm dessevera" << QString();
}

void GuidanceRulesTest::validation()
{
    QFETCH(QString, checked);
    QFETCH(QString, warning);
    // validateAnswers returns an empty string for a valid set, which compares equal to the
    // QString() in the passing rows.
    QCOMPARE(validateAnswers(answersOf(checked)), warning);
}

void GuidanceRulesTest::anterior_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("checked");
    QTest::addColumn<QString>("expected");

    const QString eights = QStringLiteral("Extract:|8,8/8,8");
    const QString fives = QStringLiteral("Extract:|5,5/5,5");
    const QString fourFive = QStringLiteral("Extract:|4,4/5,5");
    const QString fours = QStringLiteral("Extract:|4,4/4,4");
    const QString pairs = QStringLiteral("Extract:|X  4,4  X/X  4,4  X");
    const QString none = QStringLiteral("Non-Extraction");

    QTest::newRow("-2.9") << "-2.9" << "" << none;
    QTest::newRow("-2.9 crowding more") << "-2.9" << "daapinh maior" << none;
    // A positive value, a surplus, falls in the no-extraction band like any value above -3.0.
    QTest::newRow("surplus") << "4.0" << "daapinh menor" << none;
    // An empty field is read as 0.0, so it gives the same result as a surplus.
    QTest::newRow("empty text reads 0") << "" << "" << none;
    QTest::newRow("-3.0") << "-3.0" << "" << eights;
    QTest::newRow("-3.0 crowding less") << "-3.0" << "daapinh menor" << fives;
    QTest::newRow("-4.9") << "-4.9" << "" << eights;
    QTest::newRow("-4.9 crowding more") << "-4.9" << "daapinh maior" << fives;
    QTest::newRow("-5.0") << "-5.0" << "" << fours;
    QTest::newRow("-5.0 crowding less") << "-5.0" << "daapinh menor" << fourFive;
    QTest::newRow("-5.0 crowding more") << "-5.0" << "daapinh maior" << fours;
    QTest::newRow("-6.0 crowding less") << "-6.0" << "daapinh menor" << fourFive;
    QTest::newRow("-6.9 crowding less") << "-6.9" << "daapinh menor" << fourFive;
    QTest::newRow("-7.0") << "-7.0" << "" << fours;
    QTest::newRow("-7.0 crowding less") << "-7.0" << "daapinh menor" << fours;
    QTest::newRow("-14.9 crowding more") << "-14.9" << "daapinh maior" << fours;
    QTest::newRow("-15.0") << "-15.0" << "" << pairs;
    QTest::newRow("-15.0 crowding less") << "-15.0" << "daapinh menor" << pairs;
    QTest::newRow("-22.5 crowding more") << "-22.5" << "daapinh maior" << pairs;
}

void GuidanceRulesTest::anterior()
{
    QFETCH(QString, a);
    QFETCH(QString, checked);
    QFETCH(QString, expected);
    // The third-molar answer is appended so it stays the same in every row, and only the listed
    // answers vary.
    const Diagnosis d = suggestDiagnosis(inputs(a, zero, zero, zero), answersOf(checked + " dpadq"));
    QCOMPARE(describe(d.anteriorCaption, d.anterior), expected);
}

// In the -3.0 to -4.9 band the midarch result depends on two boxes. The Class II relation box
// alone gives two alternatives. The crowding box alone gives nothing. Both together give 4/5. From
// -5.0 the result turns on protrusion, and the -7.0 and -12.0 rows give paired extractions.
void GuidanceRulesTest::midarch_data()
{
    QTest::addColumn<QString>("m");
    QTest::addColumn<QString>("checked");
    QTest::addColumn<QString>("expected");

    const QString eights = QStringLiteral("Extract:|8,8/8,8");
    const QString fourFive = QStringLiteral("Extract:|4,4/5,5");
    const QString fives = QStringLiteral("Extract:|5,5/5,5");
    const QString twoLines = QStringLiteral("Extract:|8,8/8,8 ; or Extract:|4,4/5,5");
    const QString pairs = QStringLiteral("Extract:|X  4,4  X/X  5,5  X");
    const QString none = QStringLiteral("Non-Extraction");

    QTest::newRow("-2.9 everything checked") << "-2.9" << "dmapinh dmrel dmpro" << none;
    QTest::newRow("-2.9") << "-2.9" << "" << none;
    QTest::newRow("-3.0") << "-3.0" << "" << eights;
    QTest::newRow("-3.0 protrusion") << "-3.0" << "dmpro" << eights;
    QTest::newRow("-4.0 Class II relation") << "-4.0" << "dmrel" << twoLines;
    QTest::newRow("-4.9 Class II relation, protrusion") << "-4.9" << "dmrel dmpro" << twoLines;
    // An empty expectation means the block has no lines and its caption is hidden, even though
    // -4.0 is past the -3.0 bound.
    QTest::newRow("-4.0 crowding") << "-4.0" << "dmapinh" << "";
    QTest::newRow("-4.9 crowding, protrusion") << "-4.9" << "dmapinh dmpro" << "";
    QTest::newRow("-4.0 crowding, Class II relation") << "-4.0" << "dmapinh dmrel" << fourFive;
    // With all three boxes checked, crowding plus Class II relation decides: the protrusion box
    // does not bring back the 8s that it gives on its own at -3.0.
    QTest::newRow("-3.0 all three") << "-3.0" << "dmapinh dmrel dmpro" << fourFive;
    QTest::newRow("-5.0") << "-5.0" << "" << fives;
    QTest::newRow("-5.0 Class II relation") << "-5.0" << "dmrel" << fives;
    QTest::newRow("-5.0 crowding, Class II relation") << "-5.0" << "dmapinh dmrel" << fives;
    QTest::newRow("-5.0 protrusion") << "-5.0" << "dmpro" << fourFive;
    QTest::newRow("-6.9 crowding, protrusion") << "-6.9" << "dmapinh dmpro" << fourFive;
    QTest::newRow("-7.0 protrusion") << "-7.0" << "dmpro" << pairs;
    QTest::newRow("-7.0 all three") << "-7.0" << "dmapinh dmrel dmpro" << pairs;
    QTest::newRow("-12.0") << "-12.0" << "" << pairs;
}

void GuidanceRulesTest::midarch()
{
    QFETCH(QString, m);
    QFETCH(QString, checked);
    QFETCH(QString, expected);
    const Diagnosis d = suggestDiagnosis(inputs(zero, m, zero, zero), answersOf(checked + " dpadq"));
    QCOMPARE(describe(d.midarchCaption, d.midarch), expected);
}

// Posterior turns on the molar answer. With appropriate molars, values above -5.0, including a
// surplus, mean waiting, and -5.0 means extracting 8s. With inappropriate molars, every row
// extracts 8s.
void GuidanceRulesTest::posterior_data()
{
    QTest::addColumn<QString>("p");
    QTest::addColumn<QString>("checked");
    QTest::addColumn<QString>("expected");

    const QString wait = QStringLiteral("Await full development of the\rthird molars");
    const QString eights = QStringLiteral("Extract:|8,8/8,8");

    QTest::newRow("-4.9 appropriate") << "-4.9" << "dpadq" << wait;
    QTest::newRow("surplus appropriate") << "3.0" << "dpadq" << wait;
    QTest::newRow("-5.0 appropriate") << "-5.0" << "dpadq" << eights;
    QTest::newRow("-4.9 inappropriate") << "-4.9" << "dpinadeq" << eights;
    QTest::newRow("surplus inappropriate") << "3.0" << "dpinadeq" << eights;
    QTest::newRow("-9.0 inappropriate") << "-9.0" << "dpinadeq" << eights;
}

void GuidanceRulesTest::posterior()
{
    QFETCH(QString, p);
    QFETCH(QString, checked);
    QFETCH(QString, expected);
    // No " dpadq" is appended here, since each row names its own molar answer.
    const Diagnosis d = suggestDiagnosis(inputs(zero, zero, p, zero), answersOf(checked));
    QCOMPARE(describe(d.posteriorCaption, d.posterior), expected);
}

void GuidanceRulesTest::skeletal_data()
{
    QTest::addColumn<QString>("anb");
    QTest::addColumn<QString>("checked");
    QTest::addColumn<QString>("expected");

    const QString surgery = QLatin1String(kSurgery);
    const QString consider = QStringLiteral("Consider extractions|5,5/4,4");
    const QString c2Upper = QStringLiteral("Extract:|7,7/8,8");
    const QString c2Six = QStringLiteral("Extract:|6,6/8,8");
    const QString intrusiveFours = QLatin1String(kIntrusive) + QStringLiteral("|4,4/4,4");
    const QString intrusiveX = QLatin1String(kIntrusive) + QStringLiteral("|X,X/X,X");
    const QString distal = QLatin1String(kDistal) + QStringLiteral("|5,5/5,5");

    // Class II, on the bounds of each ANB band.
    QTest::newRow("II 2.9 none") << "2.9" << "clsim horcl2 sem" << "";
    // Below 3.0 even a subdivision gives no suggestion.
    QTest::newRow("II 2.9 right") << "2.9" << "clsim horcl2 direita" << "";
    QTest::newRow("II -3.0 none") << "-3.0" << "clsim horcl2 sem" << "";
    QTest::newRow("II 3.0 none") << "3.0" << "clsim horcl2 sem" << kClassIIBoth;
    QTest::newRow("II 4.9 none") << "4.9" << "clsim horcl2 sem" << kClassIIBoth;
    // At 3.0 to 4.9 a right or left subdivision replaces the three Class II lines with one
    // asymmetric line.
    QTest::newRow("II 3.0 right") << "3.0" << "clsim horcl2 direita" << "Extract:|4,4/5,4";
    QTest::newRow("II 4.9 right") << "4.9" << "clsim horcl2 direita" << "Extract:|4,4/5,4";
    QTest::newRow("II 3.0 left") << "3.0" << "clsim horcl2 esquerda" << "Extract:|4,4/4,5";
    QTest::newRow("II 4.9 left") << "4.9" << "clsim horcl2 esquerda" << "Extract:|4,4/4,5";
    QTest::newRow("II 5.0 none") << "5.0" << "clsim horcl2 sem" << c2Upper;
    QTest::newRow("II 5.0 right") << "5.0" << "clsim horcl2 direita" << c2Upper;
    QTest::newRow("II 8.9 left") << "8.9" << "clsim horcl2 esquerda" << c2Upper;
    QTest::newRow("II 9.0 right") << "9.0" << "clsim horcl2 direita" << c2Six;
    QTest::newRow("II 9.0 left") << "9.0" << "clsim horcl2 esquerda" << c2Six;
    QTest::newRow("II 11.9 none") << "11.9" << "clsim horcl2 sem" << c2Six;
    QTest::newRow("II 12.0 right") << "12.0" << "clsim horcl2 direita" << surgery;
    QTest::newRow("II 12.0 none") << "12.0" << "clsim horcl2 sem" << surgery;
    QTest::newRow("II 20.5 left") << "20.5" << "clsim horcl2 esquerda" << surgery;

    // Class III.
    QTest::newRow("III -10.0") << "-10.0" << "clsim horcl3" << "Consider surgery";
    QTest::newRow("III -5.0") << "-5.0" << "clsim horcl3" << "Consider surgery";
    QTest::newRow("III -4.9") << "-4.9" << "clsim horcl3" << consider;
    QTest::newRow("III -0.1") << "-0.1" << "clsim horcl3" << consider;
    QTest::newRow("III 0.0") << "0.0" << "clsim horcl3" << "";
    QTest::newRow("III 4.0") << "4.0" << "clsim horcl3" << "";
    // An empty ANB reads 0.0, which is the first Class III value with no suggestion.
    QTest::newRow("III empty text reads 0") << "" << "clsim horcl3" << "";

    // Vertical alone; with nothing before it each lands on line 1.
    QTest::newRow("open bite mild") << zero << "clsim aberta suave" << intrusiveFours;
    QTest::newRow("open bite moderate") << zero << "clsim aberta media" << intrusiveX;
    QTest::newRow("open bite severe") << zero << "clsim aberta severa" << surgery;
    QTest::newRow("deep overbite mild") << zero << "clsim profunda media" << distal;
    QTest::newRow("deep overbite severe") << zero << "clsim profunda severa" << QString(kBitePlates);
    QTest::newRow("II 2.9 then open bite") << "2.9" << "clsim horcl2 sem aberta suave" << intrusiveFours;
    QTest::newRow("III 0.0 then deep overbite")
        << "0.0" << "clsim horcl3 profunda severa" << QString(kBitePlates);

    // Vertical after a horizontal line.
    QTest::newRow("II 5.0 right, open bite mild")
        << "5.0" << "clsim horcl2 direita aberta suave" << c2Upper + " ; or " + intrusiveFours;
    QTest::newRow("II 3.0 none, deep overbite mild")
        << "3.0" << "clsim horcl2 sem profunda media" << kClassIIBoth + " ; or " + distal;
    QTest::newRow("II 4.9 none, open bite severe")
        << "4.9" << "clsim horcl2 sem aberta severa" << after(kClassIIBoth, kSurgery);
    QTest::newRow("III -4.9, open bite severe")
        << "-4.9" << "clsim horcl3 aberta severa" << consider + " ; or " + surgery;
    QTest::newRow("III -5.0, deep overbite severe")
        << "-5.0" << "clsim horcl3 profunda severa" << after("Consider surgery", kBitePlates);
    // Surgery already on the line before is not repeated: open-bite surgery after Class II surgery
    // leaves one line.
    QTest::newRow("II 12.0, open bite severe") << "12.0" << "clsim horcl2 esquerda aberta severa" << surgery;
    // A different vertical text after surgery is added as a further alternative.
    QTest::newRow("II 12.0, open bite moderate")
        << "12.0" << "clsim horcl2 esquerda aberta media" << surgery + " ; or " + intrusiveX;
    QTest::newRow("II 12.0, deep overbite severe")
        << "12.0" << "clsim horcl2 sem profunda severa" << after(kSurgery, kBitePlates);

    // Facial alone and after the others.
    QTest::newRow("facial mild") << zero << "clsim desarm dessuave" << QString(kCompensated);
    QTest::newRow("facial severe") << zero << "clsim desarm dessevera" << surgery;
    QTest::newRow("II 9.0 none, facial mild")
        << "9.0" << "clsim horcl2 sem desarm dessuave" << after(c2Six, kCompensated);
    // Facial surgery is likewise dropped right after a surgery line.
    QTest::newRow("II 12.0, facial severe") << "12.0" << "clsim horcl2 direita desarm dessevera" << surgery;
    QTest::newRow("II 12.0, open bite severe, facial severe")
        << "12.0" << "clsim horcl2 sem aberta severa desarm dessevera" << surgery;
    // Surgery returns once another line comes between. Here it reads surgery, then intrusive, then
    // surgery again.
    QTest::newRow("II 12.0, open bite mild, facial severe")
        << "12.0" << "clsim horcl2 sem aberta suave desarm dessevera"
        << after(surgery + " ; or " + intrusiveFours, kSurgery);
    QTest::newRow("open bite severe, facial severe") << zero << "clsim aberta severa desarm dessevera" << surgery;
    QTest::newRow("open bite severe, facial mild")
        << zero << "clsim aberta severa desarm dessuave" << after(surgery, kCompensated);
    // The bite-plates text ends in the same words as the surgery text but is a different line, so
    // the facial surgery still follows it.
    QTest::newRow("deep overbite severe, facial severe")
        << zero << "clsim profunda severa desarm dessevera" << after(kBitePlates, kSurgery);
    QTest::newRow("III -4.9, deep overbite mild, facial mild")
        << "-4.9" << "clsim horcl3 profunda media desarm dessuave"
        << after(consider + " ; or " + distal, kCompensated);
    QTest::newRow("II 3.0 none, open bite mild, facial mild")
        << "3.0" << "clsim horcl2 sem aberta suave desarm dessuave"
        << after(kClassIIBoth + " ; or " + intrusiveFours, kCompensated);
    QTest::newRow("II 3.0 none, open bite moderate, facial severe")
        << "3.0" << "clsim horcl2 sem aberta media desarm dessevera"
        << after(kClassIIBoth + " ; or " + intrusiveX, kSurgery);
    // The open-bite surgery follows the Class II lines, and the facial surgery right after it is
    // dropped, leaving four lines.
    QTest::newRow("II 3.0 none, open bite severe, facial severe")
        << "3.0" << "clsim horcl2 sem aberta severa desarm dessevera" << after(kClassIIBoth, kSurgery);

    // No selected: whatever a damaged file left checked counts for nothing.
    QTest::newRow("No") << "12.0" << "" << "";
    QTest::newRow("No with skeletal answers")
        << "3.0" << "horcl2 sem aberta suave desarm dessevera" << "";
    QTest::newRow("No with Class III") << "-6.0" << "horcl3 profunda severa" << "";
    // Yes with no horizontal, vertical or facial choice gives an empty block, even at 12.0.
    QTest::newRow("Yes without any finding") << "12.0" << "clsim" << "";
}

void GuidanceRulesTest::skeletal()
{
    QFETCH(QString, anb);
    QFETCH(QString, checked);
    QFETCH(QString, expected);
    const Diagnosis d = suggestDiagnosis(inputs(zero, zero, zero, anb), answersOf(checked + " dpadq"));
    QCOMPARE(describe(d.skeletalCaption, d.skeletal), expected);
}

// Every value sits where a swap with another area's value would change the
// outcome of at least one block.
void GuidanceRulesTest::eachBlockReadsItsOwnInput()
{
    // Tracing the rows above: -6.0 anterior with the less-crowding box gives 4/5, -4.0 midarch
    // with the Class II relation box gives two lines, -2.0 posterior with appropriate molars
    // waits, and 5.0 ANB with a right subdivision gives 7/8. Were midarch to read -6.0 instead,
    // the -5.0 rows suggest 5s rather than two lines.
    const Diagnosis d = suggestDiagnosis(inputs(QStringLiteral("-6.0"), QStringLiteral("-4.0"),
                                                QStringLiteral("-2.0"), QStringLiteral("5.0")),
                                         answersOf(QStringLiteral("daapinh menor dmrel dpadq clsim horcl2 direita")));
    QCOMPARE(describe(d.anteriorCaption, d.anterior), QStringLiteral("Extract:|4,4/5,5"));
    QCOMPARE(describe(d.midarchCaption, d.midarch), QStringLiteral("Extract:|8,8/8,8 ; or Extract:|4,4/5,5"));
    QCOMPARE(describe(d.posteriorCaption, d.posterior),
             QStringLiteral("Await full development of the\rthird molars"));
    QCOMPARE(describe(d.skeletalCaption, d.skeletal), QStringLiteral("Extract:|7,7/8,8"));
}

// Rows give the worksheet's fields as blank-separated texts, "_" for an empty
// field, and the six sums as SAVE writes them, entry by entry.
void GuidanceRulesTest::worksheetSums_data()
{
    // Sixteen required fields and five available ones, in the order the comments give. The sums
    // column names each entry with its formatted value.
    QTest::addColumn<QString>("required");   // s01 ... s16
    QTest::addColumn<QString>("available");  // i01, i03, i06, i12, i15
    QTest::addColumn<QString>("sums");
    // Empty fields all read 0, and each sum is still written with one decimal.
    QTest::newRow("empty") << "_ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _" << "_ _ _ _ _"
                           << "anaer 0.0, anaep 0.0, anmer 0.0, anmep 0.0, anper 0.0, anpep 0.0";
    // For example, anaer is fields 6 to 11: 6.9+5.9+5.4+5.4+5.9+6.9 = 36.4. anmer is fields 3 to 5
    // and 12 to 14: 50.6. anper is fields 1, 2, 15 and 16: 41.8. anmep is i03+i12: 24.0+25.0 =
    // 49.0.
    QTest::newRow("a full arch") << "10.5 10.4 11.1 7.2 7.0 6.9 5.9 5.4 5.4 5.9 6.9 7.0 7.2 11.1 10.4 10.5"
                                 << "9.0 24.0 35.2 25.0 8.5"
                                 << "anaer 36.4, anaep 35.2, anmer 50.6, anmep 49.0, anper 41.8, anpep 17.5";
    // Each field a power of two: a sum tells exactly which fields it took.
    QTest::newRow("each field in its own area")
        << "1 2 4 8 16 32 64 128 256 512 1024 2048 4096 8192 16384 32768" << "1 2 4 8 16"
        << "anaer 2016.0, anaep 4.0, anmer 14364.0, anmep 10.0, anper 49155.0, anpep 17.0";
    // Only 3.0 and 2.5 count among the required fields, so nan, inf, 1e999, "+.", "5,0" and
    // "1.2.3" all read 0. Among the available fields, ".5" counts, which gives anaep 0.5.
    QTest::newRow("unreadable entries count as 0")
        << "abc . - 1.2.3 5,0 nan inf 1e999 +. _ _ 3.0 _ _ _ 2.5" << "x 1.0 .5 - _"
        << "anaer 0.0, anaep 0.5, anmer 3.0, anmep 1.0, anper 2.5, anpep 0.0";
    // Exact halves round up here: 2.25 shows as 2.3 and 35.25 as 35.3. 0.04 shows as 0.0.
    QTest::newRow("two decimals shown with one") << "_ _ _ _ _ 0.05 _ _ _ _ _ 2.25 _ _ _ _" << "_ _ 35.25 _ 0.04"
                                                 << "anaer 0.1, anaep 35.3, anmer 2.3, anmep 0.0, anper 0.0, anpep 0.0";
    // Three tenths add up to slightly more than 0.3 in binary, yet show as 0.3 at one decimal.
    QTest::newRow("a sum of tenths") << "0.1 0.1 _ _ _ _ _ _ _ _ _ _ _ _ 0.1 _" << "_ _ _ _ _"
                                     << "anaer 0.0, anaep 0.0, anmer 0.0, anmep 0.0, anper 0.3, anpep 0.0";
    // -1.5+0.5 in fields 1 and 2 gives -1.0, with its sign kept.
    QTest::newRow("a negative sum keeps its sign") << "-1.5 0.5 _ _ _ _ _ _ _ _ _ _ _ _ _ _" << "_ _ _ _ _"
                                                   << "anaer 0.0, anaep 0.0, anmer 0.0, anmep 0.0, anper -1.0, anpep 0.0";
}

void GuidanceRulesTest::worksheetSums()
{
    QFETCH(QString, required);
    QFETCH(QString, available);
    QFETCH(QString, sums);
    // Split without SkipEmptyParts, so every "_" keeps its position and then becomes an empty
    // text.
    const auto texts = [](const QString& row) {
        QStringList t = row.split(QLatin1Char(' '));
        for (QString& s : t) {
            if (s == QLatin1String("_"))
                s.clear();
        }
        return t;
    };
    const QStringList r = texts(required);
    const QStringList a = texts(available);
    // The sizes are checked before copying. A failed QCOMPARE returns from the slot, so std::copy
    // never writes past the fixed entries.
    QCOMPARE(r.size(), 16);
    QCOMPARE(a.size(), 5);
    WorksheetEntries entries;
    std::copy(r.begin(), r.end(), entries.required.begin());
    std::copy(a.begin(), a.end(), entries.available.begin());
    QStringList shown;
    // The sums are joined in the order worksheetSums returns them, which must match the order in
    // the expected string.
    for (const SpaceSum& sum : vel::worksheetSums(entries))
        shown << QLatin1String(sum.entry) + QLatin1Char(' ') + sum.text;
    QCOMPARE(shown.join(QStringLiteral(", ")), sums);
}

// The tests need no application object, so the appless main is enough. The moc include that
// follows is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_APPLESS_MAIN(GuidanceRulesTest)
#include "tst_guidancerules.moc"
