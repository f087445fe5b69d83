/*
 * These tests pin down how split-ratio cell text becomes exact numbers and rates. A cell's leading
 * number, with embedded spaces dropped, is read as an exact decimal, and a cell with no number
 * reads as 0. The Enter check sums two such values and needs exactly 100. The run check instead
 * needs each cell to be a whole-text percentage from 0 to 100. A percentage becomes the Rate a
 * report splits by, rounded to four decimals of the percentage. The property fraction is looked up
 * by item code.
 */
#include "reports/common/LeadingNumber.h"
#include "reports/detail/SplitRatios.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace kestrune {

namespace {

// Spaces anywhere inside the number are dropped ("3 0" gives "30", "+ 5" gives "+5"). Only one
// leading sign and one decimal point count, and no exponent, so "1e2" stops at "1". A sign or
// point alone gives empty text.
TEST(LeadingNumberTest, TakesTheNumberATextStartsWith)
{
    struct Case {
        const char16_t* text;
        const char16_t* number;
    };
    const Case cases[] = {
        {u"30", u"30"}, {u" 30abc", u"30"}, {u"3 0", u"30"}, {u"-10", u"-10"}, {u"+ 5", u"+5"}, {u"70.5%", u"70.5"},
        {u".5", u".5"}, {u"1.2.3", u"1.2"}, {u"5-3", u"5"}, {u"abc", u""}, {u"", u""}, {u"-", u""}, {u".", u""},
        {u"1e2", u"1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LeadingNumberText(QStringView(c.text)), QString::fromUtf16(c.number))
            << QString::fromUtf16(c.text).toStdString();
}

// Converts a UTF-16 literal to a std::string for gtest failure messages.
std::string Text(const char16_t* text)
{
    return QString::fromUtf16(text).toStdString();
}

// The two percentages of a row as typed, and whether a check takes them.
struct PairCase {
    const char16_t* developer;
    const char16_t* property;
    // Whether the check under test accepts the pair.
    bool taken;
};

// The value of a cell is exact: every decimal it has, however many.
TEST(SplitRatiosTest, RatioCellValueIsExact)
{
    struct Case {
        const char16_t* text;
        const char16_t* value;
    };
    // Values are normalised: leading zeros and trailing fraction zeros go ("007.50" gives "7.5"),
    // "-0" prints "0", and "+.5x" reads 0.5. Twenty integer digits or thirty decimals survive
    // without loss.
    const Case cases[] = {
        {u"70", u"70"}, {u"30abc", u"30"}, {u" 29.5", u"29.5"}, {u"", u"0"}, {u"abc", u"0"}, {u"-10", u"-10"},
        {u"110", u"110"}, {u"33.33335", u"33.33335"}, {u"99999999999999999999", u"99999999999999999999"},
        {u"5 0.000 05", u"50.00005"}, {u"49.99995%", u"49.99995"}, {u"30 abc 40", u"30"}, {u"12.5.7", u"12.5"},
        {u"+.5x", u"0.5"}, {u"-0", u"0"}, {u"007.50", u"7.5"}, {u"1e2", u"1"},
        {u"0.000000000000000000000000000001", u"0.000000000000000000000000000001"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RatioCellValue(QStringView(c.text)).toString(), QString::fromUtf16(c.value)) << Text(c.text);
}

// The Enter check sums the two cell values (RatioCellValue: the leading number, 0 for none)
// and wants exactly 100; a sum that only rounds to 100 at four decimals is not 100.
TEST(SplitRatiosTest, EnterCheckSumsTheValuesExactly)
{
    // The Enter check is lenient: trailing text is ignored, and negatives or values over 100
    // count, so -10 + 110 passes. Only the exact sum matters: 99.99999 + 0 fails, while 100.00004
    // + -0.00004 passes.
    const PairCase cases[] = {
        {u"60", u"40", true}, {u"70.5", u"29.5", true}, {u"100", u"", true}, {u"-10", u"110", true},
        {u"70abc", u"30", true}, {u"60", u"30", false}, {u"99.9", u"0.1", true}, {u"abc", u"100", true},
        {u"50.00005", u"49.99995", true}, {u"33.33333", u"66.66666", false},
        {u"99.99999", u"0", false}, {u"100.00004", u"0", false}, {u"100.00004", u"-0.00004", true},
        {u"66.666666666666666666666666666667", u"33.333333333333333333333333333333", true},
        {u"66.666666666666666666666666666667", u"33.333333333333333333333333333334", false},
        {u"33.333333333333333333333333333333", u"66.666666666666666666666666666666", false},
        {u"12345678901234567890", u"-12345678901234567790", true},
        {u"5 0.000 05", u"4 9.999 95", true}, {u"50.00005%", u"49.99995元", true}, {u"1e2", u"0", false},
    };
    for (const PairCase& c : cases)
        EXPECT_EQ(RatioPairSumsTo100(c.developer, c.property), c.taken) << Text(c.developer) << " + " << Text(c.property);
}

// Only a whole text that is one number from 0 to 100, compared exactly, is a percentage.
TEST(SplitRatiosTest, StrictPercentIsExactlyFromZeroToHundred)
{
    struct Case {
        const char16_t* text;
        const char16_t* value; // nullptr: refused
    };
    // Spaces inside the number are allowed, and "100." reads as 100. Trailing text, exponents,
    // blank text and anything outside 0..100, even by 1e-30, are refused.
    const Case cases[] = {
        {u"70", u"70"}, {u" 7 0", u"70"}, {u"29.5", u"29.5"}, {u"100.000000", u"100"}, {u" 1 0 0 . 0 ", u"100"},
        {u"100.", u"100"}, {u".5", u"0.5"}, {u"+50", u"50"}, {u"0.00000", u"0"}, {u"-0", u"0"},
        {u"99.999999999999999999999999999999", u"99.999999999999999999999999999999"},
        {u"100.00001", nullptr}, {u"100.000000000000000000000000000001", nullptr}, {u"-0.00001", nullptr},
        {u"99999999999999999999", nullptr}, {u"110", nullptr}, {u"-10", nullptr}, {u"30abc", nullptr},
        {u"1e2", nullptr}, {u"", nullptr}, {u"  ", nullptr},
    };
    for (const Case& c : cases) {
        // An empty optional means the text is refused.
        const std::optional<ExactDecimal> percent = StrictPercent(c.text);
        if (!c.value) {
            EXPECT_FALSE(percent.has_value()) << Text(c.text);
            continue;
        }
        ASSERT_TRUE(percent.has_value()) << Text(c.text);
        EXPECT_EQ(percent->toString(), QString::fromUtf16(c.value)) << Text(c.text);
    }
}

// The fraction a report splits by is the percentage to four decimals, halves away from
// zero: a Rate of six places.
TEST(SplitRatiosTest, FractionTakesThePercentageToFourDecimals)
{
    struct Case {
        const char16_t* text;
        std::int64_t millionths;
    };
    // Worked example: 33.33335 % is 0.3333335, which rounds half away from zero at six places to
    // 333334. In the same way 0.00005 % gives 1 and -0.00005 % gives -1. The twenty-nines text and
    // text with no number both give 0.
    const Case cases[] = {
        {u"30", 300000}, {u"110", 1100000}, {u"33.33335", 333334}, {u"33.33334", 333333}, {u"49.99995", 500000},
        {u"50.00005", 500001}, {u"0.00004", 0}, {u"0.00005", 1}, {u"-0.00005", -1},
        {u"66.666666666666666666666666666667", 666667}, {u"99999999999999999999", 0}, {u"abc", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PercentToFraction(RatioCellValue(c.text)).units(), c.millionths) << Text(c.text);
}

// Rows match on their fourth field, the item code. For 07 the later 45/55 row wins over 70/30,
// giving 0.55. A code with no row gives a default Rate, and FindSplitRatio reports nothing for it.
TEST(SplitRatiosTest, PropertyFractionComesFromTheLastRowOfTheCode)
{
    const QList<SplitRatioRow> rows = {
        {QStringLiteral("车位费"), QStringLiteral("70"), QStringLiteral("30"), QStringLiteral("07")},
        {QStringLiteral("临停费"), QStringLiteral("60"), QStringLiteral("40"), QStringLiteral("08")},
        {QStringLiteral("车位费"), QStringLiteral("45"), QStringLiteral("55"), QStringLiteral("07")},
    };
    EXPECT_EQ(PropertyFraction(rows, QStringLiteral("07")), Rate::parse(u"0.55"));
    EXPECT_EQ(PropertyFraction(rows, QStringLiteral("08")), Rate::parse(u"0.4"));
    EXPECT_EQ(PropertyFraction(rows, QStringLiteral("09")), Rate());
    EXPECT_FALSE(FindSplitRatio(rows, QStringLiteral("09")));
    // The fraction is not capped, so 110 % becomes 1.1.
    EXPECT_EQ(PercentToFraction(RatioCellValue(u"110")), Rate::parse(u"1.1"));
}

TEST(SplitRatiosTest, RunCheckWantsNumbersFromZeroToHundredSummingToHundred)
{
    // Unlike the Enter check, each cell must be a strict percentage. An empty property cell,
    // trailing text, or a value outside 0..100 fails even when the pair sums to 100.
    const PairCase cases[] = {
        {u"70", u"30", true}, {u"60", u"40", true}, {u"70.5", u"29.5", true}, {u"100", u"0", true},
        {u" 7 0", u"30", true}, {u"60", u"30", false}, {u"100", u"", false}, {u"-10", u"110", false},
        {u"70", u"30abc", false}, {u"abc", u"100", false}, {u"0", u"100", true},
        {u"50.00005", u"49.99995", true}, {u"33.33333", u"66.66666", false}, {u"99.99999", u"0", false},
        {u"100.00004", u"0", false}, {u"100.00001", u"-0.00001", false}, {u"100.000000", u"0", true},
        {u"5 0.000 05", u"49.999 95", true},
        {u"99.999999999999999999999999999999", u"0.000000000000000000000000000001", true},
        {u"99.999999999999999999999999999999", u"0.000000000000000000000000000002", false},
    };
    for (const PairCase& c : cases) {
        // Row 0 is a valid 70/30 pair, so a refused pair must be reported at index 1, after a good
        // row.
        const QList<SplitRatioRow> rows = {
            {QStringLiteral("a"), QStringLiteral("70"), QStringLiteral("30"), QStringLiteral("01")},
            {QStringLiteral("b"), QString::fromUtf16(c.developer), QString::fromUtf16(c.property), QStringLiteral("02")},
        };
        const std::optional<int> bad = FirstInvalidSplitRow(rows);
        EXPECT_EQ(bad, c.taken ? std::nullopt : std::optional<int>(1))
            << QString::fromUtf16(c.developer).toStdString() << " + " << QString::fromUtf16(c.property).toStdString();
    }
    // An empty row list has no invalid row.
    EXPECT_FALSE(FirstInvalidSplitRow({}));
}

} // namespace

} // namespace kestrune
