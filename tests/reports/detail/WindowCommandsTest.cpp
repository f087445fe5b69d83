/*
 * Drives the VAT invoice detail window through its extract, run, paging, filter and exit commands
 * against a seeded SQLite fixture, with a fixed clock and recorded message boxes. A subclass
 * replaces RunReport with a per-test script and keeps a snapshot of the window taken inside each
 * run. DetailWindowTestPeer lets those scripts write the window's row list directly. Almost every
 * test first extracts with Command3_Click (department from List1, dates from the two pickers),
 * which enables 开始统计 (Command6), and then runs, pages or changes filters. The closing test checks
 * the texts that the pre-issued and parking windows use.
 */
#include "ports/Clock.h"
#include "reports/common/windows/DatePicker.h"
#include "reports/common/windows/ReportGrid.h"
#include "reports/common/ReportWindowLogic.h"
#include "reports/detail/windows/SplitRatioGrid.h"
#include "reports/detail/windows/frm停车费明细表New.h"
#include "reports/detail/windows/frm票据开票明细表New.h"
#include "reports/detail/windows/frm票据预开明细表New.h"
#include "support/PostedClick.h"
#include "support/RecordingMessages.h"
#include "support/SqliteFixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace kestrune {

// Sets a detail window's rows up directly, as if a run had found them.
struct DetailWindowTestPeer {
    // Returns the window's own row list by reference, so rows written through it are the ones the
    // window later pages and shows.
    template <class Row>
    static QList<Row>& Rows(DetailReportWindowOf<Row>& window) { return window.mRows; }
};

namespace {

// Installs itself as the clock port when constructed and puts the previous port back when
// destroyed, so nested instances unwind in reverse order.
class FixedClock final : public ClockPort {
public:
    FixedClock() { mPrevious = setClockPort(this); }
    ~FixedClock() override { setClockPort(mPrevious); }
    // Every reading gives 2024-03-15 09:30:05, which the load test expects in both date pickers
    // and in the status bar's date and time panels.
    QDateTime now() const override { return QDateTime(QDate(2024, 3, 15), QTime(9, 30, 5)); }

private:
    // Holds the port that setClockPort reports as replaced, so the destructor can restore it.
    ClockPort* mPrevious = nullptr;
};

// The VAT window with a scripted report run, so that the commands can be driven through
// every outcome of a run.
class ScriptedVatWindow : public frm票据开票明细表New {
public:
    // Called by RunReport to stand in for the query. When it is empty a default Status is returned
    // and the rows are left as they are.
    std::function<Status(ScriptedVatWindow&)> script;
    // Counts the calls that reached RunReport, so a test can tell a run the window refused (stale
    // filters, bad ratios) from one that got through.
    int runs = 0;
    // This and the two fields below are filled at the start of each run, so tests can check what
    // the window showed while the run held it.
    bool waitPanelDuringRun = false;
    QString waitTextDuringRun;
    QString deptDuringRun;

    using DetailReportWindow::CurrentRunInfo;
    using DetailReportWindow::MSFlexGrid1;
    SplitRatioGrid* ratioGrid() const { return findChild<SplitRatioGrid*>(QStringLiteral("MSFlexGrid2")); }

protected:
    Status RunReport() override
    {
        ++runs;
        // Taken before the script runs, so this shows whether the wait panel is up for the whole
        // of the query.
        waitPanelDuringRun = IsWaitPanelShown();
        waitTextDuringRun = findChild<QLabel*>(QStringLiteral("Label3"))->text();
        deptDuringRun = DeptCode();
        // The script gets the window itself, so it can fill rows through the peer or return an
        // error Status.
        return script ? script(*this) : Status();
    }
};

// Bill rows for the current header: `count` bills of 1.00 in every item column.
Status FillRows(ScriptedVatWindow& window, int count)
{
    // Cleared first so that repeated runs replace the rows rather than add to them.
    QList<DetailRow>& rows = DetailWindowTestPeer::Rows(window);
    rows.clear();
    for (int i = 1; i <= count; ++i) {
        DetailRow row;
        row.DateText = QStringLiteral("2024-03-10");
        // Zero-padded to eight digits: i = 1 gives "00000001", which the run test reads back in
        // grid column 2.
        row.SpecialNo = QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0'));
        // One amount for each item column, so the row is as wide as the header built by the last
        // extraction: with five item columns each row holds five amounts of 1.00 and a total of
        // 5.00.
        row.Amounts = QList<Money>(window.ItemColumnCount(), Money::fromWhole(1));
        row.Total = Money::fromWhole(window.ItemColumnCount());
        row.PayMethod = QStringLiteral("现金");
        row.Payer = QStringLiteral("业主%1").arg(i);
        rows.append(row);
    }
    return {};
}

// Departments 10 (东区管理处) and 20 (南区管理处); in March 2024 department 10 has a bill with
// a property fee (001) and a parking fee (002), department 20 a water fee (003) in February.
class WindowCommandsTest : public ::testing::Test {
protected:
    // The data is seeded and openGlobal is called before the window exists, so the window finds
    // the departments and the invoice type when it is constructed.
    void SetUp() override
    {
        department(QStringLiteral("10"), QStringLiteral("G1"), QStringLiteral("东区管理处"));
        department(QStringLiteral("20"), QStringLiteral("G2"), QStringLiteral("南区管理处"));
        // A single invoice type, code 01, which the load test expects as the window's whole
        // invoice type list.
        db.insert(QStringLiteral("票据类型"), {QStringLiteral("票据类型代号"), QStringLiteral("票据类型"), QStringLiteral("定额")},
                  {QStringLiteral("01"), QStringLiteral("增值税专用发票"), 0});
        // The stock slip that every seeded bill refers to.
        db.insert(QStringLiteral("票据入库单"), {QStringLiteral("入库单编号"), QStringLiteral("票据类型编号")},
                  {QStringLiteral("S1"), QStringLiteral("01")});
        // The rate shows in the header as the tax column's percentage: 0.06 gives 税额6%, 0.09 gives
        // 税额9%.
        item(QStringLiteral("001"), QStringLiteral("物业费"), 0.06, QStringLiteral("物业费"));
        // In the extraction test this parking item gets developer and property share columns as
        // well as tax, three columns against two for 物业费.
        item(QStringLiteral("002"), QStringLiteral("车位费"), 0.09, QStringLiteral("停车费"));
        item(QStringLiteral("003"), QStringLiteral("水费"), 0.03, QStringLiteral("水费"));
        // Department 10 has one March bill with two items; department 20's only bill is in
        // February, so a March extraction for it finds no items.
        bill(QStringLiteral("B1"), QStringLiteral("10"), QStringLiteral("2024-03-10 10:00:00"), {QStringLiteral("001"), QStringLiteral("002")});
        bill(QStringLiteral("B2"), QStringLiteral("20"), QStringLiteral("2024-02-10 10:00:00"), {QStringLiteral("003")});
        db.openGlobal();
        window = std::make_unique<ScriptedVatWindow>();
        window->show();
        window->activateWindow();
        // The tests that type into the pickers and check focus need an active window.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // Each department gets its code row and an office row that links its name and office code; the
    // list shows them as "code name【office】".
    void department(const QString& code, const QString& office, const QString& name)
    {
        db.insert(QStringLiteral("职能部门new"), {QStringLiteral("职能部门编号")}, {code});
        db.insert(QStringLiteral("设置管理处"), {QStringLiteral("GYD_DH"), QStringLiteral("GYD_Name"), QStringLiteral("对应部门代号")},
                  {office, name, code});
    }
    void item(const QString& code, const QString& name, double rate, const QString& category)
    {
        db.insert(QStringLiteral("setupsfxm"), {QStringLiteral("dh"), QStringLiteral("XM"), QStringLiteral("税率"), QStringLiteral("收费类别")},
                  {code, name, rate, category});
    }
    // Every item line is stored with amount 100.0 and tax 6.0, whatever the item's rate.
    void bill(const QString& number, const QString& dept, const QString& issued, const QStringList& items)
    {
        db.insert(QStringLiteral("票据"), {QStringLiteral("票据编号"), QStringLiteral("入库单编号"), QStringLiteral("开票部门编号"), QStringLiteral("开票日期")},
                  {number, QStringLiteral("S1"), dept, issued});
        for (const QString& code : items) {
            db.insert(QStringLiteral("票据开票数据"),
                      {QStringLiteral("票据编号"), QStringLiteral("入库单编号"), QStringLiteral("收费项目代号"), QStringLiteral("金额"), QStringLiteral("税额")},
                      {number, QStringLiteral("S1"), code, 100.0, 6.0});
        }
    }

    // Uses EXPECT rather than ASSERT because gtest allows ASSERT only in void functions. A missing
    // child is logged by name and null is returned.
    template <class T>
    T* child(const char16_t* name) const
    {
        T* found = window->findChild<T*>(QString::fromUtf16(name));
        EXPECT_NE(found, nullptr) << QString::fromUtf16(name).toStdString();
        return found;
    }
    QListWidget* list() const { return child<QListWidget>(u"List1"); }
    QPushButton* runButton() const { return child<QPushButton>(u"Command6"); }
    QLabel* pageLabel() const { return child<QLabel>(u"Label19"); }
    ReportGrid* grid() const { return window->MSFlexGrid1; }

    void setDates(QDate start, QDate end)
    {
        child<DatePicker>(u"DTPicker1_0")->setDate(start);
        child<DatePicker>(u"DTPicker1_1")->setDate(end);
    }
    // Selects department `row` and extracts the items of March 2024.
    void extractMarch(int row = 0)
    {
        list()->setCurrentRow(row);
        setDates(QDate(2024, 3, 1), QDate(2024, 3, 31));
        window->Command3_Click();
    }
    // Row 2 is the first data row under the two header rows. Column 0 holds the serial, which
    // counts across pages from 1.
    QString firstSerialShown() const { return grid()->text(2, 0); }

    // Declared first, so the clock port is in place before the window is built and is restored
    // only after the fixture's other members are destroyed.
    FixedClock clock;
    SqliteFixture db;
    // Records each message box as text and title. Tests clear boxes between steps so that each
    // check sees only its own messages.
    RecordingMessages messages;
    std::unique_ptr<ScriptedVatWindow> window;
};

TEST_F(WindowCommandsTest, LoadFillsTheStatusBarDatesAndDepartmentList)
{
    EXPECT_EQ(child<DatePicker>(u"DTPicker1_0")->date(), QDate(2024, 3, 15));
    EXPECT_EQ(child<DatePicker>(u"DTPicker1_1")->date(), QDate(2024, 3, 15));
    EXPECT_EQ(child<DatePicker>(u"DTPicker1_0")->text(), QStringLiteral("2024-03-15"));
    EXPECT_EQ(child<QLabel>(u"StatusBar1_Panel1")->text(), QStringLiteral("操作员"));
    EXPECT_EQ(child<QLabel>(u"StatusBar1_Panel3")->text(), QStringLiteral("部门"));
    EXPECT_EQ(child<QLabel>(u"StatusBar1_Panel5")->text(), QStringLiteral("岗位"));
    EXPECT_EQ(child<QLabel>(u"StatusBar1_Panel8")->text(), QStringLiteral("2024-03-15"));
    EXPECT_EQ(child<QLabel>(u"StatusBar1_Panel9")->text(), QStringLiteral("09:30:05"));
    ASSERT_EQ(list()->count(), 2);
    EXPECT_EQ(list()->item(0)->text(), QStringLiteral("10 东区管理处【G1】"));
    // No department is selected when the window loads, so an extraction cannot start without a
    // choice.
    EXPECT_TRUE(list()->selectedItems().isEmpty());
    EXPECT_EQ(window->InvoiceTypeList(), QStringList{QStringLiteral("01")});
    EXPECT_EQ(child<QLabel>(u"Label1_1")->text(), QStringLiteral("增值税开票统计条件"));
    EXPECT_EQ(child<QLabel>(u"Label1_10")->text(), QStringLiteral("开票日期范围"));
    EXPECT_FALSE(child<QWidget>(u"Picture5")->isVisibleTo(window.get()));
    EXPECT_FALSE(child<QWidget>(u"ProgressBar1")->isVisibleTo(window.get()));
}

TEST_F(WindowCommandsTest, SelectingADepartmentRetitlesTheWindowByMouseOrKeyboard)
{
    list()->setCurrentRow(0);
    EXPECT_EQ(child<QLabel>(u"Label1_0")->text(), QStringLiteral("【东区管理处】增值税开票明细表"));
    list()->setFocus();
    QTest::keyClick(list(), Qt::Key_Down);
    EXPECT_EQ(child<QLabel>(u"Label1_0")->text(), QStringLiteral("【南区管理处】增值税开票明细表"));
    // Moving through the list only changes the title; DeptCode is still empty.
    EXPECT_TRUE(window->DeptCode().isEmpty()); // the department is taken at extraction only
}

// With the dates reversed and no department chosen, only the department message appears, so that
// check comes first. A refused extraction leaves the items and the department empty.
TEST_F(WindowCommandsTest, FilterChecksRunInOrderBeforeAnyQuery)
{
    setDates(QDate(2024, 3, 10), QDate(2024, 3, 9));
    window->Command3_Click();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("请先选择统计部门!")});

    messages.boxes.clear();
    list()->setCurrentRow(0);
    window->Command3_Click();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("截至日期不能小于开始日期!")});
    // After the date message, focus is put on the end picker.
    EXPECT_EQ(QApplication::focusWidget(), child<DatePicker>(u"DTPicker1_1"));
    EXPECT_TRUE(window->Items().isEmpty());
    EXPECT_TRUE(window->DeptCode().isEmpty());

    // Equal dates pass.
    messages.boxes.clear();
    // Equal dates pass: 10 March still takes in bill B1, issued at 10:00 that day, and its two
    // items.
    setDates(QDate(2024, 3, 10), QDate(2024, 3, 10));
    window->Command3_Click();
    EXPECT_TRUE(messages.boxes.isEmpty());
    EXPECT_EQ(window->Items().size(), 2);
}

TEST_F(WindowCommandsTest, ExtractionBuildsTheHeaderAndSplitRowsAndEnablesTheRun)
{
    extractMarch();
    EXPECT_TRUE(messages.boxes.isEmpty());
    EXPECT_EQ(window->DeptCode(), QStringLiteral("10"));
    EXPECT_EQ(window->OfficeCode(), QStringLiteral("G1"));
    ASSERT_EQ(window->Items().size(), 2);
    // 14 columns against the 9 of a header with no items: the five item columns start at column 6,
    // so 合计 lands in column 11.
    EXPECT_EQ(window->ItemColumnCount(), 5); // 2 for 物业费, 3 for 车位费
    EXPECT_FALSE(window->HasMaintenanceFund());
    EXPECT_EQ(grid()->rowCount(), 2);
    EXPECT_EQ(grid()->columnCount(), 14);
    EXPECT_EQ(grid()->text(0, 6), QStringLiteral("物业费"));
    EXPECT_EQ(grid()->text(1, 6), QStringLiteral("金额"));
    EXPECT_EQ(grid()->text(1, 7), QStringLiteral("税额6%"));
    EXPECT_EQ(grid()->text(0, 8), QStringLiteral("车位费"));
    EXPECT_EQ(grid()->text(1, 8), QStringLiteral("开发商70%"));
    EXPECT_EQ(grid()->text(1, 9), QStringLiteral("物业30%"));
    EXPECT_EQ(grid()->text(1, 10), QStringLiteral("税额9%"));
    EXPECT_EQ(grid()->text(0, 11), QStringLiteral("合计"));
    SplitRatioGrid* ratios = window->ratioGrid();
    ASSERT_EQ(ratios->rowCount(), 2);
    // Row 1 of the ratio grid holds the one split item, with shares of 70 and 30 and its code 002.
    EXPECT_EQ(ratios->text(1, 0), QStringLiteral("1"));
    EXPECT_EQ(ratios->text(1, 1), QStringLiteral("车位费"));
    EXPECT_EQ(ratios->text(1, 2), QStringLiteral("70"));
    EXPECT_EQ(ratios->text(1, 3), QStringLiteral("30"));
    EXPECT_EQ(ratios->text(1, 4), QStringLiteral("002"));
    EXPECT_TRUE(runButton()->isEnabled());
    EXPECT_FALSE(window->IsWaitPanelShown());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Department 20 has no March items, so the extraction says so and 开始统计 stays disabled, with only
// the 9 columns of the empty header.
TEST_F(WindowCommandsTest, AnExtractionWithoutItemsShowsItsMessageAndLeavesTheRunAsItWas)
{
    list()->setCurrentRow(1);
    setDates(QDate(2024, 3, 1), QDate(2024, 3, 31));
    window->Command3_Click();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("没有满足条件的开票数据,请重新设置条件!")});
    EXPECT_FALSE(runButton()->isEnabled());
    EXPECT_EQ(grid()->columnCount(), 9);
}

// Typing into a date picker changes nothing until the text is taken: a text that names no
// day, or the same day again, leaves the items fit to run; another day stops the run, which
// says so, until the next extraction.
TEST_F(WindowCommandsTest, ATypedDateStopsTheRunOnlyWhenItTakesAnotherDay)
{
    // The first typed text names no day, so it shows a message, keeps 31 March and keeps focus.
    // The second names the same day, so it moves focus on and the run goes through. The third
    // names another day, which the run then refuses.
    window->script = [](ScriptedVatWindow& w) { return FillRows(w, 1); };
    extractMarch();
    DatePicker* end = child<DatePicker>(u"DTPicker1_1");
    end->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(end, QStringLiteral("2024-02-30"));
    QTest::keyClick(end, Qt::Key_Tab);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("输入的日期“2024-02-30”不存在，请重新输入!")});
    EXPECT_EQ(end->date(), QDate(2024, 3, 31));

    ASSERT_TRUE(end->hasFocus());
    QTest::keyClicks(end, QStringLiteral("2024/3/31"));
    QTest::keyClick(end, Qt::Key_Tab);
    EXPECT_FALSE(end->hasFocus());
    runButton()->click();
    EXPECT_EQ(window->runs, 1);
    // The only box is still the earlier invalid-date message; the run itself added none.
    EXPECT_EQ(messages.boxes.size(), 1);

    window->Command3_Click();
    end->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(end, QStringLiteral("2024/4/3"));
    QTest::keyClick(end, Qt::Key_Tab);
    EXPECT_EQ(end->date(), QDate(2024, 4, 3));
    EXPECT_TRUE(runButton()->isEnabled());
    runButton()->click();
    EXPECT_EQ(window->runs, 1);
    // mid(1) skips the invalid-date message from the first part of the test.
    EXPECT_EQ(messages.texts().mid(1), QStringList{QStringLiteral("统计条件已改变,请重新提取收费项目!")});
}

// After an extraction, another department or another date stops 开始统计 with its message
// until the next extraction; the filters set back as they were extracted run again.
TEST_F(WindowCommandsTest, ChangingTheDepartmentOrADateStopsTheRunUntilTheNextExtraction)
{
    window->script = [](ScriptedVatWindow& w) { return FillRows(w, 1); };
    const QString stale = QStringLiteral("统计条件已改变,请重新提取收费项目!");
    // Each change is applied after a fresh extractMarch, which puts back department 10 and the
    // March dates, so every case starts from the same extracted state.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"end date", [this] { child<DatePicker>(u"DTPicker1_1")->setDate(QDate(2024, 4, 30)); }},
        {"start date", [this] { child<DatePicker>(u"DTPicker1_0")->setDate(QDate(2024, 2, 1)); }},
        {"department", [this] { list()->setCurrentRow(1); }},
        {"no department", [this] { list()->clearSelection(); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        extractMarch();
        messages.boxes.clear();
        change();
        // The button stays enabled after the change, so the refusal has to come from the click
        // itself, as a message, with no run.
        ASSERT_TRUE(runButton()->isEnabled());
        runButton()->click();
        EXPECT_EQ(window->runs, 0);
        EXPECT_EQ(messages.texts(), QStringList{stale});
        EXPECT_TRUE(runButton()->isEnabled());
    }

    // The next extraction takes the filters as they now stand, and runs.
    extractMarch();
    child<DatePicker>(u"DTPicker1_1")->setDate(QDate(2024, 4, 30));
    window->Command3_Click();
    messages.boxes.clear();
    runButton()->click();
    EXPECT_EQ(window->runs, 1);
    EXPECT_TRUE(messages.boxes.isEmpty()) << messages.texts().join(u'|').toStdString();

    // Changed and set back: the filters are those of the items again.
    extractMarch();
    list()->setCurrentRow(1);
    child<DatePicker>(u"DTPicker1_0")->setDate(QDate(2024, 2, 1));
    list()->setCurrentRow(0);
    child<DatePicker>(u"DTPicker1_0")->setDate(QDate(2024, 3, 1));
    runButton()->click();
    EXPECT_EQ(window->runs, 2);
    EXPECT_TRUE(messages.boxes.isEmpty()) << messages.texts().join(u'|').toStdString();
}

// The ratios are edited and the list moved to department 20; then the items table is dropped so
// the next extraction fails.
TEST_F(WindowCommandsTest, AFailedExtractionKeepsTheStateOfTheLastGoodOne)
{
    extractMarch();
    window->ratioGrid()->setText(1, 2, QStringLiteral("60"));
    window->ratioGrid()->setText(1, 3, QStringLiteral("40"));
    list()->setCurrentRow(1);
    db.exec(QStringLiteral("Drop Table setupsfxm"));
    window->Command3_Click();

    ASSERT_EQ(messages.boxes.size(), 1);
    // The error text begins with a space or a minus sign, followed by the error number.
    EXPECT_TRUE(messages.boxes[0].text.startsWith(QStringLiteral(" ")) || messages.boxes[0].text.startsWith(QStringLiteral("-")))
        << messages.boxes[0].text.toStdString();
    EXPECT_EQ(messages.boxes[0].title, QStringLiteral("系统提示"));
    EXPECT_EQ(window->DeptCode(), QStringLiteral("10"));
    EXPECT_EQ(window->OfficeCode(), QStringLiteral("G1"));
    EXPECT_EQ(window->Items().size(), 2);
    // The edited ratio of 60 is still there, so the failed extraction did not rebuild the ratio
    // grid.
    EXPECT_EQ(window->ratioGrid()->text(1, 2), QStringLiteral("60"));
    EXPECT_EQ(grid()->columnCount(), 14);
    // The items belong to department 10, the list now shows 20: no run on them.
    messages.boxes.clear();
    runButton()->click();
    EXPECT_EQ(window->runs, 0);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("统计条件已改变,请重新提取收费项目!")});
    EXPECT_FALSE(window->IsWaitPanelShown());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(WindowCommandsTest, AFirstExtractionThatFailsLeavesTheRunDisabled)
{
    db.exec(QStringLiteral("Drop Table setupsfxm"));
    extractMarch();
    // The error alone: the query failed, it did not find "no data".
    ASSERT_EQ(messages.boxes.size(), 1);
    // Only the database error is shown, not the no-data message as well.
    EXPECT_TRUE(messages.boxes[0].text.contains(QStringLiteral("setupsfxm"))) << messages.boxes[0].text.toStdString();
    // The number and the driver's text are apart: " 1 no such table: ...".
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^( \\d+|-\\d+) \\S")).match(messages.boxes[0].text).hasMatch())
        << messages.boxes[0].text.toStdString();
    EXPECT_FALSE(runButton()->isEnabled());
    EXPECT_TRUE(window->DeptCode().isEmpty());
}

TEST_F(WindowCommandsTest, RatiosThatDoNotSumTo100StopTheRun)
{
    extractMarch();
    // Cases run in order: 90 in total, a negative share that sums to 100, text that is no number,
    // and 60 with 40. The passing case comes last, so the header check afterwards sees its ratios.
    struct Case {
        const char16_t* developer;
        const char16_t* property;
        bool runs;
    } const cases[] = {
        {u"60", u"30", false}, {u"-10", u"110", false}, {u"abc", u"100", false}, {u"60", u"40", true},
    };
    for (const Case& c : cases) {
        window->ratioGrid()->setText(1, 2, QString::fromUtf16(c.developer));
        window->ratioGrid()->setText(1, 3, QString::fromUtf16(c.property));
        messages.boxes.clear();
        const int before = window->runs;
        window->Command6_Click();
        EXPECT_EQ(window->runs - before, c.runs ? 1 : 0) << QString::fromUtf16(c.developer).toStdString();
        if (!c.runs) {
            EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("分成比例总和必须等于100,请重新设置分成比例!")});
            // A refused run leaves 开始统计 enabled, so the next case can try again.
            EXPECT_TRUE(runButton()->isEnabled());
        }
    }
    // The run's header shows the ratios it used.
    EXPECT_EQ(grid()->text(1, 8), QStringLiteral("开发商60%"));
    EXPECT_EQ(grid()->text(1, 9), QStringLiteral("物业40%"));
}

TEST_F(WindowCommandsTest, ARunShowsPageOneUnderTheWaitPanelAndDisablesItself)
{
    extractMarch();
    window->script = [](ScriptedVatWindow& w) { return FillRows(w, 100); };
    window->Command6_Click();

    EXPECT_TRUE(window->waitPanelDuringRun);
    EXPECT_EQ(window->waitTextDuringRun, QStringLiteral("正在进行增值税开票明细统计，请稍等......"));
    EXPECT_EQ(window->deptDuringRun, QStringLiteral("10"));
    EXPECT_FALSE(window->IsWaitPanelShown());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(runButton()->isEnabled());
    EXPECT_TRUE(messages.boxes.isEmpty());
    // pageSize depends on the grid's height. Bounded between 2 and 99 so that 100 rows span
    // several pages; with 30 a page there are 4 pages and the label reads "第 01 页 共 04 页".
    const int pageSize = window->Paging().pageSize();
    ASSERT_GT(pageSize, 1);
    ASSERT_LT(pageSize, 100);
    const int pages = (100 + pageSize - 1) / pageSize;
    EXPECT_EQ(pageLabel()->text(), QStringLiteral("第 01 页 共 %1 页").arg(pages, 2, 10, QLatin1Char('0')));
    // Two header rows plus one full page of data rows.
    EXPECT_EQ(grid()->rowCount(), 2 + pageSize);
    EXPECT_EQ(firstSerialShown(), QStringLiteral("1"));
    EXPECT_EQ(grid()->text(2, 2), QStringLiteral("00000001"));
}

TEST_F(WindowCommandsTest, ArrowsAndTheGoToBoxPageThroughTheRows)
{
    auto* goTo = child<QLineEdit>(u"Text6");
    // Before any run nothing pages, and the box keeps its text.
    child<QToolButton>(u"Image2_2")->click();
    goTo->setText(QStringLiteral("2"));
    QTest::keyClick(goTo, Qt::Key_Return);
    EXPECT_EQ(pageLabel()->text(), QStringLiteral("第 00 页 共 00 页"));
    EXPECT_EQ(goTo->text(), QStringLiteral("2"));
    EXPECT_EQ(grid()->rowCount(), 2);

    extractMarch();
    window->script = [](ScriptedVatWindow& w) { return FillRows(w, 100); };
    window->Command6_Click();
    const int pageSize = window->Paging().pageSize();
    const int pages = (100 + pageSize - 1) / pageSize;
    // Serial of the first row on the last page: with 30 a page, pages = 4 and lastFirst = 91, so
    // the last page shows 10 rows under the 2 header rows.
    const int lastFirst = (pages - 1) * pageSize + 1;

    child<QToolButton>(u"Image2_2")->click();
    EXPECT_EQ(firstSerialShown(), QString::number(pageSize + 1));
    child<QToolButton>(u"Image2_3")->click();
    EXPECT_EQ(firstSerialShown(), QString::number(lastFirst));
    EXPECT_EQ(grid()->rowCount(), 2 + 100 - lastFirst + 1);
    EXPECT_EQ(grid()->text(grid()->rowCount() - 1, 0), QStringLiteral("100"));
    child<QToolButton>(u"Image2_2")->click(); // stays on the last page
    EXPECT_EQ(firstSerialShown(), QString::number(lastFirst));
    child<QToolButton>(u"Image2_1")->click();
    EXPECT_EQ(firstSerialShown(), QString::number(lastFirst - pageSize));
    child<QToolButton>(u"Image2_0")->click();
    EXPECT_EQ(firstSerialShown(), QStringLiteral("1"));
    child<QToolButton>(u"Image2_1")->click(); // stays on page 1
    EXPECT_EQ(firstSerialShown(), QStringLiteral("1"));

    // The leading blank and the trailing letters are ignored and page 2 is shown. The box keeps
    // the text as typed.
    goTo->setText(QStringLiteral(" 2abc"));
    QTest::keyClick(goTo, Qt::Key_Return);
    EXPECT_EQ(firstSerialShown(), QString::number(pageSize + 1));
    EXPECT_EQ(pageLabel()->text(), QStringLiteral("第 02 页 共 %1 页").arg(pages, 2, 10, QLatin1Char('0')));
    EXPECT_EQ(goTo->text(), QStringLiteral(" 2abc"));
    // A page past the end clears the box and leaves page 2 shown.
    goTo->setText(QString::number(pages + 1));
    QTest::keyClick(goTo, Qt::Key_Return);
    EXPECT_EQ(goTo->text(), QString());
    EXPECT_EQ(firstSerialShown(), QString::number(pageSize + 1));

    // A new extraction rebuilds the header: the report is gone and paging does nothing.
    goTo->setText(QStringLiteral("2"));
    QTest::keyClick(goTo, Qt::Key_Return);
    ASSERT_EQ(pageLabel()->text(), QStringLiteral("第 02 页 共 %1 页").arg(pages, 2, 10, QLatin1Char('0')));
    // A new extraction rebuilds the header and drops the report, so the label, the go-to box and
    // the arrows act as for an empty grid.
    window->Command3_Click();
    EXPECT_FALSE(window->HasReport());
    // The label and the go-to box describe the empty grid, not the report that was dropped.
    EXPECT_EQ(pageLabel()->text(), QStringLiteral("第 00 页 共 00 页"));
    EXPECT_EQ(goTo->text(), QString());
    child<QToolButton>(u"Image2_0")->click();
    EXPECT_EQ(grid()->rowCount(), 2);
    EXPECT_EQ(pageLabel()->text(), QStringLiteral("第 00 页 共 00 页"));
}

TEST_F(WindowCommandsTest, ThePageCountFollowsThePageSizeWhenTheWindowIsResized)
{
    extractMarch();
    window->script = [](ScriptedVatWindow& w) { return FillRows(w, 100); };
    window->Command6_Click();
    // The report is left on its last page before the resize.
    child<QToolButton>(u"Image2_3")->click();
    const int smallPageSize = window->Paging().pageSize();

    // Taller: larger pages, fewer of them; the page shown stays a page of the report.
    window->resize(window->width(), window->height() * 2);
    const int pageSize = window->Paging().pageSize();
    ASSERT_GT(pageSize, smallPageSize);
    const int pages = (100 + pageSize - 1) / pageSize;
    EXPECT_EQ(window->Paging().pageCount(), pages);
    EXPECT_EQ(window->Paging().currentPage(), pages);
    EXPECT_EQ(firstSerialShown(), QString::number((pages - 1) * pageSize + 1));
    EXPECT_EQ(pageLabel()->text(), QStringLiteral("第 %1 页 共 %1 页").arg(pages, 2, 10, QLatin1Char('0')));
}

TEST_F(WindowCommandsTest, ARunThatFindsNothingLeavesTheHeaderAndSaysSo)
{
    extractMarch();
    window->script = [](ScriptedVatWindow& w) { return FillRows(w, 3); };
    window->Command6_Click();
    // Re-extracting between the runs makes 开始统计 available again for the second run.
    window->Command3_Click();
    // The second run finds no rows: its message appears, the grid falls back to the two header
    // rows, and 开始统计 is disabled.
    window->script = [](ScriptedVatWindow&) { return Status(); }; // no bill qualified
    window->Command6_Click();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("无满足统计条件的数据，请重新设置统计条件！")});
    EXPECT_EQ(grid()->rowCount(), 2);
    EXPECT_EQ(pageLabel()->text(), QStringLiteral("第 00 页 共 00 页"));
    EXPECT_FALSE(window->HasReport());
    EXPECT_FALSE(runButton()->isEnabled());
}

TEST_F(WindowCommandsTest, AFailedRunReportsOnceAndLeavesNothingPartial)
{
    extractMarch();
    // Rows filled before the error must be gone afterwards. The error is shown once, as code and
    // description, while the extracted items and department stay.
    window->script = [](ScriptedVatWindow& w) {
        EXPECT_TRUE(FillRows(w, 10).ok()); // rows built before the failure must not survive it
        return Status(DbError{208, QStringLiteral("对象名 'setupsfxm' 无效。")});
    };
    window->Command6_Click();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("错误码: 208 错误描述: 对象名 'setupsfxm' 无效。")});
    EXPECT_EQ(grid()->rowCount(), 2);
    EXPECT_TRUE(window->Rows().isEmpty());
    EXPECT_EQ(pageLabel()->text(), QStringLiteral("第 00 页 共 00 页"));
    EXPECT_FALSE(window->IsWaitPanelShown());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(runButton()->isEnabled());
    EXPECT_EQ(window->Items().size(), 2);
    EXPECT_EQ(window->DeptCode(), QStringLiteral("10"));
}

TEST_F(WindowCommandsTest, TheMaintenanceFundItemChoosesTheRunByBatch)
{
    // Renaming item 001 to （维修基金） sets HasMaintenanceFund on extraction. Extracting department 20,
    // which finds no March item, leaves it false.
    db.exec(QStringLiteral("Update setupsfxm Set XM = '（维修基金）' Where dh = '001'"));
    extractMarch();
    EXPECT_TRUE(window->HasMaintenanceFund());
    extractMarch(1); // department 20 has no item in March
    EXPECT_FALSE(window->HasMaintenanceFund());
}

// A click on 提取收费项目 given while a run holds the window is dropped: the finished report
// stays, whether the click arrived before the run let events through or during the run.
TEST_F(WindowCommandsTest, AClickGivenDuringARunNeverActsAfterIt)
{
    QPushButton* extract = child<QPushButton>(u"Command3");
    // Both orders are tried: the click is queued before the run starts, or queued from inside the
    // script while the run holds the window.
    for (const bool beforeRepaint : {true, false}) {
        extractMarch();
        messages.boxes.clear();
        window->script = [&](ScriptedVatWindow& w) {
            if (!beforeRepaint)
                PostClick(extract);
            return FillRows(w, 10);
        };
        if (beforeRepaint)
            PostClick(extract);
        window->Command6_Click();
        // Delivers any click still queued after the run, so a click that acted late would show up
        // as a dropped report or an enabled 开始统计.
        QCoreApplication::processEvents();

        EXPECT_TRUE(window->HasReport()) << beforeRepaint;
        EXPECT_EQ(window->Rows().size(), 10) << beforeRepaint;
        EXPECT_EQ(grid()->text(2, 0), QStringLiteral("1")) << beforeRepaint;
        // No extraction ran: it would have enabled 开始统计 again.
        EXPECT_FALSE(runButton()->isEnabled()) << beforeRepaint;
        EXPECT_TRUE(messages.boxes.isEmpty()) << beforeRepaint;
    }
    // Once the run is over the button answers as usual.
    PostClick(extract);
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->HasReport());
    EXPECT_TRUE(runButton()->isEnabled());
}

// Titles and department lines come from the department's own codes and names, whatever
// blanks or markup they hold.
TEST_F(WindowCommandsTest, TitleAndDepartmentLineTakeTheNamesAsStored)
{
    department(QStringLiteral("D 5"), QStringLiteral("G5"), QStringLiteral("西区.A"));
    department(QStringLiteral("30"), QStringLiteral("G3"), QStringLiteral("<b>HTML</b> &amp; 管理处"));
    bill(QStringLiteral("B5"), QStringLiteral("D 5"), QStringLiteral("2024-03-12 10:00:00"), {QStringLiteral("003")});
    // A second window is built after the extra departments are inserted, so its list holds all
    // four of them.
    ScriptedVatWindow other;
    auto* departments = other.findChild<QListWidget*>(QStringLiteral("List1"));
    auto* title = other.findChild<QLabel*>(QStringLiteral("Label1_0"));
    ASSERT_EQ(departments->count(), 4);
    // Codes by length first: 30 before "D 5".
    EXPECT_EQ(departments->item(3)->text(), QStringLiteral("D 5 西区.A【G5】"));

    departments->setCurrentRow(2);
    // The title is plain text, so the stored markup shows exactly as stored and is not rendered.
    EXPECT_EQ(title->text(), QStringLiteral("【<b>HTML</b> &amp; 管理处】增值税开票明细表"));
    EXPECT_EQ(title->textFormat(), Qt::PlainText);
    // The run's department label is code and name only, without the office code.
    EXPECT_EQ(other.CurrentRunInfo().DepartmentLabel, QStringLiteral("30 <b>HTML</b> &amp; 管理处"));

    departments->setCurrentRow(3);
    EXPECT_EQ(title->text(), QStringLiteral("【西区.A】增值税开票明细表"));
    other.findChild<DatePicker*>(QStringLiteral("DTPicker1_0"))->setDate(QDate(2024, 3, 1));
    other.findChild<DatePicker*>(QStringLiteral("DTPicker1_1"))->setDate(QDate(2024, 3, 31));
    other.Command3_Click();
    EXPECT_EQ(other.DeptCode(), QStringLiteral("D 5"));
    // The code with a blank still matches bill B5, so the extraction finds its single water-fee
    // item.
    ASSERT_EQ(other.Items().size(), 1); // the water fee of bill B5
    EXPECT_EQ(other.CurrentRunInfo().DepartmentLabel, QStringLiteral("D 5 西区.A"));
}

TEST_F(WindowCommandsTest, ExitClosesTheWindow)
{
    child<QPushButton>(u"Command1")->click();
    EXPECT_FALSE(window->isVisible());
}

// Uses its own database with one department and no bills, so both extractions find nothing. The
// pre-issued window's no-data message is recorded first, then the parking window's.
TEST(DetailWindowTexts, PreIssuedAndParkingWindowsUseTheirOwnTexts)
{
    SqliteFixture db;
    db.insert(QStringLiteral("职能部门new"), {QStringLiteral("职能部门编号")}, {QStringLiteral("10")});
    db.insert(QStringLiteral("设置管理处"), {QStringLiteral("GYD_DH"), QStringLiteral("GYD_Name"), QStringLiteral("对应部门代号")},
              {QStringLiteral("G1"), QStringLiteral("东区"), QStringLiteral("10")});
    db.openGlobal();
    RecordingMessages messages;
    frm票据预开明细表New preIssued;
    preIssued.findChild<QListWidget*>(QStringLiteral("List1"))->setCurrentRow(0);
    EXPECT_EQ(preIssued.findChild<QLabel*>(QStringLiteral("Label1_0"))->text(), QStringLiteral("【东区】增值税预开票明细表"));
    preIssued.Command3_Click();
    frm停车费明细表New parking;
    EXPECT_EQ(parking.findChild<QLabel*>(QStringLiteral("Label1_10"))->text(), QStringLiteral("收款日期范围"));
    parking.findChild<QListWidget*>(QStringLiteral("List1"))->setCurrentRow(0);
    parking.Command3_Click();
    EXPECT_EQ(messages.texts(), (QStringList{QStringLiteral("没有满足条件的预开票数据,请重新设置条件!"),
                                             QStringLiteral("没有满足条件的开票数据,请重新设置条件!")}));
}

} // namespace

} // namespace kestrune
