// What every report window of the menu shares at the widget level: its date pickers take a
// typed date whole and refuse one that does not exist, made as small as it goes it still
// shows all its controls, it is used from the keyboard alone, and its report title never
// covers another control.
#include "app/MDIForm1.h"
#include "app/QStringPrinter.h"
#include "app/ReportWindows.h"
#include "app/WindowOpener.h"
#include "reports/common/windows/DatePicker.h"
#include "reports/common/windows/ReportWindow.h"
#include "support/CalendarClicks.h"
#include "support/MenuClicks.h"
#include "support/RecordingMessages.h"
#include "support/SqliteFixture.h"
#include "support/TabTraversal.h"
#include "support/TextClicks.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCoreApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace kestrune {

namespace {

class ReportWindowsTest : public ::testing::Test {
protected:
    void SetUp() override { db.openGlobal(); }

    SqliteFixture db;
    RecordingMessages messages;
};

// The date pickers of all the windows of the menu together, each window made afresh.
int DatePickersOfEveryWindow()
{
    int pickers = 0;
    for (const ReportWindowEntry& entry : reportWindows()) {
        std::unique_ptr<QWidget> window(entry.create());
        pickers += int(window->findChildren<DatePicker*>().size());
    }
    return pickers;
}

// Each entry of the menu makes the window of its report; the two summaries fill the
// workspace whenever they are active.
TEST_F(ReportWindowsTest, EachEntryMakesTheWindowOfItsReport)
{
    EXPECT_EQ(ReportWindowsFault(reportWindows()).toStdString(), "");
    const QList<std::pair<QString, bool>> expected = {
        {QStringLiteral("frm停车费明细表New"), false},     {QStringLiteral("frm票据开票明细表New"), false},
        {QStringLiteral("frm票据预开明细表New"), false},   {QStringLiteral("frm票据核对表"), false},
        {QStringLiteral("frm部门开票分税率统计表"), true}, {QStringLiteral("frm预开票汇总表"), true},
    };
    QList<std::pair<QString, bool>> made;
    for (const ReportWindowEntry& entry : reportWindows()) {
        std::unique_ptr<QWidget> window(entry.create());
        made.append({window->objectName(), entry.maximisedWhenActive});
    }
    EXPECT_EQ(made, expected);
}

// Shows each report window in turn, active, and hands each of its date pickers to visit;
// gives the number of pickers visited.
int VisitEveryDatePicker(const std::function<void(DatePicker*)>& visit)
{
    int pickers = 0;
    for (const ReportWindowEntry& entry : reportWindows()) {
        SCOPED_TRACE(entry.permissionKey.toStdString());
        std::unique_ptr<QWidget> window(entry.create());
        window->show();
        QApplication::setActiveWindow(window.get());
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == window.get(); }));
        for (DatePicker* picker : window->findChildren<DatePicker*>()) {
            SCOPED_TRACE(picker->objectName().toStdString());
            ++pickers;
            visit(picker);
        }
    }
    return pickers;
}

// Each date picker of each window, its whole text selected, takes "2025-01-01" whole.
TEST_F(ReportWindowsTest, EveryDatePickerTakesAWholeTypedDate)
{
    const int pickers = VisitEveryDatePicker([](DatePicker* picker) {
        picker->setDate(QDate(2026, 6, 15));
        picker->setFocus();
        QTest::keyClick(picker, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(picker, QStringLiteral("2025-01-01"));
        QTest::keyClick(picker, Qt::Key_Return);
        EXPECT_EQ(picker->date(), QDate(2025, 1, 1)) << picker->date().toString(Qt::ISODate).toStdString();
    });
    // Every date field of every window is a DatePicker, and each was visited.
    EXPECT_EQ(pickers, DatePickersOfEveryWindow());
}

// Each date picker of each window, a date that does not exist typed over it and the picker
// left with Tab, is put back to its date, names what was typed and keeps the focus.
TEST_F(ReportWindowsTest, EveryDatePickerRefusesATypedDateThatDoesNotExist)
{
    const int pickers = VisitEveryDatePicker([this](DatePicker* picker) {
        messages.boxes.clear();
        picker->setDate(QDate(2026, 6, 15));
        picker->setFocus();
        ASSERT_TRUE(picker->hasFocus());
        QTest::keyClick(picker, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(picker, QStringLiteral("2025-02-29"));
        QTest::keyClick(picker, Qt::Key_Tab);
        EXPECT_TRUE(picker->hasFocus());
        EXPECT_EQ(picker->date(), QDate(2026, 6, 15)) << picker->date().toString(Qt::ISODate).toStdString();
        EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("输入的日期“2025-02-29”不存在，请重新输入!")});
    });
    EXPECT_EQ(pickers, DatePickersOfEveryWindow());
}

// How the user brings the focus to a picker before typing into it.
enum class FocusBy {
    Opening,        // the window has just opened with the focus in the picker
    Tab,            // Tab from the control before it
    ShiftTab,       // Shift+Tab from the control after it
    ClickIntoMonth, // a click into the month of the date shown
    ClickIntoDay,   // a click into the day
    SelectAll,      // a click into the text, then Ctrl+A
};

struct TypingPath {
    const char* name;
    FocusBy focusBy;
    QDate shown;          // the date the picker shows before (Opening: the date it opens with)
    const char16_t* keys; // typed key by key, until a message is shown; → is the right
                          // arrow, | a click again into the section clicked first
    bool escape;          // Esc pressed after the keys
    QDate taken;          // the date once the picker is left with Tab; null: the date shown before
    const char* named;    // the text the message names; none when the date is taken
};

// The date shown before, and the paths of the typing. A text that names no day is refused
// with the date shown kept; the picker never takes a third date.
const QDate kShown(2025, 6, 15);
const TypingPath kTypingPaths[] = {
    {"OpenedNoLeapDay", FocusBy::Opening, {}, u"2025-02-29", false, {}, "2025-02-29"},
    {"OpenedNoLeapDayInEightDigits", FocusBy::Opening, {}, u"20250229", false, {}, "2025-02-29"},
    {"OpenedMonthThirteen", FocusBy::Opening, {}, u"2025-13-01", false, {}, "2025-13-01"},
    {"OpenedSlashes", FocusBy::Opening, {}, u"2024/1/15", false, QDate(2024, 1, 15), nullptr},
    {"OpenedPoints", FocusBy::Opening, {}, u"2024.1.15", false, QDate(2024, 1, 15), nullptr},
    {"OpenedBlanks", FocusBy::Opening, {}, u"2024 1 15", false, QDate(2024, 1, 15), nullptr},
    {"OpenedShortYear", FocusBy::Opening, {}, u"205-3-1", false, {}, "205-03-1"},
    {"OpenedThirtyFirstOfJune", FocusBy::Opening, {}, u"2025-06-31", false, {}, "2025-06-31"},
    {"OpenedDayThatExists", FocusBy::Opening, {}, u"2025-03-01", false, QDate(2025, 3, 1), nullptr},
    {"TabNoLeapDay", FocusBy::Tab, kShown, u"2025-02-29", false, {}, "2025-02-29"},
    {"TabMonthThirteen", FocusBy::Tab, kShown, u"2025-13-01", false, {}, "2025-13-01"},
    {"TabMixedSeparators", FocusBy::Tab, kShown, u"2025-1131", false, {}, "2025-11-31"},
    {"TabShortMonthAndDay", FocusBy::Tab, kShown, u"2024-2-9", false, QDate(2024, 2, 9), nullptr},
    {"ShiftTabNoLeapDay", FocusBy::ShiftTab, kShown, u"2025-02-29", false, {}, "2025-02-29"},
    {"ShiftTabDayThatExists", FocusBy::ShiftTab, kShown, u"2024-12-31", false, QDate(2024, 12, 31), nullptr},
    {"ClickIntoDayThirtyFirstOfJune", FocusBy::ClickIntoDay, kShown, u"31", false, {}, "2025-06-31"},
    {"ClickIntoDayFifth", FocusBy::ClickIntoDay, kShown, u"05", false, QDate(2025, 6, 5), nullptr},
    {"ClickIntoDayOneDigitThenAgain", FocusBy::ClickIntoDay, kShown, u"5|20", false, QDate(2025, 6, 20), nullptr},
    {"ClickIntoMonthThenArrowsAway", FocusBy::ClickIntoMonth, QDate(2025, 1, 31), u"2→→", false, {}, "2025-2-31"},
    {"ClickIntoMonthThenSeparator", FocusBy::ClickIntoMonth, QDate(2025, 1, 31), u"2-", false, {}, "2025-02-31"},
    {"ClickIntoMonthOfTheThirtiethFebruary", FocusBy::ClickIntoMonth, QDate(2025, 3, 30), u"02", false, {}, "2025-02-30"},
    {"ClickIntoMonthApril", FocusBy::ClickIntoMonth, QDate(2025, 3, 30), u"04", false, QDate(2025, 4, 30), nullptr},
    {"SelectAllNoLeapDay", FocusBy::SelectAll, kShown, u"2025-02-29", false, {}, "2025-02-29"},
    {"SelectAllDayThatExists", FocusBy::SelectAll, kShown, u"2023/11/30", false, QDate(2023, 11, 30), nullptr},
    {"OpenedYearMonthDayMarks", FocusBy::Opening, {}, u"2024年1月15日", false, QDate(2024, 1, 15), nullptr},
    {"TabYearAndMonthMarks", FocusBy::Tab, kShown, u"2024年1月15", false, QDate(2024, 1, 15), nullptr},
    {"ShiftTabCommas", FocusBy::ShiftTab, kShown, u"2024,1,15", false, QDate(2024, 1, 15), nullptr},
    {"ClickIntoDayDigitsKeptApart", FocusBy::ClickIntoDay, kShown, u"1x5", false, QDate(2025, 6, 5), nullptr},
    {"ClickIntoMonthMarks", FocusBy::ClickIntoMonth, kShown, u"2月30日", false, {}, "2025-02-30"},
    {"EscapeAfterAHalfTypedMonth", FocusBy::Tab, kShown, u"2025-0", true, {}, "2025-0-15"},
    {"EscapeAfterADayThatExists", FocusBy::Tab, kShown, u"2025-03-01", true, QDate(2025, 3, 1), nullptr},
};

// Brings the focus to `picker` of `window` the way `by` says, with real keys and clicks.
// Call with ASSERT_NO_FATAL_FAILURE.
void FocusPicker(QWidget* window, DatePicker* picker, FocusBy by)
{
    QLineEdit* edit = picker;
    switch (by) {
    case FocusBy::Opening:
        break;
    case FocusBy::Tab:
        picker->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        ASSERT_FALSE(picker->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        break;
    case FocusBy::ShiftTab:
        picker->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_FALSE(picker->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        break;
    case FocusBy::ClickIntoMonth:
        ASSERT_NO_FATAL_FAILURE(ClickBeforeCharacter(edit, 6));
        break;
    case FocusBy::ClickIntoDay:
        ASSERT_NO_FATAL_FAILURE(ClickBeforeCharacter(edit, 9));
        break;
    case FocusBy::SelectAll:
        ASSERT_NO_FATAL_FAILURE(ClickBeforeCharacter(edit, 2));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        break;
    }
    ASSERT_TRUE(picker->hasFocus()) << (window->focusWidget() ? window->focusWidget()->objectName().toStdString() : "");
}

// Every picker of every window, each path of the typing: what the picker holds once it is
// left with Tab is the date typed, or the date it showed with a message naming the text.
TEST_F(ReportWindowsTest, EveryDatePickerTakesWhatIsTypedOnEveryPathOrSaysItIsNoDay)
{
    for (const TypingPath& path : kTypingPaths) {
        SCOPED_TRACE(path.name);
        int pickers = 0;
        int windowsWithPickers = 0;
        for (const ReportWindowEntry& entry : reportWindows()) {
            const QStringList names = [&] {
                std::unique_ptr<QWidget> window(entry.create());
                QStringList found;
                for (const DatePicker* picker : window->findChildren<DatePicker*>())
                    found << picker->objectName();
                return found;
            }();
            windowsWithPickers += names.isEmpty() ? 0 : 1;
            for (const QString& name : names) {
                SCOPED_TRACE(entry.permissionKey.toStdString() + " " + name.toStdString());
                messages.boxes.clear();
                // A window of its own for each picker: the opening path needs the focus it
                // opens with.
                std::unique_ptr<QWidget> window(entry.create());
                window->show();
                QApplication::setActiveWindow(window.get());
                ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == window.get(); }));
                auto* picker = window->findChild<DatePicker*>(name);
                ASSERT_NE(picker, nullptr);
                if (path.focusBy == FocusBy::Opening && !picker->hasFocus())
                    continue;
                ++pickers;
                messages.boxes.clear();
                if (path.shown.isValid())
                    picker->setDate(path.shown);
                const QDate before = picker->date();
                ASSERT_NO_FATAL_FAILURE(FocusPicker(window.get(), picker, path.focusBy));
                for (const QChar key : QString::fromUtf16(path.keys)) {
                    if (!messages.boxes.isEmpty())
                        break;
                    if (key == u'→')
                        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
                    else if (key == u'|')
                        ASSERT_NO_FATAL_FAILURE(FocusPicker(window.get(), picker, path.focusBy));
                    else
                        TypeCharacter(QApplication::focusWidget(), key);
                }
                if (path.escape)
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                if (picker->hasFocus())
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);

                const QDate expected = path.taken.isValid() ? path.taken : before;
                EXPECT_EQ(picker->date(), expected) << picker->date().toString(Qt::ISODate).toStdString();
                EXPECT_EQ(picker->text(), expected.toString(QStringLiteral("yyyy-MM-dd")));
                const QString named = path.named ? QString::fromLatin1(path.named) : QString();
                EXPECT_EQ(messages.texts(), named.isEmpty() ? QStringList()
                                            : QStringList{QStringLiteral("输入的日期“%1”不存在，请重新输入!").arg(named)});
            }
        }
        // Each window with a date opens with the focus in its first date picker.
        EXPECT_EQ(pickers, path.focusBy == FocusBy::Opening ? windowsWithPickers : DatePickersOfEveryWindow());
    }
}

// The window's first command that reads its dates: 统计 (`Command1_0`) of the pre-issued
// summary; the run button, or 提取收费项目 of a detail report (`Command3`), of the others.
QPushButton* RunButtonOf(const QWidget* window)
{
    if (auto* run = window->findChild<QPushButton*>(QStringLiteral("Command1_0")))
        return run;
    return window->findChild<QPushButton*>(QStringLiteral("Command3"));
}

// A text that names no day stops each window's run command before it reads the dates,
// whether the command's button is clicked (the focus leaves the picker) or pressed
// without the focus leaving it: the message names the text and nothing else runs. (The
// totals window cannot run on the bare fixture, which has no tax rates: its button is
// disabled.)
TEST_F(ReportWindowsTest, NoRunReadsADateWhoseTextNamesNoDay)
{
    QStringList notRun;
    VisitEveryDatePicker([&](DatePicker* picker) {
        QWidget* window = picker->window();
        QPushButton* run = RunButtonOf(window);
        ASSERT_NE(run, nullptr);
        if (!run->isEnabled()) {
            notRun << window->objectName() + QLatin1Char('.') + picker->objectName();
            return;
        }
        for (const bool click : {true, false}) {
            SCOPED_TRACE(click ? "clicked" : "pressed with the focus in the picker");
            messages.boxes.clear();
            picker->setDate(kShown);
            picker->setFocus();
            QTest::keyClicks(picker, QStringLiteral("2025-03-0"));
            if (click)
                QTest::mouseClick(run, Qt::LeftButton);
            else
                run->click();
            EXPECT_EQ(picker->date(), kShown) << picker->date().toString(Qt::ISODate).toStdString();
            EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("输入的日期“2025-03-0”不存在，请重新输入!")});
        }
    });
    EXPECT_EQ(notRun, (QStringList{QStringLiteral("frm部门开票分税率统计表.DTPicker1"),
                                   QStringLiteral("frm部门开票分税率统计表.DTPicker2")}));
}

// A control of the window's own: not a caption, nor a part of a composite widget (a grid's
// scroll bar, a picker's text, a status-bar panel).
bool isOwnControl(const QWidget* widget, const QWidget* window)
{
    if (qobject_cast<const QLabel*>(widget))
        return false;
    for (const QWidget* parent = widget->parentWidget(); parent && parent != window; parent = parent->parentWidget()) {
        if (qobject_cast<const QAbstractScrollArea*>(parent) || qobject_cast<const QAbstractSpinBox*>(parent)
            || qobject_cast<const QComboBox*>(parent) || qobject_cast<const QStatusBar*>(parent)
            || qobject_cast<const DatePicker*>(parent))
            return false;
    }
    return true;
}

// Made as small as it goes, each window still shows every control whole, inside each of
// its containers, its buttons apart, a few lines of its list and a few rows of its grid.
TEST_F(ReportWindowsTest, EveryWindowAtItsLeastSizeShowsAllItsControls)
{
    for (const ReportWindowEntry& entry : reportWindows()) {
        SCOPED_TRACE(entry.permissionKey.toStdString());
        std::unique_ptr<QWidget> window(entry.create());
        window->show();
        window->resize(1, 1);
        QCoreApplication::processEvents();
        ASSERT_EQ(window->size(), window->minimumSize());
        // Nothing smaller than what a 1,024 x 600 screen's workspace holds.
        EXPECT_LE(window->width(), 800);
        EXPECT_LE(window->height(), 460);

        QList<const QPushButton*> buttons;
        for (QWidget* control : window->findChildren<QWidget*>()) {
            if (!control->isVisible() || !isOwnControl(control, window.get()))
                continue;
            SCOPED_TRACE(control->objectName().toStdString());
            for (QWidget* parent = control->parentWidget(); parent; parent = parent->parentWidget()) {
                const QRect inParent(control->mapTo(parent, QPoint(0, 0)), control->size());
                EXPECT_TRUE(parent->rect().contains(inParent)) << "cut by " << parent->objectName().toStdString();
                if (parent == window.get())
                    break;
            }
            if (const auto* button = qobject_cast<const QPushButton*>(control))
                buttons << button;
            if (const auto* list = qobject_cast<const QAbstractItemView*>(control);
                list && !qobject_cast<const QTableWidget*>(control)) {
                EXPECT_GE(list->viewport()->height(), 3 * list->fontMetrics().height());
            }
        }
        for (int i = 0; i < buttons.size(); ++i) {
            for (int j = i + 1; j < buttons.size(); ++j) {
                const QRect a(buttons[i]->mapTo(window.get(), QPoint(0, 0)), buttons[i]->size());
                const QRect b(buttons[j]->mapTo(window.get(), QPoint(0, 0)), buttons[j]->size());
                EXPECT_FALSE(a.intersects(b)) << buttons[i]->text().toStdString() << " / " << buttons[j]->text().toStdString();
            }
        }
        auto* grid = window->findChild<QTableWidget*>(QStringLiteral("MSFlexGrid1"));
        ASSERT_NE(grid, nullptr);
        const int row = grid->verticalHeader()->defaultSectionSize();
        EXPECT_GE(grid->viewport()->height(), 7 * row) << "two header rows and five rows";
        auto* statusBar = window->findChild<QStatusBar*>(QStringLiteral("StatusBar1"));
        ASSERT_NE(statusBar, nullptr);
        EXPECT_EQ(statusBar->geometry().bottom(), window->height() - 1);
    }
}

// Each window's controls in the order Tab reaches them as it opens: the filters as read,
// then the button bar, the paging bar and the grid. 开始统计 of the detail windows is
// disabled until an extraction and the split-ratio editor hidden until a cell is edited.
struct KeyboardCase {
    const char* menuEntry;
    QStringList tabOrder;
    const char* exitButton;
};

QStringList detailTabOrder()
{
    return {QStringLiteral("DTPicker1_0"), QStringLiteral("DTPicker1_1"), QStringLiteral("Command3"),
            QStringLiteral("MSFlexGrid2"), QStringLiteral("List1"), QStringLiteral("Command2"),
            QStringLiteral("Command1"), QStringLiteral("Image2_0"), QStringLiteral("Image2_1"),
            QStringLiteral("Image2_2"), QStringLiteral("Image2_3"), QStringLiteral("Text6"),
            QStringLiteral("MSFlexGrid1")};
}

const QList<KeyboardCase>& keyboardCases()
{
    static const QList<KeyboardCase> cases = {
        {"停车费明细表", detailTabOrder(), "Command1"},
        {"增值税开票明细表", detailTabOrder(), "Command1"},
        {"增值税预开明细表", detailTabOrder(), "Command1"},
        {"开票票据核对表",
         {QStringLiteral("List1"), QStringLiteral("Combo1"), QStringLiteral("Combo2"), QStringLiteral("Combo3"),
          QStringLiteral("Command3"), QStringLiteral("Command2"), QStringLiteral("Command1"), QStringLiteral("MSFlexGrid1")},
         "Command1"},
        {"增值税开票统计汇总表",
         {QStringLiteral("DTPicker1"), QStringLiteral("DTPicker2"), QStringLiteral("Check1"), QStringLiteral("TreeView1"),
          QStringLiteral("Command3"), QStringLiteral("Command2"), QStringLiteral("Command1"), QStringLiteral("MSFlexGrid1")},
         "Command1"},
        {"预开票汇总表",
         {QStringLiteral("DTPicker3"), QStringLiteral("DTPicker4"), QStringLiteral("Check3"), QStringLiteral("List2"),
          QStringLiteral("Command1_0"), QStringLiteral("Command1_1"), QStringLiteral("Command1_2"),
          QStringLiteral("MSFlexGrid1")},
         "Command1_2"},
    };
    return cases;
}

// A department with its office, and a tax rate (without one the totals window closes
// itself as it opens).
void InsertAnOfficeWithATaxRate(SqliteFixture& db)
{
    db.insert(QStringLiteral("职能部门new"), {QStringLiteral("职能部门编号"), QStringLiteral("职能部门名称")},
              {QStringLiteral("10"), QStringLiteral("东区部")});
    db.insert(QStringLiteral("设置管理处"), {QStringLiteral("GYD_DH"), QStringLiteral("GYD_Name"), QStringLiteral("对应部门代号")},
              {QStringLiteral("G1"), QStringLiteral("第一管理处"), QStringLiteral("10")});
    db.insert(QStringLiteral("税控盘收费项目设置"), {QStringLiteral("DH"), QStringLiteral("管理处"), QStringLiteral("税率")},
              {QStringLiteral("01"), QStringLiteral("G1"), 13});
}

// The report windows opened in a workspace as the menu opens them, on a 1,366 x 768 screen.
class ReportWindowKeyboardTest : public ReportWindowsTest {
protected:
    void SetUp() override
    {
        ReportWindowsTest::SetUp();
        InsertAnOfficeWithATaxRate(db);
        workspace.resize(1366, 700);
        workspace.show();
        workspace.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&workspace));
    }
    QWidget* open(const QString& menuEntry)
    {
        for (const ReportWindowEntry& entry : reportWindows()) {
            if (entry.caption == menuEntry)
                return opener.open(entry.permissionKey, entry.create, {entry.maximisedWhenActive});
        }
        return nullptr;
    }

    QMdiArea workspace;
    WindowOpener opener{&workspace};
};

// Each window opens with the focus on its first filter; Tab goes round every control in
// reading order and Shift+Tab the other way round, and neither ever loses the focus nor
// takes it out of the window.
TEST_F(ReportWindowKeyboardTest, TabAndShiftTabGoRoundEveryControlOfEveryWindow)
{
    ASSERT_EQ(keyboardCases().size(), reportWindows().size());
    for (const KeyboardCase& c : keyboardCases()) {
        const QString menuEntry = QString::fromUtf8(c.menuEntry);
        SCOPED_TRACE(c.menuEntry);
        QWidget* window = open(menuEntry);
        ASSERT_NE(window, nullptr);
        QCoreApplication::processEvents();
        ASSERT_EQ(opener.window(menuEntry), window);
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(FocusedControlName(QApplication::focusWidget()), c.tabOrder.first());

        const TabWalk forward = WalkTabOrder(window, true);
        EXPECT_EQ(forward.fault, QString());
        EXPECT_TRUE(forward.cameRound);
        EXPECT_EQ(forward.stops, c.tabOrder);
        for (const QString& control : TabFocusableControls(window))
            EXPECT_TRUE(forward.stops.contains(control)) << "never reached: " << control.toStdString();

        QStringList backOrder = c.tabOrder.mid(1);
        std::reverse(backOrder.begin(), backOrder.end());
        backOrder.prepend(c.tabOrder.first());
        const TabWalk backward = WalkTabOrder(window, false);
        EXPECT_EQ(backward.fault, QString());
        EXPECT_TRUE(backward.cameRound);
        EXPECT_EQ(backward.stops, backOrder);
        opener.subWindow(menuEntry)->close();
    }
    EXPECT_TRUE(messages.boxes.isEmpty()) << messages.texts().join(u'|').toStdString();
}

// Enter on a focused button presses it: 退出 closes each window.
TEST_F(ReportWindowKeyboardTest, EnterOnAFocusedButtonPressesIt)
{
    for (const KeyboardCase& c : keyboardCases()) {
        const QString menuEntry = QString::fromUtf8(c.menuEntry);
        SCOPED_TRACE(c.menuEntry);
        QWidget* window = open(menuEntry);
        ASSERT_NE(window, nullptr);
        auto* exit = window->findChild<QPushButton*>(QString::fromUtf8(c.exitButton));
        ASSERT_NE(exit, nullptr);
        exit->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(exit->hasFocus());
        QTest::keyClick(exit, Qt::Key_Return);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(opener.window(menuEntry), nullptr);
    }
}

// Every picker of every window: a double-click on a day of its calendar picks the day, and
// when Qt makes its second click a double-click (on the spot or a few pixels away, in time),
// nothing of that click reaches a control under the calendar (a list of offices, a tree, a
// grid) and the focus is back in the picker; a second click that is not part of a
// double-click reaches the window.
TEST_F(ReportWindowsTest, EveryDatePickerTakesADoubleClickedDayAndNothingElse)
{
    ASSERT_NO_FATAL_FAILURE(ExpectDefaultDoubleClickHints());
    InsertAnOfficeWithATaxRate(db);
    int pickers = 0;
    for (const ReportWindowEntry& entry : reportWindows()) {
        std::unique_ptr<QWidget> window(entry.create());
        // As large as the screen, so that each calendar lies over the window.
        window->setGeometry(window->screen()->availableGeometry());
        window->show();
        for (DatePicker* picker : window->findChildren<DatePicker*>()) {
            ++pickers;
            for (const SecondClick& second : SecondClicks()) {
                SCOPED_TRACE(entry.permissionKey.toStdString() + " " + picker->objectName().toStdString() + " "
                             + second.name);
                // The offscreen platform leaves a calendar's window active once it is gone.
                QApplication::setActiveWindow(window.get());
                ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == window.get(); }));
                picker->setDate(kShown);
                ASSERT_NO_FATAL_FAILURE(ClickBeforeCharacter(picker, 9));
                QTest::keyClick(picker, Qt::Key_F4);
                ClicksReaching reached(window.get());
                ASSERT_NO_FATAL_FAILURE(DoubleClickADayOfTheCalendar(picker, 20, second));
                EXPECT_EQ(picker->date(), QDate(2025, 6, 20));
                EXPECT_TRUE(messages.boxes.isEmpty());
                if (second.doubleClick) {
                    EXPECT_EQ(reached.events, 0);
                    EXPECT_EQ(QApplication::focusWidget(), picker);
                } else {
                    EXPECT_GT(reached.events, 0);
                }
            }
        }
    }
    EXPECT_EQ(pickers, DatePickersOfEveryWindow());
}

// The report title of each window, with the title of an office whose name runs to 96
// characters where the window names the office: at the design size, as large as a window
// maximised in the main window's workspace, at the least size and back at the design size,
// it covers no other shown control beside it and stays inside its strip; where it is cut,
// its tooltip holds it whole.
TEST_F(ReportWindowsTest, NoTitleCoversAnotherControl)
{
    const QString longName = QStringLiteral("锦绣商业广场第二物业管理处") + QString(83, QChar(u'园'));
    ASSERT_EQ(longName.size(), 96);
    db.insert(QStringLiteral("职能部门new"), {QStringLiteral("职能部门编号")}, {QStringLiteral("10")});
    db.insert(QStringLiteral("设置管理处"), {QStringLiteral("GYD_DH"), QStringLiteral("GYD_Name"), QStringLiteral("对应部门代号")},
              {QStringLiteral("G1"), longName, QStringLiteral("10")});
    // The workspace of the main window at its design size of 1,280 x 800.
    const QSize maximised(1280, 700);

    for (const ReportWindowEntry& entry : reportWindows()) {
        SCOPED_TRACE(entry.permissionKey.toStdString());
        std::unique_ptr<ReportWindow> window(qobject_cast<ReportWindow*>(entry.create()));
        ASSERT_NE(window, nullptr);
        const QSize design = window->size();
        window->show();
        QCoreApplication::processEvents();
        auto* title = window->findChild<QLabel*>(window->params().names.title);
        ASSERT_NE(title, nullptr);

        const auto expectClear = [&](const char* when) {
            SCOPED_TRACE(when);
            const QWidget* strip = title->parentWidget();
            EXPECT_GT(title->width(), 0);
            EXPECT_GE(title->x(), 0);
            EXPECT_LE(title->geometry().right(), strip->width() - 1);
            for (const QWidget* other : strip->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (other != title && other->isVisible()) {
                    EXPECT_FALSE(title->geometry().intersects(other->geometry())) << other->objectName().toStdString();
                }
            }
            if (title->width() < title->sizeHint().width()) {
                EXPECT_EQ(title->toolTip(), title->text());
            } else {
                EXPECT_TRUE(title->toolTip().isEmpty());
            }
        };
        const auto resizeTo = [&](const QSize& size) {
            window->resize(size);
            QCoreApplication::processEvents();
            ASSERT_EQ(window->size(), size.expandedTo(window->minimumSize()));
        };
        expectClear("design title");
        if (auto* list = window->findChild<QListWidget*>(QStringLiteral("List1"))) {
            list->setCurrentRow(0);
            ASSERT_TRUE(title->text().contains(longName));
        }
        expectClear("at the design size");
        resizeTo(maximised);
        expectClear("maximised");
        resizeTo(QSize(1, 1));
        expectClear("at the least size");
        resizeTo(design);
        expectClear("at the design size again");
    }
}

// The object names of the date pickers of an entry's window, made afresh.
QStringList DatePickerNamesOf(const ReportWindowEntry& entry)
{
    std::unique_ptr<QWidget> window(entry.create());
    QStringList names;
    for (const DatePicker* picker : window->findChildren<DatePicker*>())
        names << picker->objectName();
    return names;
}

// Presses Tab from the control that has the focus until `picker` has it, as the user goes
// to a picker that does not take the focus as its window opens. Call with
// ASSERT_NO_FATAL_FAILURE.
void TabTo(const DatePicker* picker)
{
    for (int presses = 0; !picker->hasFocus() && presses < 50; ++presses) {
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    ASSERT_TRUE(picker->hasFocus()) << "Tab never reaches " << picker->objectName().toStdString();
}

// The report windows as the user meets them: opened from the menu of the main window.
class ReportWindowsInTheMainWindow : public ReportWindowsTest {
protected:
    void SetUp() override
    {
        ReportWindowsTest::SetUp();
        InsertAnOfficeWithATaxRate(db);
        ASSERT_NO_FATAL_FAILURE(showTheMainWindow());
    }
    void TearDown() override
    {
        form.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Shows a new main window, active (the one before, if any, is destroyed).
    void showTheMainWindow()
    {
        form.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ended = 0;
        form = std::make_unique<MDIForm1>(dir.filePath(QStringLiteral("MDI.BMP")), nullptr);
        form->setEndProgram([this] { ++ended; });
        form->resize(1280, 800);
        form->show();
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    // Opens a report window from its menu entry; the focus is then on its first control.
    ReportWindow* open(const QString& entry)
    {
        form->menuEntry(entry)->trigger();
        QCoreApplication::processEvents();
        return qobject_cast<ReportWindow*>(form->windows().window(entry));
    }
    ReportWindow* open(const char* entry) { return open(QString::fromUtf8(entry)); }
    // Clicks the menu 统计报表 open, as the user does, and closes it with Esc.
    void clickTheMenuAndEscape() { ClickMenuOpenAndEscape(form->menuBar(), form->menuEntry(QStringLiteral("统计报表"))); }
    static QString message(const QString& text) { return QStringLiteral("输入的日期“%1”不存在，请重新输入!").arg(text); }
    // For each date picker of each report window: opens the window from the menu, brings
    // the focus to the picker and hands both to `visit`, which closes the window.
    void visitEveryDatePickerFromTheMenu(const std::function<void(const ReportWindowEntry&, ReportWindow*, DatePicker*)>& visit)
    {
        for (const ReportWindowEntry& entry : reportWindows()) {
            for (const QString& name : DatePickerNamesOf(entry)) {
                SCOPED_TRACE(entry.permissionKey.toStdString() + " " + name.toStdString());
                messages.boxes.clear();
                [&] {
                    ReportWindow* window = open(entry.permissionKey);
                    ASSERT_NE(window, nullptr);
                    auto* picker = window->findChild<DatePicker*>(name);
                    ASSERT_NE(picker, nullptr);
                    ASSERT_NO_FATAL_FAILURE(TabTo(picker));
                    visit(entry, window, picker);
                }();
                // A window a failed visit left open is closed, for the next to open afresh.
                if (QMdiSubWindow* left = form->windows().subWindow(entry.permissionKey)) {
                    left->close();
                    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                }
            }
        }
    }

    QTemporaryDir dir;
    std::unique_ptr<MDIForm1> form;
    int ended = 0;
};

// The window's 退出: its one shown button of that caption, or nullptr.
QPushButton* ExitButtonOf(const QWidget* window)
{
    QList<QPushButton*> exits;
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        if (button->isVisible() && button->text() == QStringLiteral("退出"))
            exits << button;
    }
    return exits.size() == 1 ? exits.first() : nullptr;
}

// In each date picker of each window a text typed, then the menu clicked open and closed
// with Esc: the text is left as typed, and read when the user leaves the picker: Tab, or a
// click on the window's first command that reads its dates.
TEST_F(ReportWindowsInTheMainWindow, TheMenuLeavesTheTextAsTypedUntilThePickerIsLeft)
{
    for (const bool run : {false, true}) {
        SCOPED_TRACE(run ? "run" : "Tab");
        visitEveryDatePickerFromTheMenu([&](const ReportWindowEntry& entry, ReportWindow* window, DatePicker* picker) {
            const QDate before = picker->date();
            QTest::keyClicks(picker, QStringLiteral("2024-0"));
            const QString typed = QStringLiteral("2024-0-") + before.toString(QStringLiteral("dd"));
            ASSERT_EQ(picker->text(), typed);

            ASSERT_NO_FATAL_FAILURE(clickTheMenuAndEscape());
            EXPECT_EQ(picker->text(), typed);
            EXPECT_EQ(picker->date(), before);
            EXPECT_TRUE(messages.boxes.isEmpty()) << messages.texts().join(u'|').toStdString();

            if (run) {
                QPushButton* button = RunButtonOf(window);
                ASSERT_NE(button, nullptr) << "no run button named Command3 or Command1_0";
                ASSERT_TRUE(button->isEnabled()) << "the run button is disabled on a database with an office and a tax rate";
                QTest::mouseClick(button, Qt::LeftButton);
            } else {
                // Esc left the menu bar holding the keyboard; Tab gives it back to the
                // picker, which is left.
                ASSERT_EQ(QApplication::focusWidget(), form->menuBar());
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            }
            // Nothing else ran: the date message is the only one.
            EXPECT_EQ(messages.texts(), QStringList{message(typed)});
            EXPECT_EQ(picker->date(), before);
            EXPECT_EQ(picker->text(), before.toString(QStringLiteral("yyyy-MM-dd")));
            EXPECT_TRUE(picker->hasFocus());
            form->windows().subWindow(entry.permissionKey)->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        });
    }
}

// Another report window opened from the menu while a text is typed, then the first one
// brought back: the text is as it was typed, and read when the picker is left.
TEST_F(ReportWindowsInTheMainWindow, AnotherReportWindowLeavesTheTextAsTyped)
{
    ReportWindow* vat = open("增值税开票明细表");
    ASSERT_NE(vat, nullptr);
    auto* picker = vat->findChild<DatePicker*>(QStringLiteral("DTPicker1_0"));
    ASSERT_TRUE(picker->hasFocus());
    const QDate before = picker->date();
    QTest::keyClicks(picker, QStringLiteral("2024-0"));
    const QString typed = QStringLiteral("2024-0-") + before.toString(QStringLiteral("dd"));

    ReportWindow* parking = open("停车费明细表");
    ASSERT_NE(parking, nullptr);
    EXPECT_TRUE(parking->isAncestorOf(QApplication::focusWidget()));
    EXPECT_EQ(picker->text(), typed);
    EXPECT_TRUE(messages.boxes.isEmpty()) << messages.texts().join(u'|').toStdString();

    EXPECT_EQ(open("增值税开票明细表"), vat);
    ASSERT_TRUE(picker->hasFocus());
    EXPECT_EQ(picker->text(), typed);
    // The typing goes on where it was: the month takes its second digit.
    QTest::keyClicks(picker, QStringLiteral("3"));
    QTest::keyClick(picker, Qt::Key_Tab);
    EXPECT_TRUE(messages.boxes.isEmpty()) << messages.texts().join(u'|').toStdString();
    EXPECT_EQ(picker->date(), QDate(2024, 3, before.day()));
}

// Leaving the window reads no date: with a text that names no day in any date picker of
// any window, 退出 clicked, or the main window closed.
TEST_F(ReportWindowsInTheMainWindow, LeavingTheWindowReadsNoDate)
{
    for (const bool exitClicked : {true, false}) {
        SCOPED_TRACE(exitClicked ? "退出" : "main window closed");
        visitEveryDatePickerFromTheMenu([&](const ReportWindowEntry& entry, ReportWindow* window, DatePicker* picker) {
            QTest::keyClicks(picker, QStringLiteral("2025-0"));
            if (exitClicked) {
                QPushButton* exit = ExitButtonOf(window);
                ASSERT_NE(exit, nullptr) << "not one shown button 退出";
                QTest::mouseClick(exit, Qt::LeftButton);
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                EXPECT_EQ(form->windows().window(entry.permissionKey), nullptr);
                EXPECT_TRUE(messages.boxes.isEmpty()) << messages.texts().join(u'|').toStdString();
            } else {
                messages.answers = {true};
                form->close();
                EXPECT_EQ(ended, 1);
                EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("确认要退出系统吗？")});
                ASSERT_NO_FATAL_FAILURE(showTheMainWindow());
            }
        });
    }
}

} // namespace

} // namespace kestrune
