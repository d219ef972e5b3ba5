#pragma once
#include <QMap>
#include <QStringList>
#include <optional>
#include <QString>
#include <array>

// The Diagnostic Guide's answers and the rules that turn them, with the
// Tweed results, into the suggested diagnosis.
namespace vel {

// The checked state of each answer of the guide; kGuideAnswerControls names
// the control that gives each one.
struct GuideAnswers {
    bool anteriorCrowding = false;
    bool anteriorCrowdingUnder3mm = false;
    bool anteriorCrowdingOver3mm = false;
    bool midarchCrowding = false;
    bool molarsClassIIRelation = false;
    bool maxillaryIncisorsProtrusion = false;
    bool thirdMolarsAppropriate = false;
    bool thirdMolarsInappropriate = false;
    bool skeletalDisharmony = false;  // Yes of the skeletal question, No otherwise
    bool horizontalClassII = false;
    bool rightSubdivision = false;  // of the horizontal Class II
    bool leftSubdivision = false;
    bool noSubdivision = false;
    bool horizontalClassIII = false;
    bool openBite = false;
    bool deepOverbite = false;
    // The vertical severities: an open bite offers all three, "Mild",
    // "Moderate" and "Severe"; a deep overbite only the last two, its
    // "Mild" being the middle box.
    bool openBiteMild = false;
    bool verticalMiddle = false;  // open bite moderate; deep overbite mild
    bool verticalSevere = false;
    bool facialDisharmony = false;
    bool facialMild = false;
    bool facialSevere = false;

    friend bool operator==(const GuideAnswers&, const GuideAnswers&) = default;
};

// Every answer with the guide's control that gives it, in the guide's order.
struct GuideAnswerControl {
    const char* control;
    bool GuideAnswers::*member;
};
extern const GuideAnswerControl kGuideAnswerControls[22];
// The answers as a text of 22 "0"/"1", in that order, and back; nullopt for
// a text that is not one.
QString answersText(const GuideAnswers& answers);
std::optional<GuideAnswers> answersFromText(const QString& text);

// The first warning an incomplete answer set gets, or an empty text.
QString validateAnswers(const GuideAnswers& answers);

// One text line of the panel with its tooth chart.
struct DiagnosisLine {
    QString text;                    // line breaks are single carriage returns
    std::array<QString, 4> marks;    // upper left, upper right, lower left, lower right
    bool chart = false;              // the chart's cross is drawn
    bool orBefore = false;           // the "or" label before this line is shown
};

// Everything the Suggested Diagnosis panel shows.
struct Diagnosis {
    bool anteriorCaption = false;
    bool midarchCaption = false;
    bool posteriorCaption = false;
    bool skeletalCaption = false;
    DiagnosisLine anterior;
    std::array<DiagnosisLine, 2> midarch;
    DiagnosisLine posterior;
    std::array<DiagnosisLine, 5> skeletal;
};

// The values the rules compare, read from the displayed one-decimal texts.
struct GuidanceInputs {
    QString anterior;  // anantres
    QString midarch;   // anmedres
    QString posterior; // anposres
    QString anb;       // twanbres
};

Diagnosis suggestDiagnosis(const GuidanceInputs& in, const GuideAnswers& answers);

// One text line of the Suggested Diagnosis panel, by control name, top to
// bottom: anterior, midarch 1-2, posterior, skeletal 1-5.
struct PanelLineNames {
    const char* caption;      // the block's caption, on its first line
    const char* captionText;
    const char* orLabel;      // the "or" shown before this line
    const char* text;
    const char* marks[4];     // upper left, upper right, lower left, lower right
};
const std::array<PanelLineNames, 9>& diagnosisPanelLines();

// The panel's control names in reading order.
const QStringList& diagnosisControlNames();
// The panel's controls as a Tweed tab would show them after this diagnosis:
// their texts in the order of the names above, and the same by name.
// Captions and "or" labels read "" when hidden.
QStringList diagnosisControlTexts(const Diagnosis& d);
QMap<QString, QString> diagnosisControls(const Diagnosis& d);

}  // namespace vel
