#include "reports/common/windows/ReportGrid.h"

#include "ports/TextWidth.h"
#include "reports/common/WorkbookLayout.h"
#include "support/FixedTextWidths.h"

#include <QFontMetrics>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace kestrune {

namespace {

TEST(ReportGridTest, ColoursAreGivenBlueGreenRed)
{
    EXPECT_EQ(fromBgr(0xFFC0C0), QColor(0xC0, 0xC0, 0xFF));
    EXPECT_EQ(fromBgr(0xC0E0FF), QColor(0xFF, 0xE0, 0xC0));
    EXPECT_EQ(fromBgr(0xFFFFC0), QColor(0xC0, 0xFF, 0xFF));
    EXPECT_EQ(fromBgr(0xFF0000), QColor(0x00, 0x00, 0xFF));
    EXPECT_EQ(fromBgr(0x000080), QColor(0x80, 0x00, 0x00));
}

TEST(ReportGridTest, TwipsAreFifteenToAPixelAtNinetySixDpi)
{
    EXPECT_EQ(TwipsToPixels(1200, 96), 80);
    EXPECT_EQ(TwipsToPixels(600, 96), 40);
    EXPECT_EQ(TwipsToPixels(1200, 144), 120);
    EXPECT_DOUBLE_EQ(PixelsToTwips(80, 96), 1200.0);
}

// Two header rows of five columns: 序 (single), a group of two, 合计 and 付款人 (singles).
void FillHeader(ReportGrid& grid)
{
    grid.setColumnCount(5);
    grid.setRowCount(4);
    grid.setFixedRows(2);
    grid.setFixedCols(1);
    const QStringList row0 = {QStringLiteral("序"), QStringLiteral("车位费"), QStringLiteral("车位费"),
        QStringLiteral("合计"), QStringLiteral("付款人")};
    const QStringList row1 = {QStringLiteral("序"), QStringLiteral("开发商70%"), QStringLiteral("物业30%"),
        QStringLiteral("合计"), QStringLiteral("付款人")};
    for (int c = 0; c < 5; ++c) {
        grid.setText(0, c, row0[c]);
        grid.setText(1, c, row1[c]);
    }
}

TEST(ReportGridTest, GeometryIsKeptInTwips)
{
    ReportGrid grid;
    grid.setColumnCount(3);
    grid.setRowCount(3);
    grid.setColWidth(0, 1200);
    grid.setColWidth(2, 0);
    grid.setRowHeight(1, 600);
    EXPECT_EQ(grid.colWidth(0), 1200);
    EXPECT_EQ(grid.columnWidth(0), TwipsToPixels(1200, grid.logicalDpiX()));
    EXPECT_TRUE(grid.isColumnHidden(2));
    EXPECT_EQ(grid.colWidth(2), 0);
    EXPECT_EQ(grid.rowHeight(1), 600);
    EXPECT_EQ(grid.rowHeight(2), grid.defaultRowHeight());
    grid.setColWidth(2, 900); // a width again shows the column
    EXPECT_FALSE(grid.isColumnHidden(2));

    // Widths and heights move with inserted and removed rows and columns.
    grid.insertColumn(0);
    EXPECT_EQ(grid.colWidth(1), 1200);
    grid.setRowCount(1);
    grid.setRowCount(3);
    EXPECT_EQ(grid.rowHeight(1), grid.defaultRowHeight());
}

TEST(ReportGridTest, AlignmentsResolveCellThenColumnThenGeneral)
{
    ReportGrid grid;
    FillHeader(grid);
    grid.setText(2, 3, QStringLiteral("12.50"));
    grid.setText(2, 4, QStringLiteral("张三"));
    grid.setText(2, 2, QStringLiteral("-3.00"));
    grid.setText(2, 0, QStringLiteral("1"));
    EXPECT_EQ(grid.effectiveAlignment(2, 3), Qt::AlignRight | Qt::AlignVCenter); // number: right
    EXPECT_EQ(grid.effectiveAlignment(2, 4), Qt::AlignLeft | Qt::AlignVCenter);  // text: left

    grid.setColAlignment(3, GridAlign::Centre);
    EXPECT_EQ(grid.effectiveAlignment(2, 3), Qt::AlignCenter);
    grid.setCellAlignment(2, 3, GridAlign::Left);
    EXPECT_EQ(grid.effectiveAlignment(2, 3), Qt::AlignLeft | Qt::AlignVCenter);
    EXPECT_EQ(Qt::Alignment(grid.item(2, 3)->textAlignment()), Qt::AlignLeft | Qt::AlignVCenter);

    // A fixed column's cells, body rows included, follow its header alignment.
    grid.setFixedAlignment(0, GridAlign::Centre);
    EXPECT_EQ(grid.effectiveAlignment(2, 0), Qt::AlignCenter);
    EXPECT_EQ(grid.effectiveAlignment(0, 0), Qt::AlignCenter);
    grid.setColAlignment(2, GridAlign::Left);
    EXPECT_EQ(grid.effectiveAlignment(0, 2), Qt::AlignLeft | Qt::AlignVCenter); // header: fixed alignment
    grid.setFixedAlignment(2, GridAlign::Right);
    EXPECT_EQ(grid.effectiveAlignment(0, 2), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(grid.effectiveAlignment(2, 2), Qt::AlignLeft | Qt::AlignVCenter);
}

TEST(ReportGridTest, CellTextAndColoursOutsideTheGridAreHarmless)
{
    ReportGrid grid;
    grid.setColumnCount(2);
    grid.setRowCount(2);
    grid.setText(5, 5, QStringLiteral("x"));
    grid.setCellBackColor(-1, 0, Qt::red);
    EXPECT_EQ(grid.text(5, 5), QString());
    EXPECT_EQ(grid.text(1, 1), QString());
    grid.setCellBackColor(1, 1, fromBgr(0xFFC0C0));
    grid.setCellForeColor(1, 1, fromBgr(0xFF));
    EXPECT_EQ(grid.cellBackColor(1, 1), QColor(0xC0, 0xC0, 0xFF));
    EXPECT_EQ(grid.cellForeColor(1, 1), QColor(0xFF, 0, 0));
    grid.setCellBackColor(1, 1, QColor());
    EXPECT_FALSE(grid.cellBackColor(1, 1).isValid());
}

TEST(ReportGridTest, ClicksOnBodyAndFrozenCellsReportTheirCell)
{
    ReportGrid grid;
    FillHeader(grid);
    for (int c = 0; c < 5; ++c)
        grid.setColWidth(c, 1200);
    grid.setHeaderSpans({{0, 0, 2, 1}, {0, 1, 1, 2}, {0, 3, 2, 1}, {0, 4, 2, 1}});
    grid.resize(600, 300);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));

    QSignalSpy clicks(&grid, &QTableWidget::cellClicked);
    QSignalSpy doubleClicks(&grid, &QTableWidget::cellDoubleClicked);
    struct Case {
        int row, col;
    };
    for (const Case& c : {Case{2, 2}, Case{3, 0}, Case{1, 2}}) {
        const QRect rect = grid.cellRect(c.row, c.col);
        ASSERT_TRUE(rect.isValid());
        QWidget* target = grid.childAt(rect.center());
        ASSERT_NE(target, nullptr);
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(&grid, rect.center()));
        ASSERT_FALSE(clicks.isEmpty());
        const QList<QVariant> args = clicks.takeLast();
        EXPECT_EQ(args[0].toInt(), c.row);
        EXPECT_EQ(args[1].toInt(), c.col);
    }
    const QRect body = grid.cellRect(3, 3);
    QWidget* target = grid.childAt(body.center());
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(&grid, body.center()));
    QTest::mouseDClick(target, Qt::LeftButton, {}, target->mapFrom(&grid, body.center()));
    ASSERT_FALSE(doubleClicks.isEmpty());
    EXPECT_EQ(doubleClicks.last()[0].toInt(), 3);
    EXPECT_EQ(doubleClicks.last()[1].toInt(), 3);
    EXPECT_EQ(grid.currentRow(), 3);
    EXPECT_EQ(grid.currentColumn(), 3);
}

TEST(ReportGridTest, FixedRowsAndColumnsStayInPlaceWhileTheBodyScrolls)
{
    ReportGrid grid;
    FillHeader(grid);
    grid.setRowCount(40);
    for (int c = 0; c < 5; ++c)
        grid.setColWidth(c, 1500);
    grid.resize(300, 200);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    const QRect header = grid.cellRect(0, 2);
    const QRect serial = grid.cellRect(5, 0);
    const QRect corner = grid.cellRect(0, 0);
    grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum());
    grid.horizontalScrollBar()->setValue(grid.horizontalScrollBar()->maximum());
    EXPECT_EQ(grid.cellRect(0, 0), corner); // corner stays
    EXPECT_EQ(grid.cellRect(0, 2).top(), header.top());   // header row stays at the top
    EXPECT_LT(grid.cellRect(0, 4).left(), grid.viewport()->geometry().right());
    EXPECT_EQ(grid.cellRect(39, 0).left(), serial.left()); // serial column stays at the left
    EXPECT_TRUE(grid.cellRect(39, 0).isValid());

    // A body cell brought into view is not left under the frozen parts.
    const int frozenRight = grid.cellRect(39, 0).right();
    grid.scrollTo(grid.model()->index(39, 1));
    EXPECT_GT(grid.cellRect(39, 1).left(), frozenRight);
    grid.scrollTo(grid.model()->index(2, 3));
    EXPECT_GT(grid.cellRect(2, 3).top(), grid.cellRect(1, 3).bottom());
}

// The frozen parts take a section's size when the grid's header view changes it, also
// after the body scrolled: a frozen cell and the body cell beside it stay level.
TEST(ReportGridTest, FrozenPartsFollowEachResizedRowAndColumn)
{
    ReportGrid grid;
    FillHeader(grid);
    grid.setRowCount(60);
    for (int c = 0; c < 5; ++c)
        grid.setColWidth(c, 1500);
    grid.resize(300, 240);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum());
    grid.setRowHeight(55, 900); // 60 pixels at 96 DPI
    grid.setColWidth(0, 1200);  // the frozen column: 80 pixels
    grid.setColWidth(2, 0);     // hidden
    grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum());
    const QRect frozen = grid.cellRect(55, 0);
    const QRect body = grid.cellRect(55, 1);
    ASSERT_TRUE(frozen.isValid());
    ASSERT_TRUE(body.isValid());
    // A cell's rectangle leaves out the grid line after it.
    EXPECT_EQ(frozen.height() + 1, TwipsToPixels(900, grid.logicalDpiY()));
    EXPECT_EQ(frozen.top(), body.top());
    EXPECT_EQ(frozen.height(), body.height());
    EXPECT_EQ(frozen.width() + 1, TwipsToPixels(1200, grid.logicalDpiX()));
    // The header row leaves no room for the hidden column.
    EXPECT_EQ(grid.cellRect(0, 3).left() - grid.cellRect(0, 1).right(), 2);
    EXPECT_EQ(grid.cellRect(59, 0).top(), grid.cellRect(59, 4).top());
}

TableColumn Column(const QString& top, const QString& bottom, int width, GridAlign align = GridAlign::General)
{
    TableColumn c;
    c.Captions = {top, bottom};
    c.Width = width;
    c.Align = align;
    return c;
}

// 序 | 车位费: 开发商 物业 | 合计, with `rows` rows: serial and an amount.
ReportTable ParkingLikeTable(int rows)
{
    ReportTable table;
    table.setColumns({Column(QStringLiteral("序"), QStringLiteral("序"), 500, GridAlign::Centre),
                      Column(QStringLiteral("车位费"), QStringLiteral("开发商"), 1500),
                      Column(QStringLiteral("车位费"), QStringLiteral("物业"), 1500),
                      Column(QStringLiteral("合计"), QStringLiteral("合计"), 3000)});
    table.setFixedColumnCount(1);
    for (int i = 0; i < rows; ++i) {
        TableRow row;
        row.set(0, QString::number(i + 1));
        row.setAmount(3, Money::fromWhole(i));
        table.appendRow(row);
    }
    return table;
}

TEST(ReportGridTest, ShowsARangeOfATablesRowsUnderItsHeader)
{
    ReportTable table = ParkingLikeTable(5);
    TableRow total;
    total.Kind = RowKind::Total;
    total.Back = 0xFFC0C0;
    total.set(0, QStringLiteral("合计")).Fore = 0x0000FF;
    total.set(2, QStringLiteral("-1.00")).Align = GridAlign::Left;
    table.appendRow(total);

    ReportGrid grid;
    EXPECT_EQ(grid.showTable(table, 4, 10), 2); // cut at the table's end
    ASSERT_EQ(grid.rowCount(), 4);
    EXPECT_EQ(grid.fixedRows(), 2);
    EXPECT_EQ(grid.fixedCols(), 1);
    EXPECT_EQ(grid.text(1, 2), QStringLiteral("物业"));
    EXPECT_EQ(grid.rowSpan(0, 0), 2);
    EXPECT_EQ(grid.columnSpan(0, 1), 2);
    EXPECT_EQ(grid.text(2, 0), QStringLiteral("5"));
    EXPECT_EQ(grid.text(2, 3), QStringLiteral("4.00"));
    EXPECT_EQ(grid.effectiveAlignment(2, 0), Qt::AlignCenter);
    EXPECT_EQ(grid.text(3, 0), QStringLiteral("合计"));
    EXPECT_EQ(grid.cellForeColor(3, 0), QColor(0xFF, 0, 0));
    EXPECT_EQ(grid.effectiveAlignment(3, 2), Qt::AlignLeft | Qt::AlignVCenter);
    // The row's colour over every cell, those it does not hold included.
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(grid.cellBackColor(3, c), QColor(0xC0, 0xC0, 0xFF)) << c;
    EXPECT_FALSE(grid.cellBackColor(2, 3).isValid());
    EXPECT_FALSE(grid.wordWrap());

    // Nothing from the first row on: the header alone.
    EXPECT_EQ(grid.showTable(table, 6, 10), 0);
    EXPECT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(grid.showTable(table, 0, 0), 0);
    EXPECT_EQ(grid.rowCount(), 2);
    table.setWordWrap(true);
    EXPECT_EQ(grid.showTable(table), 6);
    EXPECT_TRUE(grid.wordWrap());
}

// Another page of the table on view replaces the rows only: the header stays, and with it
// where the user scrolled to; another table's header replaces it.
TEST(ReportGridTest, APageOfTheTableOnViewKeepsTheHeaderAndTheScrollPosition)
{
    ReportTable table = ParkingLikeTable(100);
    ReportGrid grid;
    grid.resize(200, 200);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    grid.showTable(table, 0, 40);
    grid.horizontalScrollBar()->setValue(grid.horizontalScrollBar()->maximum());
    const int across = grid.horizontalScrollBar()->value();
    ASSERT_GT(across, 0);
    EXPECT_TRUE(grid.showsTableHeader(table));
    grid.showTable(table, 40, 40);
    EXPECT_EQ(grid.text(2, 0), QStringLiteral("41"));
    EXPECT_EQ(grid.horizontalScrollBar()->value(), across);

    ReportTable wider = ParkingLikeTable(3);
    wider.setColumnWidth(3, 4000);
    EXPECT_FALSE(grid.showsTableHeader(wider));
    grid.showTable(wider);
    EXPECT_EQ(grid.colWidth(3), 4000);
    EXPECT_EQ(grid.rowCount(), 5);
    EXPECT_TRUE(grid.showsTableHeader(wider));
}

// No number is cut: a column too narrow for a text it shows grows to fit it at the grid's
// font, the table keeps the widths the grid needed (so its workbook is as wide), a column
// wide enough keeps its width, and widths only grow from page to page.
TEST(ReportGridTest, AColumnGrowsToShowEveryNumberWholeAndTheTableAndWorkbookFollow)
{
    ReportTable table = ParkingLikeTable(3);
    table.setColumnWidth(2, 6000);
    table.setColumnWidth(3, 1400);
    TableRow total;
    total.Kind = RowKind::Total;
    total.set(0, QStringLiteral("100000"));
    total.setAmount(3, Money::fromUnits(1229210282));
    table.appendRow(total);

    ReportGrid grid;
    QFont font = grid.font();
    font.setPointSize(24); // large enough that both texts overflow their design widths
    grid.setFont(font);
    const double serial = textWidth().widthTwips(QStringLiteral("100000"), grid.font());
    const double amount = textWidth().widthTwips(QStringLiteral("12292102.82"), grid.font());
    ASSERT_GT(serial, 500);
    ASSERT_GT(amount, 1400);

    EXPECT_EQ(grid.showTable(table, 3, 1), 1); // the last page: the total
    EXPECT_EQ(grid.text(2, 3), QStringLiteral("12292102.82"));
    EXPECT_GE(grid.colWidth(0), serial);
    EXPECT_GE(grid.colWidth(3), amount);
    // The room the style gives the cell's text, less the margin it draws inside it each
    // side, holds it whole.
    QStyleOptionViewItem option;
    option.initFrom(grid.viewport());
    option.rect = grid.visualRect(grid.model()->index(2, 3));
    option.font = grid.font();
    option.features = QStyleOptionViewItem::HasDisplay;
    option.text = grid.text(2, 3);
    const QRect textRoom = grid.style()->subElementRect(QStyle::SE_ItemViewItemText, &option, &grid);
    const int textMargin = grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1;
    EXPECT_GE(textRoom.width() - 2 * textMargin, QFontMetrics(grid.font()).horizontalAdvance(grid.text(2, 3)));
    EXPECT_EQ(grid.colWidth(2), 6000); // wide enough already
    for (int c = 0; c < table.columnCount(); ++c)
        EXPECT_EQ(table.column(c).Width, grid.colWidth(c)) << c;

    const int grown = grid.colWidth(3);
    grid.showTable(table, 0, 3); // short numbers only
    EXPECT_EQ(grid.colWidth(3), grown);
    EXPECT_EQ(grid.colWidth(0), table.column(0).Width);
    EXPECT_GE(grid.colWidth(0), serial);

    const WorkbookLayout layout = TableWorkbookLayout(table, TableWorkbook{});
    const SheetModel sheet = BuildWorkbookSheet(layout);
    for (int c = 0; c < table.columnCount(); ++c) {
        EXPECT_GE(layout.Header.Widths.value(c), grid.colWidth(c)) << c;
        EXPECT_GE(sheet.columnWidth(c), grid.colWidth(c) / kTwipsPerCharacter) << c;
    }
}

// A long name stops growing its column at half the grid's visible width and shows whole in
// its tooltip; an amount and a date wider than that still get all the room they need.
TEST(ReportGridTest, ALongTextGrowsItsColumnToHalfTheVisibleWidthWhileFiguresAreNeverCut)
{
    const FixedTextWidths widths; // 100 twips a character
    ReportTable table;
    TableColumn name = Column(QStringLiteral("开票部门"), QStringLiteral("开票部门"), 1500);
    TableColumn amount = Column(QStringLiteral("金额"), QStringLiteral("金额"), 1300, GridAlign::Right);
    amount.Export = ExportCellKind::Amount;
    TableColumn day = Column(QStringLiteral("日期"), QStringLiteral("日期"), 600);
    // An item column whose caption is a charge item's name of 225 characters.
    const QString longItem = QString(225, QChar(u'费'));
    table.setColumns({name, amount, day, Column(QStringLiteral("备注"), QStringLiteral("备注"), 600),
                      Column(QStringLiteral("收费项目"), longItem, 1200)});
    const QString longName = QString(301, QChar(u'部'));
    const QString shortNote = QStringLiteral("备注一");
    TableRow row;
    row.set(0, longName);
    row.setAmount(1, Money::fromUnits(123456789012345678)); // 19 characters: 1900 twips
    row.set(2, QStringLiteral("2024-03-15"));
    row.set(3, shortNote);
    table.appendRow(row);

    ReportGrid grid;
    grid.resize(260, 200); // 3900 twips: a text grows to 1950 at most
    grid.show();
    const double half = PixelsToTwips(grid.width(), grid.logicalDpiX()) / 2;
    grid.showTable(table);

    EXPECT_LE(grid.colWidth(0), half);
    EXPECT_GT(grid.colWidth(0), half - 4 * 15) << "grows as far as the visible width allows";
    EXPECT_EQ(grid.item(2, 0)->toolTip(), longName);
    EXPECT_GE(grid.colWidth(1), 1900 + kCellTextMarginTwips);
    EXPECT_GT(grid.colWidth(1), half);
    EXPECT_GE(grid.colWidth(2), 1000 + kCellTextMarginTwips);
    EXPECT_TRUE(grid.item(2, 1)->toolTip().isEmpty());
    EXPECT_TRUE(grid.item(2, 3)->toolTip().isEmpty()) << "a text shown whole has no tooltip";
    EXPECT_EQ(grid.colWidth(3), 600);
    EXPECT_LE(grid.colWidth(4), half);
    EXPECT_GT(grid.colWidth(4), half - 4 * 15);
    EXPECT_EQ(grid.item(1, 4)->toolTip(), longItem);
    EXPECT_TRUE(grid.item(0, 4)->toolTip().isEmpty());
}

// A caption that must not widen its column is cut in the header and shows whole in its
// tooltip; an amount still widens the column.
TEST(ReportGridTest, ACaptionThatDoesNotWidenItsColumnShowsWholeInItsTooltip)
{
    const FixedTextWidths widths;
    ReportTable table;
    TableColumn item = Column(QStringLiteral("财务交账"), QStringLiteral("一个很长很长很长很长的收费项目名称"), 1200);
    item.CaptionWidens = false;
    item.Export = ExportCellKind::Amount;
    TableColumn other = item;
    other.Captions = {QStringLiteral("财务交账"), QStringLiteral("另一个很长很长很长的收费项目")};
    table.setColumns({item, other, Column(QStringLiteral("小计"), QStringLiteral("小计"), 1200)});
    TableRow row;
    row.setAmount(0, Money::fromWhole(1));
    row.setAmount(1, Money::fromUnits(12345678901)); // "123456789.01": 1200 twips of text
    table.appendRow(row);

    ReportGrid grid;
    grid.resize(1000, 300);
    grid.showTable(table);
    EXPECT_EQ(grid.colWidth(0), 1200);
    EXPECT_EQ(grid.item(1, 0)->toolTip(), table.caption(1, 0));
    EXPECT_EQ(grid.colWidth(1), 1200 + kCellTextMarginTwips);
    EXPECT_EQ(grid.item(1, 1)->toolTip(), table.caption(1, 1));
    EXPECT_TRUE(grid.item(1, 2)->toolTip().isEmpty());
}

// Rows fitted as they were made keep their text widths: the grid widens a column only
// where a number or a date would be cut.
TEST(ReportGridTest, RowsFittedAsTheyWereMadeAreWidenedOnlyForFigures)
{
    const FixedTextWidths widths;
    ReportTable table;
    table.setHeaderRowCount(1);
    TableColumn text;
    text.Captions = {QStringLiteral("收费项目")};
    text.Width = 990; // fitted to its nine characters plus 90
    TableColumn amount = text;
    amount.Captions = {QStringLiteral("金额")};
    amount.Width = 890; // fitted to "12345.67" plus 90
    amount.Export = ExportCellKind::Amount;
    TableColumn day = text;
    day.Captions = {QStringLiteral("日期")};
    day.Width = 1090;
    table.setColumns({text, amount, day});
    table.setRowsFitText(true);
    TableRow row;
    row.set(0, QStringLiteral("停车费月租停车费月"));
    row.setAmount(1, Money::fromUnits(1234567));
    row.set(2, QStringLiteral("2024-03-15"));
    table.appendRow(row);
    TableRow nameOnly;
    nameOnly.Kind = RowKind::NameOnly;
    nameOnly.set(0, QStringLiteral("一个不参与列宽的管理处名称"));
    table.appendRow(nameOnly);

    ReportGrid grid;
    grid.resize(1000, 300);
    grid.showTable(table);
    EXPECT_EQ(grid.colWidth(0), 990);
    EXPECT_EQ(grid.colWidth(1), 800 + kCellTextMarginTwips);
    EXPECT_EQ(grid.colWidth(2), 1000 + kCellTextMarginTwips);
    EXPECT_EQ(grid.item(2, 0)->toolTip(), nameOnly.text(0));
}

} // namespace

} // namespace kestrune
