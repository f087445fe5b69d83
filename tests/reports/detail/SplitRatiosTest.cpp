#include "reports/common/LeadingNumber.h"
#include "reports/detail/SplitRatios.h"

#include <gtest/gtest.h>

namespace kestrune {

namespace {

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

TEST(SplitRatiosTest, RatioCellValueIsExact)
{
    struct Case {
        const char16_t* text;
        std::int64_t units; // ten-thousandths of a percent point
    };
    const Case cases[] = {
        {u"70", 700000}, {u"30abc", 300000}, {u" 29.5", 295000}, {u"", 0}, {u"abc", 0}, {u"-10", -100000},
        {u"110", 1100000}, {u"33.33335", 333334}, {u"99999999999999999999", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RatioCellValue(QStringView(c.text)).units(), c.units) << QString::fromUtf16(c.text).toStdString();
}

TEST(SplitRatiosTest, EnterCheckSumsTheValues)
{
    EXPECT_TRUE(RatioPairSumsTo100(u"60", u"40"));
    EXPECT_TRUE(RatioPairSumsTo100(u"70.5", u"29.5"));
    EXPECT_TRUE(RatioPairSumsTo100(u"100", u""));
    EXPECT_TRUE(RatioPairSumsTo100(u"-10", u"110"));
    EXPECT_TRUE(RatioPairSumsTo100(u"70abc", u"30"));
    EXPECT_FALSE(RatioPairSumsTo100(u"60", u"30"));
    // 0.1 + 0.2 style sums stay exact.
    EXPECT_TRUE(RatioPairSumsTo100(u"99.9", u"0.1"));
}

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
    EXPECT_EQ(PercentToFraction(RatioCellValue(u"110")), Rate::parse(u"1.1"));
}

TEST(SplitRatiosTest, RunCheckWantsNumbersFromZeroToHundredSummingToHundred)
{
    struct Case {
        const char16_t* developer;
        const char16_t* property;
        bool valid;
    };
    const Case cases[] = {
        {u"70", u"30", true}, {u"60", u"40", true}, {u"70.5", u"29.5", true}, {u"100", u"0", true},
        {u" 7 0", u"30", true}, {u"60", u"30", false}, {u"100", u"", false}, {u"-10", u"110", false},
        {u"70", u"30abc", false}, {u"abc", u"100", false}, {u"0", u"100", true},
    };
    for (const Case& c : cases) {
        const QList<SplitRatioRow> rows = {
            {QStringLiteral("a"), QStringLiteral("70"), QStringLiteral("30"), QStringLiteral("01")},
            {QStringLiteral("b"), QString::fromUtf16(c.developer), QString::fromUtf16(c.property), QStringLiteral("02")},
        };
        const std::optional<int> bad = FirstInvalidSplitRow(rows);
        EXPECT_EQ(bad, c.valid ? std::nullopt : std::optional<int>(1))
            << QString::fromUtf16(c.developer).toStdString() << " + " << QString::fromUtf16(c.property).toStdString();
    }
    EXPECT_FALSE(FirstInvalidSplitRow({}));
}

} // namespace

} // namespace kestrune
