/*
 * Tests ItemLineSums, which sums the lines of one bill into columns per charge item: two (net,
 * tax) for an ordinary item, and three (developer, property, tax) for a parking item such as 07
 * here, or for every item when the plan's third field is true. Net is the amount less the tax. A
 * parking item's net is split by its property fraction only after the bill's lines are summed, so
 * rounding happens once per bill and item. A parameterised suite runs worked cases through five
 * columns, and two further tests cover case-insensitive code matching and the parking-report flag.
 */
#include "reports/detail/ItemColumns.h"

#include "support/ChargeItems.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <ostream>

#include <vector>

namespace kestrune {

namespace {

// The item columns of one bill summed from its lines: 物业费 (01) shows net and tax;
// 车位费 (07), a parking item, developer, property and tax.

struct Line {
    const char* code;
    // A null QVariant is a line without an amount; its tax still counts, but it does not set
    // hasAmount.
    QVariant amount;
    // A null tax counts as 0.
    QVariant tax;
};

struct SumCase {
    const char* what;
    const char* share; // the property fraction of 车位费
    std::vector<Line> lines;
    // This is whether any line of a listed item carried an amount; a line with an unlisted code
    // does not count.
    bool hasAmount;
    const char* amounts; // 物业费 net tax, 车位费 developer property tax
};

// This lets gtest print a failing case by its description.
void PrintTo(const SumCase& c, std::ostream* out)
{
    *out << c.what;
}

const ChargeItemList& items()
{
    // Item 01 fills columns 0-1 and item 07 fills columns 2-4.
    static const ChargeItemList list = {MakeChargeItem(QStringLiteral("01"), QStringLiteral("物业费"), QStringLiteral("物业")),
                                        MakeChargeItem(QStringLiteral("07"), QStringLiteral("车位费"), QStringLiteral("停车"))};
    return list;
}

QString amountsText(const QList<Money>& amounts)
{
    QStringList texts;
    for (const Money& m : amounts)
        texts << m.toString();
    return texts.join(u' ');
}

class ItemLineSumsCase : public ::testing::TestWithParam<SumCase> {};

TEST_P(ItemLineSumsCase, SumsLinesExactlyAndRoundsOncePerBillAndItem)
{
    const SumCase& c = GetParam();
    const PropertyShares shares = {{QStringLiteral("07"), Rate::parse(QString::fromUtf8(c.share)).value()}};
    // Only 07 has a property share, parsed from the case's fraction.
    ItemLineSums sums(ItemColumnPlan{items(), shares});
    ASSERT_EQ(sums.columnCount(), 5);
    // A bill read before leaves nothing behind.
    sums.addLine(QStringLiteral("01"), 999, 9);
    sums.clear();
    for (const Line& line : c.lines)
        sums.addLine(QString::fromUtf8(line.code), line.amount, line.tax);
    EXPECT_EQ(sums.hasAmount(), c.hasAmount) << c.what;
    EXPECT_EQ(amountsText(sums.amounts()), QString::fromUtf8(c.amounts)) << c.what;
}

// Worked: 100.25 - 6 + 20.5 = 114.75. Summing 50 + 50 = 100 gives property 33.33 and the developer
// the remaining 66.67. Tax of 0.005 + 0.005 = 0.01 leaves net 1.99. A net of 10 - 1 = 9 splits
// into 6.30 and 2.70, while the amountless line's 2 lifts tax to 3.00. A net of -110 + 10 = -100
// splits into -70 and -30.
INSTANTIATE_TEST_SUITE_P(
    Cases, ItemLineSumsCase,
    ::testing::Values(
        SumCase{"net is the amount less the tax, a NULL tax counting 0", "0.3",
                {{"01", 100.25, 6.0}, {"01", 20.5, QVariant()}}, true, "114.75 6.00 0.00 0.00 0.00"},
        SumCase{"a third of the summed 100 is 33.33, not two rounded thirds of 50", "0.333333",
                {{"07", 50, 0}, {"07", 50, 0}}, true, "0.00 0.00 66.67 33.33 0.00"},
        SumCase{"half cents of tax add up before they are rounded", "0.3",
                {{"01", 1, 0.005}, {"01", 1, 0.005}}, true, "1.99 0.01 0.00 0.00 0.00"},
        SumCase{"a line without an amount adds its tax only, and no amount", "0.3",
                {{"07", QVariant(), 2}}, false, "0.00 0.00 0.00 0.00 2.00"},
        SumCase{"beside a line with an amount, a line without one still adds its tax", "0.3",
                {{"07", QVariant(), 2}, {"07", 10, 1}}, true, "0.00 0.00 6.30 2.70 3.00"},
        SumCase{"a code the list lacks adds nothing", "0.3", {{"99", 10, 1}}, false, "0.00 0.00 0.00 0.00 0.00"},
        SumCase{"a code padded with blanks, as a CHAR column returns it, is the listed code", "0.3",
                {{"07  ", 50, 0}}, true, "0.00 0.00 35.00 15.00 0.00"},
        SumCase{"a negative bill splits the same way", "0.3", {{"07", -110, -10}}, true,
                "0.00 0.00 -70.00 -30.00 -10.00"},
        SumCase{"fifty million at 30 %, beyond 64 bits of millionths", "0.3", {{"07", 50000000, 0}}, true,
                "0.00 0.00 35000000.00 15000000.00 0.00"}),
    [](const ::testing::TestParamInfo<SumCase>& info) { return CaseName(info.index, info.param.what); });

TEST(ItemLineSums, ACodeInOtherCaseCountsWhenTheListHasNoExactMatch)
{
    // SQL Server usually compares codes without case; the listed code is preferred where
    // both spellings are listed, as SQLite compares them exactly.
    const ChargeItemList list = {MakeChargeItem(QStringLiteral("a1"), QStringLiteral("甲"), QStringLiteral("物业")),
                                 MakeChargeItem(QStringLiteral("A1"), QStringLiteral("乙"), QStringLiteral("物业")),
                                 MakeChargeItem(QStringLiteral("b1"), QStringLiteral("丙"), QStringLiteral("物业"))};
    const PropertyShares shares;
    ItemLineSums sums(ItemColumnPlan{list, shares});
    // A1 matches the listed A1 exactly, so 乙 at columns 2-3 gets net 9.00 and tax 1.00; B1 has no
    // exact match and falls to b1 at columns 4-5.
    sums.addLine(QStringLiteral("A1"), 10, 1);
    sums.addLine(QStringLiteral("B1"), 5, 0);
    // With no shares, each of the three items takes two columns, six in all.
    EXPECT_EQ(amountsText(sums.amounts()), QStringLiteral("0.00 0.00 9.00 1.00 5.00 0.00"));
}

TEST(ItemLineSums, EveryItemCountsAsParkingInTheParkingReport)
{
    const PropertyShares shares = {{QStringLiteral("01"), Rate::parse(u"0.4").value()}};
    ItemLineSums sums(ItemColumnPlan{items(), shares, true});
    // The third field makes both items three-column items, 01 with its 0.4 share and 07 without a
    // share, so 3 + 3 = 6 columns.
    EXPECT_EQ(sums.columnCount(), 6);
    sums.addLine(QStringLiteral("01"), 100, 10);
    // Net 100 - 10 = 90 splits into 36.00 for the property company (0.4) and 54.00 for the
    // developer; 07 gets no line and stays 0.
    EXPECT_EQ(amountsText(sums.amounts()), QStringLiteral("54.00 36.00 10.00 0.00 0.00 0.00"));
}

} // namespace

} // namespace kestrune
