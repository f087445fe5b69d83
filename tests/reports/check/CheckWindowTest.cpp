#include "app/MDIForm1.h"
#include "app/WindowOpener.h"
#include "ports/Clock.h"
#include "ports/TextWidth.h"
#include "reports/check/windows/frm票据核对表.h"
#include "reports/common/windows/ReportGrid.h"
#include "support/FakeSaveDialog.h"
#include "support/PostedClick.h"
#include "support/RecordingMessages.h"
#include "support/ScopedSheetRowLimit.h"
#include "support/XlsxReadBack.h"

#include "CheckFixture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace kestrune {

// The check window driven as a user drives it, from the main window's menu to the
// workbook, on the fixture of CheckFixture.h (whose rows CheckRowsTest works out by hand).

namespace {

class FixedClock final : public ClockPort {
public:
    explicit FixedClock(QDate today) : mToday(today) { mPrevious = setClockPort(this); }
    ~FixedClock() override { setClockPort(mPrevious); }
    QDateTime now() const override { return QDateTime(mToday, QTime(9, 30)); }

private:
    QDate mToday;
    ClockPort* mPrevious = nullptr;
};

const QString kEntry = QStringLiteral("开票票据核对表");

QString cellName(int row, int column)
{
    return QString(QChar(u'A' + column - 1)) + QString::number(row);
}

class CheckWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FillCheckDatabase(db);
        db.openGlobal();
        form = std::make_unique<MDIForm1>(dir.filePath(QStringLiteral("MDI.BMP")), nullptr);
        form->setEndProgram([] {});
        form->show();
    }
    void TearDown() override
    {
        form.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    frm票据核对表* open()
    {
        QAction* action = form->menuEntry(kEntry);
        EXPECT_NE(action, nullptr);
        if (!action)
            return nullptr;
        action->trigger();
        return dynamic_cast<frm票据核对表*>(form->windows().window(kEntry));
    }
    template <class T>
    T* child(QWidget* window, const char* name)
    {
        return window->findChild<T*>(QString::fromLatin1(name));
    }
    // Department 10 (the list's first entry), the year and the months, then 开始统计.
    void run(frm票据核对表* window, const QString& year, const QString& first, const QString& last, int department = 0)
    {
        child<QComboBox>(window, "Combo1")->setCurrentText(year);
        child<QComboBox>(window, "Combo2")->setCurrentText(first);
        child<QComboBox>(window, "Combo3")->setCurrentText(last);
        child<QListWidget>(window, "List1")->setCurrentRow(department);
        child<QPushButton>(window, "Command3")->click();
    }
    // 导出Excel into `fileName` of the test's folder, which must succeed; the workbook as a
    // spreadsheet program reads it.
    XlsxReadBack exportWorkbook(frm票据核对表* window, const QString& fileName)
    {
        const QString path = dir.filePath(fileName);
        saveDialog.answers << path;
        child<QPushButton>(window, "Command2")->click();
        EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("票据核对表导出成功！")});
        return ReadBackXlsx(path);
    }
    // The texts of the first `columns` cells of grid row `row`.
    static QStringList gridRow(const ReportGrid* grid, int row, int columns)
    {
        QStringList texts;
        for (int c = 0; c < columns; ++c)
            texts << grid->text(row, c);
        return texts;
    }

    FixedClock clock{QDate(2024, 3, 15)};
    QTemporaryDir dir;
    SqliteFixture db;
    RecordingMessages messages;
    FakeSaveDialog saveDialog;
    std::unique_ptr<MDIForm1> form;
};

TEST_F(CheckWindowTest, OpensFromTheMenuWithItsPeriodListsAndTheEmptyHeader)
{
    frm票据核对表* window = open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(open(), window);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("增值税开票票据核对表"));
    EXPECT_EQ(child<QLabel>(window, "Label1_0")->text(), QStringLiteral("增值税开票票据核对表"));
    auto* years = child<QComboBox>(window, "Combo1");
    ASSERT_EQ(years->count(), 34);
    EXPECT_EQ(years->itemText(0), QStringLiteral("2016"));
    EXPECT_EQ(years->itemText(33), QStringLiteral("2049"));
    EXPECT_EQ(years->currentText(), QStringLiteral("2024"));
    EXPECT_EQ(child<QComboBox>(window, "Combo2")->currentText(), QStringLiteral("01"));
    EXPECT_EQ(child<QComboBox>(window, "Combo3")->currentText(), QStringLiteral("03"));
    auto* list = child<QListWidget>(window, "List1");
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("10 东区管理处【G1】"));
    EXPECT_TRUE(list->selectedItems().isEmpty());
    auto* grid = child<ReportGrid>(window, "MSFlexGrid1");
    EXPECT_EQ(grid->rowCount(), 2);
    ASSERT_EQ(grid->columnCount(), 14);
    EXPECT_EQ(grid->text(0, 9), QStringLiteral("财务交账"));
    EXPECT_EQ(grid->text(1, 9), QStringLiteral("小计"));
    EXPECT_EQ(grid->text(1, 12), QStringLiteral("差额"));
    EXPECT_EQ(grid->fixedCols(), 3);
    EXPECT_EQ(child<QLabel>(window, "Label2")->parentWidget(), child<QWidget>(window, "Picture1"));
    EXPECT_TRUE(window->InvoiceTypesLoaded());
    EXPECT_TRUE(messages.boxes.isEmpty()) << messages.texts().join(u'\n').toStdString();
}

TEST_F(CheckWindowTest, FilterChecksComeBeforeAnyQueryAndChangeNothing)
{
    frm票据核对表* window = open();
    ASSERT_NE(window, nullptr);
    child<QPushButton>(window, "Command3")->click();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("请先选择统计部门!")});
    EXPECT_EQ(child<QLabel>(window, "Label1_0")->text(), QStringLiteral("增值税开票票据核对表"));

    messages.boxes.clear();
    child<QComboBox>(window, "Combo2")->setCurrentText(QStringLiteral("05"));
    child<QComboBox>(window, "Combo3")->setCurrentText(QStringLiteral("03"));
    child<QListWidget>(window, "List1")->setCurrentRow(0);
    const QString title = child<QLabel>(window, "Label1_0")->text();
    child<QComboBox>(window, "Combo1")->setCurrentText(QStringLiteral("2023"));
    child<QPushButton>(window, "Command3")->click();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("截至月份不能小于开始月份,请重新选择!")});
    EXPECT_EQ(window->focusWidget(), child<QComboBox>(window, "Combo3"));
    // A refused run leaves the title as the click on the department made it.
    EXPECT_EQ(child<QLabel>(window, "Label1_0")->text(), title);
    EXPECT_EQ(title, QStringLiteral("2024年度【东区管理处】票据核对表"));
    EXPECT_TRUE(window->Items().isEmpty());
}

TEST_F(CheckWindowTest, RunsThreeMonthsAndExportsTheWorkbookOfThatRun)
{
    frm票据核对表* window = open();
    ASSERT_NE(window, nullptr);
    run(window, QStringLiteral("2024"), QStringLiteral("03"), QStringLiteral("05"));
    ASSERT_TRUE(messages.boxes.isEmpty()) << messages.texts().join(u'\n').toStdString();
    EXPECT_FALSE(window->IsRunning());
    EXPECT_FALSE(window->IsWaitPanelShown());
    EXPECT_EQ(window->ReportTitle(), QStringLiteral("2024年度【东区管理处】票据核对表"));

    auto* grid = child<ReportGrid>(window, "MSFlexGrid1");
    ASSERT_EQ(grid->columnCount(), 18);
    ASSERT_EQ(grid->rowCount(), 2 + 11);
    EXPECT_EQ(grid->text(1, 10), QStringLiteral("停车费月租"));
    // March's rate-0 row, its 小计 with the difference 0.00, April's 212.00, May's 0.00.
    EXPECT_EQ(grid->text(2, 2), QStringLiteral("0"));
    EXPECT_EQ(grid->text(2, 11), QStringLiteral("30.00"));
    EXPECT_EQ(grid->text(5, 2), QStringLiteral("小计"));
    EXPECT_EQ(grid->text(5, 16), QStringLiteral("0.00"));
    EXPECT_EQ(grid->text(8, 16), QStringLiteral("212.00"));
    EXPECT_EQ(grid->text(11, 16), QStringLiteral("0.00"));
    EXPECT_EQ(grid->text(12, 0), QStringLiteral("11"));
    EXPECT_EQ(grid->text(12, 1), QStringLiteral("合计"));
    EXPECT_EQ(grid->text(12, 13), QStringLiteral("337.40"));
    EXPECT_EQ(grid->text(12, 16), QString());
    EXPECT_EQ(grid->cellBackColor(5, 16), fromBgr(kSubtotalBgr));
    EXPECT_EQ(grid->cellBackColor(12, 15), fromBgr(kTotalBgr));

    // The filters change after the run: the workbook still describes the run.
    child<QComboBox>(window, "Combo1")->setCurrentText(QStringLiteral("2023"));
    child<QComboBox>(window, "Combo3")->setCurrentText(QStringLiteral("12"));
    child<QListWidget>(window, "List1")->setCurrentRow(1);
    EXPECT_EQ(window->ReportTitle(), QStringLiteral("2023年度【西区管理处】票据核对表"));

    // Eleven body rows and the note need sheet rows 1 to 17: a sheet of 16 rows is refused
    // before the dialog.
    {
        const ScopedSheetRowLimit limit(16);
        child<QPushButton>(window, "Command2")->click();
        EXPECT_TRUE(saveDialog.requests.isEmpty());
        EXPECT_EQ(messages.texts(), QStringList{TooManyRowsMessage(11, 17, 16)});
        EXPECT_TRUE(child<QPushButton>(window, "Command2")->isVisible());
        messages.boxes.clear();
    }

    const QString path = dir.filePath(QStringLiteral("核对.xls"));
    saveDialog.answers << path;
    auto* progress = child<QProgressBar>(window, "ProgressBar1");
    // The bar counts the grid's R = 13 rows, header included; the 11 body rows take it to
    // 11 of 13, so it never shows full.
    std::pair<int, int> progressAtBox{-1, -1};
    messages.onShow = [&](const RecordingMessages::Box&) { progressAtBox = {progress->value(), progress->maximum()}; };
    child<QPushButton>(window, "Command2")->click();
    ASSERT_EQ(saveDialog.requests.size(), 1);
    EXPECT_EQ(saveDialog.requests[0].DefaultName, QStringLiteral("2024年度【东区管理处】票据核对表.xlsx"));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("票据核对表导出成功！")});
    EXPECT_EQ(progressAtBox, std::make_pair(11, 13));
    EXPECT_FALSE(child<QWidget>(window, "ProgressBar1")->isVisible());
    EXPECT_TRUE(child<QPushButton>(window, "Command2")->isVisible());

    const XlsxReadBack book = ReadBackXlsx(dir.filePath(QStringLiteral("核对.xlsx")));
    ASSERT_TRUE(book.ok()) << book.error.toStdString();
    EXPECT_EQ(book.text(QStringLiteral("A1")), QStringLiteral("2024年度【东区管理处】票据核对表"));
    EXPECT_TRUE(book.bold(QStringLiteral("A1")));
    EXPECT_EQ(book.font(QStringLiteral("A1")), QStringLiteral("微软雅黑"));
    EXPECT_EQ(book.text(QStringLiteral("A2")), QStringLiteral(" 统计部门 : 10 东区管理处"));
    EXPECT_EQ(book.text(QStringLiteral("A3")), QStringLiteral(" 核对年月 : 2024 年 03 月 至 05 月"));
    EXPECT_EQ(book.align(QStringLiteral("A2")), QStringLiteral("left"));
    for (const char* merge : {"A1:R1", "A2:D2", "A3:D3", "A4:A5", "B4:B5", "C4:C5", "D4:E4", "F4:G4", "H4:I4", "J4:N4", "R4:R5"})
        EXPECT_TRUE(book.merges.contains(QString::fromLatin1(merge))) << merge;
    // 当月收预开票, 当月未收预开 and 核对结果 each stand over their own lower caption.
    EXPECT_EQ(book.merges.size(), 11) << book.merges.join(u' ').toStdString();
    EXPECT_EQ(book.text(QStringLiteral("O4")), QStringLiteral("当月收预开票"));
    EXPECT_EQ(book.text(QStringLiteral("O5")), QStringLiteral("金额"));
    EXPECT_EQ(book.text(QStringLiteral("Q5")), QStringLiteral("差额"));
    EXPECT_EQ(book.fill(QStringLiteral("R4")), QStringLiteral("FFC0C0FF"));
    EXPECT_NEAR(book.width(QStringLiteral("A")), StoredWidthOf(500 / 110.0), kOnePixelWidth);
    EXPECT_NEAR(book.width(QStringLiteral("J")), StoredWidthOf(1200 / 110.0), kOnePixelWidth);
    EXPECT_NEAR(book.width(QStringLiteral("R")), StoredWidthOf(1600 / 110.0), kOnePixelWidth);

    // Body: grid row g on sheet row g + 4; March's 小计 on row 9, 合计 on row 16.
    EXPECT_EQ(book.number(QStringLiteral("B6")), 202403);
    EXPECT_EQ(book.align(QStringLiteral("B6")), QStringLiteral("center"));
    EXPECT_EQ(book.text(QStringLiteral("C9")), QStringLiteral("小计"));
    EXPECT_EQ(book.number(QStringLiteral("Q12")), 212.0);
    EXPECT_EQ(book.format(QStringLiteral("Q12")), QStringLiteral("#0.00"));
    EXPECT_EQ(book.align(QStringLiteral("Q12")), QStringLiteral("right"));
    EXPECT_TRUE(book.has(QStringLiteral("Q9")));
    EXPECT_EQ(book.number(QStringLiteral("Q9")), 0.0);
    EXPECT_EQ(book.number(QStringLiteral("N16")), 337.4);
    for (int column = 1; column <= 18; ++column) {
        const QString subtotal = cellName(9, column);
        const QString total = cellName(16, column);
        const bool amounts = column >= 4 && column <= 17;
        EXPECT_EQ(book.fill(subtotal), amounts ? QStringLiteral("FFFFE0C0") : QString()) << subtotal.toStdString();
        // The 合计 row's empty 差额 cell stays unfilled.
        EXPECT_EQ(book.fill(total), amounts && column != 17 ? QStringLiteral("FFC0C0FF") : QString()) << total.toStdString();
        EXPECT_EQ(book.fill(cellName(6, column)), QString());
        EXPECT_EQ(book.border(cellName(16, column)), QStringLiteral("thin"));
    }
    EXPECT_TRUE(book.isEmpty(QStringLiteral("Q16")));
    EXPECT_TRUE(book.isEmpty(QStringLiteral("R9")));
    EXPECT_EQ(book.size(QStringLiteral("D6")), 9);
    // April's difference is not zero: the note says the check failed.
    EXPECT_EQ(book.text(QStringLiteral("B17")), kCheckNoteMismatched);
    // Rows 2 to R + 4 = 17 carry the body font in every column; the amount block's format
    // runs down to the note's row, its empty cells included. (openpyxl reads the look of a
    // merged block from its first cell only: B to D of rows 2 and 3 are left out.)
    for (int row : {2, 3, 17}) {
        for (int column = 1; column <= 18; ++column) {
            if (row < 4 && column >= 2 && column <= 4)
                continue;
            const QString cell = cellName(row, column);
            EXPECT_EQ(book.font(cell), QStringLiteral("微软雅黑")) << cell.toStdString();
            EXPECT_EQ(book.size(cell), 9) << cell.toStdString();
        }
    }
    for (int column = 4; column <= 17; ++column) {
        const QString cell = cellName(17, column);
        EXPECT_TRUE(book.isEmpty(cell)) << cell.toStdString();
        EXPECT_EQ(book.format(cell), QStringLiteral("#0.00")) << cell.toStdString();
        EXPECT_EQ(book.align(cell), QStringLiteral("right")) << cell.toStdString();
        EXPECT_EQ(book.border(cell), QString()) << cell.toStdString();
    }
    EXPECT_EQ(book.format(QStringLiteral("R17")), QStringLiteral("General"));
    EXPECT_EQ(book.maxRow, 17);
}

// 开始统计 pressed with Enter runs the report; the controls the run disabled come back and
// the button has the focus again, so the keyboard goes on from where it was.
TEST_F(CheckWindowTest, EnterRunsTheReportAndTheFocusStaysOnTheButton)
{
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    frm票据核对表* window = open();
    ASSERT_NE(window, nullptr);
    child<QComboBox>(window, "Combo3")->setCurrentText(QStringLiteral("05"));
    child<QListWidget>(window, "List1")->setCurrentRow(0);
    auto* command3 = child<QPushButton>(window, "Command3");
    command3->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(command3->hasFocus());
    QTest::keyClick(command3, Qt::Key_Return);
    ASSERT_TRUE(messages.boxes.isEmpty()) << messages.texts().join(u'\n').toStdString();
    EXPECT_GT(child<ReportGrid>(window, "MSFlexGrid1")->rowCount(), 2);
    EXPECT_EQ(QApplication::focusWidget(), command3);
}

// The note under the table says 相符 only when every month's 差额 is exactly 0.00: March
// alone checks out (0.00); April (212.00, B6 collected before it was issued) does not.
TEST_F(CheckWindowTest, TheNoteSaysMatchedOnlyWhenEveryDifferenceIsZero)
{
    frm票据核对表* window = open();
    ASSERT_NE(window, nullptr);
    const struct {
        const char* first;
        const char* last;
        int lastRow; // R + 4: the note's row
        const QString& note;
    } cases[] = {
        {"03", "03", 11, kCheckNoteMatched},
        {"04", "04", 10, kCheckNoteMismatched},
    };
    int exported = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.first) + "-" + c.last);
        messages.boxes.clear();
        run(window, QStringLiteral("2024"), QString::fromLatin1(c.first), QString::fromLatin1(c.last));
        ASSERT_TRUE(messages.boxes.isEmpty()) << messages.texts().join(u'\n').toStdString();
        const XlsxReadBack book = exportWorkbook(window, QStringLiteral("核对%1.xlsx").arg(++exported));
        ASSERT_TRUE(book.ok()) << book.error.toStdString();
        EXPECT_EQ(book.text(cellName(c.lastRow, 2)), c.note);
        EXPECT_EQ(book.maxRow, c.lastRow);
    }
}

// Department 20 in March: B9, a special invoice, and B30, a 增值税电子普通发票, each collected
// on its issue day. The digital invoice stands in its column, so the invoices are the money
// handed over and the note says 相符.
TEST_F(CheckWindowTest, ADigitalInvoiceOfAnyNameIsCheckedAgainstItsHandover)
{
    db.exec(QStringLiteral("INSERT INTO 票据 (票据编号,入库单编号,开票部门编号,开票日期,收款日期) VALUES "
                           " ('B30','S5','20','2024-03-08 09:00:00','2024-03-08 09:00:00');"
                           "INSERT INTO 票据开票数据 (票据编号,入库单编号,收费项目代号,金额,税额) VALUES ('B30','S5','001',10.6,0.6)"));
    frm票据核对表* window = open();
    ASSERT_NE(window, nullptr);
    run(window, QStringLiteral("2024"), QStringLiteral("03"), QStringLiteral("03"), 1);
    ASSERT_TRUE(messages.boxes.isEmpty()) << messages.texts().join(u'\n').toStdString();
    auto* grid = child<ReportGrid>(window, "MSFlexGrid1");
    // One item (001): 15 columns; the 6 % row, March's 小计 and the 合计.
    ASSERT_EQ(grid->columnCount(), 15);
    ASSERT_EQ(grid->rowCount(), 2 + 3);
    // Special 999.00 - 9.00, digital 10.60 - 0.60; handed over 999.00 + 10.60.
    EXPECT_EQ(gridRow(grid, 2, 15), QString::fromUtf8("1|202403|6|990.00|9.00|0.00|0.00|10.00|0.60|1009.60|1009.60||||").split(u'|'));
    EXPECT_EQ(grid->text(3, 2), QStringLiteral("小计"));
    EXPECT_EQ(grid->text(3, 13), QStringLiteral("0.00"));

    const XlsxReadBack book = exportWorkbook(window, QStringLiteral("西区.xlsx"));
    ASSERT_TRUE(book.ok()) << book.error.toStdString();
    EXPECT_EQ(book.text(QStringLiteral("C7")), QStringLiteral("小计"));
    EXPECT_TRUE(book.has(QStringLiteral("N7")));
    EXPECT_EQ(book.number(QStringLiteral("N7")), 0.0);
    EXPECT_EQ(book.text(QStringLiteral("B9")), kCheckNoteMatched);
}

// Department 20, March and April: B9 (001, 6 %) issued and collected in March; X (005, 13 %),
// a special invoice issued in March, exchanged internally on 03-20 and collected in April.
// X is open at March's end and collected in April from an earlier month, as any bill is: both
// months check out, in the grid and in the workbook.
TEST_F(CheckWindowTest, AnExchangedPreIssuedBillStandsOnBothSidesOfTheCheck)
{
    db.exec(QStringLiteral("INSERT INTO 票据 (票据编号,入库单编号,开票部门编号,开票日期,收款日期,内换日期) VALUES "
                           " ('X','S1','20','2024-03-12 09:00:00','2024-04-15 09:00:00','2024-03-20 09:00:00');"
                           "INSERT INTO 票据开票数据 (票据编号,入库单编号,收费项目代号,金额,税额) VALUES ('X','S1','005',113,13)"));
    frm票据核对表* window = open();
    ASSERT_NE(window, nullptr);
    run(window, QStringLiteral("2024"), QStringLiteral("03"), QStringLiteral("04"), 1);
    ASSERT_TRUE(messages.boxes.isEmpty()) << messages.texts().join(u'\n').toStdString();
    auto* grid = child<ReportGrid>(window, "MSFlexGrid1");
    // Items 001 and 005: 16 columns; 差额 in column 14.
    ASSERT_EQ(grid->columnCount(), 16);
    const QList<QStringList> expected = {
        QString::fromUtf8("1|202403|6|990.00|9.00|0.00|0.00|0.00|0.00|999.00|0.00|999.00||||").split(u'|'),
        QString::fromUtf8("2|202403|13|100.00|13.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00||||").split(u'|'),
        // 1090.00 + 22.00 - 999.00 + 0 - 113.00 (X open) = 0.
        QString::fromUtf8("3|202403|小计|1090.00|22.00|0.00|0.00|0.00|0.00|999.00|0.00|999.00|0.00|113.00|0.00|").split(u'|'),
        QString::fromUtf8("4|202404|13|0.00|0.00|0.00|0.00|0.00|0.00|0.00|113.00|113.00||||").split(u'|'),
        // 0 - 113.00 + 113.00 (X collected from March) - 0 = 0.
        QString::fromUtf8("5|202404|小计|0.00|0.00|0.00|0.00|0.00|0.00|0.00|113.00|113.00|113.00|0.00|0.00|").split(u'|'),
        QString::fromUtf8("6|合计||1090.00|22.00|0.00|0.00|0.00|0.00|999.00|113.00|1112.00|113.00|113.00||").split(u'|'),
    };
    ASSERT_EQ(grid->rowCount(), 2 + expected.size());
    for (int r = 0; r < expected.size(); ++r)
        EXPECT_EQ(gridRow(grid, 2 + r, 16), expected[r]) << "row " << r + 1;

    const XlsxReadBack book = exportWorkbook(window, QStringLiteral("内换.xlsx"));
    ASSERT_TRUE(book.ok()) << book.error.toStdString();
    // Grid row g on sheet row g + 4, column c in sheet column c + 1: the 小计 rows' 差额 in O8
    // and O10, the note under the 合计 row on row 12.
    for (const char* cell : {"O8", "O10"}) {
        EXPECT_TRUE(book.has(QString::fromLatin1(cell))) << cell;
        EXPECT_EQ(book.number(QString::fromLatin1(cell)), 0.0) << cell;
    }
    EXPECT_EQ(book.number(QStringLiteral("N8")), 113.0);
    EXPECT_EQ(book.number(QStringLiteral("M10")), 113.0);
    EXPECT_EQ(book.text(QStringLiteral("B12")), kCheckNoteMatched);
}

TEST_F(CheckWindowTest, ACancelledOrFailedExportSaysSoAndWritesNothing)
{
    frm票据核对表* window = open();
    ASSERT_NE(window, nullptr);
    run(window, QStringLiteral("2024"), QStringLiteral("03"), QStringLiteral("03"));
    ASSERT_TRUE(messages.boxes.isEmpty()) << messages.texts().join(u'\n').toStdString();
    saveDialog.answers << std::nullopt << dir.filePath(QStringLiteral("无此文件夹/核对.xlsx"));
    child<QPushButton>(window, "Command2")->click();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("您取消了导出操作！")});
    child<QPushButton>(window, "Command2")->click();
    ASSERT_EQ(messages.boxes.size(), 2);
    EXPECT_TRUE(messages.texts()[1].startsWith(QStringLiteral("错误号: "))) << messages.texts()[1].toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("无此文件夹"))));
    EXPECT_TRUE(child<QPushButton>(window, "Command1")->isVisible());
    EXPECT_TRUE(child<QPushButton>(window, "Command2")->isVisible());
}

TEST_F(CheckWindowTest, APeriodWithoutChargeItemsSaysSoAndLeavesTheEmptyHeader)
{
    frm票据核对表* window = open();
    ASSERT_NE(window, nullptr);
    run(window, QStringLiteral("2024"), QStringLiteral("01"), QStringLiteral("01"));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("没有满足条件的开票数据,请重新设置条件!")});
    auto* grid = child<ReportGrid>(window, "MSFlexGrid1");
    EXPECT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->columnCount(), 14);
    EXPECT_FALSE(window->IsWaitPanelShown());
    child<QPushButton>(window, "Command2")->click();
    EXPECT_TRUE(saveDialog.requests.isEmpty());
}

TEST_F(CheckWindowTest, ARunThatFailsPartWayLeavesNothingToShowOrExport)
{
    frm票据核对表* window = open();
    ASSERT_NE(window, nullptr);
    run(window, QStringLiteral("2024"), QStringLiteral("03"), QStringLiteral("05"));
    ASSERT_TRUE(messages.boxes.isEmpty());
    auto* grid = child<ReportGrid>(window, "MSFlexGrid1");
    ASSERT_EQ(grid->rowCount(), 2 + 11);

    // Without the slips the office's items and set-up rows are read, then the read of the
    // period's lines fails; and without setupsfxm the run fails at its first query. Each
    // time the items and header of the last run stay, and nothing of a result remains.
    struct Case {
        const char* breakIt;
        const char* mendIt;
        const char* named;
    };
    for (const Case& c : {Case{"ALTER TABLE 票据入库单 RENAME TO 入库单备份", "ALTER TABLE 入库单备份 RENAME TO 票据入库单", "票据入库单"},
                          Case{"ALTER TABLE setupsfxm RENAME TO 项目备份", "ALTER TABLE 项目备份 RENAME TO setupsfxm", "setupsfxm"}}) {
        messages.boxes.clear();
        db.exec(QString::fromUtf8(c.breakIt));
        run(window, QStringLiteral("2024"), QStringLiteral("03"), QStringLiteral("03"));
        db.exec(QString::fromUtf8(c.mendIt));
        ASSERT_EQ(messages.boxes.size(), 1) << c.named;
        EXPECT_TRUE(messages.texts()[0].contains(QString::fromUtf8(c.named))) << messages.texts()[0].toStdString();
        EXPECT_EQ(window->Items().size(), 4) << c.named;
        EXPECT_EQ(grid->columnCount(), 18) << c.named;
        EXPECT_EQ(grid->text(1, 12), QStringLiteral("代收款"));
        EXPECT_EQ(grid->rowCount(), 2);
        EXPECT_EQ(window->Table().rowCount(), 0);
        EXPECT_FALSE(window->IsWaitPanelShown());
        EXPECT_TRUE(child<QPushButton>(window, "Command3")->isEnabled());
        child<QPushButton>(window, "Command2")->click();
        EXPECT_TRUE(saveDialog.requests.isEmpty());
        EXPECT_EQ(messages.boxes.size(), 1);
    }
}

TEST_F(CheckWindowTest, BillTypeListsThatFailedToLoadAreLoadedAgainByTheRun)
{
    db.exec(QStringLiteral("ALTER TABLE 票据类型 RENAME TO 类型备份"));
    frm票据核对表* window = open();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(messages.boxes.size(), 1);
    EXPECT_TRUE(messages.texts()[0].startsWith(QStringLiteral("错误码: "))) << messages.texts()[0].toStdString();
    EXPECT_FALSE(window->InvoiceTypesLoaded());
    EXPECT_TRUE(window->InvoiceTypeList().isEmpty());

    // Still missing: the run says so and stops, instead of finding no invoicing data.
    run(window, QStringLiteral("2024"), QStringLiteral("03"), QStringLiteral("05"));
    ASSERT_EQ(messages.boxes.size(), 2);
    EXPECT_TRUE(messages.texts()[1].startsWith(QStringLiteral("错误码: ")));
    EXPECT_TRUE(window->Items().isEmpty());

    db.exec(QStringLiteral("ALTER TABLE 类型备份 RENAME TO 票据类型"));
    child<QPushButton>(window, "Command3")->click();
    EXPECT_EQ(messages.boxes.size(), 2) << messages.texts().join(u'\n').toStdString();
    EXPECT_TRUE(window->InvoiceTypesLoaded());
    EXPECT_EQ(window->SpecialTypeList(), QStringList{QStringLiteral("01")});
    EXPECT_EQ(window->DigitalTypeList(), (QStringList{QStringLiteral("03"), QStringLiteral("05")}));
    EXPECT_EQ(child<ReportGrid>(window, "MSFlexGrid1")->rowCount(), 2 + 11);
}

TEST_F(CheckWindowTest, WhileARunLetsRepaintsRunNothingStartsAndNothingCloses)
{
    frm票据核对表* window = open();
    ASSERT_NE(window, nullptr);
    QMdiSubWindow* frame = form->windows().subWindow(kEntry);
    ASSERT_NE(frame, nullptr);
    int observed = 0;
    bool anyEnabled = false;
    bool closed = true;
    // Runs at the first moment the run lets events through.
    QTimer::singleShot(0, window, [&] {
        ++observed;
        for (const char* name : {"Command3", "Command2", "Command1", "List1", "Combo1", "Combo2", "Combo3"})
            anyEnabled = anyEnabled || child<QWidget>(window, name)->isEnabled();
        closed = frame->close();
        window->Command3_Click(); // a second run inside the first does nothing
    });
    run(window, QStringLiteral("2024"), QStringLiteral("03"), QStringLiteral("05"));
    EXPECT_EQ(observed, 1);
    EXPECT_FALSE(anyEnabled);
    EXPECT_FALSE(closed);
    EXPECT_EQ(form->windows().window(kEntry), window);
    EXPECT_TRUE(messages.boxes.isEmpty()) << messages.texts().join(u'\n').toStdString();
    EXPECT_EQ(child<ReportGrid>(window, "MSFlexGrid1")->rowCount(), 2 + 11);
    EXPECT_TRUE(child<QPushButton>(window, "Command1")->isEnabled());

    // After the run 退出 closes it, and the menu loads it anew.
    child<QPushButton>(window, "Command1")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(form->windows().window(kEntry), nullptr);
    frm票据核对表* fresh = open();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(child<ReportGrid>(fresh, "MSFlexGrid1")->rowCount(), 2);
    EXPECT_EQ(child<QLabel>(fresh, "Label1_0")->text(), QStringLiteral("增值税开票票据核对表"));
}

// A click on 开始统计 queued while a run holds the window is dropped when the run ends: it
// never starts a second run once the buttons are enabled again.
TEST_F(CheckWindowTest, AClickQueuedDuringARunNeverActsAfterIt)
{
    frm票据核对表* window = open();
    ASSERT_NE(window, nullptr);
    auto* start = child<QPushButton>(window, "Command3");
    auto* grid = child<ReportGrid>(window, "MSFlexGrid1");
    bool postedDuringRun = false;
    // The run lets events through twice (extracting, then generating): the click is queued
    // at the second, so it is still waiting when the run ends.
    QTimer::singleShot(0, window, [&] {
        QTimer::singleShot(0, window, [&] {
            postedDuringRun = !start->isEnabled();
            PostClick(start);
        });
    });
    run(window, QStringLiteral("2024"), QStringLiteral("03"), QStringLiteral("05"));
    ASSERT_TRUE(postedDuringRun);
    ASSERT_EQ(grid->rowCount(), 2 + 11);
    // Another period chosen after the run: a click acting now would run it.
    child<QComboBox>(window, "Combo3")->setCurrentText(QStringLiteral("03"));
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->rowCount(), 2 + 11);
    EXPECT_TRUE(messages.boxes.isEmpty()) << messages.texts().join(u'\n').toStdString();

    // A click given once the run is over runs as usual.
    PostClick(start);
    QCoreApplication::processEvents();
    EXPECT_LT(grid->rowCount(), 2 + 11);
}

TEST(CheckWindowYears, AYearOutsideTheListSelectsItsNearestEnd)
{
    SqliteFixture db;
    db.openGlobal();
    RecordingMessages messages;
    struct Case {
        QDate today;
        const char* year;
        const char* month;
    };
    for (const Case& c : {Case{QDate(2051, 7, 2), "2049", "07"}, Case{QDate(2010, 12, 31), "2016", "12"},
                          Case{QDate(2016, 1, 1), "2016", "01"}}) {
        FixedClock clock(c.today);
        frm票据核对表 window;
        EXPECT_EQ(window.findChild<QComboBox*>(QStringLiteral("Combo1"))->currentText(), QString::fromLatin1(c.year));
        EXPECT_EQ(window.findChild<QComboBox*>(QStringLiteral("Combo3"))->currentText(), QString::fromLatin1(c.month));
    }
}

// The title strip: 增值税票据核对统计条件 and the report title at the top of the strip, the
// check formula beside them; no two of them overlap, at the design size or at the window's
// least width, with the title of the design or of a department.
TEST_F(CheckWindowTest, TheTitleStripLabelsStandAtTheirPlacesAndNeverOverlap)
{
    frm票据核对表 window;
    auto* strip = child<QWidget>(&window, "Picture1");
    auto* caption = child<QLabel>(&window, "Label1_1");
    auto* formula = child<QLabel>(&window, "Label2");
    auto* title = child<QLabel>(&window, "Label1_0");
    const auto px = [&](double twips) { return TwipsToPixels(twips, window.logicalDpiX()); };
    ASSERT_EQ(window.size(), QSize(px(15240), px(9180)));
    EXPECT_EQ(strip->height(), px(420));
    EXPECT_EQ(caption->pos(), QPoint(px(195), px(60)));
    EXPECT_EQ(title->y(), px(60));
    EXPECT_EQ(formula->pos(), QPoint(px(3180), px(105)));

    const auto expectApart = [&](const char* when) {
        const QList<QLabel*> labels = {caption, formula, title};
        for (QLabel* label : labels) {
            EXPECT_EQ(label->parentWidget(), strip) << when;
            EXPECT_LE(label->geometry().right(), strip->width() - 1) << when << label->objectName().toStdString();
            EXPECT_LE(label->geometry().bottom(), strip->height() - 1) << when << label->objectName().toStdString();
        }
        // The caption and the formula show their texts whole; the title does, or its
        // tooltip holds it.
        EXPECT_GE(caption->width(), caption->sizeHint().width()) << when;
        EXPECT_GE(formula->width(), formula->sizeHint().width()) << when;
        if (title->width() < title->sizeHint().width()) {
            EXPECT_EQ(title->toolTip(), title->text()) << when;
        }
        for (int i = 0; i < labels.size(); ++i) {
            for (int j = i + 1; j < labels.size(); ++j)
                EXPECT_FALSE(labels[i]->geometry().intersects(labels[j]->geometry()))
                    << when << ": " << labels[i]->objectName().toStdString() << " and "
                    << labels[j]->objectName().toStdString();
        }
    };
    expectApart("design size");
    // At the design size the design title shows whole, centred over the main panel unless
    // that would put it on the formula.
    EXPECT_EQ(title->width(), title->sizeHint().width());
    EXPECT_TRUE(title->toolTip().isEmpty());

    window.resize(window.minimumWidth(), window.height());
    expectApart("least width");
    window.resize(px(15240), px(9180));
    child<QListWidget>(&window, "List1")->setCurrentRow(0);
    ASSERT_EQ(title->text(), QStringLiteral("2024年度【东区管理处】票据核对表"));
    expectApart("department title");
    window.resize(window.minimumWidth(), window.height());
    expectApart("department title at the least width");
    window.resize(px(15240), px(9180));
    expectApart("department title at the design size again");
}

// Every charge-item column is 1200 twips wide, a long item name is cut in the header with
// the whole name in its tooltip; an amount too wide for 1200 still widens its column.
TEST_F(CheckWindowTest, ItemColumnsKeepTheirWidthForLongNamesAndWidenForAmounts)
{
    const QString longName = QStringLiteral("物业管理服务费（含公共区域能耗分摊及电梯运行维护保养费用）");
    db.exec(QStringLiteral("UPDATE setupsfxm SET XM='%1', 显示名称='%1' WHERE dh='001';"
                           "INSERT INTO 票据 (票据编号,入库单编号,开票部门编号,开票日期,收款日期) VALUES "
                           " ('B20','S1','10','2024-03-20 09:00:00','2024-03-20 09:00:00');"
                           "INSERT INTO 票据开票数据 (票据编号,入库单编号,收费项目代号,金额,税额) VALUES "
                           " ('B20','S1','002',123456789012.34,0)")
                .arg(longName));
    frm票据核对表* window = open();
    ASSERT_NE(window, nullptr);
    run(window, QStringLiteral("2024"), QStringLiteral("03"), QStringLiteral("03"));
    ASSERT_TRUE(messages.boxes.isEmpty()) << messages.texts().join(u'\n').toStdString();
    auto* grid = child<ReportGrid>(window, "MSFlexGrid1");
    const int items = window->Items().size();
    ASSERT_GE(items, 2);
    int named = -1;
    int wide = -1;
    for (int i = 0; i < items; ++i) {
        if (window->Items()[i].Code.contains(QStringLiteral("001")))
            named = 9 + i;
        if (window->Items()[i].Code.contains(QStringLiteral("002")))
            wide = 9 + i;
    }
    ASSERT_GE(named, 0);
    ASSERT_GE(wide, 0);
    const double nameWidth = textWidth().widthTwips(grid->text(1, named), grid->font());
    ASSERT_GT(nameWidth, 1200);
    EXPECT_EQ(grid->colWidth(named), 1200);
    EXPECT_EQ(grid->item(1, named)->toolTip(), grid->text(1, named));
    double amountWidth = 0;
    for (int r = 2; r < grid->rowCount(); ++r)
        amountWidth = std::max(amountWidth, textWidth().widthTwips(grid->text(r, wide), grid->font()));
    ASSERT_GT(amountWidth + kCellTextMarginTwips, 1200);
    EXPECT_GE(grid->colWidth(wide), amountWidth + kCellTextMarginTwips);
    for (int c = 9; c < 9 + items; ++c) {
        if (c != wide) {
            EXPECT_EQ(grid->colWidth(c), 1200) << grid->text(1, c).toStdString();
        }
    }
}

} // namespace

} // namespace kestrune
