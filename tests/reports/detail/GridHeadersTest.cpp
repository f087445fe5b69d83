/*
 * Tests how grid header plans are laid out for the three detail windows: the fixed columns each
 * window opens with, the columns that charge items add, the two header rows of titles and
 * captions, their widths, the merged spans computed from them, and how a ReportGrid shows a plan.
 * Helpers build charge items with a parsed rate and flatten a plan into a row of texts or widths,
 * so each expectation is a space-separated word list.
 */
#include "reports/detail/GridHeaders.h"
#include "reports/detail/DetailTables.h"
#include "reports/common/windows/ReportGrid.h"
#include "support/ChargeItems.h"

#include <gtest/gtest.h>

namespace kestrune {

namespace {

// Each rate string passed in must be one Rate::parse accepts, since value() is taken without a
// check.
ChargeItem Item(const QString& code, const QString& name, const char16_t* rate, const QString& category = {})
{
    return MakeChargeItem(code, name, category, Rate::parse(QStringView(rate)).value());
}

ChargeItem Parking(const QString& code, const QString& name, const char16_t* rate)
{
    // The 停车管理费 category is the only difference from Item, and it is what gives these items three
    // columns (developer, property, tax) instead of two (金额, 税额).
    return Item(code, name, rate, QStringLiteral("停车管理费"));
}

QStringList Row(const HeaderPlan& plan, int row)
{
    QStringList texts;
    for (const HeaderColumn& c : plan.Columns)
        texts << (row == 0 ? c.Title : c.Caption);
    return texts;
}

QStringList Words(const char16_t* text)
{
    return QString::fromUtf16(text).split(u' ');
}

QList<int> Widths(const HeaderPlan& plan)
{
    QList<int> widths;
    for (const HeaderColumn& c : plan.Columns)
        widths << c.Width;
    return widths;
}

TEST(GridHeadersTest, TaxRateCaptionIsExact)
{
    struct Case {
        const char16_t* rate;
        const char16_t* text;
    };
    // Rates are fractions, and the text is the percentage with no trailing zeros: 0.065 becomes
    // 6.5, 1 becomes 100, and 0 stays 0.
    const Case cases[] = {
        {u"0.07", u"7"}, {u"0.06", u"6"}, {u"0.29", u"29"}, {u"0.09", u"9"}, {u"0", u"0"}, {u"0.065", u"6.5"},
        {u"0.13", u"13"}, {u"1", u"100"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TaxRatePercentText(Rate::parse(QStringView(c.rate)).value()), QString::fromUtf16(c.text));
}

TEST(GridHeadersTest, LoadTimeHeaders)
{
    const HeaderPlan vat = InitGridHeaderPlan(DetailWindowKind::Vat);
    EXPECT_EQ(Row(vat, 0), Words(u"序 开票日期 增值税发票 增值税发票 增值税发票 收据 合计 收款方式 付款人"));
    EXPECT_EQ(Row(vat, 1), Words(u"序 开票日期 专用发票 普通发票 电子发票 收据 合计 收款方式 付款人"));
    // Nine columns: FixedCols 6 covers 序 through 收据, so item columns go in before 合计, and the last
    // three columns trail them.
    EXPECT_EQ(Widths(vat), (QList<int>{500, 1200, 1200, 1200, 2200, 3300, 1400, 900, 1200}));
    EXPECT_EQ(vat.FixedCols, 6);
    EXPECT_EQ(vat.ItemColumnCount, 0);

    // Built without items, only the payer column widens.
    const HeaderPlan built = BuildGridHeaderPlan(DetailWindowKind::Vat, {}, {});
    EXPECT_EQ(Widths(built), (QList<int>{500, 1200, 1200, 1200, 2200, 3300, 1400, 900, 3800}));
    EXPECT_EQ(Row(built, 1), Row(vat, 1));

    const HeaderPlan pre = InitGridHeaderPlan(DetailWindowKind::PreIssued);
    EXPECT_EQ(Row(pre, 1), Words(u"序 开票日期 专用发票 普通发票 合计 收款方式 付款人"));
    EXPECT_EQ(Widths(pre), (QList<int>{500, 1200, 2200, 2200, 1400, 900, 1200}));
    EXPECT_EQ(pre.FixedCols, 4);

    const HeaderPlan parking = InitGridHeaderPlan(DetailWindowKind::Parking);
    EXPECT_EQ(Row(parking, 0), Words(u"序 纸质或全电票 电子发票号 合计"));
    // The parking window opens with three fixed columns and has only 合计 after them, with no date,
    // method or payer columns.
    EXPECT_EQ(Widths(parking), (QList<int>{800, 3200, 3200, 1400}));
    EXPECT_EQ(parking.FixedCols, 3);
    EXPECT_EQ(ComputeHeaderSpans(parking.Columns).size(), 4); // every column spans both rows
}

TEST(GridHeadersTest, OneParkingAndOneOtherItem)
{
    const ChargeItemList items = {Parking(QStringLiteral("07"), QStringLiteral("车位费"), u"0.09"),
        Item(QStringLiteral("01"), QStringLiteral("物业费"), u"0.06")};
    const QList<SplitRatioRow> ratios = {
        {QStringLiteral("车位费"), QStringLiteral("60"), QStringLiteral("40"), QStringLiteral("07")}};
    const HeaderPlan plan = BuildGridHeaderPlan(DetailWindowKind::Vat, items, ratios);
    // 车位费 takes three columns and 物业费 two, so 5 item columns start at FirstItemColumn 6 and push
    // 合计 to column 11: 9 + 5 = 14.
    EXPECT_EQ(plan.ItemColumnCount, 5);
    EXPECT_EQ(plan.FirstItemColumn, 6);
    ASSERT_EQ(plan.Columns.size(), 14);
    EXPECT_EQ(Row(plan, 0).mid(6, 5), Words(u"车位费 车位费 车位费 物业费 物业费"));
    // The ratio row's developer 60 and property 40 go into the captions, while the tax caption
    // uses the item's own rate, with 0.09 giving 9%.
    EXPECT_EQ(Row(plan, 1).mid(6, 5), Words(u"开发商60% 物业40% 税额9% 金额 税额6%"));
    EXPECT_EQ(Row(plan, 1).mid(11), Words(u"合计 收款方式 付款人"));
    // Item columns are 1200 wide in this window, and the payer column is widened to 3800, as in
    // the plan built without items.
    EXPECT_EQ(Widths(plan).mid(6), (QList<int>{1200, 1200, 1200, 1200, 1200, 1400, 900, 3800}));

    const QList<CellSpan> spans = ComputeHeaderSpans(plan.Columns);
    EXPECT_TRUE(spans.contains(CellSpan{0, 2, 1, 3}));  // 增值税发票
    EXPECT_TRUE(spans.contains(CellSpan{0, 6, 1, 3}));  // 车位费
    EXPECT_TRUE(spans.contains(CellSpan{0, 9, 1, 2}));  // 物业费
    EXPECT_TRUE(spans.contains(CellSpan{0, 13, 2, 1})); // 付款人
    EXPECT_EQ(spans.size(), 3 + 3 + 3);                 // 3 groups, 3 leading and 3 trailing singles
}

TEST(GridHeadersTest, ParkingGroupWithoutRatioRowKeepsItsThreeColumns)
{
    const ChargeItemList items = {Parking(QStringLiteral("07"), QStringLiteral("车位费"), u"0"),
        Parking(QStringLiteral("08"), QStringLiteral("临停费"), u"0.06")};
    const HeaderPlan plan = BuildGridHeaderPlan(DetailWindowKind::Parking, items, {});
    // Two parking items of three columns each follow the three fixed columns, so 3 + 6 = 9 puts 合计
    // at column 9 of 10.
    EXPECT_EQ(plan.Columns.size(), 10);
    EXPECT_EQ(plan.Columns[9].Title, QStringLiteral("合计"));
    // With no ratio row the percentages are blank, but the group keeps its developer and property
    // columns, and a zero rate still shows as 0%.
    EXPECT_EQ(Row(plan, 1).mid(3, 3), Words(u"开发商% 物业% 税额0%"));
    // Item columns in the parking window are 1400 wide, not the 1200 used in the VAT window.
    EXPECT_EQ(plan.Columns[3].Width, 1400);
}

TEST(GridHeadersTest, TwoParkingAndOneOtherItemInTheVatWindow)
{
    const ChargeItemList items = {Parking(QStringLiteral("07"), QStringLiteral("车位费"), u"0.09"),
        Parking(QStringLiteral("08"), QStringLiteral("临停费"), u"0.09"),
        Item(QStringLiteral("01"), QStringLiteral("物业费"), u"0.06")};
    const HeaderPlan plan = BuildGridHeaderPlan(DetailWindowKind::Vat, items, {});
    // 3 + 3 + 2 = 8 item columns follow the 6 fixed ones, which leaves the trailing three at
    // columns 14 to 16 of 17.
    EXPECT_EQ(plan.ItemColumnCount, 8);
    EXPECT_EQ(plan.Columns.size(), 17);
    EXPECT_EQ(Row(plan, 0).mid(14), Words(u"合计 收款方式 付款人"));
}

TEST(GridHeadersTest, AdjacentItemsOfOneNameKeepATitleEach)
{
    const ChargeItemList items = {Item(QStringLiteral("01"), QStringLiteral("物业费"), u"0.06"),
        Item(QStringLiteral("02"), QStringLiteral("物业费"), u"0.09")};
    const HeaderPlan plan = BuildGridHeaderPlan(DetailWindowKind::PreIssued, items, {});
    EXPECT_EQ(plan.ItemColumnCount, 4);
    // Each item keeps its own 金额 and 税额 pair, and each tax caption shows that item's rate.
    EXPECT_EQ(Row(plan, 1).mid(4, 4), Words(u"金额 税额6% 金额 税额9%"));
    const QList<CellSpan> spans = ComputeHeaderSpans(plan.Columns);
    EXPECT_TRUE(spans.contains(CellSpan{0, 4, 1, 2}));
    EXPECT_TRUE(spans.contains(CellSpan{0, 6, 1, 2}));
    // Two items with the same name get a two-column span each; they are not merged into one span
    // of four.
    EXPECT_FALSE(spans.contains(CellSpan{0, 4, 1, 4}));
}

TEST(GridHeadersTest, AGroupCaptionEqualToItsTitleDoesNotMergeDown)
{
    // An item named 金额 repeats its title in its first caption; it stays a group member.
    const ChargeItemList items = {Item(QStringLiteral("01"), QStringLiteral("金额"), u"0.06")};
    const HeaderPlan plan = BuildGridHeaderPlan(DetailWindowKind::PreIssued, items, {});
    const QList<CellSpan> spans = ComputeHeaderSpans(plan.Columns);
    EXPECT_TRUE(spans.contains(CellSpan{0, 4, 1, 2}));
    EXPECT_FALSE(spans.contains(CellSpan{0, 4, 2, 1}));
}

TEST(GridHeadersTest, ShowingAPlansHeaderDropsTheBodyAndDrawsTheHeader)
{
    ReportGrid grid;
    // The grid first shows the load-time VAT header and is given a body, with text in the payer
    // column and a coloured cell, so the next call can be seen to clear both.
    grid.showTableHeader(HeaderTable(InitGridHeaderPlan(DetailWindowKind::Vat)));
    grid.setRowCount(5);
    grid.setText(4, 8, QStringLiteral("张三"));
    grid.setCellBackColor(1, 0, fromBgr(0xFFC0C0));

    const ChargeItemList items = {Parking(QStringLiteral("07"), QStringLiteral("车位费"), u"0.09")};
    const HeaderPlan plan = BuildGridHeaderPlan(DetailWindowKind::Vat, items,
        {{QStringLiteral("车位费"), QStringLiteral("70"), QStringLiteral("30"), QStringLiteral("07")}});
    grid.showTableHeader(HeaderTable(plan));
    // The new header leaves only its two header rows, both fixed, and 9 + 3 columns.
    EXPECT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(grid.columnCount(), 12);
    EXPECT_EQ(grid.fixedRows(), 2);
    EXPECT_EQ(grid.fixedCols(), 6);
    // The ratio row's developer value of 70 reaches the grid cell's caption.
    EXPECT_EQ(grid.text(1, 6), QStringLiteral("开发商70%"));
    // Every cell of a group carries the title, so column 8 reads 车位费 even though the span starting
    // at column 6 covers it.
    EXPECT_EQ(grid.text(0, 8), QStringLiteral("车位费"));
    EXPECT_EQ(grid.colWidth(11), 3800);
    EXPECT_FALSE(grid.cellBackColor(1, 0).isValid());
    EXPECT_EQ(grid.effectiveAlignment(1, 7), Qt::AlignCenter);
    // A group title spans one row and three columns, while a single column such as 序 spans both
    // rows.
    EXPECT_EQ(grid.rowSpan(0, 6), 1);
    EXPECT_EQ(grid.columnSpan(0, 6), 3);
    EXPECT_EQ(grid.rowSpan(0, 0), 2);
    EXPECT_EQ(grid.columnSpan(1, 6), 1);
}

} // namespace

} // namespace kestrune
