#pragma once
#include "entry/keyfilter.h"
#include "tweed/tweedcalc.h"

#include <QList>
#include <QString>
#include <array>
#include <optional>
#include <utility>

// The Tweed analysis described once: every entry and result of the tab with
// the name of its control, the box it is in, its caption and the normal range
// that caption states, the unit its report line adds, the "report1" parameter of that
// line, its spreadsheet heading and its name where a patient's stages are
// compared. The tab, the report, the export and the treatment progress all
// read these tables.
namespace vel {

// The boxes of the tab: the measurements and the cephalometric results, the
// difficulty index, the headfilm discrepancy, the total space analysis.
enum class TweedBox { Cephalometric, Difficulty, Headfilm, Space };

// How an entry is typed: the keys it takes and how it is completed on leaving.
struct TweedTyping {
    KeyFilter keys;
    Completion completion;
};

// What a result's label shows.
enum class TweedShows {
    Number,   // "-2.5"
    Percent,  // a whole percentage: "66%"
    Words,    // the facial height index, the grade
};

// A normal range, both bounds normal: what a caption states in brackets.
struct TweedNorm {
    double low;
    double high;
};
inline constexpr std::optional<TweedNorm> kNoNorm;

struct TweedEntry {
    const char* control;
    QString TweedInputs::*input;
    TweedBox box;                     // Cephalometric: a measurement; Space: a space entry
    TweedTyping typing;
    const char* caption;              // UTF-8, as the tab and the report show it
    std::optional<TweedNorm> norm;    // the range the caption states, if it states one
    const char* unit;                 // after the value on the report
    const char* reportParam;          // nullptr: not a line of its own
    const char* exportHeading;        // also its name among the stages compared
};

struct TweedResult {
    const char* control;
    QString TweedResults::*text;
    TweedBox box;
    TweedShows shows;
    bool total;                       // a total or subtotal, in bold on the tab
    const char* caption;              // UTF-8; nullptr for a result shown alone
    std::optional<TweedNorm> norm;    // the range the caption states, if it states one
    const char* unit;
    const char* reportParam;          // nullptr: not a line of its own
    const char* exportHeading;        // nullptr: not a column
    const char* comparedAs;           // its name among the stages compared; nullptr: the heading
};

// The twelve measurements and the eight space entries, in the order of the file.
extern const std::array<TweedEntry, kTweedEntryCount> kTweedEntries;
// Every result label, box by box as the tab sets them out: the
// cephalometric results, the difficulty index and its grade, the headfilm
// discrepancy, the total space analysis.
extern const std::array<TweedResult, 34> kTweedResults;

// The entry or result shown by a control, or nullptr.
const TweedEntry* findTweedEntry(const QString& control);
const TweedResult* findTweedResult(const QString& control);
// The caption of an entry or a result ("FMA (22° to 28°)"), or an empty text.
QString tweedCaption(const QString& control);
// The result labels' texts by control name, in table order.
QList<std::pair<QString, QString>> tweedResultTexts(const TweedResults& results);

}  // namespace vel
