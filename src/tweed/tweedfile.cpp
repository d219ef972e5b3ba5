/*
 * Serialises a TweedRecord to and from one fixed record of kSize bytes, and reads that record from
 * a file. toBytes writes every field at a fixed offset into a zero-filled buffer: the header
 * flags, patient and age, the twenty entries, the IMPA option, then one byte per guide answer.
 * fromBytes reads the header back. It rebuilds the guide's answers only for a record saved with
 * guidance, and only where the guide would let them be clicked. readTweedFile hands the first
 * kSize bytes of a file to fromBytes.
 */
#include "tweed/tweedfile.h"

#include "common/fileio.h"
#include "common/recordfield.h"

namespace vel {

namespace {

constexpr int kGuidance = 0;
constexpr int kPatient = 1;
constexpr int kAge = 52;
constexpr int kMale = 55;
// Entry i starts at 56 + 6 * i. The twentieth (i = 19) starts at 170, so the entries fill 56 to
// 175 and the IMPA option follows at 176.
constexpr int kFirstEntry = 56;
constexpr int kEntryField = 6;
constexpr int kReplaceImpa = 176;
// The replacement's 5-character field runs up to the guide's first answer at 183. The last answer
// sits at 198, the final byte of the 199-byte record.
constexpr int kReplacement = 177;
// The guide's answers, one byte each from here to the end of the record.
constexpr int kAnteriorCrowding = 183;
constexpr int kLessThan3mm = 184;
constexpr int kMidarchCrowding = 185;
constexpr int kClassIIMolars = 186;
constexpr int kIncisorProtrusion = 187;
constexpr int kThirdMolarsInPlace = 188;
constexpr int kSkeletal = 189;
constexpr int kHorizontalClassII = 190;
constexpr int kSubdivision = 191;        // 'd' right, 'e' left, 's' none
constexpr int kHorizontalClassIII = 192;
constexpr int kOpenBite = 193;
constexpr int kOpenBiteSeverity = 194;   // 's' mild, 'm' moderate, 'v' severe
constexpr int kDeepOverbite = 195;
constexpr int kDeepOverbiteMild = 196;
constexpr int kFacialDisharmony = 197;
constexpr int kFacialDisharmonyMild = 198;

// Any non-zero byte counts as ticked. The header flags, by contrast, count only when fromBytes
// finds exactly the byte 1.
bool byte(const QByteArray& r, int offset) { return r.at(offset) != '\0'; }

}  // namespace

QByteArray TweedRecord::toBytes() const
{
    // Starts zero-filled, so anything not written stays 0; for example, the replacement bytes when
    // the IMPA is kept.
    QByteArray r(kSize, '\0');
    writeFlag(r, kGuidance, guidance);
    writeShortString(r, kPatient, 50, patient);
    writeShortString(r, kAge, 2, age);
    writeFlag(r, kMale, male);
    for (int i = 0; i < int(entries.size()); ++i)
        writeShortString(r, kFirstEntry + i * kEntryField, 5, entries[i]);
    writeFlag(r, kReplaceImpa, replaceImpa);
    if (replaceImpa)
        writeShortString(r, kReplacement, 5, replacementImpa);

    const GuideAnswers& g = answers;
    writeFlag(r, kAnteriorCrowding, g.anteriorCrowding);
    writeFlag(r, kLessThan3mm, g.anteriorCrowdingUnder3mm);
    writeFlag(r, kMidarchCrowding, g.midarchCrowding);
    writeFlag(r, kClassIIMolars, g.molarsClassIIRelation);
    writeFlag(r, kIncisorProtrusion, g.maxillaryIncisorsProtrusion);
    writeFlag(r, kThirdMolarsInPlace, g.thirdMolarsAppropriate);
    writeFlag(r, kSkeletal, g.skeletalDisharmony);
    writeFlag(r, kHorizontalClassII, g.horizontalClassII);
    // Right wins when both subdivisions are set; neither gives 's'.
    r[kSubdivision] = g.rightSubdivision ? 'd' : g.leftSubdivision ? 'e' : 's';
    writeFlag(r, kHorizontalClassIII, g.horizontalClassIII);
    writeFlag(r, kOpenBite, g.openBite);
    // verticalMiddle is shared with the deep overbite: the mild byte at 196 is written from the
    // same member.
    r[kOpenBiteSeverity] = g.openBiteMild ? 's' : g.verticalMiddle ? 'm' : 'v';
    writeFlag(r, kDeepOverbite, g.deepOverbite);
    writeFlag(r, kDeepOverbiteMild, g.verticalMiddle);
    writeFlag(r, kFacialDisharmony, g.facialDisharmony);
    writeFlag(r, kFacialDisharmonyMild, g.facialMild);
    return r;
}

TweedRecord TweedRecord::fromBytes(const QByteArray& r)
{
    TweedRecord t;
    // Only the byte 1 sets a header flag; any other value reads as clear.
    t.guidance = r.at(kGuidance) == '\1';
    t.patient = readShortString(r, kPatient, 50);
    t.age = readShortString(r, kAge, 2);
    t.male = r.at(kMale) == '\1';
    for (int i = 0; i < int(t.entries.size()); ++i)
        t.entries[i] = readShortString(r, kFirstEntry + i * kEntryField, 5);
    t.replaceImpa = r.at(kReplaceImpa) == '\1';
    if (t.replaceImpa)
        t.replacementImpa = readShortString(r, kReplacement, 5);
    // Without guidance the answers keep their defaults, whatever the answer bytes hold.
    if (!t.guidance)
        return t;

    // The answers are rebuilt as the guide would be clicked: an amount,
    // position or severity is only read for a finding that is ticked, and
    // where the file says "not this one" the other choice is taken.
    GuideAnswers& g = t.answers;
    g.anteriorCrowding = byte(r, kAnteriorCrowding);
    if (g.anteriorCrowding) {
        g.anteriorCrowdingUnder3mm = byte(r, kLessThan3mm);
        g.anteriorCrowdingOver3mm = !g.anteriorCrowdingUnder3mm;
    }
    g.midarchCrowding = byte(r, kMidarchCrowding);
    g.molarsClassIIRelation = byte(r, kClassIIMolars);
    g.maxillaryIncisorsProtrusion = byte(r, kIncisorProtrusion);
    g.thirdMolarsAppropriate = byte(r, kThirdMolarsInPlace);
    g.thirdMolarsInappropriate = !g.thirdMolarsAppropriate;
    g.skeletalDisharmony = byte(r, kSkeletal);
    // Without skeletal disharmony, the class, bite and facial answers keep their defaults.
    if (!g.skeletalDisharmony)
        return t;
    g.horizontalClassII = byte(r, kHorizontalClassII);
    if (g.horizontalClassII) {
        const char sub = r.at(kSubdivision);
        g.rightSubdivision = sub == 'd';
        g.leftSubdivision = sub == 'e';
        // Any byte other than 'd' or 'e', zero included, reads as no subdivision.
        g.noSubdivision = !g.rightSubdivision && !g.leftSubdivision;
    }
    g.horizontalClassIII = byte(r, kHorizontalClassIII);
    g.openBite = byte(r, kOpenBite);
    if (g.openBite) {
        const char severity = r.at(kOpenBiteSeverity);
        g.openBiteMild = severity == 's';
        g.verticalMiddle = severity == 'm';
        // Any byte other than 's' or 'm' reads as severe.
        g.verticalSevere = !g.openBiteMild && !g.verticalMiddle;
    }
    g.deepOverbite = byte(r, kDeepOverbite);
    // Read after the open bite, so when both are ticked this byte decides verticalMiddle and
    // verticalSevere.
    if (g.deepOverbite) {
        g.verticalMiddle = byte(r, kDeepOverbiteMild);
        g.verticalSevere = !g.verticalMiddle;
    }
    g.facialDisharmony = byte(r, kFacialDisharmony);
    if (g.facialDisharmony) {
        g.facialMild = byte(r, kFacialDisharmonyMild);
        g.facialSevere = !g.facialMild;
    }
    return t;
}

TweedRecord readTweedFile(const FilePath& path)
{
    return TweedRecord::fromBytes(readFileHead(path, TweedRecord::kSize));
}

}  // namespace vel
