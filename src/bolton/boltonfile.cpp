/*
 * Converts a Bolton record to and from its fixed 219-byte layout: the patient name at offset 0,
 * then 28 width fields of six bytes each. One shared walker, forEachWidth, gives the field order
 * to both directions.
 */
#include "bolton/boltonfile.h"

#include "common/fileio.h"
#include "common/recordfield.h"

namespace vel {

namespace {

constexpr int kNameCapacity = 50;
constexpr int kWidthCapacity = 5;
constexpr int kWidthField = kWidthCapacity + 1;

// The fields after the name, in file order.
template <typename Record, typename Fn>
void forEachWidth(Record& r, Fn fn)
{
    // 51 is the 50-character name plus one byte. Then 51 + 28 × 6 = 219, which is
    // BoltonRecord::kSize.
    int offset = kNameCapacity + 1;
    auto next = [&](auto& text) {
        fn(offset, text);
        offset += kWidthField;
    };
    for (auto& t : r.maxilla)
        next(t);
    for (auto& t : r.mandible)
        next(t);
    next(r.thirdMolarLeft);
    next(r.thirdMolarRight);
    next(r.secondMolarLeft);
    next(r.secondMolarRight);
}

}  // namespace

QByteArray BoltonRecord::toBytes() const
{
    // Zero-filled first, so any bytes a field leaves unwritten stay zero.
    QByteArray bytes(kSize, '\0');
    writeShortString(bytes, 0, kNameCapacity, patient);
    forEachWidth(*this, [&](int offset, const QString& text) { writeShortString(bytes, offset, kWidthCapacity, text); });
    return bytes;
}

BoltonRecord BoltonRecord::fromBytes(const QByteArray& bytes)
{
    BoltonRecord r;
    r.patient = readShortString(bytes, 0, kNameCapacity);
    forEachWidth(r, [&](int offset, QString& text) { text = readShortString(bytes, offset, kWidthCapacity); });
    return r;
}

BoltonRecord readBoltonFile(const FilePath& path)
{
    return BoltonRecord::fromBytes(readFileHead(path, BoltonRecord::kSize));
}

}  // namespace vel
