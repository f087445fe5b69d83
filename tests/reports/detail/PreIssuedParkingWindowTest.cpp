/*
 * Builds the pre-issued invoice detail window and the parking-fee detail window against an SQLite
 * fixture and drives each one through the main window's menu as a user would. fillCommon and
 * insertBills fill the database first; openGlobal must be called before MainWindow is created and
 * a window is opened. The tests then pick the single department, extract, run, page through the
 * grid and export to Excel. They compare the grid cells and the read-back workbook (values, number
 * formats, merges, fills and footer) with hand-worked totals.
 */
#include "app/MDIForm1.h"
#include "app/WindowOpener.h"
#include "reports/common/windows/DatePicker.h"
#include "reports/common/windows/ReportGrid.h"
#include "reports/detail/PreIssuedParkingData.h"
#include "reports/detail/windows/frm停车费明细表New.h"
#include "reports/detail/windows/frm票据预开明细表New.h"
#include "support/FakeSaveDialog.h"
#include "support/RecordingMessages.h"
#include "support/SplitRatioEditing.h"
#include "support/XlsxReadBack.h"
#include "support/SqliteFixture.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <memory>

namespace kestrune {

namespace {

using namespace preissued_parking_data;

// Sixty bills make the report longer than one page; each window test asserts that the page size is
// below this count, so the paging checks are not vacuous.
constexpr int kBills = 60;

// Department 8 of office G8, two bill types, a management-fee item (101, 6 %) and a parking
// item (201, 9 %).
void fillCommon(SqliteFixture& db)
{
    // The window's department list is expected to hold only this department, and extractAndRun
    // asserts a count of one.
    db.insert(QStringLiteral("职能部门new"), {QStringLiteral("职能部门编号"), QStringLiteral("职能部门名称")},
              {QStringLiteral("8"), QStringLiteral("锦绣商业广场")});
    // Office G8 is mapped to department 8, and its name is what the exported titles carry, as in
    // "【锦绣管理处】停车费明细表".
    db.insert(QStringLiteral("设置管理处"), {QStringLiteral("GYD_DH"), QStringLiteral("GYD_Name"), QStringLiteral("对应部门代号")},
              {QStringLiteral("G8"), QStringLiteral("锦绣管理处"), QStringLiteral("8")});
    insertType(db, QStringLiteral("01"), QStringLiteral("增值税专用发票"));
    insertSlip(db, QStringLiteral("S1"), QStringLiteral("01"));
    // The 税率 values 0.06 and 0.09 appear in the headers, as in the parking header 税额9%.
    const QStringList columns = {QStringLiteral("dh"), QStringLiteral("XM"), QStringLiteral("税率"), QStringLiteral("收费类别")};
    db.insert(QStringLiteral("setupsfxm"), columns, {QStringLiteral("101"), QStringLiteral("物业费"), 0.06, QStringLiteral("物业")});
    db.insert(QStringLiteral("setupsfxm"), columns, {QStringLiteral("201"), QStringLiteral("停车费"), 0.09, QStringLiteral("停车收费")});
    // The list names "微信支付", not "微信". The parking tests expect bills paid "微信" to be summed in
    // the 微信支付 row.
    for (const char* method : {"现金", "微信支付"})
        db.insert(QStringLiteral("收款方式列表"), {QStringLiteral("收款方式")}, {QString::fromUtf8(method)});
}

// One line of each bill: item code, amount, tax.
struct BillLine {
    const char* item;
    double amount;
    double tax;
};

// Inserts kBills bills of department 8 in slip S1, numbered prefix001 …; `adjust(i, bill)`
// sets bill i's dates and texts. Each bill gets the given lines.
void insertBills(SqliteFixture& db, const QString& prefix, const std::function<void(int, Bill&)>& adjust,
                 std::initializer_list<BillLine> lines)
{
    // Wraps the 60 bills and all their lines in one explicit transaction, so SQLite does not
    // commit each insert on its own.
    db.exec(QStringLiteral("BEGIN"));
    for (int i = 1; i <= kBills; ++i) {
        // Numbers are zero-padded to three digits: with prefix "P", i = 1 gives P001 and i = 60
        // gives P060.
        Bill b{prefix + QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("S1")};
        b.dept = QStringLiteral("8");
        // adjust runs after the defaults (slip S1, department 8) are set and before the insert, so
        // it can override any field of the bill.
        adjust(i, b);
        insertBill(db, b);
        for (const BillLine& line : lines)
            insertLine(db, {b.number, b.slip, QString::fromUtf8(line.item), line.amount, line.tax});
    }
    db.exec(QStringLiteral("COMMIT"));
}

// The main window with its menu; the program's end is not performed.
struct MainWindow {
    // Gives the form's bitmap path a home that is removed when the test ends.
    QTemporaryDir dir;
    std::unique_ptr<MDIForm1> form;

    MainWindow()
    {
        form = std::make_unique<MDIForm1>(dir.filePath(QStringLiteral("MDI.BMP")), nullptr);
        // A no-op end callback, so closing the form during teardown cannot end the test process.
        form->setEndProgram([] {});
        form->show();
    }
    ~MainWindow()
    {
        // The form is destroyed before dir, and the deferred deletions are then flushed by hand,
        // because no event loop runs to process deleteLater requests.
        form.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    template <class Window>
    Window* open(const QString& entry)
    {
        QAction* action = form->menuEntry(entry);
        if (!action)
            return nullptr;
        action->trigger();
        // dynamic_cast yields null when the opened window is not of type Window, so the caller's
        // ASSERT_NE catches both a missing menu entry and a wrong window.
        return dynamic_cast<Window*>(form->windows().window(entry));
    }
};

// Selects the department, sets the dates, extracts and runs, as a user would.
void extractAndRun(QWidget& window, const QDate& start, const QDate& end, const std::function<void()>& beforeRun = {})
{
    auto* list = window.findChild<QListWidget*>(QStringLiteral("List1"));
    // Only department 8 exists, so the list must show exactly one entry before row 0 is selected.
    ASSERT_EQ(list->count(), 1);
    list->setCurrentRow(0);
    window.findChild<DatePicker*>(QStringLiteral("DTPicker1_0"))->setDate(start);
    window.findChild<DatePicker*>(QStringLiteral("DTPicker1_1"))->setDate(end);
    // Extraction has to come first: the run button is asserted to be enabled only after it.
    window.findChild<QPushButton*>(QStringLiteral("Command3"))->click();
    auto* run = window.findChild<QPushButton*>(QStringLiteral("Command6"));
    ASSERT_TRUE(run->isEnabled());
    // Hook between extraction and the run, used by the parking test to edit the split ratios while
    // the editor is still open.
    if (beforeRun)
        beforeRun();
    run->click();
    // A finished run leaves the run button disabled.
    EXPECT_FALSE(run->isEnabled());
}

QString pageLabel(int page, int count)
{
    // Both numbers are padded to two digits: page 2 of 3 reads "第 02 页 共 03 页".
    return QStringLiteral("第 %1 页 共 %2 页").arg(page, 2, 10, QLatin1Char('0')).arg(count, 2, 10, QLatin1Char('0'));
}

// Goes to the page of report row `position` (1-based) with the go-to box and returns the
// row's grid row.
int showRow(QWidget& window, const PagingState& paging, int position)
{
    // Worked example with a page size of 25: position 61 gives page (60 / 25) + 1 = 3.
    const int page = (position - 1) / paging.pageSize() + 1;
    auto* box = window.findChild<QLineEdit*>(QStringLiteral("Text6"));
    box->setText(QString::number(page));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("Label19"))->text(), pageLabel(page, paging.pageCount()));
    // Grid rows 0 and 1 are headers, so data starts at row 2. Position 61 with page size 25 lands
    // on row 2 + 60 % 25 = 12.
    return 2 + (position - 1) % paging.pageSize();
}

// 导出Excel of the window's report, read back; the success text is the only message.
XlsxReadBack exportWorkbook(QWidget& window, RecordingMessages& messages, const QString& success)
{
    QTemporaryDir out;
    FakeSaveDialog dialog;
    // The fake dialog answers with a name that has no extension; the export is expected to write
    // 明细.xlsx, which is the file read back below.
    dialog.answers = {out.filePath(QStringLiteral("明细"))};
    // Clears earlier boxes so that the export's success text must be the only message recorded.
    messages.boxes.clear();
    window.findChild<QPushButton*>(QStringLiteral("Command2"))->click();
    EXPECT_EQ(messages.texts(), QStringList{success});
    return ReadBackXlsx(out.filePath(QStringLiteral("明细.xlsx")));
}

struct CellValue {
    const char* cell;
    double value;
};

void expectNumbers(const XlsxReadBack& book, std::initializer_list<CellValue> cells)
{
    for (const CellValue& c : cells) {
        EXPECT_DOUBLE_EQ(book.number(QString::fromLatin1(c.cell)), c.value) << c.cell;
        // Each checked amount must be stored as a number with the two-decimal format, not as text.
        EXPECT_EQ(book.format(QString::fromLatin1(c.cell)), QStringLiteral("#0.00")) << c.cell;
    }
}

void expectFill(const XlsxReadBack& book, std::initializer_list<const char*> cells, bool filled)
{
    // An empty string means the cell has no fill. Only the summary rows are expected to carry the
    // fill colour.
    for (const char* cell : cells)
        EXPECT_EQ(book.fill(QString::fromLatin1(cell)), filled ? QStringLiteral("FFC0C0FF") : QString()) << cell;
}

TEST(PreIssuedWindow, RunsFromTheMenuAndPages)
{
    SqliteFixture db;
    fillCommon(db);
    // 60 special invoices issued in March, not collected by its end; each 物业费 106.00 with
    // 6.00 tax and 停车费 10.60 with 0.60 tax.
    insertBills(db, QStringLiteral("P"), [](int i, Bill& b) {
        // Day 1 + i % 28, so i = 28 and i = 56 both fall on 03-01 while i = 1 falls on 03-02. P028
        // therefore leads, by date and then number.
        b.issued = QStringLiteral("2024-03-%1 10:00:00").arg(1 + i % 28, 2, 10, QLatin1Char('0'));
        // Odd bills are never collected and even ones are collected on 04-02, after the period.
        // Every bill is thus still uncollected at the end of March and shows 预开.
        b.collected = i % 2 ? QVariant() : QVariant(QStringLiteral("2024-04-02 09:00:00"));
        b.payer = QStringLiteral("业主%1").arg(i);
    }, {{"101", 106.0, 6.0}, {"201", 10.6, 0.6}});
    db.openGlobal();
    RecordingMessages messages;
    MainWindow main;

    auto* window = main.open<frm票据预开明细表New>(QStringLiteral("增值税预开明细表"));
    ASSERT_NE(window, nullptr);
    extractAndRun(*window, QDate(2024, 3, 1), QDate(2024, 3, 31));
    EXPECT_TRUE(messages.boxes.isEmpty()) << messages.texts().join(u'\n').toStdString();

    // Columns: 序, 开票日期, 专用发票, 普通发票, 物业费 (2), 停车费 (3), 合计, 收款方式, 付款人.
    ASSERT_EQ(window->Rows().size(), kBills + 1);
    const PagingState& paging = window->Paging();
    // Guards the paging checks below: with a page size of at least 61, page 2 would not exist.
    ASSERT_LT(paging.pageSize(), kBills) << "the report must need more than one page";
    auto* grid = window->findChild<ReportGrid*>(QStringLiteral("MSFlexGrid1"));
    ASSERT_EQ(grid->columnCount(), 12);
    // Ceiling division of the 61 rows (60 bills plus the totals row) by the page size.
    const int pages = (kBills + 1 + paging.pageSize() - 1) / paging.pageSize();
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("Label19"))->text(), pageLabel(1, pages));
    // The first bill by issue date and number: P028 and P056 are issued on 03-01.
    const QStringList first = {QStringLiteral("1"), QStringLiteral("2024-03-01"), QStringLiteral("P028"), QString(),
                               QStringLiteral("100.00"), QStringLiteral("6.00"), QStringLiteral("7.00"), QStringLiteral("3.00"),
                               QStringLiteral("0.60"), QStringLiteral("116.60"), QStringLiteral("预开"), QStringLiteral("业主28")};
    for (int c = 0; c < first.size(); ++c)
        EXPECT_EQ(grid->text(2, c), first[c]) << "column " << c;

    // Image2_2 moves to the next page, whose first row carries sequence number pageSize + 1.
    window->findChild<QToolButton*>(QStringLiteral("Image2_2"))->click();
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("Label19"))->text(), pageLabel(2, pages));
    EXPECT_EQ(grid->text(2, 0), QString::number(paging.pageSize() + 1));

    // The totals row: 60 × (100.00, 6.00, 7.00, 3.00, 0.60) and 60 × 116.60.
    const int last = showRow(*window, paging, kBills + 1);
    // Each bill has net 100.00 with tax 6.00 for 物业费, and net 10.00 split 7.00 / 3.00 with tax
    // 0.60 for 停车费. The totals are 60 times each, and 60 × 116.60 = 6996.00.
    const QStringList totals = {QString::number(kBills + 1), QStringLiteral("合  计"), QString(), QString(),
                                QStringLiteral("6000.00"), QStringLiteral("360.00"), QStringLiteral("420.00"),
                                QStringLiteral("180.00"), QStringLiteral("36.00"), QStringLiteral("6996.00")};
    for (int c = 0; c < totals.size(); ++c)
        EXPECT_EQ(grid->text(last, c), totals[c]) << "column " << c;
    EXPECT_TRUE(messages.boxes.isEmpty());

    // The workbook: 61 report rows on sheet rows 6 to 66, the footer on row 67.
    const XlsxReadBack book = exportWorkbook(*window, messages, QStringLiteral("增值税预开票明细表导出成功！"));
    ASSERT_TRUE(book.ok()) << book.error.toStdString();
    EXPECT_EQ(book.text(QStringLiteral("A1")), QStringLiteral("【锦绣管理处】增值税预开票明细表"));
    EXPECT_EQ(book.text(QStringLiteral("A3")), QStringLiteral(" 开票日期 : 2024-03-01 至 2024-03-31"));
    // Header rows 4 and 5 merge single columns downward, and the grouped headers (invoice numbers,
    // 物业费, 停车费) span across.
    EXPECT_EQ(book.merges, (QStringList{QStringLiteral("A1:L1"), QStringLiteral("A2:D2"), QStringLiteral("A3:D3"),
                                        QStringLiteral("A4:A5"), QStringLiteral("B4:B5"), QStringLiteral("C4:D4"),
                                        QStringLiteral("E4:F4"), QStringLiteral("G4:I4"), QStringLiteral("J4:J5"),
                                        QStringLiteral("K4:K5"), QStringLiteral("L4:L5")}));
    // No ratio was edited, so the parking split keeps its 70 % developer share and 100.00-free
    // 10.00 splits 7.00 / 3.00.
    EXPECT_EQ(book.text(QStringLiteral("G5")), QStringLiteral("开发商70%"));
    EXPECT_EQ(book.number(QStringLiteral("A6")), 1);
    // The issue date is written as a date cell (type "d"), not as text.
    EXPECT_EQ(book.type(QStringLiteral("B6")), QStringLiteral("d"));
    EXPECT_EQ(book.text(QStringLiteral("B6")), QStringLiteral("2024-03-01"));
    EXPECT_EQ(book.text(QStringLiteral("C6")), QStringLiteral("P028"));
    expectNumbers(book, {{"E6", 100}, {"F6", 6}, {"G6", 7}, {"H6", 3}, {"I6", 0.6}, {"J6", 116.6}, {"E66", 6000},
                         {"F66", 360}, {"G66", 420}, {"H66", 180}, {"I66", 36}, {"J66", 6996}});
    EXPECT_EQ(book.text(QStringLiteral("K6")), QStringLiteral("预开"));
    EXPECT_EQ(book.text(QStringLiteral("L6")), QStringLiteral("业主28"));
    EXPECT_EQ(book.text(QStringLiteral("B66")), QStringLiteral("合  计"));
    // Only the totals row on sheet row 66 is filled; the bill rows, checked by their corner cells,
    // are not.
    expectFill(book, {"A6", "L65"}, false);
    expectFill(book, {"A66", "L66"}, true);
    EXPECT_TRUE(book.wrap(QStringLiteral("A6")));
    EXPECT_TRUE(book.wrap(QStringLiteral("L66")));
    EXPECT_EQ(book.text(QStringLiteral("B67")), QStringLiteral("收款人:"));
    EXPECT_EQ(book.text(QStringLiteral("G67")), QStringLiteral("经理:"));
    EXPECT_EQ(book.text(QStringLiteral("M67")), QStringLiteral("缴款人:"));
    // Five header rows, 61 report rows and one footer row make 67.
    EXPECT_EQ(book.maxRow, 67);
}

TEST(ParkingWindow, RunsFromTheMenuWithTheRatiosAsSetAndPages)
{
    SqliteFixture db;
    fillCommon(db);
    // 60 bills of one slip, each collected at its own minute of 2024-03-10: one row each.
    // Each 停车费 10.60 with 0.60 tax; odd bills paid 现金, even ones 微信 with a transaction.
    insertBills(db, QStringLiteral("K"), [](int i, Bill& b) {
        b.issued = QStringLiteral("2024-03-10 08:00:00");
        // Hour 9 + i / 60 and minute i % 60 give 09:01 to 09:59 for i below 60 and 10:00 for i =
        // 60, so no two bills share a minute.
        b.collected = QStringLiteral("2024-03-10 %1:%2:00").arg(9 + i / 60, 2, 10, QLatin1Char('0')).arg(i % 60, 2, 10, QLatin1Char('0'));
        // Even bills pay "微信" and carry a transaction number, which is expected to put their
        // number under 电子发票号.
        b.payMethod = i % 2 ? QStringLiteral("现金") : QStringLiteral("微信");
        b.orderNo = i % 2 ? QVariant() : QVariant(QStringLiteral("T%1").arg(i));
        b.amount = 10.6;
    }, {{"201", 10.6, 0.6}});
    db.openGlobal();
    RecordingMessages messages;
    MainWindow main;

    auto* window = main.open<frm停车费明细表New>(QStringLiteral("停车费明细表"));
    ASSERT_NE(window, nullptr);
    auto* ratios = window->findChild<SplitRatioGrid*>(QStringLiteral("MSFlexGrid2"));
    extractAndRun(*window, QDate(2024, 3, 1), QDate(2024, 3, 31), [ratios] {
        // The user types 60 % for the developer and Enter, then 40 % for the property
        // company, and presses 开始统计 with the editor still open: the run takes both.
        ASSERT_EQ(ratios->rowCount(), 2);
        // Opens the editor on the developer cell of the only item row (row 0 is the header).
        ClickCell(*ratios, 1, SplitRatioGrid::DeveloperColumn);
        TypeOver(ratios->editor(), QStringLiteral("60"));
        QTest::keyClick(ratios->editor(), Qt::Key_Return);
        // "40" is typed but not confirmed; the run must still take it, which the property cell
        // checked afterwards shows.
        TypeOver(ratios->editor(), QStringLiteral("40"));
    });
    // The run closes the open editor and keeps the typed 40.
    EXPECT_FALSE(ratios->editor()->isVisible());
    EXPECT_EQ(ratios->text(1, SplitRatioGrid::PropertyColumn), QStringLiteral("40"));
    EXPECT_TRUE(messages.boxes.isEmpty()) << messages.texts().join(u'\n').toStdString();

    // Columns: 序, 纸质或全电票, 电子发票号, 停车费 (开发商60%, 物业40%, 税额9%), 合计.
    auto* grid = window->findChild<ReportGrid*>(QStringLiteral("MSFlexGrid1"));
    ASSERT_EQ(grid->columnCount(), 7);
    // Row 1 holds the split headers, which follow the edited ratios: net 10.00 splits 6.00 / 4.00.
    EXPECT_EQ(grid->text(1, 3), QStringLiteral("开发商60%"));
    EXPECT_EQ(grid->text(1, 4), QStringLiteral("物业40%"));
    // 60 bill rows, 合计, 其中 现金, 微信支付 (微信 counted there).
    ASSERT_EQ(window->Rows().size(), kBills + 3);
    const PagingState& paging = window->Paging();
    ASSERT_LT(paging.pageSize(), kBills);
    // K001: paper, net 10.00 split 6.00 / 4.00, tax 0.60.
    const QStringList first = {QStringLiteral("1"), QStringLiteral("K001"), QString(), QStringLiteral("6.00"),
                               QStringLiteral("4.00"), QStringLiteral("0.60"), QStringLiteral("10.60")};
    for (int c = 0; c < first.size(); ++c)
        EXPECT_EQ(grid->text(2, c), first[c]) << "column " << c;
    // K002 has a transaction number: its number stands under 电子发票号.
    EXPECT_EQ(grid->text(3, 1), QString());
    // K002 has an order number, so its number is under 电子发票号 and the paper column is empty.
    EXPECT_EQ(grid->text(3, 2), QStringLiteral("K002"));

    window->findChild<QToolButton*>(QStringLiteral("Image2_2"))->click();
    EXPECT_EQ(grid->text(2, 0), QString::number(paging.pageSize() + 1));

    // The last three rows: 合计 636.00, 其中 现金 318.00, 微信支付 318.00.
    const QList<QStringList> summary = {{QStringLiteral("合计"), QString(), QStringLiteral("636.00")},
                                        {QStringLiteral("其中"), QStringLiteral("现金"), QStringLiteral("318.00")},
                                        {QString(), QStringLiteral("微信支付"), QStringLiteral("318.00")}};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        // Summary rows follow the 60 bill rows, at positions 61, 62 and 63. 636.00 is 60 × 10.60,
        // split 30 / 30 between the two methods.
        const int r = showRow(*window, paging, kBills + 1 + k);
        EXPECT_EQ(grid->text(r, 1), summary[k][0]);
        EXPECT_EQ(grid->text(r, 5), summary[k][1]);
        EXPECT_EQ(grid->text(r, 6), summary[k][2]);
    }
    EXPECT_TRUE(messages.boxes.isEmpty());

    // The workbook: 63 report rows on sheet rows 6 to 68, the footer on row 69.
    const XlsxReadBack book = exportWorkbook(*window, messages, QStringLiteral("停车费明细表导出成功！"));
    ASSERT_TRUE(book.ok()) << book.error.toStdString();
    EXPECT_EQ(book.text(QStringLiteral("A1")), QStringLiteral("【锦绣管理处】停车费明细表"));
    EXPECT_EQ(book.text(QStringLiteral("A3")), QStringLiteral(" 收款日期 : 2024-03-01 至 2024-03-31"));
    EXPECT_EQ(book.merges, (QStringList{QStringLiteral("A1:G1"), QStringLiteral("A2:D2"), QStringLiteral("A3:D3"),
                                        QStringLiteral("A4:A5"), QStringLiteral("B4:B5"), QStringLiteral("C4:C5"),
                                        QStringLiteral("D4:F4"), QStringLiteral("G4:G5")}));
    EXPECT_EQ(book.text(QStringLiteral("E5")), QStringLiteral("物业40%"));
    // K001 on paper, K002 electronic: each number as text in its own column.
    EXPECT_EQ(book.type(QStringLiteral("B6")), QStringLiteral("s"));
    EXPECT_EQ(book.text(QStringLiteral("B6")), QStringLiteral("K001"));
    EXPECT_TRUE(book.isEmpty(QStringLiteral("C6")));
    EXPECT_TRUE(book.isEmpty(QStringLiteral("B7")));
    EXPECT_EQ(book.text(QStringLiteral("C7")), QStringLiteral("K002"));
    // Sheet rows 66 to 68 hold 合计 and the two method rows; row 6 is K001 with 6.00 / 4.00 / 0.60.
    expectNumbers(book, {{"D6", 6}, {"E6", 4}, {"F6", 0.6}, {"G6", 10.6}, {"G66", 636}, {"G67", 318}, {"G68", 318}});
    EXPECT_EQ(book.text(QStringLiteral("B66")), QStringLiteral("合计"));
    EXPECT_TRUE(book.isEmpty(QStringLiteral("D66")));
    EXPECT_EQ(book.text(QStringLiteral("B67")), QStringLiteral("其中"));
    EXPECT_EQ(book.text(QStringLiteral("F67")), QStringLiteral("现金"));
    // Method names in the summary rows are right-aligned in the sheet.
    EXPECT_EQ(book.align(QStringLiteral("F67")), QStringLiteral("right"));
    EXPECT_EQ(book.text(QStringLiteral("F68")), QStringLiteral("微信支付"));
    expectFill(book, {"A6", "G65"}, false);
    // The corner cells of rows 66 to 68 are checked, so all three summary rows are filled.
    expectFill(book, {"A66", "G66", "A67", "G68"}, true);
    EXPECT_FALSE(book.wrap(QStringLiteral("A6")));
    EXPECT_EQ(book.text(QStringLiteral("A69")), QStringLiteral("收款人:"));
    EXPECT_EQ(book.text(QStringLiteral("B69")), QStringLiteral("经理:"));
    EXPECT_EQ(book.text(QStringLiteral("C69")), QStringLiteral("缴款人:"));
    EXPECT_EQ(book.text(QStringLiteral("E69")), QStringLiteral("总仓管理员:"));
    EXPECT_EQ(book.maxRow, 69);
}

TEST(ParkingWindow, ColumnsAreTheItemsOfTheFeesCollectedInThePeriod)
{
    SqliteFixture db;
    fillCommon(db);
    const QStringList itemColumns = {QStringLiteral("dh"), QStringLiteral("XM"), QStringLiteral("税率"), QStringLiteral("收费类别")};
    // Two more parking items; the expected grid shows 202's name without its brackets, as 车位费地下.
    db.insert(QStringLiteral("setupsfxm"), itemColumns, {QStringLiteral("202"), QStringLiteral("车位费(地下)"), 0.09, QStringLiteral("停车费")});
    db.insert(QStringLiteral("setupsfxm"), itemColumns, {QStringLiteral("203"), QStringLiteral("月卡停车"), 0.09, QStringLiteral("停车费")});
    // Every bill gets slip S1, department 8 and method 现金 unless adjust changes it. The single
    // line's amount equals the bill amount.
    const auto bill = [&db](const char* number, const char* issued, const char* collected, const char* item, double amount,
                            double tax, const std::function<void(Bill&)>& adjust) {
        Bill b{QString::fromLatin1(number), QStringLiteral("S1")};
        b.dept = QStringLiteral("8");
        b.issued = QString::fromLatin1(issued);
        b.collected = QString::fromLatin1(collected);
        b.payMethod = QStringLiteral("现金");
        b.amount = amount;
        adjust(b);
        insertBill(db, b);
        insertLine(db, {b.number, b.slip, QString::fromLatin1(item), amount, tax});
    };
    // Issued in February, collected in March; no bill issued in March carries 202.
    bill("K1", "2024-02-20 10:00:00", "2024-03-05 10:00:00", "202", 109.0, 9.0, [](Bill&) {});
    // K4 pays "微信", which the summary counts under 微信支付.
    bill("K4", "2024-03-15 10:00:00", "2024-03-15 11:00:00", "201", 10.6, 0.6,
         [](Bill& b) { b.payMethod = QStringLiteral("微信"); });
    // Issued in March but collected in April, and a voided bill: 203 is in no row of March.
    bill("K2", "2024-03-10 10:00:00", "2024-04-02 10:00:00", "203", 54.5, 4.5, [](Bill&) {});
    // K3 is collected in March but voided, so it and K2 (collected in April) leave item 203
    // without a column.
    bill("K3", "2024-03-12 10:00:00", "2024-03-12 10:00:00", "203", 54.5, 4.5,
         [](Bill& b) { b.voided = QStringLiteral("2024-03-13 10:00:00"); });
    db.openGlobal();
    RecordingMessages messages;
    MainWindow main;

    auto* window = main.open<frm停车费明细表New>(QStringLiteral("停车费明细表"));
    ASSERT_NE(window, nullptr);
    auto* ratios = window->findChild<SplitRatioGrid*>(QStringLiteral("MSFlexGrid2"));
    extractAndRun(*window, QDate(2024, 3, 1), QDate(2024, 3, 31));
    EXPECT_TRUE(messages.boxes.isEmpty()) << messages.texts().join(u'\n').toStdString();
    // One header row plus one row per item collected in the period: 201 and 202, but not 203.
    ASSERT_EQ(ratios->rowCount(), 3);
    EXPECT_EQ(ratios->text(1, 1), QStringLiteral("停车费"));
    EXPECT_EQ(ratios->text(2, 1), QStringLiteral("车位费地下"));

    // 序, 纸质或全电票, 电子发票号, 停车费 (3), 车位费地下 (3), 合计. K1: net 100.00 split
    // 70.00 / 30.00, tax 9.00; K4: net 10.00 split 7.00 / 3.00, tax 0.60.
    auto* grid = window->findChild<ReportGrid*>(QStringLiteral("MSFlexGrid1"));
    // Three fixed columns, three per item for two items, and 合计.
    ASSERT_EQ(grid->columnCount(), 10);
    EXPECT_EQ(grid->text(0, 3), QStringLiteral("停车费"));
    EXPECT_EQ(grid->text(0, 6), QStringLiteral("车位费地下"));
    const char* const expected[][10] = {
        {"1", "K1", "", "0.00", "0.00", "0.00", "70.00", "30.00", "9.00", "109.00"},
        {"2", "K4", "", "7.00", "3.00", "0.60", "0.00", "0.00", "0.00", "10.60"},
        {"3", "合计", "", "", "", "", "", "", "", "119.60"},
        {"4", "其中", "", "", "", "", "", "", "现金", "109.00"},
        {"5", "", "", "", "", "", "", "", "微信支付", "10.60"},
    };
    // K1 (collected 03-05) before K4 (03-15), then 合计 and the 现金 / 微信支付 rows. An item a bill lacks
    // shows 0.00.
    ASSERT_EQ(window->Rows().size(), qsizetype(std::size(expected)));
    for (int r = 0; r < int(std::size(expected)); ++r) {
        for (int c = 0; c < 10; ++c)
            EXPECT_EQ(grid->text(2 + r, c), QString::fromUtf8(expected[r][c])) << "row " << r << ", column " << c;
    }

    const XlsxReadBack book = exportWorkbook(*window, messages, QStringLiteral("停车费明细表导出成功！"));
    ASSERT_TRUE(book.ok()) << book.error.toStdString();
    // With no ratio edited, K1's net 100.00 splits 70.00 / 30.00 at the default split; J8 is
    // 109.00 + 10.60.
    expectNumbers(book, {{"G6", 70}, {"I6", 9}, {"D7", 7}, {"J6", 109}, {"J7", 10.6}, {"J8", 119.6}});
}

} // namespace

} // namespace kestrune
