/*
 * Holds the two tables that describe the Tweed tab's entries and its 34 result labels, one row per
 * control, and the lookups over them. Each row ties a control name to a member of TweedInputs or
 * TweedResults through a pointer to member. Callers can therefore read or write the value a
 * control shows without naming a field. findTweedEntry and findTweedResult search the tables by
 * control name, and tweedCaption adds the two captions that neither table holds. tweedResultTexts
 * walks kTweedResults to pair each label's name with its text.
 */
#include "tweed/tweedanalysis.h"

namespace vel {

namespace {

// These are the units a report line adds after a value; rows without a unit use kNone.
constexpr const char* kDegree = "°";
constexpr const char* kMm = "mm";
constexpr const char* kNone = "";

// Wraps a range, so that a row's norm column reads as norm(22, 28), set against kNoNorm for rows
// that state no range.
constexpr TweedNorm norm(double low, double high) { return {low, high}; }

using B = TweedBox;
using S = TweedShows;
using R = TweedResults;
using I = TweedInputs;

// Most measurements take only positive reals. Upper lip, total chin, AO-BO and the space entries
// take a sign as well.
constexpr TweedTyping kPositive{KeyFilter::PositiveReal, Completion::Decimal};
constexpr TweedTyping kSigned{KeyFilter::SignedReal, Completion::SignedDecimal};
// The curve of Spee: typed with its minus or without, kept negative.
constexpr TweedTyping kNegative{KeyFilter::SignedReal, Completion::NegativeDecimal};

// These name the result rows' total column, so each row reads kTotal or kItem instead of a bare
// bool.
constexpr bool kTotal = true;
constexpr bool kItem = false;

}  // namespace

// Each row: control, member, box, typing;
//            caption, norm, unit, report parameter, spreadsheet heading.
const std::array<TweedEntry, kTweedEntryCount> kTweedEntries = {{
    {"twfma", &I::fma, B::Cephalometric, kPositive,
     "FMA (22° to 28°)", norm(22, 28), kDegree, "fma", "FMA"},
    {"twfmia", &I::fmia, B::Cephalometric, kPositive,
     "FMIA (65° to 68°)", norm(65, 68), kDegree, "fmia", "FMIA"},
    {"twimpa", &I::impa, B::Cephalometric, kPositive,
     "IMPA (88° to 94°)", norm(88, 94), kDegree, "impa", "IMPA"},
    {"twploc", &I::occPlane, B::Cephalometric, kPositive,
     "Occ Plane (8° to 12°)", norm(8, 12), kDegree, "ploc", "Occlusal Plane"},
    {"twsna", &I::sna, B::Cephalometric, kPositive,
     "SNA ( 80° to 84°)", norm(80, 84), kDegree, "sna", "SNA"},
    {"twsnb", &I::snb, B::Cephalometric, kPositive,
     "SNB (78° to 82°)", norm(78, 82), kDegree, "snb", "SNB"},
    {"twaobo", &I::aoBo, B::Cephalometric, kSigned,
     "AO - BO ( 0 to 4 mm)", norm(0, 4), kMm, "aobo", "AO-BO (mm)"},
    {"twangz", &I::zAngle, B::Cephalometric, kPositive,
     "Z Angle ( 70° to 80°)", norm(70, 80), kDegree, "angz", "Z Angle"},
    {"twls", &I::upperLip, B::Cephalometric, kSigned,
     "Upper Lip", kNoNorm, kNone, "ls", "Upper Lip"},
    {"twqt", &I::totalChin, B::Cephalometric, kSigned,
     "Total Chin", kNoNorm, kNone, "qt", "Total Chin"},
    {"twafa", &I::afh, B::Cephalometric, kPositive,
     "AFH", kNoNorm, kNone, "afa", "AFH"},
    {"twafp", &I::pfh, B::Cephalometric, kPositive,
     "PFH", kNoNorm, kNone, "afp", "PFH"},
    {"anaer", &I::anteriorRequired, B::Space, kSigned,
     "RS", kNoNorm, kNone, "aer", "Anterior Required Space"},
    {"anaep", &I::anteriorAvailable, B::Space, kSigned,
     "AS", kNoNorm, kNone, "aep", "Anterior Available Space"},
    {"anmer", &I::midRequired, B::Space, kSigned,
     "RS", kNoNorm, kNone, "mer", "Midarch Required Space"},
    {"anmep", &I::midAvailable, B::Space, kSigned,
     "AS", kNoNorm, kNone, "mep", "Midarch Available Space"},
    {"anmspee", &I::spee, B::Space, kNegative,
     "C. Spee", kNoNorm, kNone, "spee", "Curve of Spee"},
    {"anmcorr", &I::molarCorrection, B::Space, kSigned,
     "Molar Correction", kNoNorm, kNone, "corr", "Molar Correction"},
    {"anper", &I::posteriorRequired, B::Space, kSigned,
     "RS", kNoNorm, kNone, "per", "Posterior Required Space"},
    {"anpep", &I::posteriorAvailable, B::Space, kSigned,
     "AS", kNoNorm, kNone, "pep", "Posterior Available Space"},
}};

// Each row: control, member, box, what it shows, whether a total;
//            caption, norm, unit, report parameter, spreadsheet heading, name among the stages.
const std::array<TweedResult, 34> kTweedResults = {{
    {"twanbres", &R::anb, B::Cephalometric, S::Number, kItem,
     "ANB ( 1° to 5°)", norm(1, 5), kDegree, "anb", "ANB", nullptr},
    {"twafpafares", &R::pfhAfhRatio, B::Cephalometric, S::Percent, kItem,
     "PFH / AFH ( 65% to 75%)", norm(65, 75), kNone, "afpafa", "PFH/AFH", nullptr},
    {"hornres", &R::facialHeightIndex, B::Cephalometric, S::Words, kItem,
     nullptr, kNoNorm, kNone, "horn", "Facial Height Index", nullptr},

    {"idfmares", &R::difficultyFma, B::Difficulty, S::Number, kItem,
     "FMA", kNoNorm, kNone, "ifma", "Difficulty FMA", nullptr},
    {"idanbres", &R::difficultyAnb, B::Difficulty, S::Number, kItem,
     "ANB", kNoNorm, kNone, "ianb", "Difficulty ANB", nullptr},
    {"idangzres", &R::difficultyZAngle, B::Difficulty, S::Number, kItem,
     "Z Angle", kNoNorm, kNone, "iangz", "Difficulty Z Angle", nullptr},
    {"idplocres", &R::difficultyOccPlane, B::Difficulty, S::Number, kItem,
     "Occ Plane", kNoNorm, kNone, "iploc", "Difficulty Occlusal Plane", nullptr},
    {"idsnbres", &R::difficultySnb, B::Difficulty, S::Number, kItem,
     "SNB", kNoNorm, kNone, "isnb", "Difficulty SNB", nullptr},
    {"idifres", &R::difficultyPfhAfh, B::Difficulty, S::Number, kItem,
     "PFH/AFH", kNoNorm, kNone, "iif", "Difficulty PFH/AFH", nullptr},
    {"idsub1res", &R::craniofacialDifficulty, B::Difficulty, S::Number, kTotal,
     "C F Difficulty Total", kNoNorm, kNone, "isub1", "Cranio-facial Difficulty", nullptr},
    {"iddmares", &R::difficultyAnteriorToothArch, B::Difficulty, S::Number, kItem,
     "Ant Tooth Arch Disc", kNoNorm, kNone, "idma", "Difficulty Anterior Arch", nullptr},
    {"iddcres", &R::difficultyHeadfilm, B::Difficulty, S::Number, kItem,
     "Headfilm Disc", kNoNorm, kNone, "idc", "Difficulty Headfilm", nullptr},
    {"idmtmres", &R::difficultySoftTissue, B::Difficulty, S::Number, kItem,
     "Soft Tissue Mod", kNoNorm, kNone, "imtm", "Difficulty Soft Tissue", nullptr},
    {"iddmmres", &R::difficultyMidarchToothArch, B::Difficulty, S::Number, kItem,
     "Mid Tooth Arch Disc", kNoNorm, kNone, "idmm", "Difficulty Midarch Arch", nullptr},
    {"idspeeres", &R::difficultySpee, B::Difficulty, S::Number, kItem,
     "C. Spee", kNoNorm, kNone, "ispee", "Difficulty Curve of Spee", nullptr},
    {"idcorrres", &R::difficultyMolarCorrection, B::Difficulty, S::Number, kItem,
     "Molar Correction", kNoNorm, kNone, "icorr", "Difficulty Molar Correction", nullptr},
    {"iddmpres", &R::difficultyPosteriorArea, B::Difficulty, S::Number, kItem,
     "Post Area Total Disc", kNoNorm, kNone, "idmp", "Difficulty Posterior", nullptr},
    {"idsub2res", &R::spaceAnalysisDifficulty, B::Difficulty, S::Number, kTotal,
     "S A Difficulty Total", kNoNorm, kNone, "isub2", "Space Analysis Difficulty", nullptr},
    {"idtotres", &R::difficultyIndex, B::Difficulty, S::Number, kTotal,
     "Difficulty Index", kNoNorm, kNone, "itot", "Difficulty Index", nullptr},
    {"idlabel", &R::grade, B::Difficulty, S::Words, kItem,
     nullptr, kNoNorm, kNone, "dif", "Grade", nullptr},

    // The box's FMA repeats the entry's and is no column of its own.
    {"dcfmares", &R::headfilmFma, B::Headfilm, S::Number, kItem,
     "FMA", kNoNorm, kNone, "dcfma", nullptr, "Headfilm FMA"},
    {"dcfmiares", &R::targetFmia, B::Headfilm, S::Number, kItem,
     "FMIA", kNoNorm, kNone, "dcfmia", "Target FMIA", "Headfilm FMIA"},
    {"dcimpares", &R::targetImpa, B::Headfilm, S::Number, kItem,
     "IMPA", kNoNorm, kNone, "dcimpa", "Target IMPA", "Headfilm IMPA"},
    {"dcdcres", &R::headfilmDiscrepancy, B::Headfilm, S::Number, kItem,
     "Headfilm Disc", kNoNorm, kNone, "dcdc", "Headfilm Discrepancy", nullptr},

    {"anadmres", &R::anteriorToothArchDiscrepancy, B::Space, S::Number, kItem,
     "Tooth Arch Disc", kNoNorm, kNone, "adm", "Anterior Tooth Arch Discrepancy", nullptr},
    // The same text as the Headfilm box's discrepancy, which is the column.
    {"anadcres", &R::anteriorHeadfilmDiscrepancy, B::Space, S::Number, kItem,
     "Headfilm Disc", kNoNorm, kNone, "adc", nullptr, "Anterior Headfilm Discrepancy"},
    {"anamtmres", &R::softTissueModification, B::Space, S::Number, kItem,
     "Soft Tissue Mod", kNoNorm, kNone, "amtm", "Soft Tissue Modification", nullptr},
    {"anantres", &R::anteriorSurplusDeficit, B::Space, S::Number, kTotal,
     "Surplus/Deficit", kNoNorm, kNone, "adisc", "Anterior Surplus/Deficit", nullptr},
    {"anmdmres", &R::midarchToothArchDiscrepancy, B::Space, S::Number, kItem,
     "Tooth Arch Disc", kNoNorm, kNone, "mdm", "Midarch Tooth Arch Discrepancy", nullptr},
    {"anmedres", &R::midarchSurplusDeficit, B::Space, S::Number, kTotal,
     "Surplus/Deficit", kNoNorm, kNone, "mdisc", "Midarch Surplus/Deficit", nullptr},
    {"anpdmres", &R::posteriorToothArchDiscrepancy, B::Space, S::Number, kItem,
     "Tooth Arch Disc", kNoNorm, kNone, "pdm", "Posterior Tooth Arch Discrepancy", nullptr},
    {"anpcresres", &R::estimatedIncrease, B::Space, S::Number, kItem,
     "Estim Increase", kNoNorm, kNone, "cres", "Estimated Increase", nullptr},
    {"anposres", &R::posteriorSurplusDeficit, B::Space, S::Number, kTotal,
     "Surplus/Deficit", kNoNorm, kNone, "pdisc", "Posterior Surplus/Deficit", nullptr},
    {"andiscres", &R::totalSurplusDeficit, B::Space, S::Number, kTotal,
     "Total Surplus/Deficit", kNoNorm, kNone, "total", "Total Surplus/Deficit", nullptr},
}};

// Searches the entry table row by row for an exact, case-sensitive match. Comparing against
// QLatin1String builds no QString per row. The pointer returned points into the static table, so
// it stays valid for the program's life. An unknown name, such as a result label's, gives nullptr.
const TweedEntry* findTweedEntry(const QString& control)
{
    for (const TweedEntry& e : kTweedEntries) {
        if (control == QLatin1String(e.control))
            return &e;
    }
    return nullptr;
}

// Runs the same search over the 34 result rows; an entry's control name gives nullptr here.
const TweedResult* findTweedResult(const QString& control)
{
    for (const TweedResult& r : kTweedResults) {
        if (control == QLatin1String(r.control))
            return &r;
    }
    return nullptr;
}

QString tweedCaption(const QString& control)
{
    // The patient and age fields are in neither table, so their captions are given here, before
    // the tables are searched.
    if (control == QLatin1String("twPaciente"))
        return QStringLiteral("Patient");
    if (control == QLatin1String("Idade"))
        return QStringLiteral("Age");
    // Entries are tried before results. No control name appears in both tables, so this order
    // changes no answer.
    if (const TweedEntry* e = findTweedEntry(control))
        return QString::fromUtf8(e->caption);
    // Results that have no caption, hornres and idlabel, fall through to the empty text, as does
    // any unknown name.
    if (const TweedResult* r = findTweedResult(control); r && r->caption)
        return QString::fromUtf8(r->caption);
    return QString();
}

QList<std::pair<QString, QString>> tweedResultTexts(const TweedResults& results)
{
    // The names are made once: the export lists them for every analysis.
    static const std::array<QString, kTweedResults.size()> names = [] {
        // The names are converted once from the Latin-1 control names. A function-local static is
        // initialised on the first call, and C++11 makes that initialisation thread-safe.
        std::array<QString, kTweedResults.size()> n;
        for (std::size_t i = 0; i < n.size(); ++i)
            n[i] = QLatin1String(kTweedResults[i].control);
        return n;
    }();
    QList<std::pair<QString, QString>> texts;
    // Reserving for all 34 rows lets the loop append without reallocating.
    texts.reserve(qsizetype(names.size()));
    for (std::size_t i = 0; i < names.size(); ++i)
        texts.append({names[i], results.*kTweedResults[i].text});
    return texts;
}

}  // namespace vel
