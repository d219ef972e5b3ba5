#include "common/textconv.h"

#include <QVarLengthArray>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>

namespace vel {

namespace {

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// [+-] digits [. digits] or [+-] . digits, then an optional exponent.
bool isRealText(QStringView t)
{
    qsizetype i = 0;
    const qsizetype n = t.size();
    if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
        ++i;
    qsizetype digits = 0;
    while (i < n && isDigit(t[i]))
        ++i, ++digits;
    if (i < n && t[i] == QLatin1Char('.')) {
        ++i;
        while (i < n && isDigit(t[i]))
            ++i, ++digits;
    }
    if (digits == 0)
        return false;
    if (i < n && (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E'))) {
        ++i;
        if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
            ++i;
        qsizetype exponent = 0;
        while (i < n && isDigit(t[i]))
            ++i, ++exponent;
        if (exponent == 0)
            return false;
    }
    return i == n;
}

bool isIntText(QStringView t)
{
    qsizetype i = (!t.isEmpty() && (t[0] == QLatin1Char('+') || t[0] == QLatin1Char('-'))) ? 1 : 0;
    if (i == t.size())
        return false;
    for (; i < t.size(); ++i) {
        if (!isDigit(t[i]))
            return false;
    }
    return true;
}

// Adds one unit at the last digit of a run of decimal digits, carrying left.
// The first digit is a '0' kept for the carry, so the run never overflows.
void incrementDigits(char* first, char* last)
{
    for (char* d = last; d-- != first;) {
        if (*d != '9') {
            ++*d;
            return;
        }
        *d = '0';
    }
}

// The sign when negative, then the digits from `first` to `last` with a
// point before the last `decimals` of them (at least one digit stays before
// it).
QString fixedText(const char* first, const char* last, int decimals, bool negative)
{
    const char* const wholeEnd = last - decimals;
    QString text(qsizetype(negative) + (last - first) + (decimals > 0 ? 1 : 0), Qt::Uninitialized);
    QChar* out = text.data();
    const auto character = [](char digit) { return QLatin1Char(digit); };
    if (negative)
        *out++ = QLatin1Char('-');
    out = std::transform(first, wholeEnd, out, character);
    if (decimals > 0) {
        *out++ = QLatin1Char('.');
        std::transform(wholeEnd, last, out, character);
    }
    return text;
}

// Most decimals the exact computation below takes on: with them a 53-bit
// number times 10^decimals stays below 2^63. realToText is asked for two at
// most.
constexpr int kExactDecimals = 3;

// |value|·10^decimals rounded to a whole number, halves away from zero, on
// the value's exact binary value: a double is m·2^e exactly, m a whole
// number of 53 bits, so the product is m·10^decimals·2^e, and its whole part
// and what is left are shifts of one 64-bit number. None when the whole part
// would not fit in 63 bits (about 10^18 units and more).
std::optional<quint64> roundedUnits(double magnitude, int decimals)
{
    if (decimals > kExactDecimals)
        return std::nullopt;
    int exponent = 0;
    const double fraction = std::frexp(magnitude, &exponent);  // in [0.5, 1), or 0
    quint64 scaled = static_cast<quint64>(std::ldexp(fraction, 53));
    exponent -= 53;
    for (int d = 0; d < decimals; ++d)
        scaled *= 10;
    if (exponent >= 0) {
        // A whole number already: nothing to round.
        if (exponent >= 63 || scaled > (std::numeric_limits<quint64>::max() >> 1 >> exponent))
            return std::nullopt;
        return scaled << exponent;
    }
    const int shift = -exponent;
    if (shift >= 64)
        return 0;  // less than half a unit: scaled is below 2^63, a half is 2^(shift-1)
    const quint64 rest = scaled & ((quint64(1) << shift) - 1);
    const bool halfOrMore = (rest >> (shift - 1)) != 0;
    return (scaled >> shift) + (halfOrMore ? 1 : 0);
}

// `units` tenths (one decimal), hundredths (two)... as fixed-point text.
QString unitsText(quint64 units, int decimals, bool negative)
{
    char number[24];
    const char* const numberEnd = std::to_chars(number, number + sizeof number, units).ptr;
    // Zeros in front of a number of fewer digits than the decimals and one.
    char digits[kExactDecimals + 1 + sizeof number];
    char* last = std::fill_n(digits, std::max<std::ptrdiff_t>(0, decimals + 1 - (numberEnd - number)), '0');
    last = std::copy(static_cast<const char*>(number), numberEnd, last);
    return fixedText(digits, last, decimals, negative);
}

// The same rounding read off the decimal expansion, for what does not fit
// above. glibc rounds correctly at any precision. A double that is not
// exactly halfway between two d-decimal numbers lies at least about
// |x|·2^-52 / 5^d away from that midpoint (more than 1e-21 for the
// magnitudes and decimals used here), so 40 digits past the kept ones tell a
// true tie from a near one: "5000…" is a tie, "4999…" is below.
QString expansionText(double magnitude, int decimals, bool negative)
{
    // std::to_chars gives the same correctly rounded expansion as glibc's
    // printf, several times faster.
    static thread_local char buffer[400];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::fixed,
                                       decimals + 40);
    if (written.ec != std::errc())
        std::snprintf(buffer, sizeof buffer, "%.*f", decimals + 40, magnitude);
    const char* const end = written.ec == std::errc() ? written.ptr : buffer + std::strlen(buffer);
    const char* const point = std::find(static_cast<const char*>(buffer), end, '.');
    // The whole part and the kept decimals as one run of digits, with a
    // '0' in front to take a carry out of the first digit.
    char digits[sizeof buffer + 1];
    char* last = digits;
    *last++ = '0';
    last = std::copy(static_cast<const char*>(buffer), point, last);
    const char* const fraction = std::min(point + 1, end);
    const char* const rest = fraction + std::min<std::ptrdiff_t>(decimals, end - fraction);
    last = std::copy(fraction, rest, last);
    // At least half a unit left over rounds up: a tie goes away from zero.
    if (rest < end && *rest >= '5')
        incrementDigits(digits, last);
    return fixedText(digits[0] == '0' ? digits + 1 : digits, last, decimals, negative);
}

}  // namespace

double textToReal(const QString& text)
{
    return textToNumber(text).value_or(0.0);
}

std::optional<double> textToNumber(const QString& text)
{
    const QStringView t = QStringView(text).trimmed();
    if (t.isEmpty() || !isRealText(t))
        return std::nullopt;
    // What passed is ASCII (a sign, digits, a point, an exponent): its
    // characters are its bytes.
    QVarLengthArray<char, 64> bytes(t.size());
    std::transform(t.begin(), t.end(), bytes.begin(), [](QChar c) { return static_cast<char>(c.unicode()); });
    const char* first = bytes.constData();
    const char* const last = first + bytes.size();
    if (*first == '+')
        ++first;
    double value = 0.0;
    const auto [end, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || end != last || !std::isfinite(value))
        return std::nullopt;
    return value;
}

int textToInt(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || !isIntText(t))
        return 0;
    bool ok = false;
    const qlonglong value = t.toLongLong(&ok);
    if (!ok || value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return 0;
    return static_cast<int>(value);
}

QString realToText(double value, int width, int decimals)
{
    decimals = std::max(0, decimals);
    QString text;
    if (std::isnan(value)) {
        text = QStringLiteral("NAN");
    } else if (std::isinf(value)) {
        text = value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    } else if (const std::optional<quint64> units = roundedUnits(std::fabs(value), decimals)) {
        text = unitsText(*units, decimals, value < 0);
    } else {
        text = expansionText(std::fabs(value), decimals, value < 0);
    }
    if (text.size() < width)
        text = QString(width - text.size(), QLatin1Char(' ')) + text;
    return text;
}

QString intToText(int value)
{
    return QString::number(value);
}

}  // namespace vel
