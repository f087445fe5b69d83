/*
 * Checks the pure parts of workbook building: the path and name helpers for the exported file, the
 * width and number rules for cells, and BuildWorkbookSheet. BuildWorkbookSheet turns a
 * WorkbookLayout into a SheetModel of cells, styles, merges and column widths. A layout gives a
 * title, information lines, a two-row header with widths and merges, footer cells and a BodyRow
 * callback that fills one ExportBodyRow per report row. TableWorkbookLayout derives such a layout
 * from a ReportTable. Layout rows and columns and the fixture helpers are 1-based, while
 * SheetModel's accessors and merges() are 0-based.
 */
#include "reports/common/WorkbookLayout.h"

#include <gtest/gtest.h>

namespace kestrune {

namespace {

// ExportBasePath drops the file name's extension, whatever it is; the file written gets
// ".xlsx" in place of a spreadsheet extension only, and added to any other name. Dots in
// the folders never count.
TEST(ExportPaths, TheBasePathAndTheFileWritten)
{
    // Each case gives a chosen path, its base path and the file written. Windows, POSIX and mixed
    // separators, upper-case extensions and a trailing dot are all covered.
    const struct {
        const char16_t* chosen;
        const char16_t* base;
        const char16_t* written;
    } cases[] = {
        {u"D:\\报表.2024\\月报.xlsx", u"D:\\报表.2024\\月报", u"D:\\报表.2024\\月报.xlsx"},
        {u"D:\\报表.2024\\月报", u"D:\\报表.2024\\月报", u"D:\\报表.2024\\月报.xlsx"},
        {u"D:\\报表.xls\\月报", u"D:\\报表.xls\\月报", u"D:\\报表.xls\\月报.xlsx"},
        {u"/home/会计/报表.2024/月报.xls", u"/home/会计/报表.2024/月报", u"/home/会计/报表.2024/月报.xlsx"},
        {u"/home/会计/报表.2024/月报", u"/home/会计/报表.2024/月报", u"/home/会计/报表.2024/月报.xlsx"},
        {u"/home/会计/月报.XLSX", u"/home/会计/月报", u"/home/会计/月报.xlsx"},
        {u"/home/会计/月报.Xls", u"/home/会计/月报", u"/home/会计/月报.xlsx"},
        {u"/home/会计/report.v2", u"/home/会计/report", u"/home/会计/report.v2.xlsx"},
        {u"/home/会计/月报.xlsm", u"/home/会计/月报", u"/home/会计/月报.xlsm.xlsx"},
        {u"/home/会计/月报.csv", u"/home/会计/月报", u"/home/会计/月报.csv.xlsx"},
        {u"/home/会计/1.5期", u"/home/会计/1", u"/home/会计/1.5期.xlsx"},
        {u"C:/mixed\\a.b/c.d.xlsx", u"C:/mixed\\a.b/c.d", u"C:/mixed\\a.b/c.d.xlsx"},
        {u"月报.", u"月报", u"月报.xlsx"},
        {u"月报", u"月报", u"月报.xlsx"},
    };
    for (const auto& c : cases) {
        const QString chosen = QString::fromUtf16(c.chosen);
        // The base path loses whatever follows the last dot of the file name, so 1.5期 gives 1. The
        // written name keeps 1.5期 and adds .xlsx, because 5期 is no spreadsheet extension.
        EXPECT_EQ(ExportBasePath(chosen), QString::fromUtf16(c.base)) << chosen.toStdString();
        EXPECT_EQ(ExportTargetPath(chosen), QString::fromUtf16(c.written)) << chosen.toStdString();
        // What is written is written again under the same name.
        EXPECT_EQ(ExportTargetPath(ExportTargetPath(chosen)), QString::fromUtf16(c.written)) << chosen.toStdString();
    }
}

TEST(SafeFileName, ReplacesWhatCannotStandInAFileName)
{
    EXPECT_EQ(SafeFileName(QStringLiteral("【一处/二处】增值税开票明细表_20240101-20240131")),
              QStringLiteral("【一处_二处】增值税开票明细表_20240101-20240131"));
    // Backslash, colon, asterisk, question mark, double quote, angle brackets, vertical bar and
    // tab each become an underscore, as the slash does above. Full-width brackets, spaces and dots
    // are kept.
    EXPECT_EQ(SafeFileName(QStringLiteral("a\\b:c*d?e\"f<g>h|i\tj")), QStringLiteral("a_b_c_d_e_f_g_h_i_j"));
    EXPECT_EQ(SafeFileName(QStringLiteral("（停车）报表 2024.01")), QStringLiteral("（停车）报表 2024.01"));
}

TEST(DefaultExportName, TitleAndPeriodOfTheRun)
{
    ReportRunInfo run;
    run.Title = QStringLiteral("【A/B物业】停车费明细表");
    run.StartDate = QDate(2024, 1, 1);
    run.EndDate = QDate(2024, 3, 31);
    // The title is made safe (A/B becomes A_B), and the start and end dates are appended as
    // yyyyMMdd, joined by a hyphen after an underscore.
    EXPECT_EQ(DefaultExportName(run), QStringLiteral("【A_B物业】停车费明细表_20240101-20240331"));
}

// The characters an amount shows follow the format's shape: its fixed whole digits, its
// decimals (rounded to), its thousands separators.
TEST(AmountTextLength, FollowsTheShapeOfTheFormat)
{
    const struct {
        const char16_t* format;
        std::int64_t units;
        qsizetype length;
    } cases[] = {
        {u"#0.00", 0, 4},                      // 0.00
        {u"#0.00", -5, 5},                     // -0.05
        {u"#0.00", 1229210282, 11},            // 12292102.82
        {u"#0.00", -123456789012, 14},         // -1234567890.12
        {u"#,##0.00", 1229210282, 13},         // 12,292,102.82
        {u"#,##0.00", 99999, 6},               // 999.99
        {u"#,##0.00", 100000, 8},              // 1,000.00
        {u"0.000", 150, 5},                    // 1.500
        {u"#0", 99950, 4},                     // 1000: rounded up
        {u"#0.0", 5, 3},                       // 0.1
        {u"000.00", 150, 6},                   // 001.50
        {u"#.00", 50, 3},                      // .50
    };
    // Units are hundredths of the amount, so 1229210282 shows as 12292102.82. The expected lengths
    // count the sign, digits, point and separators.
    for (const auto& c : cases)
        EXPECT_EQ(AmountTextLength(Money::fromUnits(c.units), QStringView(c.format)), c.length)
            << QString::fromUtf16(c.format).toStdString() << " " << c.units;
}

TEST(PlainDecimalNumber, WhatASpreadsheetTakesAsANumber)
{
    const struct {
        const char16_t* text;
        std::optional<double> number;
    } cases[] = {
        {u"12", 12},
        {u"-3.5", -3.5},
        {u"+7", 7},
        {u"0.50", 0.5},
        {u"007", 7},
        {u".5", 0.5},
        {u"1.", 1},
        {u"123456789012345", 123456789012345.0}, // 15 digits: exact
        {u"0.000000000000000001", 1e-18},
        {u"1234567890123456", std::nullopt}, // 16 digits would be rounded: stays text
        {u"", std::nullopt},
        {u"-", std::nullopt},
        {u"12a", std::nullopt},
        {u"1,000", std::nullopt},
        {u" 12", std::nullopt},
        {u"1e5", std::nullopt},
        {u"1.2.3", std::nullopt},
        {u"２０", std::nullopt}, // full-width digits are text
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        // The accepted cases are a sign, digits and one point at most, with no more than 15
        // significant digits. Spaces, commas, exponents, a second point, letters and full-width
        // digits keep a cell as text.
        EXPECT_EQ(PlainDecimalNumber(text), c.number) << text.toStdString();
    }
}

// A layout of three grid columns with one row of each kind, small enough to check whole.
class BuildWorkbookSheetTest : public ::testing::Test {
protected:
    // Builds the sheet once per test; tests that change the layout call BuildWorkbookSheet again
    // themselves.
    void SetUp() override
    {
        layout.Title = QStringLiteral("标题");
        layout.InfoLines = {QStringLiteral(" 统计部门 : 01 一处"), QStringLiteral(" 开票日期 : 2024-01-01 至 2024-01-31")};
        // Both information lines are merged across the first two columns, which leaves column 3
        // outside the merge.
        layout.InfoMergeColumns = 2;
        layout.Header.Rows = {{QStringLiteral("序"), QStringLiteral("组"), QStringLiteral("组")},
                              {QStringLiteral("序"), QStringLiteral("甲"), QStringLiteral("乙")}};
        layout.Header.Widths = {550, 1100, 2200};
        // Blocks are given as first row, first column, last row, last column. The serial caption
        // spans rows 4 and 5, and the group caption spans columns 2 and 3 of row 4.
        layout.HeaderMerges = {{4, 1, 5, 1}, {4, 2, 4, 3}};
        // Column 3 is the amount block, where a plain number is right-aligned whatever its row
        // asks.
        layout.FirstAmountColumn = 3;
        layout.LastAmountColumn = 3;
        layout.RowCount = 3;
        // Row 1 has a date and an amount and asks for wrapping. Row 2 has forced text and text
        // that reads as a number. Row 3 has a label in a date cell, a cell fill and a row fill.
        layout.BodyRow = [](int i, ExportBodyRow& row) {
            row.add(1, ExportCellKind::Serial, QString());
            switch (i) {
            case 1:
                row.add(2, ExportCellKind::Date, QStringLiteral("2024-01-05"));
                row.addAmount(3, Money::fromUnits(123456));
                row.Wrap = true;
                break;
            case 2:
                row.add(2, ExportCellKind::ForcedText, QStringLiteral("00012"));
                row.add(3, ExportCellKind::Text, QStringLiteral("15.5"), SheetAlign::Left);
                break;
            case 3:
                row.add(2, ExportCellKind::Date, QStringLiteral("合  计"));
                row.add(3, ExportCellKind::Text, QStringLiteral("现金"));
                row.Cells.back().Fill = 0xFFE0C0; // a cell's own colour over the row's
                row.Fill = kExportFillRgb;
                break;
            }
        };
        // Footer cells go on the row after the report: one with no alignment given, and one in
        // column 5, beyond the grid's three columns.
        layout.FooterCells = {{2, QStringLiteral("收款人:"), std::nullopt}, {5, QStringLiteral("经理:"), SheetAlign::Centre}};
        sheet.emplace(BuildWorkbookSheet(layout));
    }

    // These helpers take 1-based rows and columns and subtract one for SheetModel's 0-based
    // indexes.
    const CellStyle& styleAt(int row, int col) const { return sheet->style(sheet->styleOf(row - 1, col - 1)); }
    SheetModel::CellType typeAt(int row, int col) const { return sheet->type(row - 1, col - 1); }
    QString textAt(int row, int col) const { return sheet->text(row - 1, col - 1); }
    double numberAt(int row, int col) const { return sheet->number(row - 1, col - 1); }

    WorkbookLayout layout;
    std::optional<SheetModel> sheet;
};

// Title, two information rows, two header rows, three report rows and the footer: rows 1 to
// 9. Without a footer the sheet ends with the last report row.
TEST_F(BuildWorkbookSheetTest, SheetRowCountCountsEveryRowTheSheetFills)
{
    // 1 title + 2 information + 2 header + 3 report + 1 footer rows make 9; clearing the footer
    // gives 8.
    EXPECT_EQ(SheetRowCount(layout), 9);
    EXPECT_EQ(sheet->rowCount(), 9);
    WorkbookLayout bare = layout;
    bare.FooterCells.clear();
    EXPECT_EQ(SheetRowCount(bare), 8);
    EXPECT_EQ(BuildWorkbookSheet(bare).rowCount(), 8);
    bare.StyledFooterRow = true; // an empty footer row that carries the look
    EXPECT_EQ(SheetRowCount(bare), 9);
    EXPECT_EQ(BuildWorkbookSheet(bare).rowCount(), 9);
}

TEST_F(BuildWorkbookSheetTest, TitleAndInformationRows)
{
    EXPECT_EQ(textAt(1, 1), QStringLiteral("标题"));
    EXPECT_TRUE(styleAt(1, 1).Bold);
    EXPECT_EQ(styleAt(1, 1).FontName, QStringLiteral("微软雅黑"));
    EXPECT_EQ(styleAt(1, 1).FontSize, 0); // the workbook's default size
    EXPECT_EQ(styleAt(1, 1).Align, SheetAlign::Centre);
    EXPECT_EQ(textAt(2, 1), QStringLiteral(" 统计部门 : 01 一处"));
    EXPECT_EQ(textAt(3, 1), QStringLiteral(" 开票日期 : 2024-01-01 至 2024-01-31"));
    EXPECT_EQ(styleAt(3, 1).Align, SheetAlign::Left);
    EXPECT_EQ(styleAt(3, 1).FontSize, 9);
    EXPECT_FALSE(styleAt(3, 1).Border);
    EXPECT_EQ(styleAt(2, 3).FontSize, 9); // beyond the merge: the body font only
    EXPECT_EQ(styleAt(2, 3).Align, SheetAlign::General);
    // The merges come in order: the title across all three columns, each information line across
    // InfoMergeColumns columns, then the two header merges as given, shifted to 0-based.
    const std::vector<SheetRange> expected = {{0, 0, 0, 2}, {1, 0, 1, 1}, {2, 0, 2, 1}, {3, 0, 4, 0}, {3, 1, 3, 2}};
    EXPECT_EQ(sheet->merges(), expected);
}

TEST_F(BuildWorkbookSheetTest, HeaderRowsWidthsAndFill)
{
    EXPECT_EQ(textAt(4, 2), QStringLiteral("组"));
    EXPECT_EQ(typeAt(4, 3), SheetModel::CellType::Empty); // merged into B4
    EXPECT_EQ(textAt(5, 3), QStringLiteral("乙"));
    EXPECT_EQ(typeAt(5, 1), SheetModel::CellType::Empty); // merged into A4
    for (int row : {4, 5}) {
        for (int col : {1, 2, 3}) {
            const CellStyle& s = styleAt(row, col);
            // Every header cell, merged away or not, gets the header fill, a border, centring and
            // the 9-point body font.
            EXPECT_EQ(s.Fill, std::optional<std::uint32_t>(0xC0C0FF)) << row << ',' << col;
            EXPECT_TRUE(s.Border);
            EXPECT_EQ(s.Align, SheetAlign::Centre);
            EXPECT_EQ(s.FontSize, 9);
        }
    }
    // In these cases each 110 width units make one character of column width: 550, 1100 and 2200
    // give 5, 10 and 20.
    EXPECT_DOUBLE_EQ(sheet->columnWidth(0), 5.0);
    EXPECT_DOUBLE_EQ(sheet->columnWidth(1), 10.0);
    EXPECT_DOUBLE_EQ(sheet->columnWidth(2), 20.0);
}

// A number or date the spreadsheet would show as "###" widens its column; a column wide
// enough keeps its width.
TEST_F(BuildWorkbookSheetTest, AColumnGrowsToShowEveryNumberWhole)
{
    layout.RowCount = 4;
    const auto rows = layout.BodyRow;
    // Rows 1 to 3 come from the fixture's callback; a fourth row puts a long value in each column
    // to test widening.
    layout.BodyRow = [rows](int i, ExportBodyRow& row) {
        if (i < 4)
            return rows(i, row);
        row.add(1, ExportCellKind::Serial, QStringLiteral("100000"));    // 6 characters > 5
        row.add(2, ExportCellKind::Text, QStringLiteral("-1234567.5")); // 10 characters, not more than 10
        row.addAmount(3, Money::fromUnits(-123456789012345));            // "-1234567890123.45": 17 < 20
    };
    const SheetModel wide = BuildWorkbookSheet(layout);
    // Only column 1 grows, to the 6 characters of 100000; the other values fit their widths.
    EXPECT_DOUBLE_EQ(wide.columnWidth(0), 6.0);
    EXPECT_DOUBLE_EQ(wide.columnWidth(1), 10.0);
    EXPECT_DOUBLE_EQ(wide.columnWidth(2), 20.0);

    layout.Header.Widths = {550, 1100, 1100};
    const SheetModel narrow = BuildWorkbookSheet(layout);
    // With the third width cut to 1100 (10 characters), the 17-character amount widens its column
    // to 17. The stored value is still the exact number.
    EXPECT_DOUBLE_EQ(narrow.columnWidth(2), 17.0);
    EXPECT_DOUBLE_EQ(narrow.number(9 - 1, 2), -1234567890123.45);
}

TEST_F(BuildWorkbookSheetTest, BodyCellsByKind)
{
    // Serial numbers count the report rows.
    for (int i = 1; i <= 3; ++i) {
        // Serial cells given empty text hold the report row's 1-based index as a centred number.
        EXPECT_EQ(typeAt(5 + i, 1), SheetModel::CellType::Number);
        EXPECT_EQ(numberAt(5 + i, 1), i);
        EXPECT_EQ(styleAt(5 + i, 1).Align, SheetAlign::Centre);
    }
    // Row 6: a date and an amount (12 345 6 cents).
    EXPECT_EQ(sheet->date(5, 1), QDate(2024, 1, 5));
    EXPECT_EQ(styleAt(6, 2).NumberFormat, QStringLiteral("yyyy-mm-dd"));
    EXPECT_EQ(styleAt(6, 2).Align, SheetAlign::Centre);
    EXPECT_DOUBLE_EQ(numberAt(6, 3), 1234.56);
    // An amount carries the #0.00 format and right alignment; 123456 units are 1234.56.
    EXPECT_EQ(styleAt(6, 3).NumberFormat, QStringLiteral("#0.00"));
    EXPECT_EQ(styleAt(6, 3).Align, SheetAlign::Right);
    // Row 7: forced text stays text; a plain number typed as text becomes a number, and
    // in the amount block it is right-aligned whatever the row asked.
    EXPECT_EQ(typeAt(7, 2), SheetModel::CellType::Text);
    EXPECT_EQ(textAt(7, 2), QStringLiteral("00012"));
    EXPECT_EQ(styleAt(7, 2).Align, SheetAlign::Centre);
    EXPECT_EQ(typeAt(7, 3), SheetModel::CellType::Number);
    EXPECT_DOUBLE_EQ(numberAt(7, 3), 15.5);
    EXPECT_EQ(styleAt(7, 3).Align, SheetAlign::Right);
    // Row 8: a date cell holding a label keeps the label.
    EXPECT_EQ(typeAt(8, 2), SheetModel::CellType::Text);
    EXPECT_EQ(textAt(8, 2), QStringLiteral("合  计"));
    EXPECT_EQ(textAt(8, 3), QStringLiteral("现金"));
}

TEST_F(BuildWorkbookSheetTest, RowFillWrapFontsAndBorders)
{
    // The cell's own fill wins over the row fill. The row's other cells carry 0xC0C0FF, the value
    // kExportFillRgb gives in the style.
    EXPECT_EQ(styleAt(8, 3).Fill, std::optional<std::uint32_t>(0xFFE0C0));
    for (int col : {1, 2, 3}) {
        // Wrap is set on every cell of the wrapping row and on no cell of the next row; row 1 sets
        // no fill.
        EXPECT_TRUE(styleAt(6, col).Wrap);
        EXPECT_FALSE(styleAt(6, col).Fill.has_value());
        EXPECT_FALSE(styleAt(7, col).Wrap);
        if (col < 3) {
            EXPECT_EQ(styleAt(8, col).Fill, std::optional<std::uint32_t>(0xC0C0FF));
        }
        for (int row = 6; row <= 8; ++row) {
            EXPECT_TRUE(styleAt(row, col).Border) << row << ',' << col;
            EXPECT_EQ(styleAt(row, col).FontName, QStringLiteral("微软雅黑"));
            EXPECT_EQ(styleAt(row, col).FontSize, 9);
        }
    }
}

TEST_F(BuildWorkbookSheetTest, FooterOnTheRowAfterTheReportWithTheDefaultFont)
{
    EXPECT_EQ(sheet->rowCount(), 9);
    EXPECT_EQ(textAt(9, 2), QStringLiteral("收款人:"));
    // Footer cells get the default CellStyle except for the alignment a cell asks for. Column 1 of
    // the footer row is given nothing and has the default style too.
    EXPECT_EQ(styleAt(9, 2), CellStyle());
    EXPECT_EQ(textAt(9, 5), QStringLiteral("经理:")); // beyond the grid's columns
    EXPECT_EQ(styleAt(9, 5).Align, SheetAlign::Centre);
    EXPECT_FALSE(styleAt(9, 5).Border);
    EXPECT_EQ(styleAt(9, 1), CellStyle());
}

// A table's workbook: a hidden column is left out (and out of the header merge it was in),
// cells by export kind, blank cells a row gave keep their kind's look, fills by row kind.
TEST(TableWorkbookLayout, ColumnsCellsAndFillsFromTheTable)
{
    // Builds a column from top and bottom captions, a width and an export kind; the rest of
    // TableColumn keeps its defaults.
    const auto column = [](const QString& top, const QString& bottom, int width, ExportCellKind kind) {
        TableColumn c;
        c.Captions = {top, bottom};
        c.Width = width;
        c.Export = kind;
        return c;
    };
    ReportTable table;
    TableColumn code = column(QStringLiteral("发票"), QStringLiteral("代号"), 900, ExportCellKind::Text);
    // With the third table column hidden, the grid has five columns, and the table's later columns
    // move one grid column to the left.
    code.Hidden = true;
    table.setColumns({column(QStringLiteral("序"), QStringLiteral("序"), 550, ExportCellKind::Serial),
                      column(QStringLiteral("发票"), QStringLiteral("号码"), 2200, ExportCellKind::ForcedText), code,
                      column(QStringLiteral("发票"), QStringLiteral("日期"), 1100, ExportCellKind::Date),
                      column(QStringLiteral("金额"), QStringLiteral("金额"), 1320, ExportCellKind::Amount),
                      column(QStringLiteral("备注"), QStringLiteral("备注"), 1100, ExportCellKind::Text)});
    TableRow bill;
    bill.set(0, QStringLiteral("1"));
    bill.set(1, QStringLiteral("00012"));
    bill.set(2, QStringLiteral("K9"));
    bill.set(3, QStringLiteral("2024-02-29"));
    // -5 units are -0.05.
    bill.setAmount(4, Money::fromUnits(-5));
    table.appendRow(bill);
    TableRow blank;
    blank.set(0, QStringLiteral("2"));
    blank.set(1, QString());
    blank.set(3, QString());
    table.appendRow(blank);
    TableRow total;
    total.Kind = RowKind::Total;
    total.set(1, QStringLiteral("合计"));
    total.setAmount(4, Money::fromUnits(-5));
    table.appendRow(total);

    TableWorkbook parts;
    parts.Title = QStringLiteral("发票清单");
    // Each fill gives a row kind, a colour, a column range and a flag. The total fill covers
    // columns 2 to 4 and its flag limits it to cells holding a value; the data fill starts at
    // column 5.
    parts.Fills = {{RowKind::Total, 0xFFC0C0, 2, 4, true}, {RowKind::Data, 0xC0FFFF, 5, 0, false}};
    const WorkbookLayout layout = TableWorkbookLayout(table, parts);
    EXPECT_EQ(layout.Header.Rows, (QList<QStringList>{{QStringLiteral("序"), QStringLiteral("发票"), QStringLiteral("发票"),
                                                       QStringLiteral("金额"), QStringLiteral("备注")},
                                                      {QStringLiteral("序"), QStringLiteral("号码"), QStringLiteral("日期"),
                                                       QStringLiteral("金额"), QStringLiteral("备注")}}));
    EXPECT_EQ(layout.Header.Widths, (QList<int>{550, 2200, 1100, 1320, 1100}));
    // A column whose two captions are equal merges its two header rows. The two 发票 columns left
    // after hiding the code share a merged top cell across columns 2 and 3.
    EXPECT_EQ(layout.HeaderMerges, (QList<SheetBlock>{{4, 1, 5, 1}, {4, 2, 4, 3}, {4, 4, 5, 4}, {4, 5, 5, 5}}));
    // The one Amount column, grid column 4, bounds the amount block on both sides.
    EXPECT_EQ(layout.FirstAmountColumn, 4);
    EXPECT_EQ(layout.LastAmountColumn, 4);

    const SheetModel sheet = BuildWorkbookSheet(layout);
    const auto style = [&](int row, int col) { return sheet.style(sheet.styleOf(row - 1, col - 1)); };
    // With 0-based accessors, row 5 is sheet row 6, the first report row.
    EXPECT_EQ(sheet.number(5, 0), 1);
    EXPECT_EQ(sheet.type(5, 1), SheetModel::CellType::Text);
    EXPECT_EQ(sheet.text(5, 1), QStringLiteral("00012"));
    EXPECT_EQ(sheet.date(5, 2), QDate(2024, 2, 29));
    EXPECT_DOUBLE_EQ(sheet.number(5, 3), -0.05);
    // Row 7: blanks the row gave, centred as their kinds are, the date one with its format.
    EXPECT_EQ(sheet.type(6, 1), SheetModel::CellType::Empty);
    EXPECT_EQ(style(7, 2).Align, SheetAlign::Centre);
    EXPECT_EQ(style(7, 3).Align, SheetAlign::Centre);
    EXPECT_EQ(style(7, 3).NumberFormat, QStringLiteral("yyyy-mm-dd"));
    // Data rows filled from column 5 on, blank or not.
    EXPECT_EQ(style(6, 5).Fill, std::optional<std::uint32_t>(0xFFFFC0));
    EXPECT_EQ(style(7, 5).Fill, std::optional<std::uint32_t>(0xFFFFC0));
    EXPECT_EQ(style(7, 4).Fill, std::nullopt);
    // The total: columns 2 to 4, only the cells holding a value.
    EXPECT_EQ(style(8, 2).Fill, std::optional<std::uint32_t>(0xC0C0FF));
    // Column 3 of the total holds no value, so the value-only fill leaves it out; column 1 lies
    // outside columns 2 to 4.
    EXPECT_EQ(style(8, 3).Fill, std::nullopt);
    EXPECT_EQ(style(8, 4).Fill, std::optional<std::uint32_t>(0xC0C0FF));
    EXPECT_EQ(style(8, 1).Fill, std::nullopt);
    EXPECT_EQ(sheet.text(7, 1), QStringLiteral("合计"));
}

} // namespace

} // namespace kestrune
