#pragma once
#include <QString>

#include <array>

// What the Total Space Analysis worksheet adds up: which lower tooth and
// which available space belongs to which area, and the six sums SAVE writes
// into the Tweed tab's space entries.
namespace vel {

enum class SpaceArea { Posterior, Midarch, Anterior };

// The area of each of the sixteen lower teeth, third molar to third molar.
extern const std::array<SpaceArea, 16> kWorksheetTeethAreas;
// The area of each available space, left to right.
extern const std::array<SpaceArea, 5> kWorksheetAvailableAreas;

// The worksheet's entries as they stand in its fields.
struct WorksheetEntries {
    std::array<QString, 16> required;  // s01 ... s16
    std::array<QString, 5> available;  // i01, i03, i06, i12, i15
};

// One sum and the Tweed space entry it goes into.
struct SpaceSum {
    const char* entry = nullptr;
    QString text;
};

// The sums in the order SAVE writes them: anterior, midarch, posterior, each
// required before available. An empty or unreadable entry counts as 0, as
// the worksheet checks nothing; each sum reads with one decimal.
std::array<SpaceSum, 6> worksheetSums(const WorksheetEntries& entries);

}  // namespace vel
