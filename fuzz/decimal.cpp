// The decimal reader behind Money and Rate. Properties:
// - a value the program writes (toString, toPlainString) reads back as the same value, for
//   every value the type holds;
// - a text read as a number agrees with the C library's reading of it to within half a unit
//   (the rounding), and every plain decimal text the C library reads is read;
// - a double read as a database value is the nearest unit to it.
#include "FuzzInput.h"

#include "db/Decimal.h"

#include <cmath>
#include <cstring>
#include <string>

using namespace kestrune;
using kestrune::fuzz::Check;

namespace {

template <int Places>
void CheckWrittenValueReadsBack(FixedDecimal<Places> value)
{
    const QString input = QString::number(value.units()) + QStringLiteral(" units");
    const auto fixed = FixedDecimal<Places>::parse(value.toString());
    Check(fixed && *fixed == value, "toString reads back", input, value.toString());
    const auto plain = FixedDecimal<Places>::parse(value.toPlainString());
    Check(plain && *plain == value, "toPlainString reads back", input, value.toPlainString());
}

// [blanks][sign]digits[.digits][e[sign]digits][blanks], or with the digits after the point only.
bool IsPlainDecimal(const std::string& text)
{
    const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    std::size_t i = 0;
    const auto digits = [&] {
        const std::size_t start = i;
        while (i < text.size() && digit(text[i]))
            ++i;
        return i > start;
    };
    while (i < text.size() && blank(text[i]))
        ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    bool mantissa = digits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        mantissa = digits() || mantissa;
    }
    if (!mantissa)
        return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        if (!digits())
            return false;
    }
    while (i < text.size() && blank(text[i]))
        ++i;
    return i == text.size();
}

template <int Places>
void CheckText(const QString& text)
{
    const auto parsed = FixedDecimal<Places>::parse(text);
    if (parsed)
        CheckWrittenValueReadsBack(*parsed);

    const QByteArray latin = text.toLatin1();
    if (QString::fromLatin1(latin) != text || latin.contains('\0'))
        return;
    const std::string ascii = latin.toStdString();
    if (!IsPlainDecimal(ascii))
        return;
    char* end = nullptr;
    const double reference = std::strtod(ascii.c_str(), &end);
    if (!std::isfinite(reference) || std::fabs(reference) >= 1e9)
        return;
    Check(parsed.has_value(), "a plain decimal text is read", text);
    const double scaled = reference * double(FixedDecimal<Places>::scale());
    const double error = std::fabs(double(parsed->units()) - scaled);
    Check(error <= 0.5 + std::fabs(scaled) * 1e-14 + 1e-9, "read to the nearest unit", text, parsed->toString(),
          QString::number(reference, 'g', 17));
}

template <int Places>
void CheckDouble(double value)
{
    const FixedDecimal<Places> read = FixedDecimal<Places>::fromDouble(value);
    if (!std::isfinite(value) || std::fabs(value) >= 1e9)
        return;
    const double scaled = value * double(FixedDecimal<Places>::scale());
    const double error = std::fabs(double(read.units()) - scaled);
    Check(error <= 0.5 + std::fabs(scaled) * 1e-14 + 1e-9, "a double reads to the nearest unit",
          QString::number(value, 'g', 17), read.toString());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t mode = data[0] % 3;
    ++data;
    --size;
    if (mode == 0) {
        const QString text = kestrune::fuzz::Text(data, size);
        CheckText<2>(text);
        CheckText<4>(text);
        CheckText<6>(text);
    } else if (size >= 8) {
        std::int64_t units = 0;
        std::memcpy(&units, data, sizeof units);
        if (mode == 1) {
            CheckWrittenValueReadsBack(FixedDecimal<2>::fromUnits(units));
            CheckWrittenValueReadsBack(FixedDecimal<4>::fromUnits(units));
            CheckWrittenValueReadsBack(FixedDecimal<6>::fromUnits(units));
        } else {
            double value = 0;
            std::memcpy(&value, data, sizeof value);
            CheckDouble<2>(value);
            CheckDouble<4>(value);
            CheckDouble<6>(value);
        }
    }
    return 0;
}
