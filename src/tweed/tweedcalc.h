#pragma once
#include <QString>

#include <cstddef>

// The Tweed-Merrifield calculation: cephalometric results, headfilm
// discrepancy, total space analysis and difficulty index. Texts in, texts
// out: every result enters the later formulas exactly as it is displayed.
namespace vel {

// The twelve measurements and the eight space entries a Tweed analysis is
// computed from and its file keeps.
inline constexpr std::size_t kTweedEntryCount = 20;

// What the Tweed tab holds in its entry fields and option buttons.
struct TweedInputs {
    QString patient;            // twPaciente
    QString age;                // Idade
    bool male = false;          // GenMasc
    bool female = false;        // GenFem
    // The twenty entries; the analysis's table names their controls.
    QString fma;
    QString fmia;
    QString impa;
    QString occPlane;
    QString sna;
    QString snb;
    QString aoBo;
    QString zAngle;
    QString upperLip;
    QString totalChin;
    QString afh;
    QString pfh;
    QString anteriorRequired;
    QString anteriorAvailable;
    QString midRequired;
    QString midAvailable;
    QString spee;
    QString molarCorrection;
    QString posteriorRequired;
    QString posteriorAvailable;
    bool keepImpa = true;       // dcsim selected ("No", dcnao, otherwise)
    QString replacementImpa;    // dcopcres
};

// Font colours of the facial height index and of the grade.
enum class Tone { None, Green, Olive, Red };

// Every label the calculation writes; the analysis's table names the
// control that shows each one.
struct TweedResults {
    // Cephalometric results.
    QString anb;
    QString pfhAfhRatio;          // a whole percentage: "66%"
    QString facialHeightIndex;    // words: "Balanced Face"
    Tone facialHeightIndexTone = Tone::None;
    // Headfilm Discrepancy box. When the clinician keeps a replacement IMPA,
    // the box shows it as the target instead.
    QString headfilmFma, targetFmia, targetImpa, headfilmDiscrepancy;
    // Total space analysis, area by area.
    QString anteriorToothArchDiscrepancy, anteriorHeadfilmDiscrepancy, softTissueModification, anteriorSurplusDeficit;
    QString midarchToothArchDiscrepancy, midarchSurplusDeficit;
    QString posteriorToothArchDiscrepancy, estimatedIncrease, posteriorSurplusDeficit;
    QString totalSurplusDeficit;
    // Difficulty index: the cranio-facial items and their total, the space
    // items and theirs, the index and its grade in words.
    QString difficultyFma, difficultyAnb, difficultyZAngle, difficultyOccPlane, difficultySnb, difficultyPfhAfh;
    QString craniofacialDifficulty;
    QString difficultyAnteriorToothArch, difficultyHeadfilm, difficultySoftTissue, difficultyMidarchToothArch;
    QString difficultySpee, difficultyMolarCorrection, difficultyPosteriorArea;
    QString spaceAnalysisDifficulty;
    QString difficultyIndex, grade;
    Tone gradeTone = Tone::None;
};

// The checks CALCULATE makes before it computes anything.
struct TweedCheck {
    enum class Failure { None, Incomplete, NoGender, ZeroAfh };
    Failure failure = Failure::None;
    QString warning;  // the box's text; empty when the inputs pass
};

TweedCheck checkTweedInputs(const TweedInputs& in);
// Callers check first: with an AFH of 0 the ratio has no meaning.
TweedResults calculateTweed(const TweedInputs& in);

}  // namespace vel
