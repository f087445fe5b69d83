/*
 * Checks that the totals export takes its file name, date line and workbook parts from the run's
 * start and end dates. It also checks that a table with one rate lays out five columns and shades
 * only the total row. The layout comes from feeding TotalsTable's result through
 * TableWorkbookLayout with TotalsWorkbook's parts.
 */
#include "reports/totals/DepartmentTotals.h"
#include "reports/totals/TotalsWorkbook.h"

#include <gtest/gtest.h>

namespace kestrune {

namespace {

// A start date other than January 1 shows that the name and date line use the exact days given.
const QDate kStart(2025, 1, 5);
const QDate kEnd(2025, 12, 31);

TEST(TotalsWorkbook, NameAndDateLineComeFromTheRunsPeriod)
{
    EXPECT_EQ(TotalsExportName(kStart, kEnd), QStringLiteral("增值税开票统计汇总_20250105-20251231"));
    EXPECT_EQ(TotalsDateLine(kStart, kEnd), QStringLiteral(" 开票日期：2025-01-05 至 2025-12-31"));
    const TableWorkbook parts = TotalsWorkbook(kStart, kEnd);
    EXPECT_EQ(parts.Title, QStringLiteral("增值税开票统计汇总表"));
    // The info block is a blank line followed by the date line.
    EXPECT_EQ(parts.InfoLines, (QStringList{QString(), TotalsDateLine(kStart, kEnd)}));
    EXPECT_EQ(parts.InfoMergeColumns, 4);
    EXPECT_EQ(parts.TitleFont.Name, QStringLiteral("楷体_GB2312"));
    EXPECT_TRUE(parts.TitleFont.Bold);
    EXPECT_EQ(parts.TitleFont.Size, 0);
    EXPECT_EQ(parts.BodyFont.Name, QStringLiteral("微软雅黑"));
    EXPECT_EQ(parts.BodyFont.Size, 10);
    EXPECT_EQ(parts.SuccessText, QStringLiteral("汇总表导出成功！"));
}

// With one rate the sheet has five columns: 序, 开票部门 and the rate's three.
TEST(TotalsWorkbook, OneRateGivesFiveColumnsAndFillsOnlyTheTotalRow)
{
    const Money ten = Money::fromWhole(10);
    // A has a ten for the rate and no tax value, while B has default sums, so only A contributes
    // to the totals.
    const ReportTable table = TotalsTable({PercentRate::fromWhole(13)},
                                          {{QStringLiteral("A"), QStringLiteral("合计中心"), {RateSums{ten, std::nullopt}}},
                                           {QStringLiteral("B"), QStringLiteral("东区"), {RateSums{}}}});
    const WorkbookLayout layout = TableWorkbookLayout(table, TotalsWorkbook(kStart, kEnd));
    EXPECT_EQ(layout.columnCount(), 5);
    EXPECT_EQ(layout.Header.Widths, (QList<int>{500, 3000, 1300, 1300, 1300}));
    EXPECT_EQ(layout.HeaderMerges, (QList<SheetBlock>{{4, 1, 5, 1}, {4, 2, 5, 2}, {4, 3, 4, 5}}));
    EXPECT_EQ(layout.FirstAmountColumn, 3);
    EXPECT_EQ(layout.LastAmountColumn, 5);
    // Two department rows plus one total row.
    ASSERT_EQ(layout.RowCount, 3);

    ExportBodyRow row;
    layout.BodyRow(1, row);
    EXPECT_FALSE(row.Fill.has_value()); // a department named 合计 is a department
    // The row is reset first so that cells and fill from row 1 do not carry over into the total
    // row.
    layout.BodyRow(3, row = {});
    EXPECT_EQ(row.Fill, std::optional<std::uint32_t>(kExportFillRgb));
    // The total row: no serial (its cell is left blank), "合计", the three sums (0.00 for
    // the tax that nothing had).
    QStringList written;
    for (const ExportCell& cell : row.Cells)
        written << QStringLiteral("%1:%2").arg(cell.Column).arg(cell.Kind == ExportCellKind::Amount ? cell.Amount.toString() : cell.Text);
    // B adds nothing, so the total row carries A's 10.00 alone.
    EXPECT_EQ(written, (QStringList{QStringLiteral("2:合计"), QStringLiteral("3:10.00"), QStringLiteral("4:0.00"),
                                    QStringLiteral("5:10.00")}));
}

} // namespace

} // namespace kestrune
