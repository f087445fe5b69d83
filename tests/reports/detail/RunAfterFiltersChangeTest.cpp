// 开始统计 after the filters changed since 提取收费项目, in each detail window opened from the
// main window's menu: a date typed and not left, or another department chosen, then the
// focus brought to 开始统计 on each path a user takes (a click, Tab or Shift+Tab and a key,
// after a menu, a message box, another report window or another program). The items belong
// to the filters they were extracted for: nothing runs, and a message asks for 提取收费项目.
#include "app/MDIForm1.h"
#include "app/QStringPrinter.h"
#include "app/WindowOpener.h"
#include "reports/common/windows/DatePicker.h"
#include "reports/common/windows/ReportGrid.h"
#include "reports/detail/windows/DetailReportWindow.h"
#include "support/CaseName.h"
#include "support/MenuClicks.h"
#include "support/ShownMessages.h"
#include "support/SqliteFixture.h"
#include "support/TextClicks.h"

#include <QApplication>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>

namespace kestrune {

namespace {

const QString kStale = QStringLiteral("统计条件已改变,请重新提取收费项目!");
const QString kExitQuestion = QStringLiteral("确认要退出系统吗？");

// What changed since the extraction.
enum class Change {
    StartTyped,           // the start date's day typed over, the picker not left
    EndTyped,             // the same in the end date
    StartTypedTheSame,    // the start date's day typed over with the day it had
    DepartmentClicked,    // another department clicked in the list
    DepartmentByKey,      // another department chosen with the Down key in the list
};

// How the focus reaches 开始统计, and the button is pressed.
enum class Reach {
    Click,                 // a click on it
    TabAndEnter,           // Tab to it, Enter
    TabAndSpace,           // Tab to it, the space bar
    ShiftTabAndEnter,      // Shift+Tab to it, Enter
    MenuThenClick,         // the menu 统计报表 clicked open and closed with Esc, then a click
    MenuThenTabAndEnter,   // the same, then Tab from the menu bar to it and Enter
    OtherWindowThenClick,  // another report window opened from the menu, then a click on it
    OtherWindowThenBack,   // the same, back to this window from the menu, then a click
    MessageBoxThenClick,   // a message box (the question of closing the main window, No)
    OtherProgramThenClick, // another program's window active for a while, then a click
};

struct Path {
    Change change;
    Reach reach;
};

const Path kPaths[] = {
    {Change::StartTyped, Reach::Click},
    {Change::StartTyped, Reach::TabAndEnter},
    {Change::StartTyped, Reach::MenuThenClick},
    {Change::StartTyped, Reach::MenuThenTabAndEnter},
    {Change::StartTyped, Reach::OtherWindowThenClick},
    {Change::StartTyped, Reach::OtherWindowThenBack},
    {Change::StartTyped, Reach::MessageBoxThenClick},
    {Change::StartTyped, Reach::OtherProgramThenClick},
    {Change::EndTyped, Reach::Click},
    {Change::EndTyped, Reach::TabAndSpace},
    {Change::EndTyped, Reach::MenuThenClick},
    {Change::EndTyped, Reach::OtherWindowThenClick},
    {Change::EndTyped, Reach::OtherProgramThenClick},
    {Change::DepartmentClicked, Reach::Click},
    {Change::DepartmentClicked, Reach::MenuThenClick},
    {Change::DepartmentClicked, Reach::OtherWindowThenClick},
    {Change::DepartmentByKey, Reach::ShiftTabAndEnter},
    {Change::DepartmentByKey, Reach::MessageBoxThenClick},
    // The same day typed again: the filters are those of the items, and the run goes on.
    {Change::StartTypedTheSame, Reach::MenuThenClick},
    {Change::StartTypedTheSame, Reach::OtherWindowThenClick},
};

const char* changeName(Change change)
{
    switch (change) {
    case Change::StartTyped: return "start date typed";
    case Change::EndTyped: return "end date typed";
    case Change::StartTypedTheSame: return "start date typed the same";
    case Change::DepartmentClicked: return "department clicked";
    case Change::DepartmentByKey: return "department by key";
    }
    return "";
}

const char* reachName(Reach reach)
{
    switch (reach) {
    case Reach::Click: return "click";
    case Reach::TabAndEnter: return "Tab, Enter";
    case Reach::TabAndSpace: return "Tab, space";
    case Reach::ShiftTabAndEnter: return "Shift+Tab, Enter";
    case Reach::MenuThenClick: return "menu, click";
    case Reach::MenuThenTabAndEnter: return "menu, Tab, Enter";
    case Reach::OtherWindowThenClick: return "another window, click";
    case Reach::OtherWindowThenBack: return "another window, back by the menu, click";
    case Reach::MessageBoxThenClick: return "message box, click";
    case Reach::OtherProgramThenClick: return "another program, click";
    }
    return "";
}

void PrintTo(const Path& path, std::ostream* out)
{
    *out << changeName(path.change) << ", " << reachName(path.reach);
}

// The three detail windows by their menu entries, each with another detail window to go to.
struct DetailWindow {
    const char* entry;
    const char* other;
};
const DetailWindow kWindows[] = {
    {"增值税开票明细表", "停车费明细表"},
    {"增值税预开明细表", "增值税开票明细表"},
    {"停车费明细表", "增值税预开明细表"},
};

// Presses Tab (or Shift+Tab) from the control that has the focus until `target` has it.
// Call with ASSERT_NO_FATAL_FAILURE.
void TabTo(QWidget* target, bool forward)
{
    for (int presses = 0; !target->hasFocus() && presses < 30; ++presses) {
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, forward ? Qt::NoModifier : Qt::ShiftModifier);
    }
    ASSERT_TRUE(target->hasFocus()) << "Tab never reaches " << target->objectName().toStdString();
}

void ClickRow(QListWidget* list, int row)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

// Departments 10 (东区管理处) and 20 (南区管理处), each with, in March 2024, a bill never
// collected (a property fee and a parking fee) and a parking bill collected in the month:
// every detail window finds items and rows for either in March.
class RunAfterFiltersChange : public ::testing::TestWithParam<Path> {
protected:
    void SetUp() override
    {
        for (const auto& [dept, office, name] : {std::tuple{"10", "G1", u"东区管理处"}, std::tuple{"20", "G2", u"南区管理处"}}) {
            db.insert(QStringLiteral("职能部门new"), {QStringLiteral("职能部门编号")}, {QString::fromLatin1(dept)});
            db.insert(QStringLiteral("设置管理处"),
                      {QStringLiteral("GYD_DH"), QStringLiteral("GYD_Name"), QStringLiteral("对应部门代号")},
                      {QString::fromLatin1(office), QString::fromUtf16(name), QString::fromLatin1(dept)});
            const QString open = QStringLiteral("O%1").arg(QString::fromLatin1(dept));
            const QString paid = QStringLiteral("P%1").arg(QString::fromLatin1(dept));
            bill(open, dept, "2024-03-10 10:00:00", QVariant(), {"001", "002"});
            bill(paid, dept, "2024-03-05 10:00:00", QStringLiteral("2024-03-12 10:00:00"), {"002"});
        }
        db.insert(QStringLiteral("票据类型"), {QStringLiteral("票据类型代号"), QStringLiteral("票据类型"), QStringLiteral("定额")},
                  {QStringLiteral("01"), QStringLiteral("增值税专用发票"), 0});
        db.insert(QStringLiteral("票据入库单"), {QStringLiteral("入库单编号"), QStringLiteral("票据类型编号")},
                  {QStringLiteral("S1"), QStringLiteral("01")});
        const QStringList itemColumns{QStringLiteral("dh"), QStringLiteral("XM"), QStringLiteral("税率"), QStringLiteral("收费类别")};
        db.insert(QStringLiteral("setupsfxm"), itemColumns, {QStringLiteral("001"), QStringLiteral("物业费"), 0.06, QStringLiteral("物业费")});
        db.insert(QStringLiteral("setupsfxm"), itemColumns, {QStringLiteral("002"), QStringLiteral("车位费"), 0.09, QStringLiteral("停车费")});
        db.openGlobal();

        form = std::make_unique<MDIForm1>(dir.filePath(QStringLiteral("MDI.BMP")), nullptr);
        form->setEndProgram([] {});
        form->resize(1280, 800);
        form->show();
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    void TearDown() override
    {
        form.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void bill(const QString& number, const char* dept, const char* issued, const QVariant& collected,
              std::initializer_list<const char*> items)
    {
        db.insert(QStringLiteral("票据"),
                  {QStringLiteral("票据编号"), QStringLiteral("入库单编号"), QStringLiteral("开票部门编号"), QStringLiteral("开票日期"),
                   QStringLiteral("收款日期")},
                  {number, QStringLiteral("S1"), QString::fromLatin1(dept), QString::fromLatin1(issued), collected});
        for (const char* item : items) {
            db.insert(QStringLiteral("票据开票数据"),
                      {QStringLiteral("票据编号"), QStringLiteral("入库单编号"), QStringLiteral("收费项目代号"), QStringLiteral("金额"),
                       QStringLiteral("税额")},
                      {number, QStringLiteral("S1"), QString::fromLatin1(item), 109.0, 9.0});
        }
    }

    DetailReportWindow* open(const char* entry)
    {
        form->menuEntry(QString::fromUtf8(entry))->trigger();
        QCoreApplication::processEvents();
        return qobject_cast<DetailReportWindow*>(form->windows().window(QString::fromUtf8(entry)));
    }
    void close(const char* entry)
    {
        if (QMdiSubWindow* sub = form->windows().subWindow(QString::fromUtf8(entry))) {
            sub->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    // One window on one path: opened from the menu, department 10 clicked, March 2024
    // extracted with a click on 提取收费项目, then the change and the way to 开始统计.
    void walk(const DetailWindow& detail, const Path& path, ShownMessages& shown)
    {
        DetailReportWindow* window = open(detail.entry);
        ASSERT_NE(window, nullptr);
        auto* list = window->findChild<QListWidget*>(QStringLiteral("List1"));
        auto* start = window->findChild<DatePicker*>(QStringLiteral("DTPicker1_0"));
        auto* end = window->findChild<DatePicker*>(QStringLiteral("DTPicker1_1"));
        auto* extract = window->findChild<QPushButton*>(QStringLiteral("Command3"));
        auto* run = window->findChild<QPushButton*>(QStringLiteral("Command6"));
        auto* grid = window->findChild<ReportGrid*>(QStringLiteral("MSFlexGrid1"));
        ASSERT_EQ(list->count(), 2);
        ClickRow(list, 0);
        start->setDate(QDate(2024, 3, 1));
        end->setDate(QDate(2024, 3, 31));
        QTest::mouseClick(extract, Qt::LeftButton);
        ASSERT_TRUE(run->isEnabled()) << shown.texts().join(u'|').toStdString();
        ASSERT_TRUE(shown.texts().isEmpty()) << shown.texts().join(u'|').toStdString();

        // The change: the day section clicked and typed over.
        DatePicker* typed = path.change == Change::EndTyped ? end : start;
        QDate typedDate;
        switch (path.change) {
        case Change::StartTyped:
        case Change::EndTyped:
        case Change::StartTypedTheSame: {
            const bool same = path.change == Change::StartTypedTheSame;
            const QString day = same ? QStringLiteral("01") : typed == start ? QStringLiteral("02") : QStringLiteral("30");
            typedDate = QDate(2024, 3, day.toInt());
            ASSERT_NO_FATAL_FAILURE(ClickBeforeCharacter(typed, 8));
            QTest::keyClicks(typed, day);
            ASSERT_EQ(typed->text(), typedDate.toString(QStringLiteral("yyyy-MM-dd")));
            break;
        }
        case Change::DepartmentClicked:
            ClickRow(list, 1);
            break;
        case Change::DepartmentByKey:
            ClickRow(list, 0);
            QTest::keyClick(list, Qt::Key_Down);
            ASSERT_EQ(list->currentRow(), 1);
            break;
        }

        // The way to 开始统计.
        QStringList expected;
        QWidget elsewhere;
        switch (path.reach) {
        case Reach::Click:
            QTest::mouseClick(run, Qt::LeftButton);
            break;
        case Reach::TabAndEnter:
        case Reach::TabAndSpace:
        case Reach::ShiftTabAndEnter:
            ASSERT_NO_FATAL_FAILURE(TabTo(run, path.reach != Reach::ShiftTabAndEnter));
            if (path.reach == Reach::TabAndSpace)
                QTest::keyClick(run, Qt::Key_Space);
            else
                QTest::keyClick(run, Qt::Key_Return);
            break;
        case Reach::MenuThenClick:
        case Reach::MenuThenTabAndEnter:
            ASSERT_NO_FATAL_FAILURE(ClickMenuOpenAndEscape(form->menuBar(), form->menuEntry(QStringLiteral("统计报表"))));
            if (path.reach == Reach::MenuThenClick) {
                QTest::mouseClick(run, Qt::LeftButton);
            } else {
                ASSERT_NO_FATAL_FAILURE(TabTo(run, true));
                QTest::keyClick(run, Qt::Key_Return);
            }
            break;
        case Reach::OtherWindowThenClick:
        case Reach::OtherWindowThenBack: {
            QWidget* other = open(detail.other);
            ASSERT_NE(other, nullptr);
            ASSERT_TRUE(other->isAncestorOf(QApplication::focusWidget()));
            if (path.reach == Reach::OtherWindowThenBack) {
                ASSERT_EQ(open(detail.entry), window);
            }
            QTest::mouseClick(run, Qt::LeftButton);
            break;
        }
        case Reach::MessageBoxThenClick:
            form->close();
            expected << kExitQuestion;
            QTest::mouseClick(run, Qt::LeftButton);
            break;
        case Reach::OtherProgramThenClick:
            elsewhere.resize(200, 100);
            elsewhere.show();
            QApplication::setActiveWindow(&elsewhere);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
            QApplication::setActiveWindow(form.get());
            ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
            QTest::mouseClick(run, Qt::LeftButton);
            break;
        }
        QCoreApplication::processEvents();

        if (typedDate.isValid()) {
            EXPECT_EQ(typed->date(), typedDate); // the text was read
        }
        if (path.change == Change::StartTypedTheSame) {
            // The filters are those of the items: the run went on.
            EXPECT_TRUE(window->HasReport());
            EXPECT_EQ(shown.texts(), expected);
            return;
        }
        expected << kStale;
        EXPECT_EQ(shown.texts(), expected);
        EXPECT_FALSE(window->HasReport());
        EXPECT_EQ(grid->rowCount(), 2);
        EXPECT_TRUE(run->isEnabled());

        // Enter on 开始统计 again: the same answer.
        ASSERT_TRUE(run->hasFocus());
        QTest::keyClick(run, Qt::Key_Return);
        QCoreApplication::processEvents();
        expected << kStale;
        EXPECT_EQ(shown.texts(), expected);
        EXPECT_FALSE(window->HasReport());

        // Extracted for the filters as they now stand, the items run.
        QTest::mouseClick(extract, Qt::LeftButton);
        QTest::mouseClick(run, Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_TRUE(window->HasReport());
        EXPECT_EQ(shown.texts(), expected);
        EXPECT_FALSE(run->isEnabled());
    }

    SqliteFixture db;
    QTemporaryDir dir;
    std::unique_ptr<MDIForm1> form;
};

TEST_P(RunAfterFiltersChange, NoRunWithTheItemsOfOtherFilters)
{
    for (const bool real : {false, true}) {
        for (const DetailWindow& detail : kWindows) {
            SCOPED_TRACE(std::string(detail.entry) + (real ? ", real message boxes" : ", recorded messages"));
            {
                ShownMessages shown(real);
                walk(detail, GetParam(), shown);
            }
            close(detail.other);
            close(detail.entry);
            QApplication::setActiveWindow(form.get());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, RunAfterFiltersChange, ::testing::ValuesIn(kPaths), [](const auto& info) {
    return CaseName(info.index, std::string(changeName(info.param.change)) + ", " + reachName(info.param.reach));
});

} // namespace

} // namespace kestrune
