/*
 * Drives the department totals-by-tax-rate window through the main MDI window over a SQLite
 * database seeded in SetUp, checking its tree, rate header, runs, export and failure paths. The
 * fixture writes departments, rate rows and bills, opens the global connection, then builds and
 * shows MDIForm1. Each test opens the window from its menu entry, works its widgets found by
 * object name (tree checkboxes, date pickers, buttons), and reads back the grid and the recorded
 * message boxes. FakeSaveDialog answers export requests, and the hand-worked rows in kMarch are
 * shared by the grid and the workbook checks.
 */
#include "TotalsFixture.h"

#include "app/MDIForm1.h"
#include "app/WindowOpener.h"
#include "reports/common/windows/DatePicker.h"
#include "reports/common/windows/ReportGrid.h"
#include "reports/detail/windows/frm票据开票明细表New.h"
#include "reports/totals/windows/frm部门开票分税率统计表.h"
#include "support/FakeSaveDialog.h"
#include "support/PostedClick.h"
#include "support/RecordingMessages.h"
#include "support/ScopedSheetRowLimit.h"
#include "support/XlsxReadBack.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

#include <memory>

namespace kestrune {

namespace {

using namespace totals_fixture;

// Serves as both the menu entry text and the key under which form->windows() finds the window, so
// choose(), open() and the checks after a window closes all depend on it.
const QString kEntry = QStringLiteral("增值税开票统计汇总表");

// The main window over a database with the departments
//   1 集团 ─ 2 华南 ─ 3 东区, 4 西区
//          └ 5 北区
//   10 合计中心
// the rates 13, 6 and 1.5 (and a 0, a NULL and a repeated 13), and these bills of March
// 2025 (worked by hand, columns 1.5 %, 6 %, 13 %: amount with tax / tax / without tax):
//   东区:     101.50/1.50/100.00   106.00/6.00/100.00   113.00/13.00/100.00
//   西区:     —                    20.00/—/20.00        226.00/26.00/200.00
//   合计中心: —                    0.00/0.00/—          —
//   合计:     101.50/1.50/100.00   126.00/6.00/120.00   339.00/39.00/300.00
// 东区 also has a bill of 1 April and a voided one; 集团 one issued in place of another.
class TotalsWindowTest : public ::testing::Test {
protected:
    // Rows are written before the form exists, and later tests add more rows before open(); those
    // still show, because the window reads the database when its menu entry is chosen.
    void SetUp() override
    {
        addDepartment(db, QStringLiteral("1"), QStringLiteral("集团"));
        addDepartment(db, QStringLiteral("2"), QStringLiteral("华南"), QStringLiteral("1"));
        addDepartment(db, QStringLiteral("3"), QStringLiteral("东区"), QStringLiteral("2"));
        addDepartment(db, QStringLiteral("4"), QStringLiteral("西区"), QStringLiteral("2"));
        addDepartment(db, QStringLiteral("5"), QStringLiteral("北区"), QStringLiteral("1"));
        addDepartment(db, QStringLiteral("10"), QStringLiteral("合计中心"));
        // Six rate rows give a header of three rates (1.5, 6, 13 in that order): the 0, the NULL
        // and the second 13 add no column.
        for (const QVariant& rate : {QVariant(13), QVariant(6), QVariant(1.5), QVariant(0), QVariant(), QVariant(13)})
            addRate(db, rate);

        // E1 and E2 sit on the first and last instants of March and both count; E3 falls on 1
        // April and E4 was voided, so neither of their lines reaches the 东区 row.
        addBill(db, {QStringLiteral("E1"), QStringLiteral("3"), QStringLiteral("2025-03-01 00:00:00")});
        addLine(db, {QStringLiteral("E1"), 113.0, 13.0, 0.13});
        addLine(db, {QStringLiteral("E1"), 106.0, 6.0, 0.06});
        addBill(db, {QStringLiteral("E2"), QStringLiteral("3"), QStringLiteral("2025-03-31 23:59:59")});
        addLine(db, {QStringLiteral("E2"), 101.5, 1.5, 0.015});
        addBill(db, {QStringLiteral("E3"), QStringLiteral("3"), QStringLiteral("2025-04-01 00:00:00")});
        addLine(db, {QStringLiteral("E3"), 999.0, 99.0, 0.13});
        addBill(db, {QStringLiteral("E4"), QStringLiteral("3"), QStringLiteral("2025-03-10 00:00:00"), QStringLiteral("S1"),
                     QStringLiteral("2025-03-11 00:00:00")});
        addLine(db, {QStringLiteral("E4"), 500.0, 50.0, 0.13});
        // The 6 % line has a NULL tax: the grid shows 20.00 with and without tax and leaves the
        // tax cell blank.
        addBill(db, {QStringLiteral("W1"), QStringLiteral("4"), QStringLiteral("2025-03-15 12:00:00")});
        addLine(db, {QStringLiteral("W1"), 226.0, 26.0, 0.13});
        addLine(db, {QStringLiteral("W1"), 20.0, QVariant(), 0.06});
        // The field after the slip is the void date (left empty here), then the number of the bill
        // this one replaced; G1 replaces G0, and the 集团 row stays blank.
        addBill(db, {QStringLiteral("G1"), QStringLiteral("1"), QStringLiteral("2025-03-20 12:00:00"), QStringLiteral("S1"), {},
                     QStringLiteral("G0")});
        addLine(db, {QStringLiteral("G1"), 300.0, 30.0, 0.13});
        // A +10 and a −10 line at 6 % with zero tax: 合计中心 shows 0.00 with tax and 0.00 tax, but a
        // blank without-tax cell.
        addBill(db, {QStringLiteral("H1"), QStringLiteral("10"), QStringLiteral("2025-03-05 12:00:00")});
        addLine(db, {QStringLiteral("H1"), 10.0, 0.0, 0.06});
        addLine(db, {QStringLiteral("H1"), -10.0, 0.0, 0.06});

        // The global connection is opened before MDIForm1 is built, so the form and its windows
        // read this fixture's database.
        db.openGlobal();
        form = std::make_unique<MDIForm1>(dir.filePath(QStringLiteral("MDI.BMP")), nullptr);
        // Records the end-of-program request instead of ending, so the close tests can assert the
        // program carries on.
        form->setEndProgram([this] { programEnded = true; });
        form->show();
        form->activateWindow();
        // Makes the form the active window so focusWidget() checks after a refused run see the
        // widget the window focused.
        QApplication::setActiveWindow(form.get());
    }
    void TearDown() override
    {
        // The form goes first, then deferred deletes are flushed, so windows closed with
        // deleteLater are gone before the database and temporary directory are destroyed.
        form.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QWidget* choose(const QString& entry)
    {
        // A null action fails the test and returns null; otherwise the trigger opens or re-shows
        // the window and the lookup returns it, even when it has already asked to close itself.
        QAction* action = form->menuEntry(entry);
        EXPECT_NE(action, nullptr);
        if (!action)
            return nullptr;
        action->trigger();
        return form->windows().window(entry);
    }
    frm部门开票分税率统计表* open()
    {
        // Null when nothing is registered under the entry or it is not the totals window.
        auto* window = dynamic_cast<frm部门开票分税率统计表*>(choose(kEntry));
        EXPECT_NE(window, nullptr);
        if (window)
            window->activateWindow();
        return window;
    }
    // Lets the queued work of the event loop run (a window closing itself).
    static void settle()
    {
        // processEvents runs queued calls; the explicit DeferredDelete flush then carries out the
        // deletions that processEvents leaves pending.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    template <class T>
    static T* child(QWidget* window, const char16_t* name)
    {
        // findChild searches all descendants by object name; a miss fails the test with that name
        // and returns null.
        T* found = window->findChild<T*>(QString::fromUtf16(name));
        EXPECT_NE(found, nullptr) << QString::fromUtf16(name).toStdString();
        return found;
    }
    static QTreeWidgetItem* node(QWidget* window, const QString& code)
    {
        // Matches the first space-separated word of the item text, in pre-order, so the first
        // match wins; "7" finds the node "7 B 南 区".
        for (QTreeWidgetItemIterator it(child<QTreeWidget>(window, u"TreeView1")); *it; ++it) {
            if ((*it)->text(0).section(QLatin1Char(' '), 0, 0) == code)
                return *it;
        }
        ADD_FAILURE() << "no node " << code.toStdString();
        return nullptr;
    }
    static QStringList checkedCodes(QWidget* window)
    {
        QStringList codes;
        // The Checked flag visits only fully checked items, in pre-order; codes are cut at the
        // first space, as in node().
        for (QTreeWidgetItemIterator it(child<QTreeWidget>(window, u"TreeView1"), QTreeWidgetItemIterator::Checked); *it; ++it)
            codes << (*it)->text(0).section(QLatin1Char(' '), 0, 0);
        return codes;
    }
    static void check(QWidget* window, const QString& code, bool on)
    {
        // Setting the state goes through the tree's own change handling, so the window's
        // propagation to the subtree runs just as for a user click.
        node(window, code)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    }
    static void setDates(QWidget* window, const QDate& start, const QDate& end)
    {
        // DTPicker1 holds the start date, DTPicker2 the end date.
        child<DatePicker>(window, u"DTPicker1")->setDate(start);
        child<DatePicker>(window, u"DTPicker2")->setDate(end);
    }
    static void run(QWidget* window) { child<QPushButton>(window, u"Command3")->click(); }
    static ReportGrid* grid(QWidget* window) { return child<ReportGrid>(window, u"MSFlexGrid1"); }
    static QStringList gridRow(QWidget* window, int row)
    {
        // Reads every column, including the last, zero-width one, so expected rows have twelve
        // entries ending in an empty text.
        QStringList texts;
        for (int c = 0; c < grid(window)->columnCount(); ++c)
            texts << grid(window)->text(row, c);
        return texts;
    }
    // The state expected whenever a run or export has ended, whether it succeeded, was refused or
    // failed: all three buttons shown and enabled, progress bar, export label and wait panel
    // hidden.
    static void expectUsable(QWidget* window)
    {
        for (const char16_t* name : {u"Command1", u"Command2", u"Command3"}) {
            EXPECT_FALSE(child<QPushButton>(window, name)->isHidden());
            EXPECT_TRUE(child<QPushButton>(window, name)->isEnabled());
        }
        EXPECT_TRUE(child<QProgressBar>(window, u"ProgressBar1")->isHidden());
        EXPECT_TRUE(child<QLabel>(window, u"Label2")->isHidden());
        EXPECT_TRUE(child<QWidget>(window, u"Picture5")->isHidden());
    }

    QTemporaryDir dir;
    SqliteFixture db;
    RecordingMessages messages;
    std::unique_ptr<MDIForm1> form;
    bool programEnded = false;
};

QStringList texts(std::initializer_list<const char16_t*> list)
{
    QStringList out;
    for (const char16_t* t : list)
        out << QString::fromUtf16(t);
    return out;
}

// Each rate spans three columns carrying the same first-row text; with three rates that is 3 × 3 +
// 3 = 12 columns, the last empty and hidden.
const QStringList kHeader0 = texts({u"序", u"开票部门", u"1.5%税率", u"1.5%税率", u"1.5%税率", u"6%税率", u"6%税率", u"6%税率",
                                    u"13%税率", u"13%税率", u"13%税率", u""});
const QStringList kHeader1 = texts({u"序", u"开票部门", u"含税金额", u"税额", u"不含税金额", u"含税金额", u"税额", u"不含税金额",
                                    u"含税金额", u"税额", u"不含税金额", u""});
// The rows of the March run with every department checked, in the tree's order.
const QStringList kMarch[] = {
    texts({u"1", u"集团", u"", u"", u"", u"", u"", u"", u"", u"", u"", u""}),
    texts({u"2", u"华南", u"", u"", u"", u"", u"", u"", u"", u"", u"", u""}),
    texts({u"3", u"东区", u"101.50", u"1.50", u"100.00", u"106.00", u"6.00", u"100.00", u"113.00", u"13.00", u"100.00", u""}),
    texts({u"4", u"西区", u"", u"", u"", u"20.00", u"", u"20.00", u"226.00", u"26.00", u"200.00", u""}),
    texts({u"5", u"北区", u"", u"", u"", u"", u"", u"", u"", u"", u"", u""}),
    texts({u"6", u"合计中心", u"", u"", u"", u"0.00", u"0.00", u"", u"", u"", u"", u""}),
    texts({u"", u"合计", u"101.50", u"1.50", u"100.00", u"126.00", u"6.00", u"120.00", u"339.00", u"39.00", u"300.00", u""}),
};

// A click on 统计 queued while a run holds the window is dropped when the run ends.
TEST_F(TotalsWindowTest, AClickQueuedDuringARunNeverActsAfterIt)
{
    auto* window = open();
    ASSERT_NE(window, nullptr);
    auto* start = child<QPushButton>(window, u"Command3");
    bool postedDuringRun = false;
    // A zero timer fires only once the event loop turns, which here happens inside the run; it
    // records that 统计 is disabled then and queues a click while the run still holds the window.
    QTimer::singleShot(0, window, [&] {
        postedDuringRun = !start->isEnabled();
        PostClick(start);
    });
    check(window, QStringLiteral("1"), true);
    setDates(window, QDate(2025, 3, 1), QDate(2025, 3, 31));
    run(window);
    // Proves the click really was queued during the run, otherwise the rest of the test proves
    // nothing.
    ASSERT_TRUE(postedDuringRun);
    const int rows = grid(window)->rowCount();
    ASSERT_GT(rows, 2);
    // Nothing checked now: a click acting after the run would say so.
    check(window, QStringLiteral("1"), false);
    // With nothing checked, a queued click acting now would produce the "nothing checked" message
    // and so fail the next two checks.
    QCoreApplication::processEvents();
    EXPECT_TRUE(messages.boxes.isEmpty()) << messages.texts().join(u'\n').toStdString();
    EXPECT_EQ(grid(window)->rowCount(), rows);

    // A click posted after the run does act, so the earlier silence comes from dropping the queued
    // click, not from a dead button.
    PostClick(start);
    QCoreApplication::processEvents();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("请至少勾选一个统计部门！")});
}

TEST_F(TotalsWindowTest, FromTheMenuTheWindowShowsItsTreeAndRateHeader)
{
    frm部门开票分税率统计表* window = open();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(messages.boxes.isEmpty());
    EXPECT_EQ(open(), window); // a second choice shows the same window
    // The sub-window opens maximised in the MDI area.
    EXPECT_TRUE(form->windows().subWindow(kEntry)->isMaximized());

    // The title heads the main panel; 统计, 导出Excel and 退出 share the button bar.
    EXPECT_EQ(child<QLabel>(window, u"Label1_0")->text(), QStringLiteral("增值税开票统计汇总"));
    EXPECT_EQ(child<QLabel>(window, u"Label1_0")->parentWidget(), child<QWidget>(window, u"Picture3"));
    EXPECT_TRUE(child<QLabel>(window, u"Label1_0")->isVisible());
    EXPECT_EQ(child<QLabel>(window, u"Label1_1")->text(), QStringLiteral("增值税开票统计汇总"));
    for (const char16_t* name : {u"Command3", u"Command2", u"Command1"})
        EXPECT_EQ(child<QPushButton>(window, name)->parentWidget(), child<QWidget>(window, u"Picture4"));
    EXPECT_EQ(child<QPushButton>(window, u"Command3")->text(), QStringLiteral("统计"));
    EXPECT_LT(child<QPushButton>(window, u"Command3")->x(), child<QPushButton>(window, u"Command2")->x());
    EXPECT_LT(child<QPushButton>(window, u"Command2")->x(), child<QPushButton>(window, u"Command1")->x());
    EXPECT_EQ(child<QLabel>(window, u"Label2")->text(), QStringLiteral("正在导出数据，请稍等......"));
    // The title is centred over the main panel; the tree reaches down to the filter panel's bottom.
    QWidget* mainPanel = child<QWidget>(window, u"Picture3");
    const QLabel* title = child<QLabel>(window, u"Label1_0");
    // Centres are compared within 2 pixels to absorb rounding of the layout.
    EXPECT_NEAR(title->x() + title->width() / 2.0, mainPanel->width() / 2.0, 2);
    EXPECT_NEAR(child<QWidget>(window, u"TreeView1")->geometry().bottom() + 1, child<QWidget>(window, u"Picture2")->height(), 2);

    // Header only: 3 rates, 3n + 3 columns, the last one hidden.
    ReportGrid* g = grid(window);
    // Before any run the grid holds only the two header rows; column 11 has width 0 and the serial
    // and name columns are frozen.
    ASSERT_EQ(g->rowCount(), 2);
    ASSERT_EQ(g->columnCount(), 12);
    EXPECT_EQ(gridRow(window, 0), kHeader0);
    EXPECT_EQ(gridRow(window, 1), kHeader1);
    EXPECT_EQ(g->colWidth(11), 0);
    EXPECT_EQ(g->fixedCols(), 2);

    // The tree in pre-order, all unchecked, only the first node expanded.
    auto* tree = child<QTreeWidget>(window, u"TreeView1");
    QStringList shown;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        shown << (*it)->text(0);
        EXPECT_EQ((*it)->checkState(0), Qt::Unchecked);
        // Only the first top-level node, 集团, starts expanded.
        EXPECT_EQ((*it)->isExpanded(), *it == tree->topLevelItem(0)) << (*it)->text(0).toStdString();
    }
    EXPECT_EQ(shown, texts({u"1 集团", u"2 华南", u"3 东区", u"4 西区", u"5 北区", u"10 合计中心"}));
    // Two top-level nodes: 1 and 10, which has no parent link.
    EXPECT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_EQ(window->TaxRates().size(), 3);
}

TEST_F(TotalsWindowTest, ACheckPassesToTheWholeSubtreeAndNeverUp)
{
    frm部门开票分税率统计表* window = open();
    ASSERT_NE(window, nullptr);
    // Checking 1 checks 2, 3, 4 and 5 below it; 10 is another subtree and stays unchecked.
    check(window, QStringLiteral("1"), true);
    EXPECT_EQ(checkedCodes(window), texts({u"1", u"2", u"3", u"4", u"5"}));
    // Unchecking 2 clears 3 and 4 with it, while 1 above stays checked.
    check(window, QStringLiteral("2"), false);
    EXPECT_EQ(checkedCodes(window), texts({u"1", u"5"}));
    // Checking a leaf changes nothing above it: 2 stays unchecked.
    check(window, QStringLiteral("4"), true);
    EXPECT_EQ(checkedCodes(window), texts({u"1", u"4", u"5"}));
    // Unchecking the root clears the whole subtree, including 4 and 5 checked separately.
    check(window, QStringLiteral("1"), false);
    EXPECT_TRUE(checkedCodes(window).isEmpty());

    // 全选 sets every node; single checks never change the box.
    auto* all = child<QCheckBox>(window, u"Check1");
    all->click();
    EXPECT_EQ(checkedCodes(window), texts({u"1", u"2", u"3", u"4", u"5", u"10"}));
    // Unchecking one node leaves 全选 checked; only clicking the box itself sets every node.
    check(window, QStringLiteral("10"), false);
    EXPECT_TRUE(all->isChecked());
    EXPECT_EQ(checkedCodes(window), texts({u"1", u"2", u"3", u"4", u"5"}));
    all->click();
    EXPECT_TRUE(checkedCodes(window).isEmpty());
}

TEST_F(TotalsWindowTest, RunsChecksExportsAndReadsTheWorkbookBack)
{
    frm部门开票分税率统计表* window = open();
    ASSERT_NE(window, nullptr);
    FakeSaveDialog dialog;

    // Nothing to export before a run.
    child<QPushButton>(window, u"Command2")->click();
    EXPECT_TRUE(dialog.requests.isEmpty());
    EXPECT_TRUE(messages.boxes.isEmpty());

    // Checking 1 and 10 covers all six departments, since 1's check passes to 2 to 5.
    check(window, QStringLiteral("1"), true);
    check(window, QStringLiteral("10"), true);
    setDates(window, QDate(2025, 3, 1), QDate(2025, 3, 31));
    run(window);
    EXPECT_TRUE(messages.boxes.isEmpty()) << messages.texts().join(u'\n').toStdString();
    // Nine rows: two header rows, six departments in tree order, and the 合计 row.
    ASSERT_EQ(grid(window)->rowCount(), 9);
    EXPECT_EQ(gridRow(window, 0), kHeader0);
    for (int r = 0; r < 7; ++r)
        EXPECT_EQ(gridRow(window, 2 + r), kMarch[r]) << r;
    // Body cells of the frozen columns align as data: the serial right, the name left.
    EXPECT_TRUE(grid(window)->effectiveAlignment(2, 0) & Qt::AlignRight);
    EXPECT_TRUE(grid(window)->effectiveAlignment(2, 1) & Qt::AlignLeft);
    EXPECT_TRUE(grid(window)->effectiveAlignment(8, 1) & Qt::AlignLeft);
    EXPECT_TRUE(grid(window)->effectiveAlignment(4, 2) & Qt::AlignRight);
    EXPECT_TRUE(grid(window)->effectiveAlignment(0, 1) & Qt::AlignHCenter);
    expectUsable(window);

    // A second run starts the serials again and keeps nothing of the first.
    check(window, QStringLiteral("1"), false);
    check(window, QStringLiteral("10"), false);
    check(window, QStringLiteral("4"), true);
    run(window);
    ASSERT_EQ(grid(window)->rowCount(), 4);
    EXPECT_EQ(gridRow(window, 2),
              texts({u"1", u"西区", u"", u"", u"", u"20.00", u"", u"20.00", u"226.00", u"26.00", u"200.00", u""}));
    // The 合计 row shows 0.00 where every department is blank, unlike body rows, which leave such
    // cells empty.
    EXPECT_EQ(gridRow(window, 3),
              texts({u"", u"合计", u"0.00", u"0.00", u"0.00", u"20.00", u"0.00", u"20.00", u"226.00", u"26.00", u"200.00", u""}));

    child<QCheckBox>(window, u"Check1")->click();
    run(window);
    ASSERT_EQ(grid(window)->rowCount(), 9);

    // Seven body rows need sheet rows 1 to 12: a sheet of 11 rows is refused before the dialog.
    {
        // Rows needed: the title, an empty row, the date line and two header rows, then seven body
        // rows in rows 6 to 12; a limit of 11 refuses the export before any dialog opens.
        const ScopedSheetRowLimit limit(11);
        child<QPushButton>(window, u"Command2")->click();
        EXPECT_TRUE(dialog.requests.isEmpty());
        EXPECT_EQ(messages.texts(), QStringList{TooManyRowsMessage(7, 12, 11)});
        expectUsable(window);
        messages.boxes.clear();
    }

    // The workbook and its name describe the run, not the pickers changed since.
    setDates(window, QDate(2024, 1, 1), QDate(2024, 12, 31));
    QTemporaryDir out;
    // The dialog answers with a .xls name, and the workbook is read back from the same name ending
    // in .xlsx.
    dialog.answers = {out.filePath(QStringLiteral("汇总.xls"))};
    child<QPushButton>(window, u"Command2")->click();
    ASSERT_EQ(dialog.requests.size(), 1);
    EXPECT_EQ(dialog.requests.first().DefaultName, QStringLiteral("增值税开票统计汇总_20250301-20250331.xlsx"));
    EXPECT_EQ(dialog.requests.first().Filters, (QList<FileFilter>{{QStringLiteral("电子表(.xlsx)"), QStringLiteral("*.xlsx")}}));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("汇总表导出成功！")});
    expectUsable(window);

    const XlsxReadBack book = ReadBackXlsx(out.filePath(QStringLiteral("汇总.xlsx")));
    ASSERT_TRUE(book.ok()) << book.error.toStdString();
    // Eleven columns are written: the hidden twelfth grid column never reaches the sheet, and no
    // merge touches column L.
    EXPECT_EQ(book.maxRow, 12);
    EXPECT_EQ(book.maxColumn, 11);
    EXPECT_EQ(book.text(QStringLiteral("A1")), QStringLiteral("增值税开票统计汇总表"));
    EXPECT_EQ(book.font(QStringLiteral("A1")), QStringLiteral("楷体_GB2312"));
    EXPECT_TRUE(book.bold(QStringLiteral("A1")));
    EXPECT_EQ(book.align(QStringLiteral("A1")), QStringLiteral("center"));
    EXPECT_EQ(book.text(QStringLiteral("A3")), QStringLiteral(" 开票日期：2025-03-01 至 2025-03-31"));
    EXPECT_EQ(book.align(QStringLiteral("A3")), QStringLiteral("left"));
    for (const char16_t* merge : {u"A1:K1", u"A3:D3", u"A4:A5", u"B4:B5", u"C4:E4", u"F4:H4", u"I4:K4"})
        EXPECT_TRUE(book.merges.contains(QString::fromUtf16(merge))) << QString::fromUtf16(merge).toStdString();
    EXPECT_EQ(book.merges.size(), 7); // row 2 holds nothing and is not merged
    for (const QString& merge : book.merges)
        EXPECT_FALSE(merge.contains(u'L')) << merge.toStdString();

    const QString columns = QStringLiteral("ABCDEFGHIJK");
    // Widths in twips: 500 for the serial, 3000 for the name, 1300 for each figure column; each is
    // converted the same way and compared within one pixel's width.
    const QList<int> twips{500, 3000, 1300, 1300, 1300, 1300, 1300, 1300, 1300, 1300, 1300};
    for (int c = 0; c < 11; ++c) {
        const QString letter = columns.mid(c, 1);
        EXPECT_NEAR(book.width(letter), StoredWidthOf(twips[c] / 110.0), kOnePixelWidth) << c;
        // A merged range holds its text and look in its top-left cell.
        const auto expectHeader = [&](const QString& name, const QString& text) {
            EXPECT_EQ(book.text(name), text) << name.toStdString();
            EXPECT_EQ(book.fill(name), QStringLiteral("FFC0C0FF")) << name.toStdString();
            EXPECT_EQ(book.align(name), QStringLiteral("center")) << name.toStdString();
            EXPECT_EQ(book.border(name), QStringLiteral("thin")) << name.toStdString();
        };
        // Row 4 carries texts only in A and B (merged down to row 5) and in the first column of
        // each rate group: c = 2, 5, 8 give C4, F4, I4, e.g. F4 is "6%税率". Row 5 carries the
        // sub-headers from C on.
        if (c < 2 || c % 3 == 2)
            expectHeader(letter + QStringLiteral("4"), kHeader0[c]);
        if (c >= 2)
            expectHeader(letter + QStringLiteral("5"), kHeader1[c]);
    }

    // Body row r of kMarch lands in sheet row 6 + r; r = 6 is the 合计 row in row 12.
    for (int r = 0; r < 7; ++r) {
        const QString row = QString::number(6 + r);
        const bool total = r == 6;
        for (int c = 0; c < 11; ++c) {
            const QString name = columns.mid(c, 1) + row;
            const QString expected = kMarch[r][c];
            EXPECT_EQ(book.border(name), QStringLiteral("thin")) << name.toStdString();
            EXPECT_EQ(book.font(name), QStringLiteral("微软雅黑")) << name.toStdString();
            EXPECT_EQ(book.size(name), 10) << name.toStdString();
            // Only the 合计 row is filled; 合计中心 is a department.
            EXPECT_EQ(book.fill(name), total ? QStringLiteral("FFC0C0FF") : QString()) << name.toStdString();
            if (c >= 2) {
                EXPECT_EQ(book.format(name), QStringLiteral("#0.00")) << name.toStdString();
                EXPECT_EQ(book.align(name), QStringLiteral("right")) << name.toStdString();
            }
            // Blank grid cells stay empty in the sheet, names are text, and the rest are numbers
            // equal to the shown text, e.g. "101.50" is stored as 101.5.
            if (expected.isEmpty()) {
                EXPECT_TRUE(book.isEmpty(name)) << name.toStdString();
            } else if (c == 1) {
                EXPECT_EQ(book.text(name), expected) << name.toStdString();
            } else {
                EXPECT_EQ(book.type(name), QStringLiteral("n")) << name.toStdString();
                EXPECT_DOUBLE_EQ(book.number(name), expected.toDouble()) << name.toStdString();
            }
        }
    }
    EXPECT_EQ(book.size(QStringLiteral("A3")), 10);

    // A cancel in the dialog writes nothing and brings the buttons back.
    messages.boxes.clear();
    // An empty answer stands for the user cancelling the dialog.
    dialog.answers = {std::nullopt};
    child<QPushButton>(window, u"Command2")->click();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("您取消了导出操作！")});
    expectUsable(window);

    // A file that cannot be written: the error, and the window ready for the next try.
    messages.boxes.clear();
    // A folder that does not exist makes the write fail; the error is shown, the buttons return,
    // and the run stays available to export.
    dialog.answers = {out.filePath(QStringLiteral("没有的文件夹/汇总.xlsx"))};
    child<QPushButton>(window, u"Command2")->click();
    ASSERT_EQ(messages.boxes.size(), 1);
    EXPECT_TRUE(messages.texts().first().startsWith(QStringLiteral("错误号: "))) << messages.texts().first().toStdString();
    expectUsable(window);
    EXPECT_TRUE(window->HasReport());
}

TEST_F(TotalsWindowTest, TheRunTakesEachDepartmentsCodeAsReadNotFromTheNodeText)
{
    // A code containing a space: the node text becomes "7 B 南 区", whose first word is also the
    // code of the department "7" used by the next bill.
    addDepartment(db, QStringLiteral("7 B"), QStringLiteral("南 区"));
    addBill(db, {QStringLiteral("S1"), QStringLiteral("7 B"), QStringLiteral("2025-03-09 09:00:00")});
    // The 10 % line matches no set-up rate, so only the 6 % line of S1 reaches the row: 53.00 /
    // 3.00 / 50.00.
    addLine(db, {QStringLiteral("S1"), 66.0, 6.0, 0.1});
    addLine(db, {QStringLiteral("S1"), 53.0, 3.0, 0.06});
    // Had the run taken the code from the node text, this bill's 530 would be counted too.
    addBill(db, {QStringLiteral("S2"), QStringLiteral("7"), QStringLiteral("2025-03-09 09:00:00")});
    addLine(db, {QStringLiteral("S2"), 530.0, 30.0, 0.06});
    frm部门开票分税率统计表* window = open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(node(window, QStringLiteral("7"))->text(0), QStringLiteral("7 B 南 区"));
    check(window, QStringLiteral("7"), true);
    setDates(window, QDate(2025, 3, 1), QDate(2025, 3, 31));
    run(window);
    EXPECT_TRUE(messages.boxes.isEmpty());
    EXPECT_EQ(window->CheckedDepartments().size(), 1);
    EXPECT_EQ(window->CheckedDepartments().first().Code, QStringLiteral("7 B"));
    ASSERT_EQ(grid(window)->rowCount(), 4);
    // The 10 % line matches no rate set up; the bill of department "7" is not this one's.
    EXPECT_EQ(gridRow(window, 2),
              texts({u"1", u"南 区", u"", u"", u"", u"53.00", u"3.00", u"50.00", u"", u"", u"", u""}));
    EXPECT_EQ(child<QLabel>(window, u"Label3")->text(), QStringLiteral("正在统计，请稍等......"));
}

TEST_F(TotalsWindowTest, RefusedRunsSayWhyAndLeaveTheGridAsItWas)
{
    frm部门开票分税率统计表* window = open();
    ASSERT_NE(window, nullptr);
    // Dates in the wrong order come first, even with nothing checked.
    setDates(window, QDate(2025, 3, 2), QDate(2025, 3, 1));
    run(window);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("开票起始日期不能晚于截止日期，请重新选择！")});
    EXPECT_EQ(QApplication::focusWidget(), child<DatePicker>(window, u"DTPicker1"));

    messages.boxes.clear();
    setDates(window, QDate(2025, 3, 1), QDate(2025, 3, 31));
    check(window, QStringLiteral("3"), true);
    run(window);
    ASSERT_EQ(grid(window)->rowCount(), 4);
    check(window, QStringLiteral("3"), false);
    // With nothing checked the run is refused, focus moves to the tree, and the previous run's
    // rows and report stay.
    run(window);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("请至少勾选一个统计部门！")});
    EXPECT_EQ(QApplication::focusWidget(), child<QTreeWidget>(window, u"TreeView1"));
    // The rows of the previous run stay, and can still be exported.
    ASSERT_EQ(grid(window)->rowCount(), 4);
    EXPECT_EQ(gridRow(window, 2),
              texts({u"1", u"东区", u"101.50", u"1.50", u"100.00", u"106.00", u"6.00", u"100.00", u"113.00", u"13.00", u"100.00", u""}));
    EXPECT_TRUE(window->HasReport());
}

TEST_F(TotalsWindowTest, AFailedRunShowsItsErrorAndLeavesNothingToExport)
{
    frm部门开票分税率统计表* window = open();
    ASSERT_NE(window, nullptr);
    setDates(window, QDate(2025, 3, 1), QDate(2025, 3, 31));
    child<QCheckBox>(window, u"Check1")->click();
    run(window);
    ASSERT_EQ(grid(window)->rowCount(), 9);

    // Dropping the line table makes the next run's query fail after a good run.
    db.exec(QStringLiteral("DROP TABLE 票据开票数据"));
    run(window);
    ASSERT_EQ(messages.boxes.size(), 1);
    EXPECT_TRUE(messages.texts().first().startsWith(QStringLiteral("错误号: "))) << messages.texts().first().toStdString();
    EXPECT_TRUE(messages.texts().first().contains(QStringLiteral("错误描述: ")));
    // A failed run leaves only the two header rows and no report to export.
    EXPECT_EQ(grid(window)->rowCount(), 2);
    EXPECT_EQ(gridRow(window, 1), kHeader1);
    EXPECT_FALSE(window->HasReport());
    expectUsable(window);

    FakeSaveDialog dialog;
    // Export then opens no dialog and adds no message: the box count stays at one.
    child<QPushButton>(window, u"Command2")->click();
    EXPECT_TRUE(dialog.requests.isEmpty());
    EXPECT_EQ(messages.boxes.size(), 1);
}

TEST_F(TotalsWindowTest, WithoutRatesTheWindowClosesItselfAndTheProgramCarriesOn)
{
    // Deletes every nonzero rate; a NULL rate compares as unknown in SQL and is not deleted,
    // leaving only the 0 and NULL rows, which count as no rates.
    db.exec(QStringLiteral("DELETE FROM 税控盘收费项目设置 WHERE 税率 <> 0"));
    // Another window is opened first to check it survives the totals window closing itself.
    QWidget* detail = choose(QStringLiteral("增值税开票明细表"));
    ASSERT_NE(detail, nullptr);
    auto* window = dynamic_cast<frm部门开票分税率统计表*>(choose(kEntry));
    ASSERT_NE(window, nullptr);
    // The failed window is still registered right after the choice and leaves only after settle().
    EXPECT_TRUE(window->LoadFailed());
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("没有设置税率，无法统计报表！")});
    settle();
    EXPECT_EQ(form->windows().window(kEntry), nullptr);
    EXPECT_EQ(form->windows().window(QStringLiteral("增值税开票明细表")), detail);
    EXPECT_TRUE(detail->isVisible());
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(programEnded);

    // Once a rate is set up, the menu entry opens the window.
    addRate(db, 9);
    messages.boxes.clear();
    frm部门开票分税率统计表* reopened = open();
    ASSERT_NE(reopened, nullptr);
    settle();
    EXPECT_EQ(form->windows().window(kEntry), reopened);
    EXPECT_FALSE(reopened->LoadFailed());
    EXPECT_EQ(grid(reopened)->text(0, 2), QStringLiteral("9%税率"));
    EXPECT_TRUE(messages.boxes.isEmpty());
}

TEST_F(TotalsWindowTest, AFailedRateQueryShowsItsErrorAndTheWindowCloses)
{
    db.exec(QStringLiteral("DROP TABLE 税控盘收费项目设置"));
    auto* window = dynamic_cast<frm部门开票分税率统计表*>(choose(kEntry));
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(messages.boxes.size(), 1);
    EXPECT_TRUE(messages.texts().first().startsWith(QStringLiteral("错误号: "))) << messages.texts().first().toStdString();
    // The error box carries the 系统提示 title, and the window still closes without ending the
    // program.
    EXPECT_EQ(messages.boxes.first().title, QStringLiteral("系统提示"));
    settle();
    EXPECT_EQ(form->windows().window(kEntry), nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(programEnded);
}

TEST_F(TotalsWindowTest, AFailedDepartmentQueryOpensTheWindowWithAnEmptyTree)
{
    // With the link table gone, the department query fails with its own message ("错误码: "), yet the
    // window stays open with an empty tree.
    db.exec(QStringLiteral("DROP TABLE 上级部门new"));
    frm部门开票分税率统计表* window = open();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(messages.boxes.size(), 1);
    EXPECT_TRUE(messages.texts().first().startsWith(QStringLiteral("错误码: "))) << messages.texts().first().toStdString();
    settle();
    EXPECT_EQ(form->windows().window(kEntry), window);
    EXPECT_EQ(child<QTreeWidget>(window, u"TreeView1")->topLevelItemCount(), 0);
    messages.boxes.clear();
    // Nothing can be checked in an empty tree, so a run is refused.
    run(window);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("请至少勾选一个统计部门！")});
}

TEST_F(TotalsWindowTest, ExitClosesTheWindowAndTheNextChoiceBuildsItAfresh)
{
    frm部门开票分税率统计表* window = open();
    ASSERT_NE(window, nullptr);
    check(window, QStringLiteral("1"), true);
    // 退出 closes the window; the next choice builds a new one with no checks and a header-only
    // grid.
    child<QPushButton>(window, u"Command1")->click();
    settle();
    EXPECT_EQ(form->windows().window(kEntry), nullptr);
    frm部门开票分税率统计表* fresh = open();
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(checkedCodes(fresh).isEmpty());
    EXPECT_EQ(grid(fresh)->rowCount(), 2);
}

// A run shows its wait panel in the middle of the main panel.
TEST_F(TotalsWindowTest, TheWaitPanelOfARunStandsInTheMiddleOfTheMainPanel)
{
    auto* window = open();
    ASSERT_NE(window, nullptr);
    auto* panel = child<QWidget>(window, u"Picture5");
    auto* main = child<QWidget>(window, u"Picture3");
    ASSERT_EQ(panel->parentWidget(), main);
    bool seen = false;
    QRect shown;
    // Runs inside the run's event processing, while the wait panel is up, and records its
    // geometry.
    QTimer::singleShot(0, window, [&] {
        seen = !panel->isHidden();
        shown = panel->geometry();
    });
    check(window, QStringLiteral("3"), true);
    setDates(window, QDate(2025, 3, 1), QDate(2025, 3, 31));
    run(window);
    ASSERT_TRUE(seen);
    const double dpi = window->logicalDpiX();
    const auto twips = [&](int pixels) { return PixelsToTwips(pixels, dpi); };
    // The panel is 5340 × 495 twips, converted to pixels at the window's DPI.
    EXPECT_EQ(shown.size(), QSize(TwipsToPixels(5340, dpi), TwipsToPixels(495, dpi)));
    // Centred in twips, then converted: a main panel 10000 twips wide puts the left edge at (10000
    // − 5340) / 2 = 2330 twips.
    EXPECT_EQ(shown.topLeft(), QPoint(TwipsToPixels((twips(main->width()) - 5340) / 2, dpi),
                                      TwipsToPixels((twips(main->height()) - 495) / 2, dpi)));
}

// A department name of 301 characters widens its column no further than half the grid's
// visible width, shows whole in its tooltip, and leaves the figures on screen.
TEST_F(TotalsWindowTest, ALongDepartmentNameKeepsTheFiguresOnScreen)
{
    const QString longName = QString(301, QChar(u'长'));
    addDepartment(db, QStringLiteral("77"), longName);
    addBill(db, {QStringLiteral("L1"), QStringLiteral("77"), QStringLiteral("2025-03-03 12:00:00")});
    addLine(db, {QStringLiteral("L1"), 113.0, 13.0, 0.13});
    auto* window = open();
    ASSERT_NE(window, nullptr);
    // Wide enough for the first rate's columns beside half the grid (the test screen's
    // workspace may have fitted the window narrower).
    window->parentWidget()->resize(1100, 600);
    check(window, QStringLiteral("77"), true);
    setDates(window, QDate(2025, 3, 1), QDate(2025, 3, 31));
    run(window);
    ASSERT_TRUE(messages.boxes.isEmpty()) << messages.texts().join(u'\n').toStdString();
    ReportGrid* g = grid(window);
    ASSERT_EQ(g->text(2, 1), longName);
    const double visible = PixelsToTwips(g->viewport()->width(), g->logicalDpiX());
    // The name column grows past its 3000 twips, but no further than half the visible width, with
    // a 30-twip tolerance for rounding.
    EXPECT_LE(g->colWidth(1), visible / 2 + 30);
    EXPECT_GE(g->colWidth(1), 3000);
    EXPECT_EQ(g->item(2, 1)->toolTip(), longName);
    // The name leaves room for the first rate's three columns beside it.
    ASSERT_EQ(g->text(2, g->columnCount() - 2), QStringLiteral("100.00"));
    int right = 0;
    // Serial, name and the first rate's three columns together must fit within the visible width.
    for (int c = 0; c <= 4; ++c)
        right += g->colWidth(c);
    EXPECT_LE(right, visible);
}

} // namespace

} // namespace kestrune
