// The three detail windows export the report of their last run on the demo database: the
// workbook that openpyxl reads back, and the cancel, failure and overwrite paths.
#include "reports/common/Departments.h"
#include "reports/common/ReportGrid.h"
#include "reports/detail/frm停车费明细表New.h"
#include "reports/detail/frm票据开票明细表New.h"
#include "reports/detail/frm票据预开明细表New.h"
#include "support/FakeSaveDialog.h"
#include "support/RecordingMessages.h"
#include "support/XlsxReadBack.h"
#include "tools/gendb/Generator.h"

#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QDate kStart(2025, 1, 1);
const QDate kEnd(2025, 3, 31);
const QString kCancelled = QStringLiteral("您取消了导出操作！");

QString columnLetter(int column)
{
    QString letters;
    for (int c = column; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters;
}

QString cellName(int row, int column)
{
    return columnLetter(column) + QString::number(row);
}

// Whether a cell lies in one of the merged ranges ("C4:E4") without being its top-left.
bool coveredByMerge(const QStringList& merges, int row, int column)
{
    const auto parse = [](const QString& ref, int* r, int* c) {
        int i = 0;
        *c = 0;
        for (; i < ref.size() && ref[i].isUpper(); ++i)
            *c = *c * 26 + (ref[i].unicode() - u'A' + 1);
        *r = ref.mid(i).toInt();
    };
    for (const QString& merge : merges) {
        int r1, c1, r2, c2;
        parse(merge.section(u':', 0, 0), &r1, &c1);
        parse(merge.section(u':', 1, 1), &r2, &c2);
        if (row >= r1 && row <= r2 && column >= c1 && column <= c2)
            return !(row == r1 && column == c1);
    }
    return false;
}

class DetailExportTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        sDir = std::make_unique<QTemporaryDir>();
        sDemo = sDir->filePath(QStringLiteral("demo.sqlite"));
        QString error;
        ASSERT_TRUE(GenerateDatabase(sDemo, GeneratorOptions(), &error)) << error.toStdString();
    }
    static void TearDownTestSuite() { sDir.reset(); }

    void SetUp() override
    {
        const Status opened = gConnection.openSqlite(sDemo);
        ASSERT_TRUE(opened.ok()) << opened.error().description.toStdString();
    }
    void TearDown() override { gConnection.close(); }

    // Runs the window's report for the first department whose run finds rows in the first
    // quarter of 2025; the messages of departments without charge items are dropped.
    static bool runFirstReport(DetailReportWindow& window, RecordingMessages& messages)
    {
        auto* list = window.findChild<QListWidget*>(QStringLiteral("List1"));
        for (int row = 0; row < list->count(); ++row) {
            list->setCurrentRow(row);
            window.findChild<QDateEdit*>(QStringLiteral("DTPicker1_0"))->setDate(kStart);
            window.findChild<QDateEdit*>(QStringLiteral("DTPicker1_1"))->setDate(kEnd);
            window.findChild<QPushButton*>(QStringLiteral("Command3"))->click();
            auto* run = window.findChild<QPushButton*>(QStringLiteral("Command6"));
            if (run->isEnabled())
                run->click();
            if (window.HasReport()) {
                messages.boxes.clear();
                return true;
            }
        }
        return false;
    }

    static void clickExport(QWidget& window) { window.findChild<QPushButton*>(QStringLiteral("Command2"))->click(); }

    static void expectWindowUsable(QWidget& window)
    {
        EXPECT_FALSE(window.findChild<QPushButton*>(QStringLiteral("Command1"))->isHidden());
        EXPECT_FALSE(window.findChild<QPushButton*>(QStringLiteral("Command2"))->isHidden());
        EXPECT_TRUE(window.findChild<QPushButton*>(QStringLiteral("Command2"))->isEnabled());
        EXPECT_TRUE(window.findChild<QProgressBar*>(QStringLiteral("ProgressBar1"))->isHidden());
        EXPECT_TRUE(window.findChild<QLabel*>(QStringLiteral("Label2"))->isHidden());
    }

    // The frame every detail workbook shares, checked against what the window shows.
    static void expectFrame(const XlsxReadBack& book, DetailReportWindow& window, int rowCount)
    {
        const auto* grid = window.findChild<ReportGrid*>(QStringLiteral("MSFlexGrid1"));
        const int cols = grid->columnCount();
        const QString department = window.findChild<QListWidget*>(QStringLiteral("List1"))->currentItem()->text();

        EXPECT_EQ(book.text(QStringLiteral("A1")), window.findChild<QLabel*>(QStringLiteral("Label1_0"))->text());
        EXPECT_TRUE(book.bold(QStringLiteral("A1")));
        EXPECT_EQ(book.font(QStringLiteral("A1")), QStringLiteral("微软雅黑"));
        EXPECT_EQ(book.text(QStringLiteral("A2")), QStringLiteral(" 统计部门 : ") + department.left(department.indexOf(u'【')));
        EXPECT_EQ(book.text(QStringLiteral("A3")), QStringLiteral(" 开票日期 : 2025-01-01 至 2025-03-31"));
        for (const QString& merge : {QStringLiteral("A1:%1").arg(cellName(1, cols)), QStringLiteral("A2:D2"),
                                     QStringLiteral("A3:D3"), QStringLiteral("A4:A5"),
                                     QStringLiteral("%1:%2").arg(cellName(4, cols), cellName(5, cols))})
            EXPECT_TRUE(book.merges.contains(merge)) << merge.toStdString();
        // The grid's header texts in every cell a merge does not cover, widths of grid
        // twips / 110, the header fill.
        for (int c = 1; c <= cols; ++c) {
            for (int h = 0; h < 2; ++h) {
                const QString name = cellName(4 + h, c);
                if (coveredByMerge(book.merges, 4 + h, c))
                    EXPECT_TRUE(book.isEmpty(name)) << name.toStdString();
                else
                    EXPECT_EQ(book.text(name), grid->text(h, c - 1)) << name.toStdString();
            }
            EXPECT_NEAR(book.width(columnLetter(c)), StoredWidthOf(grid->colWidth(c - 1) / 110.0), kOnePixelWidth) << c;
        }
        EXPECT_EQ(book.fill(QStringLiteral("A4")), QStringLiteral("FFC0C0FF"));
        EXPECT_EQ(book.size(QStringLiteral("A4")), 9);
        // One sheet row per report row, every page, numbered; the footer after them.
        EXPECT_EQ(book.maxRow, rowCount + 6);
        for (int i = 1; i <= rowCount; ++i) {
            EXPECT_EQ(book.number(cellName(5 + i, 1)), i);
            EXPECT_EQ(book.border(cellName(5 + i, cols)), QStringLiteral("thin"));
        }
    }

    template <class Window>
    XlsxReadBack exportAndRead(Window& window, RecordingMessages& messages, const QString& successText)
    {
        QTemporaryDir dir;
        FakeSaveDialog dialog;
        dialog.answers = {dir.filePath(QStringLiteral("报表"))};
        clickExport(window);
        EXPECT_EQ(messages.texts(), QStringList{successText});
        expectWindowUsable(window);
        return ReadBackXlsx(dir.filePath(QStringLiteral("报表.xlsx")));
    }

    static std::unique_ptr<QTemporaryDir> sDir;
    static QString sDemo;
};

std::unique_ptr<QTemporaryDir> DetailExportTest::sDir;
QString DetailExportTest::sDemo;

TEST_F(DetailExportTest, VatDetailWorkbook)
{
    RecordingMessages messages;
    frm票据开票明细表New window;
    ASSERT_TRUE(runFirstReport(window, messages));
    const XlsxReadBack book = exportAndRead(window, messages, QStringLiteral("增值税开票明细表导出成功！"));
    ASSERT_TRUE(book.ok()) << book.error.toStdString();
    const int n = int(window.mRows.size());
    ASSERT_GT(n, 2); // bills and the totals row
    const int cols = 9 + window.mItemColumnCount;
    expectFrame(book, window, n);
    EXPECT_TRUE(book.merges.contains(QStringLiteral("C4:E4")));
    EXPECT_TRUE(book.merges.contains(QStringLiteral("F4:F5")));

    for (int i = 1; i <= n; ++i) {
        const DetailRow& r = window.mRows[i - 1];
        const int row = 5 + i;
        EXPECT_DOUBLE_EQ(book.number(cellName(row, cols - 2)), r.Total.toDouble()) << row;
        EXPECT_EQ(book.format(cellName(row, cols - 2)), QStringLiteral("#0.00"));
        const bool filled = r.isPaymentMethodRow() || r.DateText == QStringLiteral("合  计");
        EXPECT_EQ(book.fill(cellName(row, 1)), filled ? QStringLiteral("FFC0C0FF") : QString()) << row;
        EXPECT_EQ(book.wrap(cellName(row, 1)), !r.isPaymentMethodRow()) << row;
        if (r.isPaymentMethodRow() || r.DateText == QStringLiteral("合  计"))
            continue;
        EXPECT_EQ(book.type(cellName(row, 2)), QStringLiteral("d")) << row;
        EXPECT_EQ(book.text(cellName(row, 2)), r.DateText) << row;
        const QString numbers[] = {r.SpecialNo, r.OrdinaryNo, r.ElectronicNo, r.ReceiptNo};
        for (int k = 0; k < 4; ++k) {
            if (!numbers[k].isEmpty()) {
                EXPECT_EQ(book.type(cellName(row, 3 + k)), QStringLiteral("s"));
                EXPECT_EQ(book.text(cellName(row, 3 + k)), numbers[k]);
            }
        }
        for (int j = 0; j < r.Amounts.size(); ++j)
            EXPECT_DOUBLE_EQ(book.number(cellName(row, 7 + j)), r.Amounts[j].toDouble()) << row << ',' << j;
    }
    const int footer = n + 6;
    EXPECT_EQ(book.text(cellName(footer, 2)), QStringLiteral("收款人:"));
    EXPECT_EQ(book.text(cellName(footer, 7)), QStringLiteral("经理:"));
    EXPECT_EQ(book.text(cellName(footer, 13)), QStringLiteral("缴款人:"));
}

TEST_F(DetailExportTest, PreIssuedWorkbook)
{
    RecordingMessages messages;
    frm票据预开明细表New window;
    ASSERT_TRUE(runFirstReport(window, messages));
    const XlsxReadBack book = exportAndRead(window, messages, QStringLiteral("增值税预开票明细表导出成功！"));
    ASSERT_TRUE(book.ok()) << book.error.toStdString();
    const int n = int(window.mRows.size());
    ASSERT_GT(n, 2); // bills and the totals row
    const int cols = 7 + window.mItemColumnCount;
    expectFrame(book, window, n);
    EXPECT_TRUE(book.merges.contains(QStringLiteral("C4:D4")));
    for (int i = 1; i <= n; ++i) {
        const PreIssuedRow& r = window.mRows[i - 1];
        const int row = 5 + i;
        EXPECT_DOUBLE_EQ(book.number(cellName(row, cols - 2)), r.Total.toDouble()) << row;
        EXPECT_EQ(book.text(cellName(row, cols - 1)), r.PayMethod) << row;
        EXPECT_EQ(book.fill(cellName(row, 1)), i == n ? QStringLiteral("FFC0C0FF") : QString()) << row;
        EXPECT_TRUE(book.wrap(cellName(row, cols))) << row;
    }
    EXPECT_EQ(book.text(cellName(n + 5, 2)), QStringLiteral("合  计"));
    EXPECT_EQ(book.text(cellName(n + 6, 13)), QStringLiteral("缴款人:"));
}

TEST_F(DetailExportTest, ParkingWorkbook)
{
    RecordingMessages messages;
    frm停车费明细表New window;
    ASSERT_TRUE(runFirstReport(window, messages));
    const XlsxReadBack book = exportAndRead(window, messages, QStringLiteral("停车费明细表导出成功！"));
    ASSERT_TRUE(book.ok()) << book.error.toStdString();
    const int n = int(window.mRows.size());
    ASSERT_GT(n, 2); // bills and the totals row
    const int cols = 4 + window.mItemColumnCount;
    expectFrame(book, window, n);
    EXPECT_TRUE(book.merges.contains(QStringLiteral("C4:C5")));
    EXPECT_TRUE(book.merges.contains(QStringLiteral("D4:F4")));
    for (int i = 1; i <= n; ++i) {
        const ParkingRow& r = window.mRows[i - 1];
        const int row = 5 + i;
        EXPECT_DOUBLE_EQ(book.number(cellName(row, cols)), r.Total.toDouble()) << row;
        EXPECT_EQ(book.fill(cellName(row, 1)), r.isSummaryRow() ? QStringLiteral("FFC0C0FF") : QString()) << row;
        EXPECT_FALSE(book.wrap(cellName(row, 1))) << row;
        if (r.isSummaryRow()) {
            EXPECT_EQ(book.text(cellName(row, cols - 1)), r.PayMethod) << row;
            continue;
        }
        const int numberColumn = r.Medium == QStringLiteral("纸质或全电票") ? 2 : 3;
        EXPECT_EQ(book.type(cellName(row, numberColumn)), QStringLiteral("s")) << row;
        EXPECT_EQ(book.text(cellName(row, numberColumn)), r.NumberRange) << row;
        EXPECT_TRUE(book.isEmpty(cellName(row, 5 - numberColumn))) << row;
    }
    const int footer = n + 6;
    EXPECT_EQ(book.text(cellName(footer, 1)), QStringLiteral("收款人:"));
    EXPECT_EQ(book.text(cellName(footer, 5)), QStringLiteral("总仓管理员:"));
}

TEST_F(DetailExportTest, NothingHappensBeforeAReportIsShown)
{
    RecordingMessages messages;
    FakeSaveDialog dialog;
    frm票据开票明细表New window;
    clickExport(window);
    EXPECT_TRUE(dialog.requests.isEmpty());
    EXPECT_TRUE(messages.boxes.isEmpty());
    expectWindowUsable(window);
}

// The workbook and its proposed name describe the run, not filters changed since.
TEST_F(DetailExportTest, TheWorkbookDescribesTheRunItHolds)
{
    RecordingMessages messages;
    frm票据开票明细表New window;
    ASSERT_TRUE(runFirstReport(window, messages));
    auto* list = window.findChild<QListWidget*>(QStringLiteral("List1"));
    const QString department = list->currentItem()->text();
    const QString office = department.mid(department.indexOf(u' ') + 1).section(u'【', 0, 0);
    const QString title = QStringLiteral("【") + office + QStringLiteral("】增值税开票明细表");
    ASSERT_EQ(window.findChild<QLabel*>(QStringLiteral("Label1_0"))->text(), title);

    list->setCurrentRow(list->currentRow() == 0 ? 1 : 0);
    window.findChild<QDateEdit*>(QStringLiteral("DTPicker1_0"))->setDate(QDate(2026, 6, 1));
    window.findChild<QDateEdit*>(QStringLiteral("DTPicker1_1"))->setDate(QDate(2026, 6, 30));
    ASSERT_NE(window.findChild<QLabel*>(QStringLiteral("Label1_0"))->text(), title);

    QTemporaryDir dir;
    FakeSaveDialog dialog;
    dialog.answers = {dir.filePath(QStringLiteral("run.xlsx"))};
    clickExport(window);
    ASSERT_EQ(dialog.requests.size(), 1);
    EXPECT_EQ(dialog.requests.first().DefaultName, SafeFileName(title) + QStringLiteral("_20250101-20250331.xlsx"));
    const XlsxReadBack book = ReadBackXlsx(dir.filePath(QStringLiteral("run.xlsx")));
    ASSERT_TRUE(book.ok()) << book.error.toStdString();
    EXPECT_EQ(book.text(QStringLiteral("A1")), title);
    EXPECT_EQ(book.text(QStringLiteral("A2")), QStringLiteral(" 统计部门 : ") + ItemLabel(department));
    EXPECT_EQ(book.text(QStringLiteral("A3")), QStringLiteral(" 开票日期 : 2025-01-01 至 2025-03-31"));
}

TEST_F(DetailExportTest, CancelAndFailureLeaveTheWindowUsableAndNoFile)
{
    RecordingMessages messages;
    frm票据预开明细表New window;
    ASSERT_TRUE(runFirstReport(window, messages));
    const QList<PreIssuedRow> rows = window.mRows;
    QTemporaryDir dir;
    FakeSaveDialog dialog;

    dialog.answers = {std::nullopt};
    clickExport(window);
    EXPECT_EQ(messages.texts(), QStringList{kCancelled});
    expectWindowUsable(window);

    messages.boxes.clear();
    dialog.answers = {dir.filePath(QStringLiteral("no such folder/报表.xlsx"))};
    clickExport(window);
    ASSERT_EQ(messages.boxes.size(), 1);
    EXPECT_TRUE(messages.boxes.first().text.startsWith(QStringLiteral("错误号: "))) << messages.boxes.first().text.toStdString();
    EXPECT_TRUE(messages.boxes.first().text.contains(QStringLiteral("错误描述: ")));
    expectWindowUsable(window);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());

    // The report is untouched and exports once the folder is right.
    EXPECT_EQ(window.mRows.size(), rows.size());
    EXPECT_TRUE(window.HasReport());
    messages.boxes.clear();
    dialog.answers = {dir.filePath(QStringLiteral("报表.xlsx"))};
    clickExport(window);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("增值税预开票明细表导出成功！")});
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("报表.xlsx"))));
}

TEST_F(DetailExportTest, AnExistingFileIsReplacedOnlyAfterItsNameWasConfirmed)
{
    RecordingMessages messages;
    frm停车费明细表New window;
    ASSERT_TRUE(runFirstReport(window, messages));
    QTemporaryDir dir;
    const QString existing = dir.filePath(QStringLiteral("月报.xlsx"));
    {
        QFile f(existing);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("earlier workbook");
    }
    FakeSaveDialog dialog;

    // The user typed 月报.xls; the file written would be 月报.xlsx: asked, No, then cancel.
    dialog.answers = {dir.filePath(QStringLiteral("月报.xls")), std::nullopt};
    messages.answers = {false};
    clickExport(window);
    ASSERT_EQ(messages.boxes.size(), 2);
    EXPECT_TRUE(messages.boxes[0].question);
    EXPECT_TRUE(messages.boxes[0].text.contains(QDir::toNativeSeparators(existing)));
    EXPECT_EQ(messages.boxes[1].text, kCancelled);
    QFile kept(existing);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("earlier workbook"));
    kept.close();
    expectWindowUsable(window);

    // Yes: that very file is replaced.
    messages.boxes.clear();
    dialog.answers = {dir.filePath(QStringLiteral("月报.xls"))};
    messages.answers = {true};
    clickExport(window);
    EXPECT_EQ(messages.texts().last(), QStringLiteral("停车费明细表导出成功！"));
    EXPECT_EQ(ReadBackXlsx(existing).text(QStringLiteral("A1")), window.findChild<QLabel*>(QStringLiteral("Label1_0"))->text());
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("月报.xls"))));
}

} // namespace
