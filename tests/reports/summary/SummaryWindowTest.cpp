#include "app/MDIForm1.h"
#include "app/QStringPrinter.h"
#include "app/WindowOpener.h"
#include "ports/Clock.h"
#include "ports/TextWidth.h"
#include "reports/common/windows/DatePicker.h"
#include "reports/common/windows/ReportGrid.h"
#include "reports/summary/SummaryData.h"
#include "reports/summary/windows/frm预开票汇总表.h"
#include "support/PostedClick.h"
#include "support/FakeSaveDialog.h"
#include "support/RecordingMessages.h"
#include "support/ScopedSheetRowLimit.h"
#include "support/TabTraversal.h"
#include "support/XlsxReadBack.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>

namespace kestrune {

namespace {

class FixedClock final : public ClockPort {
public:
    FixedClock() { mPrevious = setClockPort(this); }
    ~FixedClock() override { setClockPort(mPrevious); }
    QDateTime now() const override { return QDateTime(QDate(2024, 4, 10), QTime(9, 30)); }

private:
    ClockPort* mPrevious = nullptr;
};

const QColor kGrey = fromBgr(0xE0E0E0);

// The main window over the summary fixture, the summary window opened from its menu.
class SummaryWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        summary_data::fill(db);
        db.openGlobal();
        form = std::make_unique<MDIForm1>(dir.filePath(QStringLiteral("MDI.BMP")), nullptr);
        form->setEndProgram([] {});
        form->show();
        QAction* action = form->menuEntry(QStringLiteral("预开票汇总表"));
        ASSERT_NE(action, nullptr);
        action->trigger();
        window = dynamic_cast<frm预开票汇总表*>(form->windows().window(QStringLiteral("预开票汇总表")));
        ASSERT_NE(window, nullptr);
        grid = child<ReportGrid>("MSFlexGrid1");
        detailGrid = child<ReportGrid>("MSFlexGrid2");
    }
    void TearDown() override
    {
        form.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    template <class T>
    T* child(const char* name) const
    {
        T* found = window->findChild<T*>(QString::fromUtf8(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QPushButton* button(const char* name) const { return child<QPushButton>(name); }

    void setDates(QDate start, QDate end)
    {
        child<DatePicker>("DTPicker3")->setDate(start);
        child<DatePicker>("DTPicker4")->setDate(end);
    }
    void tick(int item)
    {
        child<QListWidget>("List2")->item(item)->setCheckState(Qt::Checked);
    }
    // The summary exported through 输出EXCEL, read back.
    XlsxReadBack exportSummary()
    {
        FakeSaveDialog dialog;
        const QString path = dir.filePath(QStringLiteral("summary.xlsx"));
        dialog.answers = {path};
        messages.boxes.clear();
        button("Command1_1")->click();
        EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("预开票汇总表导出成功!")});
        return ReadBackXlsx(path);
    }
    QStringList gridRow(const ReportGrid* g, int row, int last) const
    {
        QStringList cells;
        for (int c = 0; c <= last; ++c)
            cells << g->text(row, c);
        return cells;
    }

    FixedClock clock;
    QTemporaryDir dir;
    SqliteFixture db;
    RecordingMessages messages;
    std::unique_ptr<MDIForm1> form;
    frm预开票汇总表* window = nullptr;
    ReportGrid* grid = nullptr;
    ReportGrid* detailGrid = nullptr;
};

TEST_F(SummaryWindowTest, RunsDrillsIntoItemAndSubtotalRowsAndExportsBothWorkbooks)
{
    // Load: today in both pickers, the active offices, nothing ticked, the header alone.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("预开票汇总表"));
    EXPECT_EQ(child<DatePicker>("DTPicker3")->date(), QDate(2024, 4, 10));
    auto* list = child<QListWidget>("List2");
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("G1 第一 管理处【10 东区部】"));
    EXPECT_EQ(list->currentRow(), -1);
    EXPECT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->columnCount(), 9);
    EXPECT_EQ(grid->text(0, 6), QStringLiteral("操作"));
    EXPECT_EQ(grid->colWidth(7), 0);
    EXPECT_EQ(grid->colWidth(8), 0);
    EXPECT_FALSE(child<QGroupBox>("Frame3")->isVisible());
    EXPECT_EQ(child<QGroupBox>("Frame2")->title(), QStringLiteral("预开票汇总清单"));
    EXPECT_EQ(window->findChild<QPushButton*>(QStringLiteral("Command1_3")), nullptr); // no 打印

    // Filter checks before any query.
    button("Command1_0")->click();
    setDates(QDate(2024, 3, 31), QDate(2024, 3, 1));
    tick(0);
    button("Command1_0")->click();
    EXPECT_EQ(messages.texts(), (QStringList{QStringLiteral("请至少勾选一个管理处！"),
                                             QStringLiteral("开票日期起始日期不能晚于截止日期，请重新选择！")}));
    EXPECT_EQ(grid->rowCount(), 1);
    messages.boxes.clear();

    // 全选 ticks every office and makes the first current.
    setDates(QDate(2024, 3, 1), QDate(2024, 3, 31));
    child<QCheckBox>("Check3")->click();
    for (int i = 0; i < list->count(); ++i)
        EXPECT_EQ(list->item(i)->checkState(), Qt::Checked);
    EXPECT_EQ(list->currentRow(), 0);

    button("Command1_0")->click();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("统计结束！")});
    EXPECT_EQ(child<QLabel>("StatusBar1_Panel7")->text(), QStringLiteral("统计结束！"));
    ASSERT_EQ(grid->rowCount(), 12);
    const QString longItem = summary_data::kLongItem;
    const QList<QStringList> expected = {
        {QStringLiteral("1"), QStringLiteral("第一 管理处"), QStringLiteral("物业费"), QStringLiteral("116.01"),
         QStringLiteral("6.57"), QStringLiteral("109.44"), QStringLiteral("明细")},
        {QStringLiteral("2"), QStringLiteral("第一 管理处"), longItem, QStringLiteral("50.00"), QStringLiteral("0.00"),
         QStringLiteral("50.00"), QStringLiteral("明细")},
        // Item 009 has no set-up row: a row of its own without a name.
        {QStringLiteral("3"), QStringLiteral("第一 管理处"), QString(), QStringLiteral("77.00"), QStringLiteral("7.00"),
         QStringLiteral("70.00"), QStringLiteral("明细")},
        {QStringLiteral("3"), QStringLiteral("小计"), QString(), QStringLiteral("243.01"), QStringLiteral("13.57"),
         QStringLiteral("229.44"), QStringLiteral("明细")},
        {QStringLiteral("5"), QStringLiteral("西区管理处"), QStringLiteral("物业费"), QString(), QString(), QString(),
         QStringLiteral("明细")},
        {QStringLiteral("6"), QStringLiteral("西区管理处"), QString(), QString(), QString(), QString(), QStringLiteral("明细")},
        {QStringLiteral("6"), QStringLiteral("西区管理处"), QString(), QString(), QString(), QString(), QString()},
        {QStringLiteral("7"), QStringLiteral("小计"), QString(), QStringLiteral("0.00"), QStringLiteral("0.00"),
         QStringLiteral("0.00"), QStringLiteral("明细")},
        {QStringLiteral("9"), QStringLiteral("小计"), longItem, QStringLiteral("30.00"), QStringLiteral("30.00"), QString(),
         QStringLiteral("明细")},
        {QStringLiteral("9"), QStringLiteral("小计"), QString(), QStringLiteral("30.00"), QStringLiteral("30.00"),
         QStringLiteral("0.00"), QStringLiteral("明细")},
        {QStringLiteral("10"), QStringLiteral("合计"), QString(), QStringLiteral("273.01"), QStringLiteral("43.57"),
         QStringLiteral("229.44"), QString()},
    };
    for (int r = 1; r <= 11; ++r)
        EXPECT_EQ(gridRow(grid, r, 6), expected[r - 1]) << r;
    EXPECT_EQ(grid->text(1, 8), QStringLiteral("G1"));
    EXPECT_EQ(grid->text(3, 7), QStringLiteral("009"));
    EXPECT_EQ(grid->cellForeColor(1, 6), fromBgr(0xFF0000));
    EXPECT_EQ(grid->cellBackColor(4, 1), fromBgr(0xFFFFC0));
    EXPECT_EQ(grid->cellBackColor(11, 6), fromBgr(0xFFC0C0));
    EXPECT_GT(grid->colWidth(2), 0);

    // Clicks highlight; a row that loses the highlight gets its own colours back.
    window->MSFlexGrid1_Click(2, 1);
    for (int c = 0; c <= 6; ++c)
        EXPECT_EQ(grid->cellBackColor(2, c), kGrey) << c;
    window->MSFlexGrid1_Click(4, 1);
    EXPECT_FALSE(grid->cellBackColor(2, 1).isValid());
    EXPECT_EQ(grid->cellBackColor(4, 4), kGrey);
    window->MSFlexGrid1_Click(7, 2);
    EXPECT_EQ(grid->cellBackColor(4, 1), fromBgr(0xFFFFC0));
    EXPECT_EQ(grid->cellBackColor(4, 6), fromBgr(0xFFFFC0));
    EXPECT_FALSE(grid->cellBackColor(4, 0).isValid());
    // The grand total takes no click; a name-only row takes no double-click.
    window->MSFlexGrid1_Click(11, 1);
    EXPECT_EQ(window->SummaryHighlightRow(), 7);
    EXPECT_NE(grid->cellBackColor(11, 1), kGrey);
    grid->setCurrentCell(7, 1);
    window->MSFlexGrid1_DblClick();
    EXPECT_FALSE(window->IsDetailShown());

    // The pickers change after the run: the detail still shows the run's period.
    child<DatePicker>("DTPicker4")->setDate(QDate(2024, 3, 15));

    // A click on "明细" of an item row opens its detail and highlights the row behind it.
    window->MSFlexGrid1_Click(1, 6);
    ASSERT_TRUE(window->IsDetailShown());
    EXPECT_EQ(grid->cellBackColor(1, 2), kGrey);
    EXPECT_FALSE(child<QWidget>("Picture2")->isEnabled());
    EXPECT_EQ(child<QLabel>("Label8")->text(), QStringLiteral("第一 管理处 物业费"));
    EXPECT_EQ(child<QLabel>("StatusBar1_Panel7")->text(), QStringLiteral("统计结束!"));
    ASSERT_EQ(detailGrid->rowCount(), 4);
    EXPECT_EQ(gridRow(detailGrid, 1, 12),
              (QStringList{QStringLiteral("1"), QStringLiteral("S1"), QStringLiteral("0001"), QStringLiteral("张三"),
                           QStringLiteral("物业费"), QStringLiteral("[202401-202403]"), QStringLiteral("106.00"),
                           QStringLiteral("6.00"), QStringLiteral("100.00"), QString(), QString(), QStringLiteral("李四"),
                           QStringLiteral("2024-03-01")}));
    EXPECT_EQ(detailGrid->text(2, 9), QStringLiteral("2024-04-01"));
    EXPECT_EQ(gridRow(detailGrid, 3, 8), (QStringList{QString(), QStringLiteral("合计"), QString(), QString(), QString(),
                                                       QString(), QStringLiteral("116.01"), QStringLiteral("6.57"),
                                                       QStringLiteral("109.44")}));
    EXPECT_EQ(detailGrid->cellBackColor(3, 1), fromBgr(0xFFC0C0));
    EXPECT_EQ(detailGrid->colWidth(13), 0);

    // Detail clicks: line 1, then line 2; columns 1 to 13 change, column 0 never.
    window->MSFlexGrid2_Click(1, 3);
    EXPECT_EQ(detailGrid->cellBackColor(1, 13), kGrey);
    window->MSFlexGrid2_Click(2, 3);
    EXPECT_FALSE(detailGrid->cellBackColor(1, 1).isValid());
    EXPECT_EQ(detailGrid->cellBackColor(2, 1), kGrey);
    EXPECT_FALSE(detailGrid->cellBackColor(2, 0).isValid());
    window->MSFlexGrid2_Click(3, 1);
    EXPECT_EQ(detailGrid->cellBackColor(3, 1), fromBgr(0xFFC0C0));

    // The detail workbook. Its bar counts the grid's R = 4 rows, header included: the three
    // body rows take it to 3 of 4, and it is gone before the success text shows.
    FakeSaveDialog dialog;
    const QString detailPath = dir.filePath(QStringLiteral("detail.xlsx"));
    dialog.answers = {detailPath};
    messages.boxes.clear();
    {
        // Three body rows need sheet rows 1 to 7: a sheet of 6 rows is refused before the dialog.
        const ScopedSheetRowLimit limit(6);
        button("Command4")->click();
        EXPECT_TRUE(dialog.requests.isEmpty());
        EXPECT_EQ(messages.texts(), QStringList{TooManyRowsMessage(3, 7, 6)});
        EXPECT_TRUE(button("Command4")->isVisible());
        messages.boxes.clear();
    }
    struct BarAtBox {
        bool shown = true;
        int value = -1;
        int maximum = -1;
    } barAtBox;
    QProgressBar* bar = child<QProgressBar>("ProgressBar2");
    messages.onShow = [&](const RecordingMessages::Box&) { barAtBox = {!bar->isHidden(), bar->value(), bar->maximum()}; };
    button("Command4")->click();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("预开票汇总明细表导出成功!")});
    EXPECT_FALSE(barAtBox.shown);
    EXPECT_EQ(barAtBox.value, 3);
    EXPECT_EQ(barAtBox.maximum, 4);
    ASSERT_EQ(dialog.requests.size(), 1);
    EXPECT_EQ(dialog.requests[0].DefaultName, QStringLiteral("预开票明细_第一 管理处_物业费_20240410.xlsx"));
    {
        const XlsxReadBack book = ReadBackXlsx(detailPath);
        ASSERT_TRUE(book.ok()) << book.error.toStdString();
        EXPECT_EQ(book.text(QStringLiteral("A1")), QStringLiteral("预开票汇总明细表"));
        EXPECT_TRUE(book.merges.contains(QStringLiteral("A1:M1")));
        EXPECT_EQ(book.text(QStringLiteral("A2")), QStringLiteral(" 管 理 处: 第一 管理处"));
        EXPECT_EQ(book.align(QStringLiteral("A2")), QStringLiteral("left"));
        EXPECT_EQ(book.text(QStringLiteral("A3")), QStringLiteral(" 开票日期: 2024-03-01 至 2024-03-31"));
        EXPECT_EQ(book.align(QStringLiteral("A3")), QString()); // the application's default
        EXPECT_EQ(book.font(QStringLiteral("A3")), QStringLiteral("微软雅黑"));
        EXPECT_EQ(book.text(QStringLiteral("F4")), QStringLiteral("摘    要"));
        EXPECT_EQ(book.text(QStringLiteral("M4")), QStringLiteral("开票日期"));
        EXPECT_FALSE(book.has(QStringLiteral("N4")) && !book.isEmpty(QStringLiteral("N4")));
        EXPECT_EQ(book.fill(QStringLiteral("A4")), QStringLiteral("FFC0C0FF"));
        EXPECT_EQ(book.text(QStringLiteral("C5")), QStringLiteral("0001"));
        EXPECT_EQ(book.type(QStringLiteral("C5")), QStringLiteral("s"));
        EXPECT_DOUBLE_EQ(book.number(QStringLiteral("G5")), 106.0);
        EXPECT_EQ(book.format(QStringLiteral("G5")), QStringLiteral("#0.00"));
        EXPECT_EQ(book.type(QStringLiteral("J6")), QStringLiteral("d"));
        EXPECT_EQ(book.format(QStringLiteral("J6")), QStringLiteral("yyyy-mm-dd"));
        EXPECT_EQ(book.text(QStringLiteral("B7")), QStringLiteral("合计"));
        // The bill book and bill numbers and the 合计 label keep the default alignment; the
        // dates stay centred.
        for (const char* cell : {"B5", "C5", "B6", "C6", "B7"})
            EXPECT_EQ(book.align(QString::fromUtf8(cell)), QString()) << cell;
        EXPECT_EQ(book.align(QStringLiteral("J6")), QStringLiteral("center"));
        EXPECT_DOUBLE_EQ(book.number(QStringLiteral("H7")), 6.57);
        EXPECT_EQ(book.fill(QStringLiteral("A7")), QStringLiteral("FFC0C0FF"));
        EXPECT_EQ(book.fill(QStringLiteral("M7")), QStringLiteral("FFC0C0FF"));
        EXPECT_EQ(book.fill(QStringLiteral("A6")), QString());
        EXPECT_EQ(book.border(QStringLiteral("M7")), QStringLiteral("thin"));
    }

    // 关闭: back to the summary with its highlight.
    button("Command3")->click();
    EXPECT_FALSE(window->IsDetailShown());
    EXPECT_TRUE(child<QWidget>("Picture2")->isEnabled());
    EXPECT_EQ(grid->cellBackColor(1, 2), kGrey);

    // A double-click anywhere on the office's 小计 row: every item, titled by the office.
    grid->setCurrentCell(4, 2);
    window->MSFlexGrid1_DblClick();
    EXPECT_EQ(child<QLabel>("Label8")->text(), QStringLiteral("第一 管理处"));
    ASSERT_EQ(detailGrid->rowCount(), 6);
    EXPECT_EQ(detailGrid->text(4, 4), QStringLiteral("杂费"));
    EXPECT_EQ(gridRow(detailGrid, 5, 8).mid(6), (QStringList{QStringLiteral("243.01"), QStringLiteral("13.57"),
                                                              QStringLiteral("229.44")}));
    dialog.answers = {std::nullopt};
    messages.boxes.clear();
    button("Command4")->click();
    EXPECT_EQ(dialog.requests.last().DefaultName, QStringLiteral("预开票明细_第一 管理处_20240410.xlsx"));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("您取消了导出操作！")});
    EXPECT_TRUE(button("Command4")->isVisible());
    button("Command3")->click();

    // The row of item 009, which has no set-up row: its line alone, as its row counts it.
    grid->setCurrentCell(3, 2);
    window->MSFlexGrid1_DblClick();
    EXPECT_EQ(child<QLabel>("Label8")->text(), QStringLiteral("第一 管理处 "));
    ASSERT_EQ(detailGrid->rowCount(), 3);
    EXPECT_EQ(gridRow(detailGrid, 1, 12),
              (QStringList{QStringLiteral("1"), QStringLiteral("S1"), QStringLiteral("0010"), QString(),
                           QStringLiteral("杂费"), QString(), QStringLiteral("77.00"), QStringLiteral("7.00"),
                           QStringLiteral("70.00"), QString(), QString(), QString(), QStringLiteral("2024-03-10")}));
    EXPECT_EQ(gridRow(detailGrid, 2, 8).mid(6),
              (QStringList{QStringLiteral("77.00"), QStringLiteral("7.00"), QStringLiteral("70.00")}));
    button("Command3")->click();

    // The 小计 row of the office named "小计" is still a subtotal: its office's detail.
    grid->setCurrentCell(10, 1);
    window->MSFlexGrid1_DblClick();
    EXPECT_EQ(child<QLabel>("Label8")->text(), QStringLiteral("小计"));
    ASSERT_EQ(detailGrid->rowCount(), 3);
    EXPECT_EQ(detailGrid->text(1, 1), QStringLiteral("00123"));
    button("Command3")->click();

    // The summary workbook: the bar counts R = 12 rows and is gone before the success text;
    // the export leaves the grid's current cell on the last row and last exported column.
    const QString summaryPath = dir.filePath(QStringLiteral("summary.xlsx"));
    dialog.answers = {summaryPath};
    messages.boxes.clear();
    {
        // Eleven body rows need sheet rows 1 to 15: a sheet of 14 rows is refused before the dialog.
        const ScopedSheetRowLimit limit(14);
        const qsizetype requests = dialog.requests.size();
        button("Command1_1")->click();
        EXPECT_EQ(dialog.requests.size(), requests);
        EXPECT_EQ(messages.texts(), QStringList{TooManyRowsMessage(11, 15, 14)});
        EXPECT_TRUE(button("Command1_1")->isVisible());
        messages.boxes.clear();
    }
    bar = child<QProgressBar>("ProgressBar1");
    barAtBox = {};
    ASSERT_EQ(grid->rowCount(), 12);
    button("Command1_1")->click();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("预开票汇总表导出成功!")});
    EXPECT_FALSE(barAtBox.shown);
    EXPECT_EQ(barAtBox.value, 11);
    EXPECT_EQ(barAtBox.maximum, 12);
    EXPECT_EQ(grid->currentRow(), 11);
    EXPECT_EQ(grid->currentColumn(), 6);
    messages.onShow = nullptr;
    EXPECT_EQ(dialog.requests.last().DefaultName, QStringLiteral("预开票汇总表_20240410.xlsx"));
    {
        const XlsxReadBack book = ReadBackXlsx(summaryPath);
        ASSERT_TRUE(book.ok()) << book.error.toStdString();
        EXPECT_EQ(book.text(QStringLiteral("A1")), QStringLiteral("预 开 票 汇 总 表"));
        EXPECT_TRUE(book.merges.contains(QStringLiteral("A1:G1")));
        EXPECT_TRUE(book.isEmpty(QStringLiteral("A2")));
        EXPECT_FALSE(book.merges.contains(QStringLiteral("A2:D2"))); // row 2 holds nothing
        EXPECT_EQ(book.text(QStringLiteral("A3")), QStringLiteral(" 开票日期: 2024-03-01 至 2024-03-31"));
        EXPECT_EQ(book.align(QStringLiteral("A3")), QString()); // the application's default
        EXPECT_EQ(book.text(QStringLiteral("A4")), QStringLiteral("序"));
        EXPECT_EQ(book.text(QStringLiteral("G4")), QStringLiteral("操作"));
        EXPECT_EQ(book.maxColumn, 7);
        EXPECT_EQ(book.maxRow, 15);
        EXPECT_EQ(book.text(QStringLiteral("B5")), QStringLiteral("第一 管理处"));
        EXPECT_DOUBLE_EQ(book.number(QStringLiteral("D5")), 116.01);
        EXPECT_EQ(book.format(QStringLiteral("D5")), QStringLiteral("#0.00"));
        EXPECT_EQ(book.text(QStringLiteral("G5")), QStringLiteral("明细"));
        // Item 009's row without a name, G1's 小计 and the 合计, as the grid shows them.
        EXPECT_TRUE(book.isEmpty(QStringLiteral("C7")));
        EXPECT_DOUBLE_EQ(book.number(QStringLiteral("D7")), 77.0);
        EXPECT_DOUBLE_EQ(book.number(QStringLiteral("E7")), 7.0);
        EXPECT_DOUBLE_EQ(book.number(QStringLiteral("D8")), 243.01);
        EXPECT_DOUBLE_EQ(book.number(QStringLiteral("F8")), 229.44);
        EXPECT_TRUE(book.isEmpty(QStringLiteral("D9")));
        EXPECT_NE(book.format(QStringLiteral("D9")), QStringLiteral("#0.00")); // an empty amount stays plain
        // Office 小计 rows light cyan across all seven columns, whatever the highlight.
        for (const char* cell : {"A8", "D8", "G8", "A12", "A14"})
            EXPECT_EQ(book.fill(QString::fromUtf8(cell)), QStringLiteral("FFC0FFFF")) << cell;
        EXPECT_EQ(book.fill(QStringLiteral("A5")), QString());
        EXPECT_EQ(book.fill(QStringLiteral("A13")), QString()); // the item row of the office named 小计
        EXPECT_EQ(book.text(QStringLiteral("B15")), QStringLiteral("合计"));
        EXPECT_EQ(book.fill(QStringLiteral("G15")), QStringLiteral("FFC0C0FF"));
        EXPECT_DOUBLE_EQ(book.number(QStringLiteral("D15")), 273.01);
        EXPECT_DOUBLE_EQ(book.number(QStringLiteral("E15")), 43.57);
    }

    // 退出 closes the window.
    button("Command1_2")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(form->windows().window(QStringLiteral("预开票汇总表")), nullptr);
}

// The fixture with a second office of department 10, G10, listed last: it shows the same
// bills as G1.
class SummaryWindowTwoOfficesTest : public SummaryWindowTest {
protected:
    void SetUp() override
    {
        db.insert(QStringLiteral("设置管理处"), {QStringLiteral("GYD_DH"), QStringLiteral("GYD_Name"), QStringLiteral("对应部门代号")},
                  {QStringLiteral("G10"), QStringLiteral("东区二部管理处"), QStringLiteral("10")});
        SummaryWindowTest::SetUp();
    }
};

TEST_F(SummaryWindowTwoOfficesTest, TheTotalCountsTheBillsOfTwoOfficesOfOneDepartmentOnce)
{
    auto* list = child<QListWidget>("List2");
    ASSERT_EQ(list->count(), 4);
    EXPECT_EQ(list->item(3)->text(), QStringLiteral("G10 东区二部管理处【10 东区部】"));
    setDates(QDate(2024, 3, 1), QDate(2024, 3, 31));
    tick(0);
    tick(2);
    tick(3);
    button("Command1_0")->click();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("统计结束！")});
    // G1: three items and its 小计 (grid rows 1 to 4); G3 (rows 5, 6); G10 as G1 (rows 7 to 10).
    ASSERT_EQ(grid->rowCount(), 12);
    const QStringList subtotal{QStringLiteral("小计"), QString(), QStringLiteral("243.01"), QStringLiteral("13.57"),
                               QStringLiteral("229.44")};
    EXPECT_EQ(gridRow(grid, 4, 5).mid(1), subtotal);
    EXPECT_EQ(gridRow(grid, 10, 5).mid(1), subtotal);
    EXPECT_EQ(grid->text(7, 1), QStringLiteral("东区二部管理处"));
    // Department 10 once, then G3's: 243.01 + 30.00, 13.57 + 30.00, 229.44 + 0.00.
    EXPECT_EQ(gridRow(grid, 11, 5), (QStringList{QStringLiteral("10"), QStringLiteral("合计"), QString(),
                                                  QStringLiteral("273.01"), QStringLiteral("43.57"), QStringLiteral("229.44")}));

    const XlsxReadBack book = exportSummary();
    ASSERT_TRUE(book.ok()) << book.error.toStdString();
    // Grid row 11 on sheet row 15.
    EXPECT_EQ(book.maxRow, 15);
    EXPECT_EQ(book.text(QStringLiteral("B15")), QStringLiteral("合计"));
    EXPECT_DOUBLE_EQ(book.number(QStringLiteral("D15")), 273.01);
    EXPECT_DOUBLE_EQ(book.number(QStringLiteral("E15")), 43.57);
    EXPECT_DOUBLE_EQ(book.number(QStringLiteral("F15")), 229.44);
    EXPECT_DOUBLE_EQ(book.number(QStringLiteral("D8")), 243.01);
    EXPECT_DOUBLE_EQ(book.number(QStringLiteral("D14")), 243.01);
}

// The office table without its key, and G1 with an ended row under department 30 (G3's):
// G1 shows the bills of departments 10 and 30, and the 合计 counts each of them once.
class SummaryWindowEndedRowTest : public SummaryWindowTest {
protected:
    void SetUp() override
    {
        summary_data::dropOfficeKey(db);
        summary_data::insertOfficeRow(db, QStringLiteral("G1"), QStringLiteral("第一 管理处"), QStringLiteral("30"),
                                      QStringLiteral("2023-12-31 00:00:00"));
        SummaryWindowTest::SetUp();
    }

    // The 合计 row of a run of the offices ticked, columns 1 to 5.
    QStringList totalOfRun(const QList<int>& ticked)
    {
        auto* list = child<QListWidget>("List2");
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setCheckState(ticked.contains(i) ? Qt::Checked : Qt::Unchecked);
        messages.boxes.clear();
        button("Command1_0")->click();
        EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("统计结束！")});
        return gridRow(grid, grid->rowCount() - 1, 5).mid(1);
    }
};

TEST_F(SummaryWindowEndedRowTest, TheTotalCountsEachDepartmentOfTheTickedOfficesOnce)
{
    auto* list = child<QListWidget>("List2");
    ASSERT_EQ(list->count(), 3); // the ended row is not listed
    setDates(QDate(2024, 3, 1), QDate(2024, 3, 31));
    // Department 10: 243.01 / 13.57 / 229.44; department 30 (bill 12): 30.00 / 30.00 / 0.00.
    const QStringList departments10And30{QStringLiteral("合计"), QString(), QStringLiteral("273.01"),
                                         QStringLiteral("43.57"), QStringLiteral("229.44")};
    // G1 alone: its item 002 holds bill 3's 50.00 and bill 12's 30.00.
    EXPECT_EQ(totalOfRun({0}), departments10And30);
    ASSERT_EQ(grid->rowCount(), 6);
    EXPECT_EQ(gridRow(grid, 2, 5).mid(2), (QStringList{summary_data::kLongItem, QStringLiteral("80.00"),
                                                        QStringLiteral("30.00"), QStringLiteral("50.00")}));
    EXPECT_EQ(gridRow(grid, 4, 5).mid(1), (QStringList{QStringLiteral("小计"), QString(), QStringLiteral("273.01"),
                                                        QStringLiteral("43.57"), QStringLiteral("229.44")}));
    // Its 小计's drill-down lists the lines of both departments: the same sums.
    window->MSFlexGrid1_Click(4, 6);
    ASSERT_TRUE(window->IsDetailShown());
    ASSERT_EQ(detailGrid->rowCount(), 7);
    EXPECT_EQ(detailGrid->text(1, 1), QStringLiteral("00123"));
    EXPECT_EQ(gridRow(detailGrid, 6, 8).mid(6),
              (QStringList{QStringLiteral("273.01"), QStringLiteral("43.57"), QStringLiteral("229.44")}));
    button("Command3")->click();

    // With G3, the other department's office: bill 12 in both 小计 rows, once in the 合计.
    EXPECT_EQ(totalOfRun({0, 2}), departments10And30);
    EXPECT_EQ(grid->text(6, 3), QStringLiteral("30.00"));

    // 全选: G2's department 20 adds 0.00.
    child<QCheckBox>("Check3")->click();
    messages.boxes.clear();
    button("Command1_0")->click();
    ASSERT_EQ(grid->rowCount(), 12);
    EXPECT_EQ(gridRow(grid, 11, 5).mid(1), departments10And30);

    const XlsxReadBack book = exportSummary();
    ASSERT_TRUE(book.ok()) << book.error.toStdString();
    // Grid rows 4 (G1's 小计), 10 (G3's) and 11 (合计) on sheet rows 8, 14 and 15.
    EXPECT_EQ(book.maxRow, 15);
    EXPECT_DOUBLE_EQ(book.number(QStringLiteral("D8")), 273.01);
    EXPECT_DOUBLE_EQ(book.number(QStringLiteral("D14")), 30.0);
    EXPECT_EQ(book.text(QStringLiteral("B15")), QStringLiteral("合计"));
    EXPECT_DOUBLE_EQ(book.number(QStringLiteral("D15")), 273.01);
    EXPECT_DOUBLE_EQ(book.number(QStringLiteral("E15")), 43.57);
    EXPECT_DOUBLE_EQ(book.number(QStringLiteral("F15")), 229.44);
}

TEST_F(SummaryWindowTest, NothingToExportAndFailedQueriesLeaveNothingPartial)
{
    button("Command1_1")->click();
    setDates(QDate(2024, 3, 1), QDate(2024, 3, 31));
    tick(1); // G2: its amounts cancel out
    button("Command1_0")->click();
    EXPECT_EQ(grid->text(grid->rowCount() - 1, 3), QStringLiteral("0.00"));
    FakeSaveDialog dialog;
    button("Command1_1")->click();
    EXPECT_EQ(messages.texts(), (QStringList{QStringLiteral("无汇总数据导出！"), QStringLiteral("统计结束！"),
                                             QStringLiteral("无汇总数据导出！")}));
    EXPECT_TRUE(dialog.requests.isEmpty());

    tick(0);
    button("Command1_0")->click();
    ASSERT_EQ(grid->rowCount(), 10);
    // A run forgets the highlighted rows.
    window->MSFlexGrid1_Click(2, 1);
    button("Command1_0")->click();
    EXPECT_EQ(window->SummaryHighlightRow(), 0);
    EXPECT_FALSE(grid->cellBackColor(2, 1).isValid());

    // A workbook that cannot be written: the error with its number, the buttons back.
    dialog.answers = {dir.filePath(QStringLiteral("no-such-folder/summary.xlsx"))};
    messages.boxes.clear();
    button("Command1_1")->click();
    ASSERT_EQ(messages.boxes.size(), 1);
    EXPECT_TRUE(messages.texts().first().startsWith(QStringLiteral("错误码: "))) << messages.texts().first().toStdString();
    EXPECT_TRUE(button("Command1_1")->isVisible());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("no-such-folder"))));
    // The lines go: the detail fails, shows the error and keeps only its header.
    db.exec(QStringLiteral("DROP TABLE 票据开票数据"));
    messages.boxes.clear();
    window->MSFlexGrid1_Click(1, 6);
    ASSERT_EQ(messages.boxes.size(), 1);
    EXPECT_TRUE(messages.texts().first().startsWith(QStringLiteral("错误码: "))) << messages.texts().first().toStdString();
    EXPECT_EQ(detailGrid->rowCount(), 1);
    EXPECT_EQ(child<QLabel>("StatusBar1_Panel7")->text(), QString());
    button("Command3")->click();
    EXPECT_FALSE(window->IsDetailShown());

    // The run fails: the grid is cut back to its header, nothing can be exported.
    messages.boxes.clear();
    button("Command1_0")->click();
    ASSERT_EQ(messages.boxes.size(), 1);
    EXPECT_TRUE(messages.texts().first().startsWith(QStringLiteral("错误码: ")));
    EXPECT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(window->Summary().rowCount(), 0);
    EXPECT_TRUE(button("Command1_0")->isEnabled());
    EXPECT_TRUE(child<QListWidget>("List2")->isEnabled());
    button("Command1_1")->click();
    EXPECT_EQ(messages.texts().last(), QStringLiteral("无汇总数据导出！"));
}

// A click on 统计 queued while a run holds the window is dropped when the run ends.
TEST_F(SummaryWindowTest, AClickQueuedDuringARunNeverActsAfterIt)
{
    setDates(QDate(2024, 3, 1), QDate(2024, 3, 31));
    tick(0);
    bool postedDuringRun = false;
    QMetaObject::invokeMethod(
        window,
        [&] {
            postedDuringRun = !button("Command1_0")->isEnabled();
            PostClick(button("Command1_0"));
        },
        Qt::QueuedConnection);
    button("Command1_0")->click();
    ASSERT_TRUE(postedDuringRun);
    QCoreApplication::processEvents();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("统计结束！")});

    PostClick(button("Command1_0"));
    QCoreApplication::processEvents();
    EXPECT_EQ(messages.texts(), (QStringList{QStringLiteral("统计结束！"), QStringLiteral("统计结束！")}));
}

TEST_F(SummaryWindowTest, ARunRefusesInputAndCloseUntilItEnds)
{
    setDates(QDate(2024, 3, 1), QDate(2024, 3, 31));
    tick(0);
    // Runs while the run lets pending events through.
    bool listEnabled = true;
    bool runEnabled = true;
    bool closed = true;
    QMetaObject::invokeMethod(
        window,
        [&] {
            listEnabled = child<QListWidget>("List2")->isEnabled();
            runEnabled = button("Command1_0")->isEnabled();
            closed = window->close();
        },
        Qt::QueuedConnection);
    button("Command1_0")->click();
    EXPECT_FALSE(listEnabled);
    EXPECT_FALSE(runEnabled);
    EXPECT_FALSE(closed);
    EXPECT_TRUE(button("Command1_0")->isEnabled());
    EXPECT_EQ(grid->rowCount(), 6);

    // The same during a detail fill; the button bar stays disabled while the detail is shown.
    bool closeEnabled = true;
    QMetaObject::invokeMethod(
        window,
        [&] {
            closeEnabled = button("Command3")->isEnabled();
            closed = window->close();
        },
        Qt::QueuedConnection);
    window->MSFlexGrid1_Click(1, 6);
    EXPECT_FALSE(closeEnabled);
    EXPECT_FALSE(closed);
    EXPECT_TRUE(button("Command3")->isEnabled());
    EXPECT_FALSE(button("Command1_0")->isEnabled() && child<QWidget>("Picture2")->isEnabled());
    EXPECT_NE(form->windows().window(QStringLiteral("预开票汇总表")), nullptr);
}

// Frame2 under the title strip with a margin of 15, 90 short of the window's right edge and
// over the button bar; the grid 120 narrower than the frame; the export progress bar under
// the buttons from 5820, leaving as much room at the right edge (3600 wide at the design
// size); at the design size and at another one.
TEST_F(SummaryWindowTest, TheSummaryFrameGridAndProgressBarFollowTheWindowSize)
{
    frm预开票汇总表 standalone;
    standalone.show();
    const double dpi = standalone.logicalDpiX();
    const auto px = [&](double twips) { return TwipsToPixels(twips, dpi); };
    auto* frame = standalone.findChild<QGroupBox*>(QStringLiteral("Frame2"));
    auto* summaryGrid = standalone.findChild<ReportGrid*>(QStringLiteral("MSFlexGrid1"));
    auto* progress = standalone.findChild<QWidget*>(QStringLiteral("ProgressBar1"));
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(progress, nullptr);
    for (const QSize size : {QSize(px(15240), px(10950)), QSize(1366, 700)}) {
        standalone.resize(size);
        QCoreApplication::processEvents();
        const double w = PixelsToTwips(standalone.width(), dpi);
        const double h = PixelsToTwips(standalone.height(), dpi);
        EXPECT_EQ(frame->geometry(), QRect(px(4335), px(615), px(w - 4335 - 90), px(h - 1500))) << w;
        EXPECT_EQ(summaryGrid->geometry(), QRect(px(45), px(330), px(w - 4335 - 90 - 120), px(h - 1500 - 330 - 60)))
            << w;
        const QPoint left = progress->mapTo(&standalone, QPoint(0, 0));
        EXPECT_NEAR(left.x(), px(5820), 1) << w;
        EXPECT_NEAR(progress->width(), px(w - 2 * 5820), 1) << w;
    }
    standalone.resize(px(15240), px(10950));
    QCoreApplication::processEvents();
    EXPECT_NEAR(progress->width(), px(3600), 1);
}

// The hourglass stays while "统计结束！" is shown (the wait panel already hidden) and
// returns to the normal pointer when the box is closed.
TEST_F(SummaryWindowTest, ThePointerStaysTheHourglassUntilTheClosingBoxIsClosed)
{
    class PointerAtBox final : public MessagePort {
    public:
        PointerAtBox(frm预开票汇总表* window) : mWindow(window) { mPrevious = setMessagePort(this); }
        ~PointerAtBox() override { setMessagePort(mPrevious); }
        QList<std::optional<Qt::CursorShape>> pointers;
        QList<bool> panelShown;
        QStringList texts;

    protected:
        void show(QWidget*, const QString&, const QString& text, Icon) override
        {
            const QCursor* cursor = QApplication::overrideCursor();
            pointers << (cursor ? std::optional<Qt::CursorShape>(cursor->shape()) : std::nullopt);
            panelShown << mWindow->IsWaitPanelShown();
            texts << text;
        }
        bool ask(QWidget*, const QString&, const QString&, Icon) override { return false; }

    private:
        frm预开票汇总表* mWindow;
        MessagePort* mPrevious = nullptr;
    } boxes(window);

    setDates(QDate(2024, 3, 1), QDate(2024, 3, 31));
    tick(0);
    button("Command1_0")->click();
    ASSERT_EQ(boxes.texts, QStringList{QStringLiteral("统计结束！")});
    EXPECT_EQ(boxes.pointers[0], std::optional<Qt::CursorShape>(Qt::WaitCursor));
    EXPECT_FALSE(boxes.panelShown[0]);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // A failed run gives the pointer back before its error box.
    db.exec(QStringLiteral("ALTER TABLE setupsfxm RENAME TO 项目备份"));
    button("Command1_0")->click();
    db.exec(QStringLiteral("ALTER TABLE 项目备份 RENAME TO setupsfxm"));
    ASSERT_EQ(boxes.texts.size(), 2);
    EXPECT_TRUE(boxes.texts[1].startsWith(QStringLiteral("错误码: "))) << boxes.texts[1].toStdString();
    EXPECT_EQ(boxes.pointers[1], std::nullopt);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Each item, subtotal and total row widens a column to its text plus 90 twips, no more; a
// name-only row widens nothing; the grid adds room only where a number would be cut.
TEST_F(SummaryWindowTest, ColumnsFitTheirRowsTextsWithNinetyTwipsAndNotTheNameOnlyRows)
{
    const QString longOffice = QStringLiteral("北区滨江花园三期及配套商业综合体物业服务中心管理处");
    db.exec(QStringLiteral("INSERT INTO 职能部门new (职能部门编号,职能部门名称) VALUES ('40','北区部');"
                           "INSERT INTO 设置管理处 (GYD_DH,GYD_Name,对应部门代号) VALUES ('G4','%1','40')")
                .arg(longOffice));
    window->Form_Load();
    auto* list = child<QListWidget>("List2");
    ASSERT_EQ(list->count(), 4);
    setDates(QDate(2024, 3, 1), QDate(2024, 3, 31));
    tick(0);
    tick(3);
    const int officeDesign = grid->colWidth(1);
    button("Command1_0")->click();
    ASSERT_EQ(messages.texts(), QStringList{QStringLiteral("统计结束！")});
    ASSERT_EQ(grid->text(5, 1), longOffice); // the name-only row of the office without lines
    const auto measured = [&](const QString& text) { return textWidth().widthTwips(text, grid->font()); };
    ASSERT_GT(measured(longOffice), officeDesign);
    EXPECT_LT(grid->colWidth(1), measured(longOffice));
    EXPECT_GE(grid->colWidth(1), measured(QStringLiteral("第一 管理处")) + 90 - 1);
    EXPECT_EQ(grid->colWidth(2), int(std::nearbyint(measured(summary_data::kLongItem) + 90)));
    EXPECT_EQ(grid->item(5, 1)->toolTip(), longOffice);
}

// With the detail laid over the summary, Tab goes round the filters and the detail's own
// controls only: the summary's buttons and grid under it take no focus. 关闭 gives the
// summary grid the focus back and Tab goes round the whole window again.
TEST_F(SummaryWindowTest, TabGoesRoundWhatIsOnViewWithTheDetailOpen)
{
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    EXPECT_EQ(FocusedControlName(QApplication::focusWidget()), QStringLiteral("DTPicker3"));
    setDates(QDate(2024, 3, 1), QDate(2024, 3, 31));
    child<QCheckBox>("Check3")->click();
    button("Command1_0")->setFocus();
    QTest::keyClick(button("Command1_0"), Qt::Key_Return);
    ASSERT_EQ(grid->rowCount(), 12);
    // The run disabled the button it was started with; the button has the focus again.
    EXPECT_EQ(QApplication::focusWidget(), button("Command1_0"));
    window->MSFlexGrid1_Click(1, 6);
    ASSERT_TRUE(window->IsDetailShown());
    EXPECT_EQ(QApplication::focusWidget(), detailGrid) << FocusedControlName(QApplication::focusWidget()).toStdString();

    const TabWalk detail = WalkTabOrder(window, true);
    EXPECT_EQ(detail.fault, QString());
    EXPECT_TRUE(detail.cameRound);
    EXPECT_EQ(detail.stops, (QStringList{QStringLiteral("MSFlexGrid2"), QStringLiteral("DTPicker3"),
                                         QStringLiteral("DTPicker4"), QStringLiteral("Check3"), QStringLiteral("List2"),
                                         QStringLiteral("Command4"), QStringLiteral("Command3")}));

    button("Command3")->click();
    ASSERT_FALSE(window->IsDetailShown());
    EXPECT_EQ(QApplication::focusWidget(), grid);
    const TabWalk summary = WalkTabOrder(window, true);
    EXPECT_TRUE(summary.cameRound);
    EXPECT_EQ(summary.stops, (QStringList{QStringLiteral("MSFlexGrid1"), QStringLiteral("DTPicker3"),
                                          QStringLiteral("DTPicker4"), QStringLiteral("Check3"), QStringLiteral("List2"),
                                          QStringLiteral("Command1_0"), QStringLiteral("Command1_1"),
                                          QStringLiteral("Command1_2")}));
}

} // namespace

} // namespace kestrune
