// The export of the detail windows on the demo database: nothing before a report is shown,
// the run the workbook describes, and the cancel, failure and overwrite paths. What each
// workbook holds is checked cell by cell on small databases in the windows' own tests.
#include "reports/common/windows/DatePicker.h"
#include "reports/common/windows/ReportGrid.h"
#include "reports/detail/windows/frm停车费明细表New.h"
#include "reports/detail/windows/frm票据开票明细表New.h"
#include "reports/detail/windows/frm票据预开明细表New.h"
#include "support/FakeSaveDialog.h"
#include "support/RecordingMessages.h"
#include "support/ScopedSheetRowLimit.h"
#include "support/XlsxReadBack.h"
#include "tools/gendb/Generator.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace kestrune {

namespace {

// The first quarter of 2025, the span every run here asks for; the proposed file name and the date
// line checked below are built from these two dates.
const QDate kStart(2025, 1, 1);
const QDate kEnd(2025, 3, 31);
// The message each cancelled save dialog is expected to raise, whether it is answered with nullopt
// or has no answer queued.
const QString kCancelled = QStringLiteral("您取消了导出操作！");

// Shares one generated demo database across the suite. SetUpTestSuite creates it once, and SetUp
// and TearDown open and close the global connection around each test so that no test inherits
// another's open connection.
class DetailExportTest : public ::testing::Test {
public:
    static void SetUpTestSuite()
    {
        // The directory is held through a pointer so that it and the database file in it last from
        // here until TearDownTestSuite resets it, which deletes the directory.
        sDir = std::make_unique<QTemporaryDir>();
        sDemo = sDir->filePath(QStringLiteral("demo.sqlite"));
        QString error;
        // If generation fails, the generator's error text is printed with the assertion.
        ASSERT_TRUE(GenerateDatabase(sDemo, GeneratorOptions(), &error)) << error.toStdString();
    }
    static void TearDownTestSuite() { sDir.reset(); }

    void SetUp() override
    {
        const Status opened = gConnection.openSqlite(sDemo);
        // A failure to open reports the status's error description.
        ASSERT_TRUE(opened.ok()) << opened.error().description.toStdString();
    }
    void TearDown() override { gConnection.close(); }

    // Runs the window's report for the first department whose run finds rows in the first
    // quarter of 2025; the messages of departments without charge items are dropped.
    static bool runFirstReport(DetailReportWindow& window, RecordingMessages& messages)
    {
        // Departments are tried in list order. For each one, both dates are set before Command3 is
        // pressed, and Command6 is clicked only when it is enabled.
        auto* list = window.findChild<QListWidget*>(QStringLiteral("List1"));
        for (int row = 0; row < list->count(); ++row) {
            list->setCurrentRow(row);
            window.findChild<DatePicker*>(QStringLiteral("DTPicker1_0"))->setDate(kStart);
            window.findChild<DatePicker*>(QStringLiteral("DTPicker1_1"))->setDate(kEnd);
            window.findChild<QPushButton*>(QStringLiteral("Command3"))->click();
            auto* run = window.findChild<QPushButton*>(QStringLiteral("Command6"));
            if (run->isEnabled())
                run->click();
            // The first department that leaves a report wins. Boxes recorded while earlier
            // departments were tried are cleared, so callers see only what their own steps
            // produce. False means no department in the list gave a report.
            if (window.HasReport()) {
                messages.boxes.clear();
                return true;
            }
        }
        return false;
    }

    // Command2 is the button every test presses to export.
    static void clickExport(QWidget& window) { window.findChild<QPushButton*>(QStringLiteral("Command2"))->click(); }

    // After any export ends, whether refused, cancelled, failed or done, both buttons must be
    // visible and export enabled again, with ProgressBar1 and Label2 hidden.
    static void expectWindowUsable(QWidget& window)
    {
        EXPECT_FALSE(window.findChild<QPushButton*>(QStringLiteral("Command1"))->isHidden());
        EXPECT_FALSE(window.findChild<QPushButton*>(QStringLiteral("Command2"))->isHidden());
        EXPECT_TRUE(window.findChild<QPushButton*>(QStringLiteral("Command2"))->isEnabled());
        EXPECT_TRUE(window.findChild<QProgressBar*>(QStringLiteral("ProgressBar1"))->isHidden());
        EXPECT_TRUE(window.findChild<QLabel*>(QStringLiteral("Label2"))->isHidden());
    }

    // Shared by every test of the suite; both are defined below, outside the class.
    static std::unique_ptr<QTemporaryDir> sDir;
    static QString sDemo;
};

std::unique_ptr<QTemporaryDir> DetailExportTest::sDir;
QString DetailExportTest::sDemo;

// With no report run, pressing export must neither open the save dialog nor raise any message.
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

// Each detail report needs its n rows, the five rows above them and the footer: a sheet one
// row short of that is refused before the dialog, one that holds them goes on to it.
template <class Window>
void expectRefusedWhenTooLargeForASheet()
{
    // Names the window type in any failure, since the same body runs for three windows.
    SCOPED_TRACE(typeid(Window).name());
    RecordingMessages messages;
    Window window;
    ASSERT_TRUE(DetailExportTest::runFirstReport(window, messages));
    const int rows = int(window.Rows().size());
    ASSERT_GT(rows, 0);
    FakeSaveDialog dialog;
    {
        // n rows need n + 6 sheet rows. With n = 10 that is 16, so a limit of 15 is refused with
        // TooManyRowsMessage(10, 16, 15) and no dialog request. Each limit object lives only
        // within its braces.
        const ScopedSheetRowLimit limit(rows + 5);
        DetailExportTest::clickExport(window);
        EXPECT_TRUE(dialog.requests.isEmpty());
        EXPECT_EQ(messages.texts(), QStringList{TooManyRowsMessage(rows, rows + 6, rows + 5)});
        DetailExportTest::expectWindowUsable(window);
    }
    // Drops the refusal so the second block sees only its own messages.
    messages.boxes.clear();
    {
        // A limit of exactly n + 6 is enough: the export reaches the dialog once, and with no
        // answer queued it ends as a cancel.
        const ScopedSheetRowLimit limit(rows + 6);
        DetailExportTest::clickExport(window); // the dialog is cancelled
        EXPECT_EQ(dialog.requests.size(), 1);
        EXPECT_EQ(messages.texts(), QStringList{kCancelled});
    }
}

TEST_F(DetailExportTest, AReportLargerThanASheetIsRefusedBeforeTheDialog)
{
    expectRefusedWhenTooLargeForASheet<frm票据开票明细表New>();
    expectRefusedWhenTooLargeForASheet<frm票据预开明细表New>();
    expectRefusedWhenTooLargeForASheet<frm停车费明细表New>();
}

// The workbook and its proposed name describe the run, not filters changed since.
TEST_F(DetailExportTest, TheWorkbookDescribesTheRunItHolds)
{
    RecordingMessages messages;
    frm票据开票明细表New window;
    ASSERT_TRUE(runFirstReport(window, messages));
    auto* list = window.findChild<QListWidget*>(QStringLiteral("List1"));
    const QString department = list->currentItem()->text();
    // The office is the text after the first space, up to 【. For "0101 一处" indexOf gives 4, mid(5)
    // gives "一处", and the section before 【 leaves "一处". With no space, indexOf gives -1 and mid(0)
    // keeps the whole text.
    const QString office = department.mid(department.indexOf(u' ') + 1).section(u'【', 0, 0);
    const QString title = QStringLiteral("【") + office + QStringLiteral("】增值税开票明细表");
    ASSERT_EQ(window.findChild<QLabel*>(QStringLiteral("Label1_0"))->text(), title);

    // Picks another department and June 2026 dates. The title label changing proves the filters no
    // longer match the report that is shown.
    list->setCurrentRow(list->currentRow() == 0 ? 1 : 0);
    window.findChild<DatePicker*>(QStringLiteral("DTPicker1_0"))->setDate(QDate(2026, 6, 1));
    window.findChild<DatePicker*>(QStringLiteral("DTPicker1_1"))->setDate(QDate(2026, 6, 30));
    ASSERT_NE(window.findChild<QLabel*>(QStringLiteral("Label1_0"))->text(), title);

    QTemporaryDir dir;
    FakeSaveDialog dialog;
    dialog.answers = {dir.filePath(QStringLiteral("run.xlsx"))};
    clickExport(window);
    ASSERT_EQ(dialog.requests.size(), 1);
    // The proposed name joins the safe form of the run's title with the run's own dates,
    // 20250101-20250331, not the June 2026 ones now in the pickers.
    EXPECT_EQ(dialog.requests.first().DefaultName, SafeFileName(title) + QStringLiteral("_20250101-20250331.xlsx"));
    const XlsxReadBack book = ReadBackXlsx(dir.filePath(QStringLiteral("run.xlsx")));
    ASSERT_TRUE(book.ok()) << book.error.toStdString();
    EXPECT_EQ(book.text(QStringLiteral("A1")), title);
    // The department line keeps the list text only up to 【, so any part from 【 on is dropped.
    EXPECT_EQ(book.text(QStringLiteral("A2")), QStringLiteral(" 统计部门 : ") + department.section(u'【', 0, 0));
    EXPECT_EQ(book.text(QStringLiteral("A3")), QStringLiteral(" 开票日期 : 2025-01-01 至 2025-03-31"));
}

// A column the grid widened to show a number whole is as wide in the workbook.
TEST_F(DetailExportTest, TheWorkbookIsAsWideAsTheGridThatShowedEveryNumberWhole)
{
    RecordingMessages messages;
    frm票据开票明细表New window;
    ASSERT_TRUE(runFirstReport(window, messages));
    auto* grid = window.findChild<ReportGrid*>(QStringLiteral("MSFlexGrid1"));
    QFont large = grid->font();
    large.setPointSize(30); // the totals no longer fit their design widths
    grid->setFont(large);
    window.findChild<QToolButton*>(QStringLiteral("Image2_3"))->click(); // the last page: the totals
    // Finds the column whose row-0 caption is 合计; if several matched, the last one would be kept.
    int totalColumn = -1;
    for (int c = 0; c < grid->columnCount(); ++c) {
        if (grid->text(0, c) == QStringLiteral("合计"))
            totalColumn = c;
    }
    ASSERT_GE(totalColumn, 0);
    // Being wider than 1400 shows the grid widened the column to fit the larger totals.
    ASSERT_GT(grid->colWidth(totalColumn), 1400); // it grew

    QTemporaryDir dir;
    FakeSaveDialog dialog;
    dialog.answers = {dir.filePath(QStringLiteral("wide.xlsx"))};
    clickExport(window);
    const XlsxReadBack book = ReadBackXlsx(dir.filePath(QStringLiteral("wide.xlsx")));
    ASSERT_TRUE(book.ok()) << book.error.toStdString();
    for (int c = 0; c < grid->columnCount(); ++c) {
        // Turns the index into a column letter: 0 gives A, 25 gives Z, 26 gives AA (prefix A + 26
        // / 26 - 1, then 26 % 26) and 27 gives AB. The form covers indexes up to 701, ZZ.
        const QString letter = QString(QChar(u'A' + c % 26)).prepend(c >= 26 ? QString(QChar(u'A' + c / 26 - 1)) : QString());
        // Each grid width is divided by 110 and compared with the workbook's stored width, with
        // 0.01 as a tolerance; the column index is printed on failure.
        EXPECT_GE(book.widths.value(letter).toDouble() + 0.01, grid->colWidth(c) / 110.0) << c;
    }
}

TEST_F(DetailExportTest, CancelAndFailureLeaveTheWindowUsableAndNoFile)
{
    RecordingMessages messages;
    frm票据预开明细表New window;
    ASSERT_TRUE(runFirstReport(window, messages));
    const QList<PreIssuedRow> rows = window.Rows();
    QTemporaryDir dir;
    FakeSaveDialog dialog;

    // A nullopt answer stands for the user cancelling the save dialog.
    dialog.answers = {std::nullopt};
    clickExport(window);
    EXPECT_EQ(messages.texts(), QStringList{kCancelled});
    expectWindowUsable(window);

    messages.boxes.clear();
    // A path inside a folder that does not exist, so the write fails.
    dialog.answers = {dir.filePath(QStringLiteral("no such folder/报表.xlsx"))};
    clickExport(window);
    ASSERT_EQ(messages.boxes.size(), 1);
    // The failure arrives as one box carrying an error number and an error description.
    EXPECT_TRUE(messages.boxes.first().text.startsWith(QStringLiteral("错误号: "))) << messages.boxes.first().text.toStdString();
    EXPECT_TRUE(messages.boxes.first().text.contains(QStringLiteral("错误描述: ")));
    expectWindowUsable(window);
    // Hidden entries are listed too, so any leftover from the failed write would show up here.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());

    // The report is untouched and exports once the folder is right.
    EXPECT_EQ(window.Rows().size(), rows.size());
    EXPECT_TRUE(window.HasReport());
    messages.boxes.clear();
    // The same report, sent to a folder that exists, now exports and reports success.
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
        // The block closes the file before the export runs.
        QFile f(existing);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("earlier workbook");
    }
    FakeSaveDialog dialog;

    // The user typed 月报.xls; the file written would be 月报.xlsx: asked, No, then cancel.
    dialog.answers = {dir.filePath(QStringLiteral("月报.xls")), std::nullopt};
    // The dialog answers 月报.xls and then nullopt; false answers No to the overwrite question, so
    // the dialog is asked again and that second request is cancelled.
    messages.answers = {false};
    clickExport(window);
    ASSERT_EQ(messages.boxes.size(), 2);
    EXPECT_TRUE(messages.boxes[0].question);
    // The question names the existing .xlsx file in native separators, so the typed .xls name was
    // turned into the .xlsx path before the window asked.
    EXPECT_TRUE(messages.boxes[0].text.contains(QDir::toNativeSeparators(existing)));
    EXPECT_EQ(messages.boxes[1].text, kCancelled);
    QFile kept(existing);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("earlier workbook"));
    // Closed before the next export writes to the same path.
    kept.close();
    expectWindowUsable(window);

    // Yes: that very file is replaced.
    messages.boxes.clear();
    // One dialog answer and a Yes: the overwrite goes ahead on the first try.
    dialog.answers = {dir.filePath(QStringLiteral("月报.xls"))};
    messages.answers = {true};
    clickExport(window);
    EXPECT_EQ(messages.texts().last(), QStringLiteral("停车费明细表导出成功！"));
    // The replaced file is now a workbook whose title cell matches the window's title label.
    EXPECT_EQ(ReadBackXlsx(existing).text(QStringLiteral("A1")), window.findChild<QLabel*>(QStringLiteral("Label1_0"))->text());
    // Only the .xlsx name is written; no .xls file appears.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("月报.xls"))));
}

} // namespace

} // namespace kestrune
