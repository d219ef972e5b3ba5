/*
 * Turns the Bolton tab's states into plans and messages without touching any window.
 * planBoltonCalculation runs the input checks and decides the molars' question. openBoltonRecord
 * passes a file's record through that same plan with opened set, so no question is asked, and
 * calculates with the given tables only when no warning comes back. boltonOpenRefusal and
 * decideBoltonSave return the texts for OPEN and SAVE.
 */
#include "bolton/boltonworkflow.h"

#include "common/patientfile.h"
#include "common/textconv.h"

namespace vel {

BoltonCalculationPlan planBoltonCalculation(const BoltonCalculationState& s)
{
    BoltonCalculationPlan plan;
    plan.warning = checkBoltonInputs(s.inputs);
    if (!plan.warning.isEmpty())
        return plan;
    // The worksheet needs all four molars; molars that add up to nothing are
    // as good as missing.
    bool filled = true;
    double sum = 0;
    for (const QString& width : s.transfer) {
        filled = filled && !width.isEmpty();
        sum += textToReal(width);
    }
    // An empty molar box, or boxes that add up to zero, bring the question, but only for an
    // analysis typed on screen, never for one opened from a file.
    if (!(filled && sum != 0) && !s.opened) {
        plan.question = QStringLiteral(
            "Second and third mandibular molars' dimensions are not necessary for Bolton Analysis, but must be "
            "filled in if you intend to import it to Tweed Analysis. Would you like to proceed?");
        plan.locksTransfer = true;
    }
    plan.showsBack = !s.opened;
    return plan;
}

QString boltonOpenRefusal(const QString& fileName, const QString& patientOnScreen, bool forAnotherWindow)
{
    if (!forAnotherWindow && !patientOnScreen.isEmpty()
        && fileName == patientFileName(patientOnScreen, FileKind::Bolton))
        return QStringLiteral("The file is already open!");
    return {};
}

OpenedBolton openBoltonRecord(const BoltonRecord& r, const BoltonTables& tables)
{
    OpenedBolton o;
    o.inputs.patient = r.patient;
    o.inputs.maxilla = r.maxilla;
    o.inputs.mandible = r.mandible;
    const BoltonTransferArea transfer{r.thirdMolarLeft, r.secondMolarLeft, r.secondMolarRight, r.thirdMolarRight};
    // With opened set the question is never asked, so only the warning from the checks matters
    // here.
    o.warning = planBoltonCalculation({o.inputs, transfer, true}).warning;
    if (o.calculated())
        o.results = calculateBolton(o.inputs, tables);
    return o;
}

BoltonSave decideBoltonSave(const BoltonSaveState& s)
{
    using Action = BoltonSave::Action;
    // The checks run in this order, so a missing analysis is reported before a missing name, and
    // both before an existing file.
    if (!s.calculated)
        return {Action::Refuse, QStringLiteral("The analysis is not complete!"), true};
    if (!s.named)
        return {Action::Refuse, QStringLiteral("Patient`s name must be filled in!"), true};
    if (s.fileExists)
        return {Action::Refuse, QStringLiteral("This patient already has an Analysis saved!"), false};
    return {Action::Create, QStringLiteral("Analysis successfully saved!"), false};
}

}  // namespace vel
