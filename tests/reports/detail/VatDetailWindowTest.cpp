/*
 * Drives the VAT invoicing detail window end to end through its widgets, against a SQLite fixture
 * filled by fillDatabase. The first test opens the window from the main form's menu, picks a
 * department and March dates, extracts the charge items and sets a 60/40 split. It then runs the
 * report, pages through it and exports it, checking grid cells, the window's Rows and Paging
 * state, and the workbook read back from disk. The second test builds the window directly and
 * drops a table after the items are extracted, so the run fails. It checks that one error box
 * appears and no partial report remains. RecordingMessages captures message boxes and texts in
 * both tests.
 */
#include "app/MDIForm1.h"
#include "app/WindowOpener.h"
#include "reports/common/windows/DatePicker.h"
#include "reports/common/windows/ReportGrid.h"
#include "reports/detail/windows/SplitRatioGrid.h"
#include "reports/detail/windows/frm票据开票明细表New.h"
#include "support/FakeSaveDialog.h"
#include "support/RecordingMessages.h"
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

#include <memory>

namespace kestrune {

// The VAT invoicing detail driven the way a user drives it: from the main window's menu to
// the second page of the report, on a database of 60 bills.

namespace {

// Large enough that the report needs more than one page, which the first test asserts; the bill
// with this number is also the one made void.
constexpr int kBills = 60;

// Department 8 (office 锦绣管理处), special invoices of slip S1, items 01 物业费 (6 %) and
// 02 停车费 (parking, 9 %). Bill V<i> is issued on March (1 + i % 28) and collected at once,
// 现金 for odd i, 转账 for even i, with 物业费 106.00 (tax 6.00) and 停车费 11.00 (tax 1.00).
// V060 is void. Bills of April and of department 9 stay out.
void fillDatabase(SqliteFixture& db)
{
    // Bills A001 and X001 carry the same 106/6 item as the March bills, so if either leaked past
    // the date or department filter, the expected totals would change.
    db.exec(QStringLiteral(
        "INSERT INTO 职能部门new (职能部门编号,职能部门名称) VALUES ('8','锦绣商业广场'),('9','翠湖苑');"
        "INSERT INTO 设置管理处 (GYD_DH,GYD_Name,对应部门代号) VALUES ('G8','锦绣管理处','8'),('G9','翠湖管理处','9');"
        "INSERT INTO 票据类型 (票据类型代号,票据类型,定额) VALUES ('01','增值税专用发票',0);"
        "INSERT INTO 票据入库单 (入库单编号,票据类型编号) VALUES ('S1','01');"
        "INSERT INTO setupsfxm (dh,XM,税率,收费类别) VALUES ('01','物业费',0.06,'物业'),('02','停车费',0.09,'停车收费');"
        "INSERT INTO 收款方式列表 (收款方式) VALUES ('现金'),('转账'),('微信支付');"
        "INSERT INTO 票据 (票据编号,入库单编号,开票部门编号,开票日期,收款日期,金额,收款方式) VALUES "
        " ('A001','S1','8','2024-04-01 10:00:00','2024-04-01 10:00:00',117,'现金'),"
        " ('X001','S1','9','2024-03-05 10:00:00','2024-03-05 10:00:00',117,'现金');"
        "INSERT INTO 票据开票数据 (票据编号,入库单编号,收费项目代号,金额,税额) VALUES "
        " ('A001','S1','01',106,6),('X001','S1','01',106,6)"));
    // The loop's 60 bill inserts and 120 item inserts run inside one transaction.
    db.exec(QStringLiteral("BEGIN"));
    for (int i = 1; i <= kBills; ++i) {
        // Zero-pads to three digits, e.g. i = 7 gives V007.
        const QString number = QStringLiteral("V%1").arg(i, 3, 10, QLatin1Char('0'));
        // Days wrap at 28, e.g. i = 28 and i = 56 both land on 2024-03-01 and i = 60 on
        // 2024-03-05.
        const QString day = QStringLiteral("2024-03-%1 10:00:00").arg(1 + i % 28, 2, 10, QLatin1Char('0'));
        db.insert(QStringLiteral("票据"),
                  {QStringLiteral("票据编号"), QStringLiteral("入库单编号"), QStringLiteral("开票部门编号"),
                   QStringLiteral("开票日期"), QStringLiteral("收款日期"), QStringLiteral("作废日期"), QStringLiteral("金额"),
                   QStringLiteral("收款方式"), QStringLiteral("付款人")},
                  {number, QStringLiteral("S1"), QStringLiteral("8"), day, day, i == kBills ? QVariant(day) : QVariant(),
                   117.0, i % 2 ? QStringLiteral("现金") : QStringLiteral("转账"), QStringLiteral("业主%1").arg(i)});
        // Each bill gets two item lines, 106/6 for item 01 and 11/1 for item 02, so the pair sums
        // to the 117 stored on the bill.
        db.exec(QStringLiteral("INSERT INTO 票据开票数据 (票据编号,入库单编号,收费项目代号,金额,税额) VALUES "
                               "(?,'S1','01',106,6),(?,'S1','02',11,1)"),
                {number, number});
    }
    db.exec(QStringLiteral("COMMIT"));
}

QString pageLabel(int page, int count)
{
    // Both numbers are zero-padded to two digits, e.g. pageLabel(2, 4) gives "第 02 页 共 04 页".
    return QStringLiteral("第 %1 页 共 %2 页").arg(page, 2, 10, QLatin1Char('0')).arg(count, 2, 10, QLatin1Char('0'));
}

QStringList gridRow(const ReportGrid& grid, int row)
{
    // Collects one row's text across every column, so a whole row can be compared in a single
    // expectation.
    QStringList texts;
    for (int c = 0; c < grid.columnCount(); ++c)
        texts << grid.text(row, c);
    return texts;
}

TEST(VatDetailWindow, RunsFromTheMenuToThePagesOfTheReport)
{
    SqliteFixture db;
    fillDatabase(db);
    db.openGlobal();
    RecordingMessages messages;
    QTemporaryDir dir;
    auto form = std::make_unique<MDIForm1>(dir.filePath(QStringLiteral("MDI.BMP")), nullptr);
    // Installs an empty callback, so anything the form triggers through this hook runs nothing
    // during the test.
    form->setEndProgram([] {});
    form->show();

    QAction* entry = form->menuEntry(QStringLiteral("增值税开票明细表"));
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    auto* window = dynamic_cast<frm票据开票明细表New*>(form->windows().window(QStringLiteral("增值税开票明细表")));
    ASSERT_NE(window, nullptr);

    // The department list holds both departments; pick 8.
    auto* list = window->findChild<QListWidget*>(QStringLiteral("List1"));
    ASSERT_EQ(list->count(), 2);
    // The list order is not assumed; the test selects whichever row's text starts with the
    // department number 8.
    list->setCurrentRow(list->item(0)->text().startsWith(QStringLiteral("8 ")) ? 0 : 1);
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("Label1_0"))->text(), QStringLiteral("【锦绣管理处】增值税开票明细表"));
    window->findChild<DatePicker*>(QStringLiteral("DTPicker1_0"))->setDate(QDate(2024, 3, 1));
    window->findChild<DatePicker*>(QStringLiteral("DTPicker1_1"))->setDate(QDate(2024, 3, 31));

    // Item extraction must come first, since the run button is expected to be enabled only after
    // it; on failure the recorded messages are printed.
    window->findChild<QPushButton*>(QStringLiteral("Command3"))->click(); // 提取收费项目
    auto* run = window->findChild<QPushButton*>(QStringLiteral("Command6"));
    ASSERT_TRUE(run->isEnabled()) << messages.texts().join(u'\n').toStdString();
    ASSERT_EQ(window->Items().size(), 2);
    // Neither of the two extracted items counts as a maintenance fund.
    EXPECT_FALSE(window->HasMaintenanceFund());

    // 40 % for the property company.
    auto* ratios = window->findChild<SplitRatioGrid*>(QStringLiteral("MSFlexGrid2"));
    ASSERT_EQ(ratios->rowCount(), 2);
    // Row 1 of the split grid gets 60 in column 2 and 40 in column 3; these become the 开发商60% and
    // 物业40% headers and split 停车费's net 10.00 into 6.00 and 4.00.
    ratios->setText(1, 2, QStringLiteral("60"));
    ratios->setText(1, 3, QStringLiteral("40"));

    run->click(); // 开始统计
    // The run button stays disabled after a successful run.
    EXPECT_FALSE(run->isEnabled());
    EXPECT_TRUE(messages.boxes.isEmpty()) << messages.texts().join(u'\n').toStdString();

    // 60 bills, 合  计, 其中 现金, 转账.
    ASSERT_EQ(window->Rows().size(), kBills + 3);
    const PagingState& paging = window->Paging();
    ASSERT_LT(paging.pageSize(), kBills) << "the report must need more than one page";
    // Ceiling division, e.g. with a page size of 20, (63 + 19) / 20 = 4 pages.
    const int pages = (kBills + 3 + paging.pageSize() - 1) / paging.pageSize();
    auto* label = window->findChild<QLabel*>(QStringLiteral("Label19"));
    EXPECT_EQ(label->text(), pageLabel(1, pages));

    // Columns: 序, 开票日期, 专用/普通/电子发票, 收据, 物业费 (金额, 税额6%), 停车费 (开发商60%,
    // 物业40%, 税额9%), 合计, 收款方式, 付款人.
    auto* grid = window->findChild<ReportGrid*>(QStringLiteral("MSFlexGrid1"));
    ASSERT_EQ(grid->columnCount(), 14);
    // Grid rows 0 and 1 are header rows, so the first bill is at row 2.
    EXPECT_EQ(grid->text(1, 8), QStringLiteral("开发商60%"));
    EXPECT_EQ(grid->text(1, 9), QStringLiteral("物业40%"));
    // The first bills by issue day and number: V028 and V056 of March 1st. 停车费 net 10.00
    // splits 6.00 / 4.00.
    EXPECT_EQ(gridRow(*grid, 2),
              (QStringList{QStringLiteral("1"), QStringLiteral("2024-03-01"), QStringLiteral("V028"), QString(), QString(),
                           QString(), QStringLiteral("100.00"), QStringLiteral("6.00"), QStringLiteral("6.00"),
                           QStringLiteral("4.00"), QStringLiteral("1.00"), QStringLiteral("117.00"), QStringLiteral("转账"),
                           QStringLiteral("业主28")}));
    EXPECT_EQ(grid->text(3, 2), QStringLiteral("V056"));

    // Page 2.
    window->findChild<QToolButton*>(QStringLiteral("Image2_2"))->click();
    EXPECT_EQ(label->text(), pageLabel(2, pages));
    // Serial numbers continue across pages, so page 2 starts at pageSize + 1.
    EXPECT_EQ(grid->text(2, 0), QString::number(paging.pageSize() + 1));

    // The last page ends with the totals of the 59 valid bills and the two methods:
    // 现金 30 × 117.00, 转账 29 × 117.00.
    window->findChild<QToolButton*>(QStringLiteral("Image2_3"))->click();
    EXPECT_EQ(label->text(), pageLabel(pages, pages));
    // The last three grid rows are the total row and the two payment-method rows.
    const int last = grid->rowCount() - 1;
    // Totals cover 59 bills: 59 × 100 = 5900, 59 × 6 = 354, 59 × 6 = 354, 59 × 4 = 236, 59 × 1 =
    // 59 and 59 × 117 = 6903.
    EXPECT_EQ(gridRow(*grid, last - 2),
              (QStringList{QString::number(kBills + 1), QStringLiteral("合  计"), QString(), QString(), QString(), QString(),
                           QStringLiteral("5900.00"), QStringLiteral("354.00"), QStringLiteral("354.00"),
                           QStringLiteral("236.00"), QStringLiteral("59.00"), QStringLiteral("6903.00"), QString(),
                           QString()}));
    EXPECT_EQ(gridRow(*grid, last - 1).mid(0, 2), (QStringList{QString::number(kBills + 2), QStringLiteral("其中")}));
    // Columns 11 and 12 hold the amount and the method; 30 odd bills × 117 = 3510 in 现金.
    EXPECT_EQ(gridRow(*grid, last - 1).mid(11, 2), (QStringList{QStringLiteral("3510.00"), QStringLiteral("现金")}));
    // The 30 even bills lose void V060, leaving 29 × 117 = 3393 in 转账.
    EXPECT_EQ(gridRow(*grid, last).mid(11, 2), (QStringList{QStringLiteral("3393.00"), QStringLiteral("转账")}));

    // The void bill V060 (March 5th) is in the report with zeros.
    int voidRow = -1;
    // Searches the model rather than the grid, so the void bill is found whatever page it is on;
    // voidRow stays -1 if it is missing.
    for (int r = 0; r < window->Rows().size(); ++r) {
        if (window->Rows()[r].BillNo == QStringLiteral("V060"))
            voidRow = r;
    }
    ASSERT_GE(voidRow, 0);
    EXPECT_EQ(window->Rows()[voidRow].Status, BillStatus::Void);
    // The bill table stores 117 for V060, but its report total is zero, which is why the totals
    // count 59 bills.
    EXPECT_TRUE(window->Rows()[voidRow].Total.isZero());
    EXPECT_TRUE(messages.boxes.isEmpty());

    // 导出Excel: the 63 report rows on sheet rows 6 to 68 under the two header rows.
    QTemporaryDir out;
    FakeSaveDialog dialog;
    // The answer has no extension; the workbook is read back from 增值税.xlsx.
    dialog.answers = {out.filePath(QStringLiteral("增值税"))};
    window->findChild<QPushButton*>(QStringLiteral("Command2"))->click();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("增值税开票明细表导出成功！")});
    const XlsxReadBack book = ReadBackXlsx(out.filePath(QStringLiteral("增值税.xlsx")));
    ASSERT_TRUE(book.ok()) << book.error.toStdString();
    EXPECT_EQ(book.text(QStringLiteral("A1")), QStringLiteral("【锦绣管理处】增值税开票明细表"));
    EXPECT_EQ(book.text(QStringLiteral("A2")), QStringLiteral(" 统计部门 : 8 锦绣管理处"));
    EXPECT_EQ(book.text(QStringLiteral("A3")), QStringLiteral(" 开票日期 : 2024-03-01 至 2024-03-31"));
    // Single header columns merge down rows 4 to 5, while the invoice, 物业费 and 停车费 groups merge
    // across row 4 above their sub-headers in row 5.
    EXPECT_EQ(book.merges, (QStringList{QStringLiteral("A1:N1"), QStringLiteral("A2:D2"), QStringLiteral("A3:D3"),
                                        QStringLiteral("A4:A5"), QStringLiteral("B4:B5"), QStringLiteral("C4:E4"),
                                        QStringLiteral("F4:F5"), QStringLiteral("G4:H4"), QStringLiteral("I4:K4"),
                                        QStringLiteral("L4:L5"), QStringLiteral("M4:M5"), QStringLiteral("N4:N5")}));
    EXPECT_EQ(book.text(QStringLiteral("I4")), QStringLiteral("停车费"));
    EXPECT_EQ(book.text(QStringLiteral("J5")), QStringLiteral("物业40%"));
    // Expected widths are 3300 / 110 = 30 and 3800 / 110 ≈ 34.5, converted by StoredWidthOf and
    // allowed one pixel of difference.
    EXPECT_NEAR(book.width(QStringLiteral("F")), StoredWidthOf(3300 / 110.0), kOnePixelWidth);
    EXPECT_NEAR(book.width(QStringLiteral("N")), StoredWidthOf(3800 / 110.0), kOnePixelWidth);
    // V028: a date, its number as text, the amounts as numbers of two places.
    EXPECT_EQ(book.number(QStringLiteral("A6")), 1);
    // In the workbook, "d" marks a date cell and "s" a shared-string cell.
    EXPECT_EQ(book.type(QStringLiteral("B6")), QStringLiteral("d"));
    EXPECT_EQ(book.text(QStringLiteral("B6")), QStringLiteral("2024-03-01"));
    EXPECT_EQ(book.type(QStringLiteral("C6")), QStringLiteral("s"));
    EXPECT_EQ(book.text(QStringLiteral("C6")), QStringLiteral("V028"));
    const struct {
        const char* cell;
        double value;
    } bill[] = {{"G6", 100}, {"H6", 6}, {"I6", 6}, {"J6", 4}, {"K6", 1}, {"L6", 117}},
      totals[] = {{"G66", 5900}, {"H66", 354}, {"I66", 354}, {"J66", 236}, {"K66", 59}, {"L66", 6903},
                  {"L67", 3510}, {"L68", 3393}};
    for (const auto& c : bill) {
        EXPECT_DOUBLE_EQ(book.number(QString::fromLatin1(c.cell)), c.value) << c.cell;
        // Each bill amount is stored as a number with the two-place format, not as text.
        EXPECT_EQ(book.format(QString::fromLatin1(c.cell)), QStringLiteral("#0.00")) << c.cell;
    }
    for (const auto& c : totals)
        EXPECT_DOUBLE_EQ(book.number(QString::fromLatin1(c.cell)), c.value) << c.cell;
    EXPECT_EQ(book.text(QStringLiteral("M6")), QStringLiteral("转账"));
    EXPECT_EQ(book.text(QStringLiteral("N6")), QStringLiteral("业主28"));
    EXPECT_TRUE(book.wrap(QStringLiteral("N6")));
    // An ordinary bill row has no fill.
    EXPECT_EQ(book.fill(QStringLiteral("A6")), QString());
    // 合  计, 其中 现金 and 转账 are light blue; the method rows do not wrap.
    EXPECT_EQ(book.text(QStringLiteral("B66")), QStringLiteral("合  计"));
    EXPECT_EQ(book.text(QStringLiteral("B67")), QStringLiteral("其中"));
    EXPECT_EQ(book.text(QStringLiteral("M67")), QStringLiteral("现金"));
    EXPECT_EQ(book.text(QStringLiteral("M68")), QStringLiteral("转账"));
    // Checking columns A and N of each summary row covers both ends of the filled span.
    for (const char* cell : {"A66", "N66", "A67", "N67", "A68", "N68"})
        EXPECT_EQ(book.fill(QString::fromLatin1(cell)), QStringLiteral("FFC0C0FF")) << cell;
    // N6 wraps, but the method rows do not.
    EXPECT_FALSE(book.wrap(QStringLiteral("N68")));
    EXPECT_EQ(book.text(QStringLiteral("B69")), QStringLiteral("收款人:"));
    EXPECT_EQ(book.text(QStringLiteral("G69")), QStringLiteral("经理:"));
    EXPECT_EQ(book.text(QStringLiteral("M69")), QStringLiteral("缴款人:"));
    // The signature row 69 is the last row written.
    EXPECT_EQ(book.maxRow, 69);

    form.reset();
    // Destroys the main form and delivers pending DeferredDelete events, so objects queued for
    // deletion are freed while the database fixture and message recorder still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(VatDetailWindow, AFailedRunShowsOneErrorAndNoPartialReport)
{
    SqliteFixture db;
    fillDatabase(db);
    db.openGlobal();
    RecordingMessages messages;
    // The window is built directly, without the main form's menu.
    frm票据开票明细表New window;
    window.findChild<QListWidget*>(QStringLiteral("List1"))->setCurrentRow(0);
    window.findChild<DatePicker*>(QStringLiteral("DTPicker1_0"))->setDate(QDate(2024, 3, 1));
    window.findChild<DatePicker*>(QStringLiteral("DTPicker1_1"))->setDate(QDate(2024, 3, 31));
    window.findChild<QPushButton*>(QStringLiteral("Command3"))->click();
    ASSERT_EQ(window.Items().size(), 2);

    // The bills are found, then the payment methods cannot be read.
    db.exec(QStringLiteral("DROP TABLE 收款方式列表"));
    window.findChild<QPushButton*>(QStringLiteral("Command6"))->click();
    ASSERT_EQ(messages.boxes.size(), 1);
    // The single box carries an error-code prefix.
    EXPECT_TRUE(messages.boxes[0].text.startsWith(QStringLiteral("错误码: "))) << messages.boxes[0].text.toStdString();
    EXPECT_TRUE(window.Rows().isEmpty());
    // Only the two header rows remain in the grid, and the extracted items survive the failed run.
    EXPECT_EQ(window.findChild<ReportGrid*>(QStringLiteral("MSFlexGrid1"))->rowCount(), 2);
    EXPECT_EQ(window.Items().size(), 2);
}

} // namespace

} // namespace kestrune
