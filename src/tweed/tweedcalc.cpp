/*
 * Turns the Tweed tab's typed texts into the texts of its result labels. Each step writes its
 * results as displayed text and later steps read those texts back. A total is therefore the sum of
 * the rounded figures the user sees. calculateTweed must run the steps in order: the headfilm
 * targets feed the space analysis, and the difficulty index reads results from the steps before
 * it. checkTweedInputs should pass first, since it rejects a zero AFH, which both facial ratios
 * divide by.
 */
#include "tweed/tweedcalc.h"

#include "common/textconv.h"
#include "tweed/tweedanalysis.h"

#include <cmath>

namespace vel {

namespace {

// A result as the tab shows it: one decimal, halves away from zero.
QString shown(double value) { return realToText(value, 0, 1); }
double value(const QString& text) { return textToReal(text); }

// The text of a zero contribution, in the same one-decimal form that shown() gives.
const QString kZero = QStringLiteral("0.0");

// How far a value lies outside its normal range, weighted; the bounds are normal.
QString outside(double v, double lo, double hi, double weight)
{
    // Example: FMA 30 against the range 22 to 28 with weight 5 gives (30 − 28) × 5 = "10.0". A
    // value on either bound gives "0.0".
    if (v < lo)
        return shown((lo - v) * weight);
    if (v > hi)
        return shown((v - hi) * weight);
    return kZero;
}

// A deficit weighs by its size; a surplus does not count.
QString deficit(const QString& text, double weight)
{
    // Example: a discrepancy of "-2.4" with weight 1.5 gives "3.6", while "0.0" or any positive
    // value gives kZero.
    const double v = value(text);
    return v >= 0 ? kZero : shown(std::fabs(v) * weight);
}

void cephalometrics(const TweedInputs& in, TweedResults& r)
{
    // ANB is taken from SNA and SNB as typed, then rounded for display.
    r.anb = shown(value(in.sna) - value(in.snb));
    const double ratio = value(in.pfh) / value(in.afh);
    // A ratio below 0.55 or above 0.85 is red, and one from 0.65 up to but not including 0.75 is
    // green. Anything else, such as 0.60, 0.80 or exactly 0.75, is olive.
    if (ratio < 0.55 || ratio > 0.85) {
        r.facialHeightIndex = QStringLiteral("Surgery and Orthodontics");
        r.facialHeightIndexTone = Tone::Red;
    } else if (ratio >= 0.65 && ratio < 0.75) {
        r.facialHeightIndex = QStringLiteral("Balanced Face");
        r.facialHeightIndexTone = Tone::Green;
    } else {
        r.facialHeightIndex = QStringLiteral("Orthodontic Treatment");
        r.facialHeightIndexTone = Tone::Olive;
    }
    // The percentage shows no decimals, so a ratio of 0.664 reads "66%".
    r.pfhAfhRatio = realToText(ratio * 100, 0, 0) + QLatin1Char('%');
}

void headfilmTargets(const TweedInputs& in, TweedResults& r)
{
    // The comparisons use FMA as typed; the arithmetic its displayed text.
    const double fma = value(in.fma);
    r.headfilmFma = shown(fma);
    // fma1 is the rounded FMA read back, so the targets subtract the figure on the tab.
    const double fma1 = value(r.headfilmFma);
    // Example: FMA 25 gives a target FMIA of 68.0 and a target IMPA of 180 − 25 − 68 = "87.0". FMA
    // 18.26 shows as 18.3 and gives an FMIA of 180 − 18.3 − 92 = "69.7". In that case, as at
    // exactly 20, the target IMPA is "92.0".
    if (fma > 20 && fma < 30)
        r.targetFmia = QStringLiteral("68.0");
    else if (fma >= 30)
        r.targetFmia = QStringLiteral("65.0");
    else
        r.targetFmia = shown(180 - fma1 - 92);
    if (fma > 20)
        r.targetImpa = shown(180 - fma1 - value(r.targetFmia));
    else
        r.targetImpa = QStringLiteral("92.0");
}

void totalSpace(const TweedInputs& in, TweedResults& r)
{
    r.anteriorToothArchDiscrepancy = shown(value(in.anteriorAvailable) - value(in.anteriorRequired));
    // The IMPA target is the computed one when keepImpa is set; otherwise it is the replacement
    // typed by the user.
    const double impa = in.keepImpa ? value(r.targetImpa) : value(in.replacementImpa);
    // Example: a target of 87.0 against a measured 90 gives (87 − 90) × 0.8 = "-2.4". The Headfilm
    // box shows that same text.
    r.anteriorHeadfilmDiscrepancy = shown((impa - value(in.impa)) * 0.8);
    r.headfilmDiscrepancy = r.anteriorHeadfilmDiscrepancy;

    // Only the part of the lip excess the headfilm discrepancy does not cover.
    const double headfilm = value(r.anteriorHeadfilmDiscrepancy);
    const double lip = value(in.upperLip);
    const double chin = value(in.totalChin);
    const double d = chin - lip;
    // The modification is non-zero only when the headfilm discrepancy is negative, the lip exceeds
    // the chin and chin minus lip lies below that discrepancy. Example: headfilm −2.4, lip 5, chin
    // 1 gives d = −4 and a modification of −4 − (−2.4) = "-1.6".
    if (headfilm >= 0 || lip <= chin || d >= headfilm)
        r.softTissueModification = kZero;
    else
        r.softTissueModification = shown(d - headfilm);

    r.anteriorSurplusDeficit = shown(value(r.anteriorToothArchDiscrepancy)
                                     + (value(r.anteriorHeadfilmDiscrepancy) + value(r.softTissueModification)));
    r.midarchToothArchDiscrepancy = shown(value(in.midAvailable) - value(in.midRequired));
    r.midarchSurplusDeficit =
        shown((value(r.midarchToothArchDiscrepancy) + value(in.spee)) + value(in.molarCorrection));
    r.posteriorToothArchDiscrepancy = shown(value(in.posteriorAvailable) - value(in.posteriorRequired));

    const double age = value(in.age);
    // Example: a girl of 12 gives (14 − 12) × 3 = "6.0". A boy is counted up to 16, and anyone
    // older gets "0.0".
    if (in.female && age < 14)
        r.estimatedIncrease = shown((14 - age) * 3);
    else if (in.male && age < 16)
        r.estimatedIncrease = shown((16 - age) * 3);
    else
        r.estimatedIncrease = kZero;

    r.posteriorSurplusDeficit = shown(value(r.posteriorToothArchDiscrepancy) + value(r.estimatedIncrease));
    // The total adds the three section totals as displayed.
    r.totalSurplusDeficit = shown((value(r.anteriorSurplusDeficit) + value(r.midarchSurplusDeficit))
                                  + value(r.posteriorSurplusDeficit));
}

void difficulty(const TweedInputs& in, TweedResults& r)
{
    // FMA and the facial ratio are taken at full precision, not as displayed.
    r.difficultyFma = outside(value(in.fma), 22, 28, 5);
    r.difficultyAnb = outside(value(r.anb), 1, 5, 15);
    r.difficultyZAngle = outside(value(in.zAngle), 70, 80, 2);
    r.difficultyOccPlane = outside(value(in.occPlane), 8, 12, 3);
    r.difficultySnb = outside(value(in.snb), 78, 82, 5);
    // The ratio is in percent here. For example, 70% lies above 68 and gives (70 − 68) × 3 =
    // "6.0".
    r.difficultyPfhAfh = outside(value(in.pfh) * 100 / value(in.afh), 65, 68, 3);
    r.craniofacialDifficulty = shown(value(r.difficultyFma) + value(r.difficultyAnb) + value(r.difficultyZAngle)
                                     + value(r.difficultyOccPlane) + value(r.difficultySnb)
                                     + value(r.difficultyPfhAfh));

    r.difficultyAnteriorToothArch = deficit(r.anteriorToothArchDiscrepancy, 1.5);
    // A headfilm discrepancy counts by its size whatever its sign, so "-2.4" adds "2.4".
    r.difficultyHeadfilm = shown(std::fabs(value(r.anteriorHeadfilmDiscrepancy)));
    r.difficultySoftTissue = shown(std::fabs(value(r.softTissueModification)) * 0.5);
    r.difficultyMidarchToothArch = deficit(r.midarchToothArchDiscrepancy, 1.0);
    r.difficultySpee = shown(std::fabs(value(in.spee)));
    r.difficultyMolarCorrection = shown(std::fabs(value(in.molarCorrection)) * 2);
    // The posterior weight reads the posterior surplus or deficit, which includes the estimated
    // increase, not the bare tooth arch discrepancy.
    r.difficultyPosteriorArea = deficit(r.posteriorSurplusDeficit, 0.5);
    r.spaceAnalysisDifficulty = shown(value(r.difficultyAnteriorToothArch) + value(r.difficultyHeadfilm)
                                      + value(r.difficultySoftTissue) + value(r.difficultyMidarchToothArch)
                                      + value(r.difficultySpee) + value(r.difficultyMolarCorrection)
                                      + value(r.difficultyPosteriorArea));

    r.difficultyIndex = shown(value(r.craniofacialDifficulty) + value(r.spaceAnalysisDifficulty));
    const double total = value(r.difficultyIndex);
    // An index below 60 is mild, from 60 up to but not including 120 is moderate, and 120 or more
    // is severe. For example, "59.9" is mild and "60.0" moderate, and the grade reads "DIFFICULTY
    // INDEX  MODERATE: 60.0".
    if (total < 60) {
        r.grade = QStringLiteral("DIFFICULTY INDEX  MILD: ") + r.difficultyIndex;
        r.gradeTone = Tone::Green;
    } else if (total < 120) {
        r.grade = QStringLiteral("DIFFICULTY INDEX  MODERATE: ") + r.difficultyIndex;
        r.gradeTone = Tone::Olive;
    } else {
        r.grade = QStringLiteral("DIFFICULTY INDEX  SEVERE: ") + r.difficultyIndex;
        r.gradeTone = Tone::Red;
    }
}

}  // namespace

TweedCheck checkTweedInputs(const TweedInputs& in)
{
    // A replacement IMPA is required only when keepImpa is off. Age, patient and every table entry
    // must also be non-empty.
    bool complete = !(!in.keepImpa && in.replacementImpa.isEmpty()) && !in.age.isEmpty() && !in.patient.isEmpty();
    for (const TweedEntry& e : kTweedEntries)
        complete = complete && !(in.*e.input).isEmpty();
    if (!complete)
        return {TweedCheck::Failure::Incomplete, QStringLiteral("All fields must be filled in before calculating!")};
    // The failures are checked in order: incomplete fields, then a missing gender, then a zero
    // AFH. Only the first one found is reported; when all three pass, a default TweedCheck is
    // returned.
    if (!in.male && !in.female)
        return {TweedCheck::Failure::NoGender, QStringLiteral("Patient`s gender was not selected!")};
    if (value(in.afh) == 0)
        return {TweedCheck::Failure::ZeroAfh, QStringLiteral("AFA value must be different than ZERO!")};
    return {};
}

TweedResults calculateTweed(const TweedInputs& in)
{
    // Each helper fills its own fields of r and reads the fields the earlier helpers wrote, so the
    // four calls must keep this order.
    TweedResults r;
    cephalometrics(in, r);
    headfilmTargets(in, r);
    totalSpace(in, r);
    difficulty(in, r);
    return r;
}

}  // namespace vel
