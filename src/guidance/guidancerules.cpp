/*
 * Turns the Diagnostic Guide's answers and four Tweed result texts into a Diagnosis, and maps that
 * diagnosis onto the Suggested Diagnosis panel's named controls. suggestDiagnosis fills the
 * anterior, midarch and posterior blocks from their own values. Only when skeletal disharmony is
 * Yes does it fill the skeletal lines, in a fixed order: horizontal, then vertical, then facial,
 * each later rule placing its text after the last line an earlier one filled. Answers travel as a
 * 22-character text of 0 and 1 in kGuideAnswerControls order, the same table that names each
 * answer's control. diagnosisPanelLines is the one table both diagnosisControlNames and
 * diagnosisControlTexts walk, so their lists stay in step and diagnosisControls can pair them by
 * position.
 */
#include "guidance/guidancerules.h"

#include "common/textconv.h"

namespace vel {

namespace {

using Marks = std::array<QString, 4>;

// Builds a chart's four marks in the order upper left, upper right, lower left, lower right; an
// empty string leaves that quadrant blank, as the second Class II no-subdivision line does for the
// lower teeth.
Marks marks(const char* ul, const char* ur, const char* ll, const char* lr)
{
    return {QLatin1String(ul), QLatin1String(ur), QLatin1String(ll), QLatin1String(lr)};
}

const QString kExtract = QStringLiteral("Extract:");
// Shared by horizontal, vertical and facial, so appendUnlessRepeated can recognise a surgery line
// an earlier rule already wrote.
const QString kSurgery = QStringLiteral("Surgery and Orthodontics");

// Marks are optional: without them only the text changes, and the line's marks and chart flag keep
// what they held, which for a fresh Diagnosis is empty marks and no chart.
void write(DiagnosisLine& line, const QString& text, const Marks* k = nullptr)
{
    line.text = text;
    if (k) {
        line.marks = *k;
        line.chart = true;
    }
}

// The skeletal list grows by two rules. Lines are numbered from 1; `searched`
// lists the lines to look at, last first.
template <std::size_t N>
void append(Diagnosis& d, const int (&searched)[N], const QString& text, const Marks* k)
{
    for (const int n : searched) {
        if (!d.skeletal[n - 1].text.isEmpty()) {
            DiagnosisLine& next = d.skeletal[n];
            write(next, text, k);
            next.orBefore = true;
            return;
        }
    }
    write(d.skeletal[0], text, k);
    d.skeletalCaption = true;
}

// As append, but a text that the last filled line already reads is not
// repeated after it.
template <std::size_t N>
void appendUnlessRepeated(Diagnosis& d, const int (&searched)[N], const QString& text)
{
    for (const int n : searched) {
        const QString& existing = d.skeletal[n - 1].text;
        if (!existing.isEmpty() && existing != text) {
            d.skeletal[n].text = text;
            d.skeletal[n].orBefore = true;
            return;
        }
    }
    d.skeletal[0].text = text;
    d.skeletalCaption = true;
}

void anteriorBlock(Diagnosis& d, double a, const GuideAnswers& g)
{
    // The caption is set before any return, so the anterior block always shows it, Non-Extraction
    // included.
    d.anteriorCaption = true;
    DiagnosisLine& line = d.anterior;
    Marks k;
    if (a > -3) {
        line.text = QStringLiteral("Non-Extraction");
        return;
    }
    // From -5 up to -3, 8s are extracted, or 5s with crowding. From -7 up to -5 the crowding size
    // decides, and with neither size checked it falls to the fours of the next case. Example: a =
    // -6 with Less than 3mm gives 4, 4, 5, 5; -15 and below adds X marks.
    if (a > -5 && !g.anteriorCrowding)
        k = marks("8", "8", "8", "8");
    else if (a > -5)
        k = marks("5", "5", "5", "5");
    else if (a > -7 && g.anteriorCrowdingUnder3mm)
        k = marks("4", "4", "5", "5");
    else if (a > -7 && g.anteriorCrowdingOver3mm)
        k = marks("4", "4", "4", "4");
    else if (a > -15)
        k = marks("4", "4", "4", "4");
    else
        k = marks("X  4", "4  X", "X  4", "4  X");
    write(line, kExtract, &k);
}

void midarchBlock(Diagnosis& d, double m, const GuideAnswers& g)
{
    Marks k;
    // Unlike anterior, the caption is set only when a line is written, so crowding without a Class
    // II relation between -5 and -3 leaves the whole midarch block blank.
    if (m > -3) {
        d.midarchCaption = true;
        d.midarch[0].text = QStringLiteral("Non-Extraction");
        return;
    }
    if (m > -5 && !g.midarchCrowding) {
        k = marks("8", "8", "8", "8");
        if (g.molarsClassIIRelation) {
            const Marks second = marks("4", "4", "5", "5");
            write(d.midarch[1], kExtract, &second);
            d.midarch[1].orBefore = true;
        }
    } else if (m > -5 && g.molarsClassIIRelation) {
        k = marks("4", "4", "5", "5");
    } else if (m > -5) {
        return;  // crowding without a Class II molar relation: no suggestion
    } else if (m > -7 && g.maxillaryIncisorsProtrusion) {
        k = marks("4", "4", "5", "5");
    } else if (m > -7) {
        k = marks("5", "5", "5", "5");
    } else {
        k = marks("X  4", "4  X", "X  5", "5  X");
    }
    d.midarchCaption = true;
    write(d.midarch[0], kExtract, &k);
}

void posteriorBlock(Diagnosis& d, double p, const GuideAnswers& g)
{
    d.posteriorCaption = true;
    // Waiting is suggested only above -5 with the third molars answered appropriate; every other
    // case, whatever the value, gets extraction of the 8s. The caption is always shown.
    if (p > -5 && g.thirdMolarsAppropriate) {
        d.posterior.text = QStringLiteral("Await full development of the\rthird molars");
        return;
    }
    const Marks k = marks("8", "8", "8", "8");
    write(d.posterior, kExtract, &k);
}

void horizontal(Diagnosis& d, double anb, const GuideAnswers& g)
{
    auto line1 = [&d](const QString& text, const Marks* k) {
        write(d.skeletal[0], text, k);
        d.skeletalCaption = true;
    };
    if (g.horizontalClassII) {
        if (anb >= 3 && anb < 5 && g.noSubdivision) {
            const Marks first = marks("8", "8", "8", "8");
            const Marks second = marks("4", "4", "", "");
            const Marks third = marks("4", "4", "5", "5");
            line1(kExtract, &first);
            write(d.skeletal[1], kExtract, &second);
            write(d.skeletal[2], kExtract, &third);
            d.skeletal[1].orBefore = true;
            d.skeletal[2].orBefore = true;
        } else if (anb >= 3 && anb < 5 && g.rightSubdivision) {
            const Marks k = marks("4", "4", "5", "4");
            line1(kExtract, &k);
        } else if (anb >= 3 && anb < 5) {
            const Marks k = marks("4", "4", "4", "5");
            line1(kExtract, &k);
        } else if (anb >= 5 && anb < 9) {
            const Marks k = marks("7", "7", "8", "8");
            line1(kExtract, &k);
        } else if (anb >= 9 && anb < 12) {
            const Marks k = marks("6", "6", "8", "8");
            line1(kExtract, &k);
        } else if (anb >= 12) {
            line1(kSurgery, nullptr);
        }
    } else if (g.horizontalClassIII) {
        // Class III: anb strictly between -5 and 0 suggests extractions, -5 and below surgery
        // without a chart; 0 and above writes nothing.
        if (anb > -5 && anb < 0) {
            const Marks k = marks("5", "5", "4", "4");
            line1(QStringLiteral("Consider extractions"), &k);
        } else if (anb <= -5) {
            line1(QStringLiteral("Consider surgery"), nullptr);
        }
    }
}

void vertical(Diagnosis& d, const GuideAnswers& g)
{
    static const int searched[] = {3, 2, 1};
    const QString intrusive = QStringLiteral("Extractions and Intrusive\rdirectional force treatment");
    // Open bite is checked first, so its severity decides: Mild gives fours, the middle box Xs,
    // Severe or none the surgery line. For a deep overbite the middle box is its Mild, and
    // anything else gets the extrusive text.
    if (g.openBite && g.openBiteMild) {
        const Marks k = marks("4", "4", "4", "4");
        append(d, searched, intrusive, &k);
    } else if (g.openBite && g.verticalMiddle) {
        const Marks k = marks("X", "X", "X", "X");
        append(d, searched, intrusive, &k);
    } else if (g.openBite) {
        appendUnlessRepeated(d, searched, kSurgery);
    } else if (g.deepOverbite && g.verticalMiddle) {
        const Marks k = marks("5", "5", "5", "5");
        append(d, searched,
               QStringLiteral("Extraction, distal tipping\rforces and Intrusive\rdirectional force treatment"), &k);
    } else if (g.deepOverbite) {
        appendUnlessRepeated(
            d, searched,
            QStringLiteral("Bite plates, U and D elastics and\rother extrusive directional forces.\rSurgery and Orthodontics"));
    }
}

void facial(Diagnosis& d, const GuideAnswers& g)
{
    static const int searched[] = {4, 3, 2, 1};
    if (!g.facialDisharmony)
        return;
    // Mild facial disharmony is compensable; Severe, or no severity checked, falls to surgery,
    // which is not repeated after an identical line.
    appendUnlessRepeated(d, searched,
                         g.facialMild ? QStringLiteral("Can be compensated by tooth\rpositioning") : kSurgery);
}

}  // namespace

// This order fixes each character of the answer text and the order setAnswers sets boxes in; clsim
// is the skeletal Yes button rather than a box.
const GuideAnswerControl kGuideAnswerControls[22] = {
    {"daapinh", &GuideAnswers::anteriorCrowding},
    {"menor", &GuideAnswers::anteriorCrowdingUnder3mm},
    {"maior", &GuideAnswers::anteriorCrowdingOver3mm},
    {"dmapinh", &GuideAnswers::midarchCrowding},
    {"dmrel", &GuideAnswers::molarsClassIIRelation},
    {"dmpro", &GuideAnswers::maxillaryIncisorsProtrusion},
    {"dpadq", &GuideAnswers::thirdMolarsAppropriate},
    {"dpinadeq", &GuideAnswers::thirdMolarsInappropriate},
    {"clsim", &GuideAnswers::skeletalDisharmony},
    {"horcl2", &GuideAnswers::horizontalClassII},
    {"direita", &GuideAnswers::rightSubdivision},
    {"esquerda", &GuideAnswers::leftSubdivision},
    {"sem", &GuideAnswers::noSubdivision},
    {"horcl3", &GuideAnswers::horizontalClassIII},
    {"aberta", &GuideAnswers::openBite},
    {"profunda", &GuideAnswers::deepOverbite},
    {"suave", &GuideAnswers::openBiteMild},
    {"media", &GuideAnswers::verticalMiddle},
    {"severa", &GuideAnswers::verticalSevere},
    {"desarm", &GuideAnswers::facialDisharmony},
    {"dessuave", &GuideAnswers::facialMild},
    {"dessevera", &GuideAnswers::facialSevere},
};

QString answersText(const GuideAnswers& answers)
{
    QString text;
    // Example: only anterior Crowding and skeletal Yes checked gives "1000000010000000000000",
    // with a 1 in positions 1 and 9.
    for (const GuideAnswerControl& c : kGuideAnswerControls)
        text.append(answers.*c.member ? QLatin1Char('1') : QLatin1Char('0'));
    return text;
}

std::optional<GuideAnswers> answersFromText(const QString& text)
{
    // Rejects any other length or any character besides 0 and 1; combinations the guide cannot
    // produce are accepted and left to validateAnswers.
    if (text.size() != qsizetype(std::size(kGuideAnswerControls)))
        return std::nullopt;
    GuideAnswers answers;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('0') && text.at(i) != QLatin1Char('1'))
            return std::nullopt;
        answers.*kGuideAnswerControls[i].member = text.at(i) == QLatin1Char('1');
    }
    return answers;
}

QString validateAnswers(const GuideAnswers& g)
{
    // Checks run in a fixed order and only the first failure is reported; with skeletal No, no
    // skeletal answer is checked at all.
    if (g.anteriorCrowding && !g.anteriorCrowdingUnder3mm && !g.anteriorCrowdingOver3mm)
        return QStringLiteral(" A Crowding option must be checked! ");
    if (!g.thirdMolarsAppropriate && !g.thirdMolarsInappropriate)
        return QStringLiteral(" Third molars position must be checked!");
    if (!g.skeletalDisharmony)
        return QString();
    if (!g.horizontalClassII && !g.horizontalClassIII && !g.openBite && !g.deepOverbite && !g.facialDisharmony)
        return QStringLiteral("No Disharmony selected! If there is no skeletal disharmony, please Check NO!");
    if (g.horizontalClassII && !g.rightSubdivision && !g.leftSubdivision && !g.noSubdivision)
        return QStringLiteral(" Horizontal Class II subdivision was not selected!");
    if (g.openBite && !g.openBiteMild && !g.verticalMiddle && !g.verticalSevere)
        return QStringLiteral(" Vertical disharmony - Open Bite was not selected!");
    if (g.deepOverbite && !g.verticalMiddle && !g.verticalSevere)
        return QStringLiteral(" Vertical disharmony - Deep Overbite was not selected!");
    if (g.facialDisharmony && !g.facialMild && !g.facialSevere)
        return QStringLiteral(" Facial disharmony was not selected!");
    return QString();
}

Diagnosis suggestDiagnosis(const GuidanceInputs& in, const GuideAnswers& g)
{
    Diagnosis d;
    // Each block reads its own result text; the skeletal rules run horizontal, vertical, facial,
    // since each later one places its text after lines the earlier ones filled.
    anteriorBlock(d, textToReal(in.anterior), g);
    midarchBlock(d, textToReal(in.midarch), g);
    posteriorBlock(d, textToReal(in.posterior), g);
    // With no skeletal disharmony the skeletal answers cannot count, even
    // if a damaged file left some of them checked.
    if (g.skeletalDisharmony) {
        horizontal(d, textToReal(in.anb), g);
        vertical(d, g);
        facial(d, g);
    }
    return d;
}

}  // namespace vel

#include <QStringList>

namespace vel {

const std::array<PanelLineNames, 9>& diagnosisPanelLines()
{
    // Nine lines in panel order; a caption appears only on the first line of each of the four
    // blocks, and the last skeletal line has an "or" and text but no marks.
    static constexpr std::array<PanelLineNames, 9> lines = {{
        {"dsantinfo", "Anterior Surplus/Deficit", nullptr, "dsant", {"a01", "a02", "a03", "a04"}},
        {"dsmedinfo", "Midarch Surplus/Deficit", nullptr, "dsmed", {"m01", "m02", "m03", "m04"}},
        {nullptr, nullptr, "ou", "dsmed2", {"m05", "m06", "m07", "m08"}},
        {"dsposinfo", "Posterior Surplus/Deficit", nullptr, "dspos", {"p01", "p02", "p03", "p04"}},
        {"dsdescinfo", "Skeletal Disharmony", nullptr, "dsdesc", {"d01", "d02", "d03", "d04"}},
        {nullptr, nullptr, "ou2", "dsdesc2", {"d05", "d06", "d07", "d08"}},
        {nullptr, nullptr, "ou3", "dsdesc3", {"d09", "d10", "d11", "d12"}},
        {nullptr, nullptr, "ou4", "dsdesc4", {"d13", "d14", "d15", "d16"}},
        {nullptr, nullptr, "ou5", "dsdesc5", {nullptr, nullptr, nullptr, nullptr}},
    }};
    return lines;
}

const QStringList& diagnosisControlNames()
{
    // Built once. Each line gives caption, "or", text, then marks, skipping null names, which
    // makes 50 names; diagnosisControlTexts must walk in exactly this order.
    static const QStringList names = [] {
        QStringList n;
        for (const PanelLineNames& line : diagnosisPanelLines()) {
            if (line.caption)
                n << QLatin1String(line.caption);
            if (line.orLabel)
                n << QLatin1String(line.orLabel);
            n << QLatin1String(line.text);
            for (const char* mark : line.marks) {
                if (mark)
                    n << QLatin1String(mark);
            }
        }
        return n;
    }();
    return names;
}

QStringList diagnosisControlTexts(const Diagnosis& d)
{
    // captions is indexed by block, advanced at each line with a caption, and lines by panel line,
    // so both match diagnosisPanelLines entry for entry.
    const bool captions[] = {d.anteriorCaption, d.midarchCaption, d.posteriorCaption, d.skeletalCaption};
    const DiagnosisLine* lines[] = {&d.anterior,    &d.midarch[0],  &d.midarch[1],  &d.posterior, &d.skeletal[0],
                                    &d.skeletal[1], &d.skeletal[2], &d.skeletal[3], &d.skeletal[4]};
    QStringList texts;
    texts.reserve(diagnosisControlNames().size());
    int block = 0;
    for (int i = 0; i < 9; ++i) {
        const PanelLineNames& line = diagnosisPanelLines()[i];
        if (line.caption) {
            texts << (captions[block] ? QLatin1String(line.captionText) : QString());
            ++block;
        }
        if (line.orLabel)
            texts << (lines[i]->orBefore ? QStringLiteral("or") : QString());
        texts << lines[i]->text;
        for (int m = 0; m < 4; ++m) {
            if (line.marks[m])
                texts << lines[i]->marks[m];
        }
    }
    return texts;
}

QMap<QString, QString> diagnosisControls(const Diagnosis& d)
{
    const QStringList& names = diagnosisControlNames();
    const QStringList texts = diagnosisControlTexts(d);
    QMap<QString, QString> c;
    // Pairs by position, relying on diagnosisControlTexts giving exactly one text per name in the
    // same order.
    for (qsizetype i = 0; i < names.size(); ++i)
        c.insert(names[i], texts[i]);
    return c;
}

}  // namespace vel
