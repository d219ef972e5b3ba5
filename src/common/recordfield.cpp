/*
 * Reads and writes fields of a fixed-layout record held in a QByteArray: a Windows-1252 string
 * behind a one-byte length, in a slot of fixed capacity, and a one-byte flag.
 */
#include "common/recordfield.h"

#include "common/cp1252.h"

#include <algorithm>

namespace vel {

void writeShortString(QByteArray& record, int offset, int capacity, const QString& text)
{
    // Text beyond the capacity is cut: with capacity 10 and 14 encoded bytes, the length byte
    // stores 10 and the rest of the slot holds the first 10 bytes.
    const QByteArray bytes = toCp1252(text).left(capacity);
    record[offset] = static_cast<char>(bytes.size());
    for (int i = 0; i < capacity; ++i)
        record[offset + 1 + i] = i < bytes.size() ? bytes[i] : '\0';
}

QString readShortString(const QByteArray& record, int offset, int capacity)
{
    // A length byte above the capacity is clamped to it, so a damaged byte never reads past the
    // slot.
    const int length = std::min(static_cast<int>(static_cast<unsigned char>(record.at(offset))), capacity);
    // Read in place; a record cut short gives what it holds, as mid() would.
    const qsizetype start = std::min<qsizetype>(offset + 1, record.size());
    return fromCp1252(QByteArrayView(record).sliced(start, std::min<qsizetype>(length, record.size() - start)));
}

void writeFlag(QByteArray& record, int offset, bool value)
{
    record[offset] = value ? '\1' : '\0';
}

bool readFlag(const QByteArray& record, int offset)
{
    return record.at(offset) != '\0';
}

}  // namespace vel
