#pragma once
#include "guidance/guidancerules.h"

#include <QString>

namespace vel {

// The analysis the worksheet and the Diagnostic Guide work for: the worksheet
// writes its sums into its space entries, the guide its answers into its
// Suggested Diagnosis.
class GuidanceTarget {
public:
    virtual ~GuidanceTarget() = default;
    virtual QString patient() const = 0;
    // One of the six space entries the worksheet sums ("anaer" ... "anpep").
    virtual void setSpaceEntry(const QString& control, const QString& text) = 0;
    // GUIDANCE on these answers: the warning when they fail the guide's
    // checks, nothing counted or changed then; otherwise the count, the
    // Suggested Diagnosis filled from the shown results, and an empty text.
    virtual QString applyGuidance(const GuideAnswers& answers) = 0;
};

}  // namespace vel
