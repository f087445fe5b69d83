/*
 * Tests the decimal types with GoogleTest: Money, whose units are cents; Rate, whose units are
 * millionths; the FixedDecimal template with a chosen count of places; and ExactDecimal, which
 * keeps every digit. Each test feeds in text, doubles, variants or unit counts and compares the
 * resulting unit count or text with values worked out by hand. The cases cover rounding halves
 * away from zero, doubles read through their 15-significant-digit text, and null or unparsable
 * database values. They also cover the ends of the 64-bit unit range, where parse must return no
 * value rather than wrap.
 */
#include "db/Decimal.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <ostream>

#include <limits>

namespace kestrune {

namespace {

// One row of the parameterised parse test: the input text and the unit count, in cents, that
// Money::parse must yield for it.
struct ParseCase {
    const char16_t* text;
    std::int64_t cents;
};

// GoogleTest finds this overload by argument-dependent lookup in the enclosing namespace, so a
// failing case prints its text and expected cents instead of raw bytes.
void PrintTo(const ParseCase& c, std::ostream* out)
{
    *out << QString::fromUtf16(c.text).toStdString() << ": " << c.cents << " cents";
}

class MoneyParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(MoneyParse, RoundsHalvesAwayFromZero)
{
    const auto parsed = Money::parse(QString::fromUtf16(GetParam().text));
    // ASSERT ends this case early, so the dereference on the next line never meets an empty
    // optional.
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->units(), GetParam().cents);
}

// The last row shows a carry through every digit: 99999999999.995 rounds to 100000000000.00, which
// is 10000000000000 cents.
INSTANTIATE_TEST_SUITE_P(Texts, MoneyParse,
                         ::testing::Values(ParseCase{u"12.345", 1235}, ParseCase{u"-12.345", -1235},
                                           ParseCase{u"12.344", 1234}, ParseCase{u"0.005", 1},
                                           ParseCase{u"-0.005", -1}, ParseCase{u"-0.004", 0},
                                           ParseCase{u" 7 ", 700}, ParseCase{u"1e-5", 0},
                                           ParseCase{u"1.5E3", 150000}, ParseCase{u"0.0001", 0},
                                           ParseCase{u"+3.10", 310}, ParseCase{u".5", 50},
                                           ParseCase{u"99999999999.995", 10000000000000}),
                         [](const ::testing::TestParamInfo<ParseCase>& info) {
                             return CaseName(info.index, QString::fromUtf16(info.param.text));
                         });

TEST(Money, RejectsTextThatIsNotANumber)
{
    // A bare sign, an exponent with no mantissa, a second point and trailing letters are all
    // rejected by returning no value, not zero.
    for (const char16_t* text : {u"", u"abc", u"1.2.3", u"12x", u"-", u"e5"})
        EXPECT_FALSE(Money::parse(QString::fromUtf16(text)).has_value()) << QString::fromUtf16(text).toStdString();
}

TEST(Money, DatabaseValues)
{
    // A null variant and a typed but null double both read as zero units rather than failing.
    EXPECT_EQ(Money::fromVariant(QVariant()).units(), 0);
    EXPECT_EQ(Money::fromVariant(QVariant(QMetaType::fromType<double>())).units(), 0);
    // A REAL stored from 1.005 is 1.00499999999999989…; written with 15 digits it is 1.005.
    EXPECT_EQ(Money::fromVariant(1.005).units(), 101);
    // 2.675 is also stored just below the half cent, yet its 15-digit text is 2.675, so it rounds
    // away from zero to 268 and -268.
    EXPECT_EQ(Money::fromVariant(2.675).units(), 268);
    EXPECT_EQ(Money::fromVariant(-2.675).units(), -268);
    // Strings go through text parsing, so 123.456 rounds to 12346; an integer counts whole
    // currency, so 42 becomes 4200 cents.
    EXPECT_EQ(Money::fromVariant(QStringLiteral("123.456")).units(), 12346);
    EXPECT_EQ(Money::fromVariant(42).units(), 4200);
    // Unparsable text reads as zero here, unlike Money::parse, which returns no value.
    EXPECT_EQ(Money::fromVariant(QStringLiteral("n/a")).units(), 0);
}

TEST(FixedDecimal, DoublesReadAsTheirFifteenDigitText)
{
    // The double is written with 15 significant digits, then rounded as that text is.
    struct Case {
        double value;
        std::int64_t moneyUnits;
        std::int64_t exactUnits; // six places
    };
    // 5e-7 is exactly half a millionth in its text, so six places round it up to 1 while two
    // places give 0. 4.9999999e-7 is below half and gives 0 for both.
    const Case cases[] = {
        {0.1 + 0.2, 30, 300000},                               // 0.30000000000000004 is "0.3"
        {5e-7, 0, 1},                                          // "5e-07": half a millionth rounds up
        {4.9999999e-7, 0, 0},                                  // below half a millionth
        {-0.005, -1, -5000},                                   // halves away from zero
        {123456789012.345, 12345678901235, 123456789012345000}, // 15 digits end in the half cent
        {9876543210987.65, 987654321098765, 0},                // beyond six places' range: no number
        {1e20, 0, 0},                                          // beyond the range: no number
        {-1234.5678, -123457, -1234567800},
    };
    // The same double goes through both precisions: 9876543210987.65 fits in cents, but times a
    // million it passes the 64-bit maximum, so the six-place result is 0.
    for (const Case& c : cases) {
        EXPECT_EQ(Money::fromDouble(c.value).units(), c.moneyUnits) << c.value;
        EXPECT_EQ(FixedDecimal<6>::fromDouble(c.value).units(), c.exactUnits) << c.value;
    }
}

TEST(Money, SumsThatCancelAreZeroAndPrintWithoutSign)
{
    // In doubles 10.10 + 20.20 - 30.30 is -3.55e-15, which prints "-0.00".
    const Money sum = Money::fromVariant(10.10) + Money::fromVariant(20.20) - Money::fromVariant(30.30);
    // Each double is read through its text as exact cents, 1010 + 2020 - 3030, so the sum is
    // exactly zero and prints with no minus sign.
    EXPECT_TRUE(sum.isZero());
    EXPECT_EQ(sum.toString(), QStringLiteral("0.00"));
    // A negative amount keeps its sign before the leading zero, and the fraction is padded to two
    // digits: -5 units print as -0.05.
    EXPECT_EQ(Money::fromUnits(-5).toString(), QStringLiteral("-0.05"));
    EXPECT_EQ(Money::fromUnits(-123456).toString(), QStringLiteral("-1234.56"));
    EXPECT_EQ(Money::fromUnits(7).toString(), QStringLiteral("0.07"));
}

TEST(Rate, PlainTextAndRounding)
{
    // 0.07 becomes 70000 units. toPlainString drops trailing zeros, and rounded(2) rounds half
    // away from zero, taking 0.065 to 0.07 and 0.0649 to 0.06.
    const Rate r = Rate::fromVariant(0.07);
    EXPECT_EQ(r.units(), 70000);
    EXPECT_EQ(r.toPlainString(), QStringLiteral("0.07"));
    EXPECT_EQ(Rate::fromVariant(0.065).rounded(2).toPlainString(), QStringLiteral("0.07"));
    EXPECT_EQ(Rate::fromVariant(0.0649).rounded(2).toPlainString(), QStringLiteral("0.06"));
    // A whole rate prints with no decimal point at all.
    EXPECT_EQ(Rate::fromWhole(6).toPlainString(), QStringLiteral("6"));
    EXPECT_EQ(Rate::fromVariant(QStringLiteral("0.30")).toPlainString(), QStringLiteral("0.3"));
}

TEST(Money, MultipliedByAFraction)
{
    // 10.60 at 30 % is 3.18; 0.05 at 30 % is 0.015, rounded away from zero to 0.02.
    EXPECT_EQ(Money::fromUnits(1060).multipliedBy(Rate::fromVariant(0.3)).units(), 318);
    EXPECT_EQ(Money::fromUnits(5).multipliedBy(Rate::fromVariant(0.3)).units(), 2);
    // The negative product rounds symmetrically, -0.015 going to -2 rather than -1.
    EXPECT_EQ(Money::fromUnits(-5).multipliedBy(Rate::fromVariant(0.3)).units(), -2);
}

TEST(FixedDecimal, EveryValueItWritesReadsBack)
{
    // Values with 19 digits and the two ends of the range, for two and six places.
    constexpr std::int64_t max = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t min = std::numeric_limits<std::int64_t>::min();
    // For each count, both the padded and the plain text must parse back to the same count, so
    // toString and parse agree even at the two ends of the 64-bit range.
    for (const std::int64_t units : {max, min, max - 1, min + 1, std::int64_t(1153261451268325952),
                                     std::int64_t(-1000000000000000000), std::int64_t(999999999999999999)}) {
        for (const QString& text : {Money::fromUnits(units).toString(), Money::fromUnits(units).toPlainString()}) {
            const auto money = Money::parse(text);
            ASSERT_TRUE(money.has_value()) << text.toStdString();
            EXPECT_EQ(money->units(), units) << text.toStdString();
        }
        // Rate makes the same round trip, but with six places its text for the same count puts the
        // decimal point elsewhere.
        const auto rate = Rate::parse(Rate::fromUnits(units).toString());
        ASSERT_TRUE(rate.has_value()) << units;
        EXPECT_EQ(rate->units(), units);
    }
}

TEST(FixedDecimal, ANumberBeyondTheRangeIsNoNumber)
{
    // One unit past either end, directly, through the exponent and through rounding.
    for (const char16_t* text : {u"92233720368547758.08", u"-92233720368547758.09", u"9223372036854775808e-2",
                                 u"92233720368547758.075", u"1e17", u"-100000000000000000"})
        EXPECT_FALSE(Money::parse(QString::fromUtf16(text)).has_value()) << QString::fromUtf16(text).toStdString();
    // Just under half a cent past the maximum rounds down onto it. The minimum is accepted
    // although its magnitude is one cent larger than the maximum.
    EXPECT_EQ(Money::parse(u"92233720368547758.074")->units(), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(Money::parse(u"-92233720368547758.08")->units(), std::numeric_limits<std::int64_t>::min());
}

// ExactDecimal keeps every digit of its text: its sums, comparisons and text are checked
// against values worked out by hand, on texts too long for any FixedDecimal.
std::string Text(const char16_t* text)
{
    return QString::fromUtf16(text).toStdString();
}

// Parses text that should be valid. A failure is recorded as a non-fatal expectation, and the
// default ExactDecimal, which is zero, is returned so the test keeps running.
ExactDecimal Exact(const char16_t* text)
{
    const std::optional<ExactDecimal> value = ExactDecimal::parse(QString::fromUtf16(text));
    EXPECT_TRUE(value.has_value()) << Text(text);
    return value.value_or(ExactDecimal());
}

TEST(ExactDecimal, ReadsPlainDecimalTextAsItStands)
{
    struct Case {
        const char16_t* text;
        const char16_t* value; // toString; nullptr: not a number
    };
    // Only plain decimal text is a number: an exponent, a lone point, a lone sign and inner space
    // are rejected. Leading and trailing zeros, a plus sign and surrounding space are dropped in
    // toString, and -0.000 prints as 0.
    const Case cases[] = {
        {u"50.00005", u"50.00005"}, {u" 7 ", u"7"}, {u"+.5", u"0.5"}, {u"5.", u"5"}, {u"007.500", u"7.5"},
        {u"-0.000", u"0"}, {u"-12.5", u"-12.5"}, {u"100", u"100"}, {u"0.000000000000000000000000000001", u"0.000000000000000000000000000001"},
        {u"123456789012345678901234567890.5", u"123456789012345678901234567890.5"},
        {u"", nullptr}, {u"abc", nullptr}, {u"1e2", nullptr}, {u"1.2.3", nullptr}, {u"12x", nullptr}, {u"-", nullptr},
        {u".", nullptr}, {u"+.", nullptr}, {u"1 2", nullptr},
    };
    for (const Case& c : cases) {
        const std::optional<ExactDecimal> value = ExactDecimal::parse(QString::fromUtf16(c.text));
        // A null expected value marks a text that must be rejected.
        if (!c.value) {
            EXPECT_FALSE(value.has_value()) << Text(c.text);
            continue;
        }
        ASSERT_TRUE(value.has_value()) << Text(c.text);
        EXPECT_EQ(value->toString(), QString::fromUtf16(c.value)) << Text(c.text);
    }
    EXPECT_EQ(ExactDecimal::fromWhole(-100).toString(), QStringLiteral("-100"));
    EXPECT_TRUE(ExactDecimal().isZero());
    EXPECT_FALSE(Exact(u"-0").isNegative());
}

TEST(ExactDecimal, SumsAreExact)
{
    struct Case {
        const char16_t* a;
        const char16_t* b;
        const char16_t* sum;
    };
    // Carries that lengthen the integer part and thirty-place fractions that cancel show that no
    // digits are lost to a fixed width.
    const Case cases[] = {
        {u"0.1", u"0.2", u"0.3"},
        {u"50.00005", u"49.99995", u"100"},
        {u"33.33333", u"66.66666", u"99.99999"},
        {u"-10", u"110", u"100"},
        {u"5", u"-5", u"0"},
        {u"-0.5", u"-0.5", u"-1"},
        {u"0.001", u"-0.01", u"-0.009"},
        {u"12.5", u"0", u"12.5"},
        {u"0", u"-3", u"-3"},
        {u"999999999999999999999", u"1", u"1000000000000000000000"},
        {u"1", u"-1.000000000000000000000000000001", u"-0.000000000000000000000000000001"},
        {u"66.666666666666666666666666666667", u"33.333333333333333333333333333333", u"100"},
    };
    // Each pair is added in both orders, so both operand orders must give the same digits.
    for (const Case& c : cases) {
        EXPECT_EQ((Exact(c.a) + Exact(c.b)).toString(), QString::fromUtf16(c.sum)) << Text(c.a) << " + " << Text(c.b);
        EXPECT_EQ((Exact(c.b) + Exact(c.a)).toString(), QString::fromUtf16(c.sum)) << Text(c.b) << " + " << Text(c.a);
    }
    EXPECT_EQ((Exact(u"100") - Exact(u"0.00001")).toString(), QStringLiteral("99.99999"));
    EXPECT_EQ((-Exact(u"2.5")).toString(), QStringLiteral("-2.5"));
    // Negating zero gives zero with no sign.
    EXPECT_EQ((-ExactDecimal()).toString(), QStringLiteral("0"));
}

TEST(ExactDecimal, ComparesEveryDigit)
{
    struct Case {
        const char16_t* a;
        const char16_t* b;
        std::strong_ordering order;
    };
    // Trailing zeros and the sign of zero do not change the order, while a difference in the
    // thirtieth decimal place still does.
    const Case cases[] = {
        {u"100", u"100.000000", std::strong_ordering::equal},
        {u"-0", u"0", std::strong_ordering::equal},
        {u"100.00001", u"100", std::strong_ordering::greater},
        {u"-0.00001", u"0", std::strong_ordering::less},
        {u"9", u"10", std::strong_ordering::less},
        {u"-9", u"-10", std::strong_ordering::greater},
        {u"0.1", u"0.09", std::strong_ordering::greater},
        {u"100.000000000000000000000000000001", u"100", std::strong_ordering::greater},
        {u"99.999999999999999999999999999999", u"100", std::strong_ordering::less},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Exact(c.a) <=> Exact(c.b), c.order) << Text(c.a) << " <=> " << Text(c.b);
        // == must agree with <=> for every pair.
        EXPECT_EQ(Exact(c.a) == Exact(c.b), c.order == std::strong_ordering::equal) << Text(c.a) << " == " << Text(c.b);
    }
}

TEST(ExactDecimal, RoundsToAUnitAsTextIsRead)
{
    constexpr std::int64_t max = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t min = std::numeric_limits<std::int64_t>::min();
    struct Case {
        const char16_t* text;
        std::optional<std::int64_t> units; // ten-thousandths; none: beyond the range
    };
    // Rounding to four places looks at every digit of the text. 33.33335 becomes 333334, but
    // 33.33334999999999999999 becomes 333333, and 922337203685477.58075 rounds past the 64-bit
    // maximum, giving no value.
    const Case cases[] = {
        {u"33.33335", 333334}, {u"-33.33335", -333334}, {u"33.33334999999999999999", 333333}, {u"0.00005", 1},
        {u"0.00004999999999999999999", 0}, {u"0.000000000000000000000000000001", 0}, {u"100", 1000000},
        {u"922337203685477.5807", max}, {u"922337203685477.58074", max}, {u"922337203685477.58075", std::nullopt},
        {u"-922337203685477.5808", min}, {u"99999999999999999999", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<FixedDecimal<4>> rounded = Exact(c.text).rounded<4>();
        // Once this holds, the dereference of c.units below runs only when both sides hold a
        // value.
        ASSERT_EQ(rounded.has_value(), c.units.has_value()) << Text(c.text);
        if (rounded) {
            EXPECT_EQ(rounded->units(), *c.units) << Text(c.text);
        }
    }
}

} // namespace

} // namespace kestrune
