/*
 * Pure steps behind the Tweed tab's buttons, all working on plain values rather than widgets.
 * CALCULATE checks the inputs and computes results only when the check passes. OPEN rebuilds the
 * inputs from a saved record and recalculates them. Guidance validates the guide's answers before
 * it suggests a diagnosis, and SAVE chooses between refusing, creating and replacing a file from
 * flags the caller gathers.
 */
#include "tweed/tweedworkflow.h"

#include "tweed/tweedanalysis.h"

namespace vel {

TweedOutcome runTweedCalculation(const TweedInputs& in)
{
    TweedOutcome out;
    out.check = checkTweedInputs(in);
    // Results are computed only when calculated() holds for the check just set; otherwise
    // out.results stays default-constructed.
    if (out.calculated())
        out.results = calculateTweed(in);
    return out;
}

void showReplacementImpa(TweedResults& results, const TweedInputs& in)
{
    // The shown target IMPA is overwritten only when the user chose to replace it and the
    // replacement is non-empty; an empty replacement leaves the calculated value.
    if (!in.keepImpa && !in.replacementImpa.isEmpty())
        results.targetImpa = in.replacementImpa;
}

TweedInputs tweedInputs(const TweedRecord& r)
{
    TweedInputs in;
    in.patient = r.patient;
    in.age = r.age;
    in.male = r.male;
    in.female = !r.male;
    // The record's entries are in kTweedEntries order, and each row's member pointer names the
    // input filled by the i-th entry, so the two must stay aligned.
    for (std::size_t i = 0; i < kTweedEntries.size(); ++i)
        in.*kTweedEntries[i].input = r.entries[i];
    in.keepImpa = !r.replaceImpa;
    // A replacement held in the record is dropped when replacing was not chosen, so it can never
    // reach showReplacementImpa.
    in.replacementImpa = r.replaceImpa ? r.replacementImpa : QString();
    return in;
}

OpenedTweed openTweedRecord(const TweedRecord& r)
{
    OpenedTweed o;
    o.inputs = tweedInputs(r);
    o.outcome = runTweedCalculation(o.inputs);
    showReplacementImpa(o.outcome.results, o.inputs);
    // Guidance reruns on open only if the record had it and the recalculated inputs still pass the
    // check.
    o.runsGuidance = r.guidance && o.outcome.calculated();
    return o;
}

GuidanceInputs guidanceInputs(const TweedResults& shown)
{
    return GuidanceInputs{shown.anteriorSurplusDeficit, shown.midarchSurplusDeficit, shown.posteriorSurplusDeficit,
                          shown.anb};
}

TweedGuidance runTweedGuidance(const TweedResults& shown, const GuideAnswers& answers)
{
    TweedGuidance g;
    // Answers that fail validation yield only the warning; the diagnosis comes from the shown
    // surpluses/deficits and ANB just when the warning is empty.
    g.warning = validateAnswers(answers);
    if (g.warning.isEmpty())
        g.diagnosis = suggestDiagnosis(guidanceInputs(shown), answers);
    return g;
}

TweedSave decideTweedSave(const TweedSaveState& s)
{
    using Action = TweedSave::Action;
    const QString saved = QStringLiteral("Analysis successfully saved!");
    // The order matters: an ungraded analysis is refused first, a missing file is created, an
    // existing file already holding guidance is never overwritten, and only guidance may replace a
    // file holding just an analysis.
    if (!s.graded)
        return {Action::Refuse, QStringLiteral("The Analysis is not complete!"), true, false};
    if (!s.fileExists)
        return {Action::Create, saved, false, s.withGuidance};
    if (s.savedComplete)
        return {Action::Refuse, QStringLiteral("This patient already has an Analysis and Space Tx Guidance saved!"),
                false, false};
    if (s.withGuidance)
        return {Action::Replace, saved, false, true};
    if (s.savedPartial)
        return {Action::Refuse, QStringLiteral("This patient already has an Analysis saved!"), false, false};
    // Never accepted (the IMPA answer was No): nothing to save, nothing to say.
    return {};
}

}  // namespace vel
