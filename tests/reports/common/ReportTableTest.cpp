/*
 * Tests ReportTable, which holds column definitions, a two-row header and body rows. The body rows
 * are either held in the table or made on demand from a shared list of records. Header spans come
 * from the columns' captions and groups. Row reads outside the body give an empty row, and
 * column-width changes outside the column range do nothing. Tests also cover FittingColumnWidths,
 * which widens columns so that cell texts and header captions fit. It is measured here with
 * FixedTextWidths at 100 twips a character plus 120 of padding.
 */
#include "reports/common/ReportTable.h"

#include "support/FixedTextWidths.h"

#include <gtest/gtest.h>

namespace kestrune {

namespace {

// A column whose one caption fills both header rows and is marked Single, so the header merges it
// downward into one cell.
TableColumn single(const QString& caption, int width = 1000)
{
    TableColumn c;
    c.Captions = {caption, caption};
    c.Width = width;
    c.Single = true;
    return c;
}

// A column with a title in the first header row and its own caption in the second. Adjacent
// columns of the same group merge their titles across; group -1 means no group, so columns merge
// by matching title only.
TableColumn member(const QString& title, const QString& caption, int group = -1)
{
    TableColumn c;
    c.Captions = {title, caption};
    c.Width = 1200;
    c.Group = group;
    return c;
}

// 序 | 增值税发票: 专用 普通 | 停车费 (item 1): 金额 税额 | 停车费 (item 2): 金额 税额 | 合计
ReportTable invoiceAndTwoItemsOfOneName()
{
    ReportTable table;
    table.setColumns({single(QStringLiteral("序")), member(QStringLiteral("增值税发票"), QStringLiteral("专用发票")),
                      member(QStringLiteral("增值税发票"), QStringLiteral("普通发票")),
                      member(QStringLiteral("停车费"), QStringLiteral("金额"), 0),
                      member(QStringLiteral("停车费"), QStringLiteral("税额6%"), 0),
                      member(QStringLiteral("停车费"), QStringLiteral("金额"), 1),
                      member(QStringLiteral("停车费"), QStringLiteral("税额6%"), 1), single(QStringLiteral("合计"))});
    return table;
}

TEST(ReportTableTest, HeaderSpansMergeSinglesDownAndEachGroupAcross)
{
    const ReportTable table = invoiceAndTwoItemsOfOneName();
    // Each span reads as top row, first column, rows down, columns across. Columns 3–6 all carry
    // the title 停车费, but groups 0 and 1 give two spans of two rather than one span of four.
    const QList<CellSpan> expected = {{0, 0, 2, 1}, {0, 1, 1, 2}, {0, 3, 1, 2}, {0, 5, 1, 2}, {0, 7, 2, 1}};
    EXPECT_EQ(table.headerSpans(), expected);
    EXPECT_EQ(table.caption(1, 4), QStringLiteral("税额6%"));
    // Row 2 lies below the two header rows, and column 8 lies past the eight columns; both give an
    // empty caption rather than failing.
    EXPECT_EQ(table.caption(2, 4), QString());
    EXPECT_EQ(table.caption(0, 8), QString());
}

TEST(ReportTableTest, HeaderSpansOfColumnsWithoutAGroupMergeByTitle)
{
    ReportTable table;
    table.setColumns({member(QStringLiteral("甲"), QStringLiteral("1")), member(QStringLiteral("甲"), QStringLiteral("2")),
                      member(QStringLiteral("乙"), QStringLiteral("3")),
                      // Not marked single, but one caption over both rows: one cell down.
                      member(QStringLiteral("收款方式"), QStringLiteral("收款方式")),
                      member(QStringLiteral("甲"), QStringLiteral("4"))});
    // The ungrouped 甲 columns 0 and 1 merge because they are adjacent. 乙 is alone, so it gets no
    // span. The last 甲 is cut off from the first two by other titles, so it stays unmerged.
    const QList<CellSpan> expected = {{0, 0, 1, 2}, {0, 3, 2, 1}};
    EXPECT_EQ(table.headerSpans(), expected);
}

TEST(ReportTableTest, OneHeaderRowMergesNothing)
{
    ReportTable table = invoiceAndTwoItemsOfOneName();
    table.setHeaderRowCount(1);
    // With a single header row there is no second row to merge into and no pair of rows to span,
    // so no span is made at all.
    EXPECT_TRUE(table.headerSpans().isEmpty());
}

TEST(ReportTableTest, TableColumnFromAHeaderPlanColumnKeepsItsGroup)
{
    // The plan column's title, caption, width and group carry over. The column is not Single, and
    // its header text is centred.
    const TableColumn c = TableColumnFrom(HeaderColumn::member(QStringLiteral("停车费"), QStringLiteral("物业30%"), 1400, 3));
    EXPECT_EQ(c.Captions, (QStringList{QStringLiteral("停车费"), QStringLiteral("物业30%")}));
    EXPECT_EQ(c.Width, 1400);
    EXPECT_EQ(c.Group, 3);
    EXPECT_FALSE(c.Single);
    EXPECT_EQ(c.HeaderAlign, GridAlign::Centre);
}

TEST(ReportTableTest, HeldRowsAreAppendedEditedAndCleared)
{
    ReportTable table = invoiceAndTwoItemsOfOneName();
    TableRow bill;
    bill.set(0, QStringLiteral("1"));
    bill.setAmount(3, Money::fromUnits(-1050));
    table.appendRow(bill);
    TableRow total;
    total.Kind = RowKind::Total;
    total.set(7, QStringLiteral("合计"));
    table.appendRow(total);

    ASSERT_EQ(table.rowCount(), 2);
    const TableRow first = table.row(0);
    // Setting cell 3 grows Cells to index 3 + 1. Cells never set in between exist but are empty,
    // and they carry no amount.
    ASSERT_EQ(first.Cells.size(), 4); // grown to the last cell set
    // setAmount also stores the text, reading the units as hundredths: -1050 units become
    // "-10.50".
    EXPECT_EQ(first.text(3), QStringLiteral("-10.50"));
    EXPECT_EQ(first.cell(3)->Amount, Money::fromUnits(-1050));
    EXPECT_FALSE(first.cell(1)->Amount.has_value());
    // cell() returns a null pointer past the last cell, while text() gives an empty string there.
    EXPECT_EQ(first.cell(4), nullptr);
    EXPECT_EQ(first.text(6), QString());
    EXPECT_EQ(table.row(1).Kind, RowKind::Total);
    // Outside the body: an empty data row.
    EXPECT_TRUE(table.row(2).Cells.isEmpty());
    EXPECT_TRUE(table.row(-1).Cells.isEmpty());

    // rowAt gives a writable row of the table, so the edit is seen through later calls to row().
    table.rowAt(0).set(1, QStringLiteral("00012345"));
    EXPECT_EQ(table.row(0).text(1), QStringLiteral("00012345"));

    table.clearRows();
    EXPECT_EQ(table.rowCount(), 0);
    // Clearing the body leaves the eight columns in place.
    EXPECT_EQ(table.columnCount(), 8);
}

struct Bill {
    QString number;
    Money amount;
};

TableRow billRow(int index, const Bill& bill)
{
    TableRow row;
    // Records are numbered from 1 in the first cell, so record index 2 shows "3".
    row.set(0, QString::number(index + 1));
    row.set(1, bill.number);
    row.setAmount(3, bill.amount);
    return row;
}

TEST(ReportTableTest, MappedRowsAreMadeOnDemandFromTheRecords)
{
    auto bills = std::make_shared<QList<Bill>>(QList<Bill>{{QStringLiteral("A1"), Money::fromUnits(100)},
                                                           {QStringLiteral("A2"), Money::fromUnits(250)},
                                                           {QStringLiteral("A3"), Money::fromUnits(-5)}});
    int made = 0;
    ReportTable table = invoiceAndTwoItemsOfOneName();
    table.appendRow(TableRow()); // replaced by the source
    // Setting a source drops the empty row held before it: rowCount below is 3 rather than 4.
    table.setRowSource(ReportTable::mappedRows<Bill>(bills, [&made](int index, const Bill& bill) {
        ++made;
        return billRow(index, bill);
    }));
    EXPECT_EQ(made, 0);
    ASSERT_EQ(table.rowCount(), 3);
    const TableRow third = table.row(2);
    // Rows are built only when read, and only the one read. Reading row 3, past the three records,
    // calls the mapper not at all.
    EXPECT_EQ(made, 1); // only the row asked for
    EXPECT_EQ(third.text(0), QStringLiteral("3"));
    EXPECT_EQ(third.text(1), QStringLiteral("A3"));
    EXPECT_EQ(third.text(3), QStringLiteral("-0.05"));
    EXPECT_TRUE(table.row(3).Cells.isEmpty());
    EXPECT_EQ(made, 1);

    // A copy of the table shares the records; they live as long as a table needs them.
    const ReportTable copy = table;
    bills.reset();
    table = ReportTable();
    EXPECT_EQ(copy.row(1).text(3), QStringLiteral("2.50"));
}

TEST(ReportTableTest, RowsAddedToAMappedTableFollowItsRows)
{
    auto bills = std::make_shared<QList<Bill>>(QList<Bill>{{QStringLiteral("A1"), Money::fromUnits(100)},
                                                           {QStringLiteral("A2"), Money::fromUnits(250)}});
    ReportTable table = invoiceAndTwoItemsOfOneName();
    table.setRowSource(ReportTable::mappedRows<Bill>(bills, billRow));
    TableRow total;
    total.Kind = RowKind::Total;
    total.setAmount(3, Money::fromUnits(350));
    // A row appended after a source is set goes after the mapped rows, so the total becomes row 2
    // of 3.
    table.appendRow(total);
    ASSERT_EQ(table.rowCount(), 3);
    EXPECT_EQ(table.row(0).text(1), QStringLiteral("A1"));
    EXPECT_EQ(table.row(2).Kind, RowKind::Total);

    ReportTable edited = invoiceAndTwoItemsOfOneName();
    edited.setRowSource(ReportTable::mappedRows<Bill>(bills, billRow));
    // Editing a mapped row keeps the edit on top of the row the mapper makes. The record itself
    // stays unchanged, and so does the row count.
    edited.rowAt(1).set(2, QStringLiteral("作废"));
    ASSERT_EQ(edited.rowCount(), 2);
    EXPECT_EQ(edited.row(1).text(1), QStringLiteral("A2"));
    EXPECT_EQ(edited.row(1).text(2), QStringLiteral("作废"));
    EXPECT_EQ(bills->at(1).number, QStringLiteral("A2"));
}

TEST(ReportTableTest, AnEmptySourceHasNoRows)
{
    ReportTable table;
    // A null record list counts as no records.
    table.setRowSource(ReportTable::mappedRows<Bill>(nullptr, billRow));
    EXPECT_EQ(table.rowCount(), 0);
    EXPECT_TRUE(table.row(0).Cells.isEmpty());
}

TEST(ReportTableTest, ColumnWidthsOnlyGrowAndHiddenColumnsStayHidden)
{
    ReportTable table;
    table.setColumns({single(QStringLiteral("部门"), 1500), single(QStringLiteral("代码"), 0)});
    table.column(1); // exists
    TableColumn hidden = single(QStringLiteral("代号"), 0);
    hidden.Hidden = true;
    table.appendColumn(hidden);

    // growColumnWidth only raises a width: 1200 leaves 1500 alone, while 2100 replaces it.
    table.growColumnWidth(0, 1200);
    EXPECT_EQ(table.column(0).Width, 1500);
    table.growColumnWidth(0, 2100);
    EXPECT_EQ(table.column(0).Width, 2100);
    table.growColumnWidth(1, 800);
    EXPECT_EQ(table.column(1).Width, 800);
    // A hidden column keeps width 0 whatever growth is asked for.
    table.growColumnWidth(2, 3000);
    EXPECT_EQ(table.column(2).Width, 0);
    EXPECT_TRUE(table.column(2).Hidden);
    // Indexes past either end are ignored, and no column is added.
    table.growColumnWidth(3, 3000); // outside: nothing
    table.growColumnWidth(-1, 3000);
    EXPECT_EQ(table.columnCount(), 3);

    // setColumnWidth sets the width outright, even when it is narrower.
    table.setColumnWidth(0, 900);
    EXPECT_EQ(table.column(0).Width, 900);
}

// 序 (500) | 金额 (1400) | 付款人 (1200, wraps by taller rows) | 代号 (hidden) | 停车费: 开发商 物业
// (600 each) | 说明 (3000)
ReportTable fittingTable()
{
    ReportTable table;
    TableColumn payer = single(QStringLiteral("付款人"), 1200);
    // A tall row height lets this column's text wrap into a taller row instead of widening the
    // column.
    payer.TallRowHeight = 600;
    TableColumn code = single(QStringLiteral("代号"), 0);
    code.Hidden = true;
    TableColumn developer = member(QStringLiteral("停车费"), QStringLiteral("开发商"), 1);
    TableColumn company = member(QStringLiteral("停车费"), QStringLiteral("物业"), 1);
    developer.Width = company.Width = 600;
    table.setColumns({single(QStringLiteral("序"), 500), single(QStringLiteral("金额"), 1400), payer, code, developer,
                      company, single(QStringLiteral("说明"), 3000)});
    return table;
}

TEST(FittingColumnWidths, ATextThatDoesNotFitWidensItsColumnOnly)
{
    FixedTextWidths widths; // 100 twips a character
    const ReportTable table = fittingTable();
    TableRow bill;
    bill.set(0, QStringLiteral("100000"));            // 600 + 120 > 500
    bill.setAmount(1, Money::fromUnits(1229210282)); // "12292102.82": 1100 + 120 < 1400
    bill.set(2, QStringLiteral("某某物业管理有限公司第一分公司")); // wraps in a taller row
    bill.set(3, QStringLiteral("0123456789012345"));  // hidden
    bill.set(6, QStringLiteral("现金"));
    TableRow total;
    total.setAmount(1, Money::fromUnits(12292102820)); // "122921028.20": 1200 + 120 < 1400
    total.set(4, QStringLiteral("1234567.00"));        // 1000 + 120
    // Header: 序 500 ok; 开发商 300 + 120 ok in 600; 停车费 spans 1200: ok.
    EXPECT_EQ(FittingColumnWidths(table, {bill, total}, QFont()),
              (QList<int>{720, 1400, 1200, 0, 1120, 600, 3000}));

    TableRow wider;
    wider.setAmount(1, Money::fromUnits(-123456789012)); // "-1234567890.12": 1400 + 120
    // Only the given rows count, so column 0 falls back to its 500 and column 4 to its 600. Column
    // 1 needs 14 characters, 1400 + 120 = 1520.
    EXPECT_EQ(FittingColumnWidths(table, {wider}, QFont()), (QList<int>{500, 1520, 1200, 0, 600, 600, 3000}));
    // Rows not given do not count: the header alone fits.
    EXPECT_EQ(FittingColumnWidths(table, {}, QFont()), (QList<int>{500, 1400, 1200, 0, 600, 600, 3000}));
}

TEST(FittingColumnWidths, AHeaderCaptionWiderThanItsCellsWidensTheLastColumnItSpans)
{
    FixedTextWidths widths; // 100 twips a character
    ReportTable table = fittingTable();
    TableColumn developer = table.column(4);
    TableColumn company = table.column(5);
    developer.Captions = {QStringLiteral("地下停车场车位管理费"), QStringLiteral("开发商比例列")};
    company.Captions = {QStringLiteral("地下停车场车位管理费"), QStringLiteral("物业")};
    QList<TableColumn> columns = table.columns();
    columns[4] = developer;
    columns[5] = company;
    columns[0].Captions = {QStringLiteral("序号列"), QStringLiteral("序号列")};
    table.setColumns(columns);
    // 序号列 over both rows: 300 + 120 < 500, kept. 开发商比例列: 600 + 120 = 720. The title
    // (1000 + 120) over 720 + 600 = 1320 fits.
    EXPECT_EQ(FittingColumnWidths(table, {}, QFont()), (QList<int>{500, 1400, 1200, 0, 720, 600, 3000}));

    columns[4].Captions[0] = columns[5].Captions[0] = QStringLiteral("地下停车场车位管理费及其他");
    table.setColumns(columns);
    // 1300 + 120 = 1420 over 720 + 600: the last column of the group gets the 100 lacking.
    EXPECT_EQ(FittingColumnWidths(table, {}, QFont()), (QList<int>{500, 1400, 1200, 0, 720, 700, 3000}));
}

// A caption over several columns grows them by no more than the text limit in total, in
// whichever column the growth falls; without a limit it grows
// as far as it needs. An amount under it still gets its whole width.
TEST(FittingColumnWidths, ASpannedCaptionGrowsItsColumnsByNoMoreThanTheTextLimit)
{
    FixedTextWidths widths; // 100 twips a character
    ReportTable table = fittingTable();
    QList<TableColumn> columns = table.columns();
    const QString longName(240, QChar(u'费')); // 24000 + 120 twips
    columns[4].Captions[0] = columns[5].Captions[0] = longName;
    table.setColumns(columns);
    TableRow total;
    total.set(4, QStringLiteral("12345678901234.00")); // 1700 + 120: a figure, never cut

    // A limit of 0 lets a spanned caption grow its columns as far as it needs. Any other value
    // caps the total growth across the span.
    struct Case {
        const char* what;
        QList<TableRow> rows;
        int limit;
        QList<int> expected;
    };
    const QList<Case> cases = {
        // 600 + 600 spanned: it lacks 22920, the limit gives 2000 of it.
        {"limited", {}, 2000, {500, 1400, 1200, 0, 600, 2600, 3000}},
        {"unlimited", {}, 0, {500, 1400, 1200, 0, 600, 23520, 3000}},
        // The figure widens its own column to 1820 first; the caption then adds the limit.
        {"limited, with a figure", {total}, 2000, {500, 1400, 1200, 0, 1820, 2600, 3000}},
        // A limit above what it lacks: the caption is whole.
        {"limit to spare", {}, 30000, {500, 1400, 1200, 0, 600, 23520, 3000}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FittingColumnWidths(table, c.rows, QFont(), c.limit), c.expected) << c.what;
    }
}

} // namespace

} // namespace kestrune
