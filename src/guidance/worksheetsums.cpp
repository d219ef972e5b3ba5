/*
 * Sums the Total Space Analysis worksheet by area: a required sum takes each tooth width whose
 * slot in kWorksheetTeethAreas names that area, and an available sum takes each available space
 * that kWorksheetAvailableAreas gives it. worksheetSums pairs the six totals with the Tweed entry
 * names they fill.
 */
#include "guidance/worksheetsums.h"

#include "common/textconv.h"

namespace vel {

const std::array<SpaceArea, 16> kWorksheetTeethAreas = {
    SpaceArea::Posterior, SpaceArea::Posterior, SpaceArea::Midarch,  SpaceArea::Midarch,
    SpaceArea::Midarch,   SpaceArea::Anterior,  SpaceArea::Anterior, SpaceArea::Anterior,
    SpaceArea::Anterior,  SpaceArea::Anterior,  SpaceArea::Anterior, SpaceArea::Midarch,
    SpaceArea::Midarch,   SpaceArea::Midarch,   SpaceArea::Posterior, SpaceArea::Posterior,
};

const std::array<SpaceArea, 5> kWorksheetAvailableAreas = {
    SpaceArea::Posterior, SpaceArea::Midarch, SpaceArea::Anterior, SpaceArea::Midarch, SpaceArea::Posterior,
};

namespace {

// Left to right, so each sum adds its entries in the order they stand.
template <std::size_t N>
QString areaSum(const std::array<QString, N>& texts, const std::array<SpaceArea, N>& areas, SpaceArea area)
{
    double total = 0;
    for (std::size_t i = 0; i < N; ++i) {
        // With every tooth entered as 1, the anterior required sum comes to 6 (slots 5 to 10) and
        // the posterior to 4 (slots 0, 1, 14 and 15).
        if (areas[i] == area)
            total += textToReal(texts[i]);
    }
    return realToText(total, 0, 1);
}

}  // namespace

std::array<SpaceSum, 6> worksheetSums(const WorksheetEntries& e)
{
    static constexpr struct {
        SpaceArea area;
        const char* required;
        const char* available;
    } kAreas[] = {
        {SpaceArea::Anterior, "anaer", "anaep"},
        {SpaceArea::Midarch, "anmer", "anmep"},
        {SpaceArea::Posterior, "anper", "anpep"},
    };
    std::array<SpaceSum, 6> sums;
    for (std::size_t a = 0; a < std::size(kAreas); ++a) {
        // Slot 2a takes the required sum and slot 2a+1 the available one, so a = 0 fills anaer,
        // then anaep.
        sums[2 * a] = {kAreas[a].required, areaSum(e.required, kWorksheetTeethAreas, kAreas[a].area)};
        sums[2 * a + 1] = {kAreas[a].available, areaSum(e.available, kWorksheetAvailableAreas, kAreas[a].area)};
    }
    return sums;
}

}  // namespace vel
