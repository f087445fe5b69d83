#include "db/Decimal.h"

#include <QVarLengthArray>

#include <algorithm>
#include <charconv>
#include <iterator>
#include <limits>
#include <system_error>

namespace kestrune {

namespace {

// A decimal number as read from its text: the significant digits (no leading zeros) and
// the power of ten they are scaled by; the value is digits * 10^scale.
struct DecimalDigits {
    bool negative = false;
    // A database value has a few dozen digits at most, so they stay on the stack.
    QVarLengthArray<char16_t, 48> digits;
    int scale = 0;
};

// Reads [sign]digits[.digits] from `i` on, leaving `i` after it; none when it holds no digit.
std::optional<DecimalDigits> readMantissa(QStringView text, qsizetype& i)
{
    DecimalDigits number;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        number.negative = text[i] == u'-';
        ++i;
    }
    bool seenPoint = false;
    bool anyDigit = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c >= u'0' && c <= u'9') {
            anyDigit = true;
            if (!(number.digits.isEmpty() && c == u'0'))
                number.digits.append(c.unicode());
            if (seenPoint)
                --number.scale;
        } else if (c == u'.' && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
    }
    if (!anyDigit)
        return std::nullopt;
    return number;
}

// Reads an exponent e[sign]digits from `i` on, leaving `i` after it: 0 when none stands
// there, none when the "e" has no digits. Its size is capped, far beyond any that fits.
std::optional<int> readExponent(QStringView text, qsizetype& i)
{
    if (i >= text.size() || (text[i] != u'e' && text[i] != u'E'))
        return 0;
    ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    bool anyDigit = false;
    int exponent = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        anyDigit = true;
        exponent = std::min(exponent * 10 + (text[i].unicode() - u'0'), 100000);
    }
    if (!anyDigit)
        return std::nullopt;
    return negative ? -exponent : exponent;
}

// The number in units of 10^-places, rounded with halves away from zero; none when it is
// beyond the range of units.
std::optional<std::int64_t> roundToUnits(const DecimalDigits& number, int places)
{
    const auto& digits = number.digits;
    if (digits.isEmpty())
        return 0;
    // value = digits * 10^scale; we want units = value * 10^places.
    const int shift = number.scale + places;
    // The magnitude is gathered unsigned, so that the most negative value fits as well; a
    // number beyond the range of units is no number.
    const std::uint64_t limit =
        number.negative ? std::uint64_t(1) << 63 : std::uint64_t(std::numeric_limits<std::int64_t>::max());
    std::uint64_t magnitude = 0;
    const auto append = [&](int digit) {
        if (magnitude > (limit - std::uint64_t(digit)) / 10)
            return false;
        magnitude = magnitude * 10 + std::uint64_t(digit);
        return true;
    };
    // The digits left of the rounding point, then the zeros the exponent adds (digits
    // starts with a non-zero digit, so a large shift overflows within 19 steps).
    const qsizetype keep = std::min<qsizetype>(digits.size(), digits.size() + shift);
    for (qsizetype k = 0; k < keep; ++k) {
        if (!append(digits[k] - u'0'))
            return std::nullopt;
    }
    for (int k = 0; k < shift; ++k) {
        if (!append(0))
            return std::nullopt;
    }
    // The first dropped digit decides: 5 or more rounds away from zero.
    if (keep >= 0 && keep < digits.size() && digits[keep] - u'0' >= 5) {
        if (magnitude == limit)
            return std::nullopt;
        ++magnitude;
    }
    return number.negative ? std::int64_t(std::uint64_t(0) - magnitude) : std::int64_t(magnitude);
}

// Parses [blanks][sign]digits[.digits][e[sign]digits][blanks] and rounds it to `places`
// decimals with halves away from zero.
std::optional<std::int64_t> parseUnits(QStringView text, int places)
{
    text = text.trimmed();
    qsizetype i = 0;
    std::optional<DecimalDigits> number = readMantissa(text, i);
    if (!number)
        return std::nullopt;
    const std::optional<int> exponent = readExponent(text, i);
    if (!exponent || i != text.size())
        return std::nullopt;
    number->scale += *exponent;
    return roundToUnits(*number, places);
}

} // namespace

template <int Places>
std::optional<FixedDecimal<Places>> FixedDecimal<Places>::parse(QStringView text)
{
    if (auto units = parseUnits(text, Places))
        return fromUnits(*units);
    return std::nullopt;
}

template <int Places>
FixedDecimal<Places> FixedDecimal<Places>::fromDouble(double value)
{
    if (value != value || value == std::numeric_limits<double>::infinity() || value == -std::numeric_limits<double>::infinity())
        return {};
    // The shortest text with 15 significant digits, correctly rounded, as QString::number
    // writes it; reports read a value or two per line, so it is written on the stack.
    char text[32];
    const std::to_chars_result written = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 15);
    if (written.ec != std::errc())
        return parse(QString::number(value, 'g', 15)).value_or(FixedDecimal{});
    char16_t wide[sizeof text];
    const qsizetype length = written.ptr - text;
    for (qsizetype i = 0; i < length; ++i)
        wide[i] = char16_t(text[i]);
    return parse(QStringView(wide, length)).value_or(FixedDecimal{});
}

template <int Places>
FixedDecimal<Places> FixedDecimal<Places>::fromVariant(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return fromDouble(value.toDouble());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return fromWhole(value.toLongLong());
    default:
        return parse(value.toString()).value_or(FixedDecimal{});
    }
}

template <int Places>
QString FixedDecimal<Places>::toString() const
{
    // Written from the right into a buffer: reports write one per amount cell.
    const bool negative = mUnits < 0;
    std::uint64_t magnitude = negative ? std::uint64_t(0) - std::uint64_t(mUnits) : std::uint64_t(mUnits);
    char16_t text[32];
    qsizetype start = std::size(text);
    for (int place = 0; place < Places; ++place) {
        text[--start] = char16_t(u'0' + magnitude % 10);
        magnitude /= 10;
    }
    if constexpr (Places > 0)
        text[--start] = u'.';
    do {
        text[--start] = char16_t(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude > 0);
    if (negative)
        text[--start] = u'-';
    return QString(reinterpret_cast<const QChar*>(text + start), qsizetype(std::size(text)) - start);
}

template <int Places>
QString FixedDecimal<Places>::toPlainString() const
{
    QString text = toString();
    if constexpr (Places > 0) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    return text;
}

template <int Places>
FixedDecimal<Places> FixedDecimal<Places>::rounded(int digits) const
{
    if (digits >= Places)
        return *this;
    std::int64_t step = 1;
    for (int i = digits; i < Places; ++i)
        step *= 10;
    return fromUnits(roundedDivision(mUnits, step) * step);
}

template class FixedDecimal<2>;
template class FixedDecimal<4>;
template class FixedDecimal<6>;

namespace {

using ExactDigits = QVarLengthArray<char16_t, 24>;

// -1, 0 or 1 as magnitude a is below, equal to or above magnitude b, both written without
// leading zeros at the same scale.
int compareMagnitudes(const ExactDigits& a, const ExactDigits& b)
{
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    for (qsizetype k = 0; k < a.size(); ++k) {
        if (a[k] != b[k])
            return a[k] < b[k] ? -1 : 1;
    }
    return 0;
}

// a + b, or a - b when a is not below b, digit by digit from the right, as written by hand;
// leading zeros left by a difference stay for the caller to drop.
ExactDigits combineMagnitudes(const ExactDigits& a, const ExactDigits& b, bool subtract)
{
    ExactDigits reversed;
    int carry = 0;
    for (qsizetype k = 0; k < a.size() || k < b.size() || carry != 0; ++k) {
        const int x = k < a.size() ? a[a.size() - 1 - k] - u'0' : 0;
        const int y = k < b.size() ? b[b.size() - 1 - k] - u'0' : 0;
        int digit = subtract ? x - y - carry : x + y + carry;
        carry = 0;
        if (digit < 0 || digit > 9) {
            digit += subtract ? 10 : -10;
            carry = 1;
        }
        reversed.append(char16_t(u'0' + digit));
    }
    return ExactDigits(reversed.crbegin(), reversed.crend());
}

} // namespace

ExactDecimal ExactDecimal::fromWhole(std::int64_t whole)
{
    return *parse(QString::number(whole));
}

std::optional<ExactDecimal> ExactDecimal::parse(QStringView text)
{
    text = text.trimmed();
    qsizetype i = 0;
    const std::optional<DecimalDigits> number = readMantissa(text, i);
    if (!number || i != text.size())
        return std::nullopt;
    ExactDecimal value;
    value.mNegative = number->negative;
    value.mDigits.append(number->digits.constData(), number->digits.size());
    value.mScale = number->scale;
    value.normalize();
    return value;
}

void ExactDecimal::normalize()
{
    qsizetype leading = 0;
    while (leading < mDigits.size() && mDigits[leading] == u'0')
        ++leading;
    mDigits.remove(0, leading);
    while (!mDigits.isEmpty() && mDigits.back() == u'0') {
        mDigits.removeLast();
        ++mScale;
    }
    if (mDigits.isEmpty()) {
        mNegative = false;
        mScale = 0;
    }
}

std::optional<std::int64_t> ExactDecimal::roundedUnits(int places) const
{
    DecimalDigits number;
    number.negative = mNegative;
    number.digits.append(mDigits.constData(), mDigits.size());
    number.scale = mScale;
    return roundToUnits(number, places);
}

QString ExactDecimal::toString() const
{
    if (isZero())
        return QStringLiteral("0");
    const QString digits = QString::fromUtf16(mDigits.constData(), mDigits.size());
    QString text = mNegative ? QStringLiteral("-") : QString();
    if (mScale >= 0)
        return text + digits + QString(mScale, u'0');
    // The digits left of the point; none or fewer than none when the value is below 1.
    const qsizetype whole = digits.size() + mScale;
    if (whole > 0)
        return text + digits.left(whole) + u'.' + digits.mid(whole);
    return text + QStringLiteral("0.") + QString(-whole, u'0') + digits;
}

ExactDecimal ExactDecimal::operator-() const
{
    ExactDecimal negated = *this;
    negated.mNegative = !isZero() && !mNegative;
    return negated;
}

ExactDecimal operator+(const ExactDecimal& a, const ExactDecimal& b)
{
    if (a.isZero())
        return b;
    if (b.isZero())
        return a;
    // Both at the smaller scale: the one of the larger scale gets zeros on the right.
    const int scale = std::min(a.mScale, b.mScale);
    ExactDigits x = a.mDigits;
    ExactDigits y = b.mDigits;
    x.insert(x.cend(), a.mScale - scale, u'0');
    y.insert(y.cend(), b.mScale - scale, u'0');
    ExactDecimal sum;
    sum.mScale = scale;
    if (a.mNegative == b.mNegative) {
        sum.mNegative = a.mNegative;
        sum.mDigits = combineMagnitudes(x, y, false);
    } else if (compareMagnitudes(x, y) >= 0) {
        sum.mNegative = a.mNegative;
        sum.mDigits = combineMagnitudes(x, y, true);
    } else {
        sum.mNegative = b.mNegative;
        sum.mDigits = combineMagnitudes(y, x, true);
    }
    sum.normalize();
    return sum;
}

std::strong_ordering operator<=>(const ExactDecimal& a, const ExactDecimal& b)
{
    const ExactDecimal difference = a - b;
    if (difference.isZero())
        return std::strong_ordering::equal;
    return difference.isNegative() ? std::strong_ordering::less : std::strong_ordering::greater;
}

} // namespace kestrune
