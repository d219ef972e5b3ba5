#include "tweed/tweedanalysis.h"

namespace vel {

namespace {

constexpr const char* kDegree = "°";
constexpr const char* kMm = "mm";
constexpr const char* kNone = "";

constexpr TweedNorm norm(double low, double high) { return {low, high}; }

using B = TweedBox;
using S = TweedShows;
using R = TweedResults;

}  // namespace

const std::array<TweedEntry, kTweedEntryCount> kTweedEntries = {{
    {"twfma", &TweedInputs::fma, "FMA (22° to 28°)", norm(22, 28), kDegree, "fma", "FMA"},
    {"twfmia", &TweedInputs::fmia, "FMIA (65° to 68°)", norm(65, 68), kDegree, "fmia", "FMIA"},
    {"twimpa", &TweedInputs::impa, "IMPA (88° to 94°)", norm(88, 94), kDegree, "impa", "IMPA"},
    {"twploc", &TweedInputs::occPlane, "Occ Plane (8° to 12°)", norm(8, 12), kDegree, "ploc", "Occlusal Plane"},
    {"twsna", &TweedInputs::sna, "SNA ( 80° to 84°)", norm(80, 84), kDegree, "sna", "SNA"},
    {"twsnb", &TweedInputs::snb, "SNB (78° to 82°)", norm(78, 82), kDegree, "snb", "SNB"},
    {"twaobo", &TweedInputs::aoBo, "AO - BO ( 0 to 4 mm)", norm(0, 4), kMm, "aobo", "AO-BO (mm)"},
    {"twangz", &TweedInputs::zAngle, "Z Angle ( 70° to 80°)", norm(70, 80), kDegree, "angz", "Z Angle"},
    {"twls", &TweedInputs::upperLip, "Upper Lip", kNoNorm, kNone, "ls", "Upper Lip"},
    {"twqt", &TweedInputs::totalChin, "Total Chin", kNoNorm, kNone, "qt", "Total Chin"},
    {"twafa", &TweedInputs::afh, "AFH", kNoNorm, kNone, "afa", "AFH"},
    {"twafp", &TweedInputs::pfh, "PFH", kNoNorm, kNone, "afp", "PFH"},
    {"anaer", &TweedInputs::anteriorRequired, "RS", kNoNorm, kNone, "aer", "Anterior Required Space"},
    {"anaep", &TweedInputs::anteriorAvailable, "AS", kNoNorm, kNone, "aep", "Anterior Available Space"},
    {"anmer", &TweedInputs::midRequired, "RS", kNoNorm, kNone, "mer", "Midarch Required Space"},
    {"anmep", &TweedInputs::midAvailable, "AS", kNoNorm, kNone, "mep", "Midarch Available Space"},
    {"anmspee", &TweedInputs::spee, "C. Spee", kNoNorm, kNone, "spee", "Curve of Spee"},
    {"anmcorr", &TweedInputs::molarCorrection, "Molar Correction", kNoNorm, kNone, "corr", "Molar Correction"},
    {"anper", &TweedInputs::posteriorRequired, "RS", kNoNorm, kNone, "per", "Posterior Required Space"},
    {"anpep", &TweedInputs::posteriorAvailable, "AS", kNoNorm, kNone, "pep", "Posterior Available Space"},
}};

const std::array<TweedResult, 34> kTweedResults = {{
    {"twanbres", &R::anb, B::Cephalometric, S::Number, "ANB ( 1° to 5°)", norm(1, 5), kDegree, "anb", "ANB",
     nullptr},
    {"twafpafares", &R::pfhAfhRatio, B::Cephalometric, S::Percent, "PFH / AFH ( 65% to 75%)", norm(65, 75), kNone,
     "afpafa", "PFH/AFH", nullptr},
    {"hornres", &R::facialHeightIndex, B::Cephalometric, S::Words, nullptr, kNoNorm, kNone, "horn",
     "Facial Height Index", nullptr},

    {"idfmares", &R::difficultyFma, B::Difficulty, S::Number, "FMA", kNoNorm, kNone, "ifma", "Difficulty FMA",
     nullptr},
    {"idanbres", &R::difficultyAnb, B::Difficulty, S::Number, "ANB", kNoNorm, kNone, "ianb", "Difficulty ANB",
     nullptr},
    {"idangzres", &R::difficultyZAngle, B::Difficulty, S::Number, "Z Angle", kNoNorm, kNone, "iangz",
     "Difficulty Z Angle", nullptr},
    {"idplocres", &R::difficultyOccPlane, B::Difficulty, S::Number, "Occ Plane", kNoNorm, kNone, "iploc",
     "Difficulty Occlusal Plane", nullptr},
    {"idsnbres", &R::difficultySnb, B::Difficulty, S::Number, "SNB", kNoNorm, kNone, "isnb", "Difficulty SNB",
     nullptr},
    {"idifres", &R::difficultyPfhAfh, B::Difficulty, S::Number, "PFH/AFH", kNoNorm, kNone, "iif",
     "Difficulty PFH/AFH", nullptr},
    {"idsub1res", &R::craniofacialDifficulty, B::Difficulty, S::Number, "C F Difficulty Total", kNoNorm, kNone,
     "isub1", "Cranio-facial Difficulty", nullptr},
    {"iddmares", &R::difficultyAnteriorToothArch, B::Difficulty, S::Number, "Ant Tooth Arch Disc", kNoNorm, kNone,
     "idma", "Difficulty Anterior Arch", nullptr},
    {"iddcres", &R::difficultyHeadfilm, B::Difficulty, S::Number, "Headfilm Disc", kNoNorm, kNone, "idc",
     "Difficulty Headfilm", nullptr},
    {"idmtmres", &R::difficultySoftTissue, B::Difficulty, S::Number, "Soft Tissue Mod", kNoNorm, kNone, "imtm",
     "Difficulty Soft Tissue", nullptr},
    {"iddmmres", &R::difficultyMidarchToothArch, B::Difficulty, S::Number, "Mid Tooth Arch Disc", kNoNorm, kNone,
     "idmm", "Difficulty Midarch Arch", nullptr},
    {"idspeeres", &R::difficultySpee, B::Difficulty, S::Number, "C. Spee", kNoNorm, kNone, "ispee",
     "Difficulty Curve of Spee", nullptr},
    {"idcorrres", &R::difficultyMolarCorrection, B::Difficulty, S::Number, "Molar Correction", kNoNorm, kNone,
     "icorr", "Difficulty Molar Correction", nullptr},
    {"iddmpres", &R::difficultyPosteriorArea, B::Difficulty, S::Number, "Post Area Total Disc", kNoNorm, kNone,
     "idmp", "Difficulty Posterior", nullptr},
    {"idsub2res", &R::spaceAnalysisDifficulty, B::Difficulty, S::Number, "S A Difficulty Total", kNoNorm, kNone,
     "isub2", "Space Analysis Difficulty", nullptr},
    {"idtotres", &R::difficultyIndex, B::Difficulty, S::Number, "Difficulty Index", kNoNorm, kNone, "itot",
     "Difficulty Index", nullptr},
    {"idlabel", &R::grade, B::Difficulty, S::Words, nullptr, kNoNorm, kNone, "dif", "Grade", nullptr},

    // The box's FMA repeats the entry's and is no column of its own.
    {"dcfmares", &R::headfilmFma, B::Headfilm, S::Number, "FMA", kNoNorm, kNone, "dcfma", nullptr, "Headfilm FMA"},
    {"dcfmiares", &R::targetFmia, B::Headfilm, S::Number, "FMIA", kNoNorm, kNone, "dcfmia", "Target FMIA",
     "Headfilm FMIA"},
    {"dcimpares", &R::targetImpa, B::Headfilm, S::Number, "IMPA", kNoNorm, kNone, "dcimpa", "Target IMPA",
     "Headfilm IMPA"},
    {"dcdcres", &R::headfilmDiscrepancy, B::Headfilm, S::Number, "Headfilm Disc", kNoNorm, kNone, "dcdc",
     "Headfilm Discrepancy", nullptr},

    {"anadmres", &R::anteriorToothArchDiscrepancy, B::Space, S::Number, "Tooth Arch Disc", kNoNorm, kNone, "adm",
     "Anterior Tooth Arch Discrepancy", nullptr},
    // The same text as the Headfilm box's discrepancy, which is the column.
    {"anadcres", &R::anteriorHeadfilmDiscrepancy, B::Space, S::Number, "Headfilm Disc", kNoNorm, kNone, "adc",
     nullptr, "Anterior Headfilm Discrepancy"},
    {"anamtmres", &R::softTissueModification, B::Space, S::Number, "Soft Tissue Mod", kNoNorm, kNone, "amtm",
     "Soft Tissue Modification", nullptr},
    {"anantres", &R::anteriorSurplusDeficit, B::Space, S::Number, "Surplus/Deficit", kNoNorm, kNone, "adisc",
     "Anterior Surplus/Deficit", nullptr},
    {"anmdmres", &R::midarchToothArchDiscrepancy, B::Space, S::Number, "Tooth Arch Disc", kNoNorm, kNone, "mdm",
     "Midarch Tooth Arch Discrepancy", nullptr},
    {"anmedres", &R::midarchSurplusDeficit, B::Space, S::Number, "Surplus/Deficit", kNoNorm, kNone, "mdisc",
     "Midarch Surplus/Deficit", nullptr},
    {"anpdmres", &R::posteriorToothArchDiscrepancy, B::Space, S::Number, "Tooth Arch Disc", kNoNorm, kNone, "pdm",
     "Posterior Tooth Arch Discrepancy", nullptr},
    {"anpcresres", &R::estimatedIncrease, B::Space, S::Number, "Estim Increase", kNoNorm, kNone, "cres",
     "Estimated Increase", nullptr},
    {"anposres", &R::posteriorSurplusDeficit, B::Space, S::Number, "Surplus/Deficit", kNoNorm, kNone, "pdisc",
     "Posterior Surplus/Deficit", nullptr},
    {"andiscres", &R::totalSurplusDeficit, B::Space, S::Number, "Total Surplus/Deficit", kNoNorm, kNone, "total",
     "Total Surplus/Deficit", nullptr},
}};

QString tweedCaption(const QString& control)
{
    if (control == QLatin1String("twPaciente"))
        return QStringLiteral("Patient");
    if (control == QLatin1String("Idade"))
        return QStringLiteral("Age");
    for (const TweedEntry& e : kTweedEntries) {
        if (control == QLatin1String(e.control))
            return QString::fromUtf8(e.caption);
    }
    for (const TweedResult& r : kTweedResults) {
        if (control == QLatin1String(r.control))
            return r.caption ? QString::fromUtf8(r.caption) : QString();
    }
    return QString();
}

QList<std::pair<QString, QString>> tweedResultTexts(const TweedResults& results)
{
    QList<std::pair<QString, QString>> texts;
    for (const TweedResult& r : kTweedResults)
        texts.append({QLatin1String(r.control), results.*r.text});
    return texts;
}

}  // namespace vel
