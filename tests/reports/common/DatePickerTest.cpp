// The report windows' date picker driven with real keys, clicks and wheel turns: the text it
// shows is what the user typed until the user is done with it, then it is read whole, taken
// or refused, on every way of leaving it; focus that goes away for a moment, and a click
// that leaves the window, read nothing.
#include "reports/common/windows/DatePicker.h"
#include "support/CalendarClicks.h"
#include "support/RecordingMessages.h"
#include "support/ShownMessages.h"
#include "support/TextClicks.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace kestrune {

namespace {

const QDate kBefore(2026, 6, 15);

QString messageFor(const QString& text)
{
    return QStringLiteral("输入的日期“%1”不存在，请重新输入!").arg(text);
}

using Messages = ShownMessages;

// A window of a button, the picker, a button after it, 退出 (which leaves the window) and a
// second picker, in that order of Tab; shown and active, the picker showing 2026-06-15.
struct PickerWindow {
    QWidget window;
    QPushButton* before = new QPushButton(QStringLiteral("前"), &window);
    DatePicker* picker = new DatePicker(&window);
    QPushButton* after = new QPushButton(QStringLiteral("开始统计"), &window);
    QPushButton* exit = new QPushButton(QStringLiteral("退出"), &window);
    DatePicker* other = new DatePicker(&window);
    int clicks = 0;
    int exits = 0;

    // Call with ASSERT_NO_FATAL_FAILURE.
    void show()
    {
        window.resize(700, 40);
        before->setGeometry(0, 0, 60, 30);
        picker->setGeometry(70, 0, 200, 30);
        after->setGeometry(280, 0, 100, 30);
        exit->setGeometry(390, 0, 80, 30);
        other->setGeometry(480, 0, 200, 30);
        picker->setObjectName(QStringLiteral("picker"));
        DatePicker::MarkAsLeavingTheWindow(exit);
        QObject::connect(after, &QPushButton::clicked, [this] { ++clicks; });
        QObject::connect(exit, &QPushButton::clicked, [this] { ++exits; });
        picker->setDate(kBefore);
        other->setDate(kBefore);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // Shown, with a click into the day: the picker has the focus and the day is selected.
    // Call with ASSERT_NO_FATAL_FAILURE.
    void showWithTheDayClicked();
    // Tab from the button before: the year is selected.
    void tabIn()
    {
        before->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(before, Qt::Key_Tab);
        ASSERT_TRUE(picker->hasFocus());
    }
};

// Types each character as a key of its own, to whichever control has the focus.
void typeKeys(const QString& keys)
{
    for (const QChar key : keys)
        TypeCharacter(QApplication::focusWidget(), key);
}

// The place before the first character of a section of the text shown (0 year, 1 month,
// 2 day), one character in.
int insideSection(const QLineEdit* edit, int section)
{
    int at = 0;
    for (int s = 0; s < section; ++s)
        at = int(edit->text().indexOf(u'-', at)) + 1;
    return at + 1;
}

void PickerWindow::showWithTheDayClicked()
{
    ASSERT_NO_FATAL_FAILURE(show());
    ASSERT_NO_FATAL_FAILURE(ClickBeforeCharacter(picker, insideSection(picker, 2)));
}

constexpr int kNotch = QWheelEvent::DefaultDeltasPerStep;

// When a wheel turn comes, by the clock the window system stamps its events with (all at
// the same moment unless told), and the phase of the gesture it belongs to (a touchpad's).
struct TurnedAt {
    quint64 at = 0;
    Qt::ScrollPhase phase = Qt::NoScrollPhase;
};

// A wheel turn of `delta` (a notch is kNotch) over `widget` at `point`, delivered as the
// application delivers one from the window system: the widget takes the focus first if its
// policy says so.
void turnWheel(QWidget* widget, QPoint point, int delta, TurnedAt when = {})
{
    if ((widget->focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus && !widget->hasFocus())
        widget->setFocus(Qt::MouseFocusReason);
    QWheelEvent wheel(point, widget->mapToGlobal(point), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      when.phase, false);
    wheel.setTimestamp(when.at);
    QApplication::sendEvent(widget, &wheel);
}

// A wheel turn (one notch up unless told) over the middle of a section of the picker's text
// (0 year, 1 month, 2 day).
void turnWheelOverSection(DatePicker* picker, int section, int delta = kNotch, TurnedAt when = {})
{
    const int at = insideSection(picker, section);
    for (int x = 0; x < picker->width(); ++x) {
        const QPoint point(x, picker->height() / 2);
        if (picker->cursorPositionAt(point) == at) {
            turnWheel(picker, point, delta, when);
            return;
        }
    }
    ADD_FAILURE() << "no point in section " << section;
}

bool calendarOpen(DatePicker* picker)
{
    QCalendarWidget* calendar = picker->calendarWidget();
    return calendar->window()->isVisible();
}

// How the user is done with the picker.
enum class Leaving {
    Tab,
    ShiftTab,
    ClickOnAButton,
    Enter,
    ArrowUp,
    WheelOverTheMonth,
    F4,
    AltDown,
    CalendarArrow,
    Command,           // a command reads the dates, the focus still in the picker
    WheelOverAnother,  // a wheel turn over the second picker takes the focus
};

struct LeavingCase {
    const char* name;
    Leaving leaving;
    // What the picker holds once "2024-1-5" is taken this way.
    QDate taken;
    // Where the focus is then (null: in the picker).
    QPushButton* PickerWindow::*focusAfter;
};

void PrintTo(const LeavingCase& c, std::ostream* os)
{
    *os << c.name;
}

const LeavingCase kLeavingCases[] = {
    {"Tab", Leaving::Tab, QDate(2024, 1, 5), &PickerWindow::after},
    {"ShiftTab", Leaving::ShiftTab, QDate(2024, 1, 5), &PickerWindow::before},
    {"ClickOnAButton", Leaving::ClickOnAButton, QDate(2024, 1, 5), &PickerWindow::after},
    {"Enter", Leaving::Enter, QDate(2024, 1, 5), nullptr},
    {"ArrowUp", Leaving::ArrowUp, QDate(2024, 1, 6), nullptr},
    {"WheelOverTheMonth", Leaving::WheelOverTheMonth, QDate(2024, 2, 5), nullptr},
    {"F4", Leaving::F4, QDate(2024, 1, 5), nullptr},
    {"AltDown", Leaving::AltDown, QDate(2024, 1, 5), nullptr},
    {"CalendarArrow", Leaving::CalendarArrow, QDate(2024, 1, 5), nullptr},
    {"Command", Leaving::Command, QDate(2024, 1, 5), nullptr},
    {"WheelOverAnother", Leaving::WheelOverAnother, QDate(2024, 1, 5), nullptr},
};

// Leaves the picker of `shown` the way `leaving` says, with real keys, clicks and turns.
// Gives what a command reading the dates got (true when it did not read them).
bool leave(PickerWindow& shown, Leaving leaving)
{
    DatePicker* picker = shown.picker;
    switch (leaving) {
    case Leaving::Tab:
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        break;
    case Leaving::ShiftTab:
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        break;
    case Leaving::ClickOnAButton:
        QTest::mouseClick(shown.after, Qt::LeftButton);
        break;
    case Leaving::Enter:
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        break;
    case Leaving::ArrowUp:
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        break;
    case Leaving::WheelOverTheMonth:
        turnWheelOverSection(picker, 1);
        break;
    case Leaving::F4:
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
        break;
    case Leaving::AltDown:
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::AltModifier);
        break;
    case Leaving::CalendarArrow: {
        auto* arrow = picker->findChild<QToolButton*>();
        EXPECT_NE(arrow, nullptr);
        if (arrow)
            QTest::mouseClick(arrow, Qt::LeftButton);
        break;
    }
    case Leaving::Command:
        return picker->TakeShownDate();
    case Leaving::WheelOverAnother:
        turnWheel(shown.other, QPoint(5, shown.other->height() / 2), kNotch);
        break;
    }
    QCoreApplication::processEvents();
    return true;
}

// Each way of leaving, each with the recorded and the real message box: a day typed is
// taken and the key, click or turn then acts; a text naming no day is refused, and then
// nothing acts: the picker shows its date again and keeps the focus, the message names the
// text as it stood.
class DatePickerLeaving : public ::testing::TestWithParam<std::tuple<LeavingCase, bool>> {};

TEST_P(DatePickerLeaving, TakesADayAndRefusesATextThatNamesNone)
{
    const auto& [c, realBox] = GetParam();
    for (const bool day : {true, false}) {
        SCOPED_TRACE(day ? "a day" : "no day");
        Messages messages(realBox);
        PickerWindow shown;
        ASSERT_NO_FATAL_FAILURE(shown.show());
        QSignalSpy changes(shown.picker, &DatePicker::dateChanged);
        ASSERT_NO_FATAL_FAILURE(shown.tabIn());
        const QString typed = day ? QStringLiteral("2024-1-5") : QStringLiteral("2025-2-29");
        typeKeys(typed);
        const QString onScreen = day ? QStringLiteral("2024-01-5") : QStringLiteral("2025-02-29");
        ASSERT_EQ(shown.picker->text(), onScreen);
        ASSERT_EQ(shown.picker->date(), kBefore) << "nothing is read while the user types";
        ASSERT_TRUE(changes.isEmpty());

        const bool commandRead = leave(shown, c.leaving);

        const QDate expected = day ? c.taken : kBefore;
        EXPECT_EQ(shown.picker->date(), expected) << shown.picker->date().toString(Qt::ISODate).toStdString();
        EXPECT_EQ(shown.picker->text(), expected.toString(QStringLiteral("yyyy-MM-dd")));
        EXPECT_EQ(changes.size(), day ? 1 : 0);
        EXPECT_EQ(messages.texts(), day ? QStringList() : QStringList{messageFor(onScreen)});
        if (c.leaving == Leaving::Command) {
            EXPECT_EQ(commandRead, day);
        }
        const bool opensTheCalendar =
            c.leaving == Leaving::F4 || c.leaving == Leaving::AltDown || c.leaving == Leaving::CalendarArrow;
        QWidget* focus = c.focusAfter && day ? static_cast<QWidget*>(shown.*c.focusAfter) : shown.picker;
        if (day && c.leaving == Leaving::WheelOverAnother)
            focus = shown.other;
        if (day && opensTheCalendar)
            focus = shown.picker->calendarWidget()->focusProxy();
        EXPECT_EQ(QApplication::focusWidget(), focus)
            << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
        EXPECT_EQ(shown.clicks, day && c.leaving == Leaving::ClickOnAButton ? 1 : 0);
        EXPECT_EQ(calendarOpen(shown.picker), day && opensTheCalendar);
        if (day && opensTheCalendar) {
            EXPECT_EQ(shown.picker->calendarWidget()->selectedDate(), QDate(2024, 1, 5));
        }
        // The turn over the second picker steps it only when it acted.
        // (It turned over the second picker's year.)
        EXPECT_EQ(shown.other->date(), day && c.leaving == Leaving::WheelOverAnother ? kBefore.addYears(1) : kBefore);
        if (!day) {
            // Refused, the picker is ready for the date to be typed again, from its year.
            typeKeys(QStringLiteral("2023"));
            EXPECT_EQ(shown.picker->text(), QStringLiteral("2023-06-15"));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, DatePickerLeaving, ::testing::Combine(::testing::ValuesIn(kLeavingCases), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<LeavingCase, bool>>& info) {
                             return std::string(std::get<0>(info.param).name)
                                 + (std::get<1>(info.param) ? "WithTheRealBox" : "");
                         });

// How the user comes to the picker before typing.
enum class Arrival { Tab, ShiftTab, ClickIntoYear, ClickIntoMonth, ClickIntoDay, ClickThenSelectAll };

struct TypingCase {
    const char* name;
    Arrival arrival;
    QDate shown;
    const char16_t* keys;  // typed key by key; "|" clicks again into the section clicked first
    const char* onScreen;  // the text once typed
    QDate taken;           // null: refused
};

void PrintTo(const TypingCase& c, std::ostream* os)
{
    *os << c.name;
}

const TypingCase kTypingCases[] = {
    {"TabSlashes", Arrival::Tab, kBefore, u"2024/1/15", "2024-01-15", QDate(2024, 1, 15)},
    {"TabPoints", Arrival::Tab, kBefore, u"2024.1.15", "2024-01-15", QDate(2024, 1, 15)},
    {"TabBlanks", Arrival::Tab, kBefore, u"2024 1 15", "2024-01-15", QDate(2024, 1, 15)},
    {"TabEightDigits", Arrival::Tab, kBefore, u"20250303", "2025-03-03", QDate(2025, 3, 3)},
    {"TabShortYear", Arrival::Tab, kBefore, u"205-3-1", "205-03-1", {}},
    {"TabNoLeapDay", Arrival::Tab, kBefore, u"2025-02-29", "2025-02-29", {}},
    {"TabMonthThirteen", Arrival::Tab, kBefore, u"2025-13-01", "2025-13-01", {}},
    {"TabMonthHalfTyped", Arrival::Tab, kBefore, u"2025-0", "2025-0-15", {}},
    {"TabYearMonthDayMarks", Arrival::Tab, kBefore, u"2024年1月15日", "2024-01-15", QDate(2024, 1, 15)},
    {"TabCommas", Arrival::Tab, kBefore, u"2024,1,15", "2024-01-15", QDate(2024, 1, 15)},
    {"ShiftTabDay", Arrival::ShiftTab, kBefore, u"2024-12-31", "2024-12-31", QDate(2024, 12, 31)},
    {"ShiftTabYearAndMonthMarks", Arrival::ShiftTab, kBefore, u"2024年2月30", "2024-02-30", {}},
    {"ClickIntoDayDigitsKeptApart", Arrival::ClickIntoDay, QDate(2025, 6, 15), u"1x5", "2025-06-5", QDate(2025, 6, 5)},
    {"ShiftTabNoLeapDay", Arrival::ShiftTab, kBefore, u"20250229", "2025-02-29", {}},
    {"ClickIntoYear", Arrival::ClickIntoYear, kBefore, u"2024", "2024-06-15", QDate(2024, 6, 15)},
    {"ClickIntoMonth", Arrival::ClickIntoMonth, kBefore, u"09", "2026-09-15", QDate(2026, 9, 15)},
    {"ClickIntoMonthAndOnToTheDay", Arrival::ClickIntoMonth, kBefore, u"11-20", "2026-11-20", QDate(2026, 11, 20)},
    {"ClickIntoMonthThatLacksTheDay", Arrival::ClickIntoMonth, QDate(2025, 1, 31), u"2", "2025-2-31", {}},
    {"ClickIntoMonthThenSeparator", Arrival::ClickIntoMonth, QDate(2025, 1, 31), u"2-", "2025-02-31", {}},
    {"ClickIntoMonthWhole", Arrival::ClickIntoMonth, QDate(2025, 1, 31), u"02", "2025-02-31", {}},
    {"ClickIntoDayOneDigit", Arrival::ClickIntoDay, QDate(2025, 6, 15), u"5", "2025-06-5", QDate(2025, 6, 5)},
    {"ClickIntoDayTwice", Arrival::ClickIntoDay, QDate(2025, 6, 15), u"5|20", "2025-06-20", QDate(2025, 6, 20)},
    {"ClickIntoDayThirtyFirstOfJune", Arrival::ClickIntoDay, QDate(2025, 6, 15), u"31", "2025-06-31", {}},
    {"SelectAllDate", Arrival::ClickThenSelectAll, kBefore, u"2023/11/30", "2023-11-30", QDate(2023, 11, 30)},
    {"SelectAllHalf", Arrival::ClickThenSelectAll, kBefore, u"2023", "2023--", {}},
};

class DatePickerTyping : public ::testing::TestWithParam<TypingCase> {};

// The text on screen is what was typed, and Tab takes what it names, or refuses it.
TEST_P(DatePickerTyping, ShowsWhatIsTypedAndTabTakesIt)
{
    const TypingCase& c = GetParam();
    RecordingMessages messages;
    PickerWindow shown;
    ASSERT_NO_FATAL_FAILURE(shown.show());
    DatePicker* picker = shown.picker;
    picker->setDate(c.shown);
    int section = -1;
    switch (c.arrival) {
    case Arrival::Tab:
        ASSERT_NO_FATAL_FAILURE(shown.tabIn());
        break;
    case Arrival::ShiftTab:
        shown.after->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(shown.after, Qt::Key_Backtab, Qt::ShiftModifier);
        break;
    case Arrival::ClickIntoYear:
    case Arrival::ClickIntoMonth:
    case Arrival::ClickIntoDay:
        section = int(c.arrival) - int(Arrival::ClickIntoYear);
        ASSERT_NO_FATAL_FAILURE(ClickBeforeCharacter(picker, insideSection(picker, section)));
        break;
    case Arrival::ClickThenSelectAll:
        ASSERT_NO_FATAL_FAILURE(ClickBeforeCharacter(picker, 2));
        QTest::keyClick(picker, Qt::Key_A, Qt::ControlModifier);
        break;
    }
    ASSERT_TRUE(picker->hasFocus());
    for (const QChar key : QString::fromUtf16(c.keys)) {
        if (key == u'|')
            ASSERT_NO_FATAL_FAILURE(ClickBeforeCharacter(picker, insideSection(picker, section)));
        else
            typeKeys(QString(key));
    }
    EXPECT_EQ(picker->text(), QString::fromLatin1(c.onScreen));
    QTest::keyClick(picker, Qt::Key_Tab);

    const QDate expected = c.taken.isValid() ? c.taken : c.shown;
    EXPECT_EQ(picker->date(), expected) << picker->date().toString(Qt::ISODate).toStdString();
    EXPECT_EQ(picker->text(), expected.toString(QStringLiteral("yyyy-MM-dd")));
    EXPECT_EQ(messages.texts(), c.taken.isValid() ? QStringList() : QStringList{messageFor(QString::fromLatin1(c.onScreen))});
}

INSTANTIATE_TEST_SUITE_P(Paths, DatePickerTyping, ::testing::ValuesIn(kTypingCases),
                         [](const ::testing::TestParamInfo<TypingCase>& info) { return std::string(info.param.name); });

// Where the focus goes for a moment before it comes back to the picker.
enum class Away { Menu, MessageBox, AnotherWindow, Calendar };

// Takes the focus from the picker for a moment, and gives it back as the user does: a menu
// closed with Esc, a real message box answered, another top-level window really activated
// and the picker's window activated again, the calendar dropped down and closed with Esc.
// Call with ASSERT_NO_FATAL_FAILURE.
void goAwayForAMoment(PickerWindow& shown, Away away)
{
    QWidget another;
    switch (away) {
    case Away::Menu: {
        QMenu menu;
        menu.addAction(QStringLiteral("增值税开票明细表"));
        QTimer::singleShot(20, &menu, [&menu] { QTest::keyClick(&menu, Qt::Key_Escape); });
        menu.exec(shown.picker->mapToGlobal(QPoint(0, 0)));
        break;
    }
    case Away::MessageBox:
        QMessageBox::information(&shown.window, QStringLiteral("系统提示"), QStringLiteral("别的消息"));
        break;
    case Away::AnotherWindow:
        another.resize(100, 50);
        another.show();
        QApplication::setActiveWindow(&another);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&another));
        ASSERT_FALSE(shown.picker->hasFocus());
        QApplication::setActiveWindow(&shown.window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&shown.window));
        break;
    case Away::Calendar:
        QTest::keyClick(shown.picker, Qt::Key_F4);
        ASSERT_TRUE(calendarOpen(shown.picker));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        ASSERT_FALSE(calendarOpen(shown.picker));
        // The offscreen platform makes the calendar's own window active once it shows, and
        // leaves it so when it is gone; under a window system a pop-up is never the active
        // window, and the picker's window stays active.
        QCoreApplication::processEvents();
        QApplication::setActiveWindow(&shown.window);
        break;
    }
    QCoreApplication::processEvents();
    ASSERT_TRUE(shown.picker->hasFocus());
}

// Focus that goes for a moment leaves the text as typed, and the typing goes on where it
// was: a menu, a message box, another window; then Tab reads the whole text.
TEST(DatePickerFocusAway, LeavesTheTextAsTypedAndTheTypingGoesOn)
{
    for (const Away away : {Away::Menu, Away::MessageBox, Away::AnotherWindow}) {
        SCOPED_TRACE(int(away));
        Messages boxes(true);
        PickerWindow shown;
        ASSERT_NO_FATAL_FAILURE(shown.show());
        QSignalSpy changes(shown.picker, &DatePicker::dateChanged);
        ASSERT_NO_FATAL_FAILURE(shown.tabIn());
        typeKeys(QStringLiteral("2024-0"));
        ASSERT_EQ(shown.picker->text(), QStringLiteral("2024-0-15"));

        ASSERT_NO_FATAL_FAILURE(goAwayForAMoment(shown, away));
        EXPECT_EQ(shown.picker->text(), QStringLiteral("2024-0-15"));
        EXPECT_EQ(shown.picker->date(), kBefore);
        EXPECT_TRUE(changes.isEmpty());
        // The month goes on from its 0.
        typeKeys(QStringLiteral("3"));
        EXPECT_EQ(shown.picker->text(), QStringLiteral("2024-03-15"));
        QTest::keyClick(shown.picker, Qt::Key_Tab);
        EXPECT_EQ(shown.picker->date(), QDate(2024, 3, 15));
        const QStringList expectedBoxes =
            away == Away::MessageBox ? QStringList{QStringLiteral("别的消息")} : QStringList();
        EXPECT_EQ(boxes.texts(), expectedBoxes);
    }
}

// The section chosen survives a moment away, when nothing was typed into it too: a click
// into the day, or a step of the month with the up arrow, then the focus away and back, and
// the next digits or step go into the same section.
TEST(DatePickerFocusAway, KeepsTheSectionChosen)
{
    struct Case {
        const char* name;
        int section;           // clicked into first
        const char16_t* keys;  // before and after the moment away; "^" is the up arrow
        const char* onScreen;  // the text after them
        // The calendar takes a text typed before it (as a day, its section still chosen),
        // so it is a moment away only for a text not typed.
        bool calendarToo;
    };
    const Case cases[] = {
        {"DayClicked", 2, u"25", "2026-06-25", true},
        {"DayClickedAndOneDigit", 2, u"2|5", "2026-06-25", false},
        {"MonthStepped", 1, u"^|^", "2026-08-15", true},
        {"MonthClickedAndTyped", 1, u"1|1", "2026-11-15", false},
    };
    for (const Case& c : cases) {
        for (const Away away : {Away::Menu, Away::MessageBox, Away::AnotherWindow, Away::Calendar}) {
            if (away == Away::Calendar && !c.calendarToo)
                continue;
            SCOPED_TRACE(std::string(c.name) + " away " + std::to_string(int(away)));
            Messages boxes(true);
            PickerWindow shown;
            ASSERT_NO_FATAL_FAILURE(shown.show());
            ASSERT_NO_FATAL_FAILURE(ClickBeforeCharacter(shown.picker, insideSection(shown.picker, c.section)));
            QString keys = QString::fromUtf16(c.keys);
            if (!keys.contains(u'|'))
                keys.prepend(u'|');
            for (const QChar key : keys) {
                if (key == u'|')
                    ASSERT_NO_FATAL_FAILURE(goAwayForAMoment(shown, away));
                else if (key == u'^')
                    QTest::keyClick(shown.picker, Qt::Key_Up);
                else
                    typeKeys(QString(key));
            }
            EXPECT_EQ(shown.picker->text(), QString::fromLatin1(c.onScreen));
            QTest::keyClick(shown.picker, Qt::Key_Tab);
            EXPECT_EQ(shown.picker->date(), QDate::fromString(QString::fromLatin1(c.onScreen), Qt::ISODate));
        }
    }
}

// A click on a control that leaves the window reads nothing and says nothing: the click acts.
TEST(DatePickerLeavingTheWindow, ReadsNoDate)
{
    RecordingMessages messages;
    PickerWindow shown;
    ASSERT_NO_FATAL_FAILURE(shown.show());
    ASSERT_NO_FATAL_FAILURE(shown.tabIn());
    typeKeys(QStringLiteral("2025-0"));
    QTest::mouseClick(shown.exit, Qt::LeftButton);
    EXPECT_EQ(shown.exits, 1);
    EXPECT_TRUE(messages.boxes.isEmpty());
    EXPECT_EQ(shown.picker->date(), kBefore);
    EXPECT_EQ(shown.picker->text(), QStringLiteral("2025-0-15"));
    // A command still reads the text, and refuses it.
    EXPECT_FALSE(shown.picker->TakeShownDate());
    EXPECT_EQ(messages.texts(), QStringList{messageFor(QStringLiteral("2025-0-15"))});
}

// dateChanged comes once for a day taken that differs from the date before, never while
// typing, for a day typed again or for a refused text.
TEST(DatePickerDateChanged, ComesOnlyForAnotherDay)
{
    RecordingMessages messages;
    PickerWindow shown;
    ASSERT_NO_FATAL_FAILURE(shown.show());
    QSignalSpy changes(shown.picker, &DatePicker::dateChanged);
    ASSERT_NO_FATAL_FAILURE(shown.tabIn());
    typeKeys(QStringLiteral("2026-06-15"));
    QTest::keyClick(shown.picker, Qt::Key_Return);
    EXPECT_TRUE(changes.isEmpty());
    typeKeys(QStringLiteral("2026-06-31"));
    QTest::keyClick(shown.picker, Qt::Key_Return);
    EXPECT_TRUE(changes.isEmpty());
    typeKeys(QStringLiteral("2026-07-01"));
    EXPECT_TRUE(changes.isEmpty());
    QTest::keyClick(shown.picker, Qt::Key_Return);
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes.first().first().toDate(), QDate(2026, 7, 1));
    // The date put back after a refusal is the one taken last.
    typeKeys(QStringLiteral("2025-02-30"));
    QTest::keyClick(shown.picker, Qt::Key_Tab);
    EXPECT_EQ(shown.picker->date(), QDate(2026, 7, 1));
    EXPECT_EQ(changes.size(), 1);
}

// The arrow keys and the wheel step a section, and never show a day its month lacks.
TEST(DatePickerStepping, StepsTheSectionAndKeepsToDaysThatExist)
{
    struct Step {
        QDate from;
        int section;     // clicked into first
        Qt::Key key;     // Qt::Key_unknown: a wheel turn up over the section
        QDate to;
    };
    const Step steps[] = {
        {QDate(2025, 1, 31), 1, Qt::Key_Up, QDate(2025, 2, 28)},
        {QDate(2024, 2, 29), 0, Qt::Key_Down, QDate(2023, 2, 28)},
        {QDate(2025, 6, 15), 2, Qt::Key_PageUp, QDate(2025, 6, 25)},
        {QDate(2025, 6, 15), 1, Qt::Key_PageDown, QDate(2024, 8, 15)},
        {QDate(2025, 12, 31), 2, Qt::Key_Up, QDate(2026, 1, 1)},
        {QDate(2025, 3, 31), 1, Qt::Key_unknown, QDate(2025, 4, 30)},
        {QDate(9999, 12, 31), 0, Qt::Key_Up, QDate(9999, 12, 31)},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.from.toString(Qt::ISODate).toStdString() + " " + std::to_string(step.section));
        RecordingMessages messages;
        PickerWindow shown;
        ASSERT_NO_FATAL_FAILURE(shown.show());
        shown.picker->setDate(step.from);
        ASSERT_NO_FATAL_FAILURE(ClickBeforeCharacter(shown.picker, insideSection(shown.picker, step.section)));
        if (step.key == Qt::Key_unknown) {
            turnWheelOverSection(shown.picker, step.section);
        } else {
            QTest::keyClick(shown.picker, step.key);
        }
        EXPECT_EQ(shown.picker->date(), step.to) << shown.picker->date().toString(Qt::ISODate).toStdString();
        EXPECT_EQ(shown.picker->text(), step.to.toString(QStringLiteral("yyyy-MM-dd")));
        EXPECT_TRUE(messages.boxes.isEmpty());
    }
}

// The calendar drops down on the typed day; a day picked in it is taken, Esc takes none.
TEST(DatePickerCalendar, OpensOnTheTypedDayAndTakesTheDayPicked)
{
    RecordingMessages messages;
    PickerWindow shown;
    ASSERT_NO_FATAL_FAILURE(shown.show());
    ASSERT_NO_FATAL_FAILURE(shown.tabIn());
    typeKeys(QStringLiteral("2024/3/5"));
    QTest::keyClick(shown.picker, Qt::Key_F4);
    QCalendarWidget* calendar = shown.picker->calendarWidget();
    ASSERT_TRUE(calendarOpen(shown.picker));
    EXPECT_EQ(calendar->selectedDate(), QDate(2024, 3, 5));
    auto* days = calendar->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
    ASSERT_NE(days, nullptr);
    ASSERT_TRUE(days->hasFocus());
    QTest::keyClick(days, Qt::Key_Right);
    QTest::keyClick(days, Qt::Key_Return);
    EXPECT_FALSE(calendarOpen(shown.picker));
    EXPECT_EQ(shown.picker->date(), QDate(2024, 3, 6));
    EXPECT_EQ(shown.picker->text(), QStringLiteral("2024-03-06"));
    EXPECT_TRUE(shown.picker->hasFocus());

    QTest::keyClick(shown.picker, Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(calendarOpen(shown.picker));
    QTest::keyClick(days, Qt::Key_Right);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(calendarOpen(shown.picker));
    EXPECT_EQ(shown.picker->date(), QDate(2024, 3, 6));
    EXPECT_TRUE(shown.picker->hasFocus());
    EXPECT_TRUE(messages.boxes.isEmpty());
}

// A paste with Ctrl+V or Shift+Insert, wherever the cursor stands: a day replaces the whole
// date, digits go into the section, anything else changes nothing; Tab then reads the text.
TEST(DatePickerPaste, TakesADayWholeDigitsAsTypedAndNothingElse)
{
    struct Case {
        const char* name;
        const char16_t* copied;  // null: copied from the other picker with Ctrl+A, Ctrl+C
        int section;             // clicked into before the paste; -1: arrived by Tab
        bool shiftInsert;
        const char* onScreen;    // the text after the paste
    };
    const Case cases[] = {
        {"FromTheOtherPickerIntoTheDay", nullptr, 2, false, "2024-07-08"},
        {"FromTheOtherPickerIntoTheMonth", nullptr, 1, false, "2024-07-08"},
        {"WithMarksFromAnotherProgram", u"2024年7月8日", -1, true, "2024-07-08"},
        {"EightDigitsIntoTheMonth", u"20240708", 1, false, "2024-07-08"},
        {"DigitsIntoTheDay", u"25", 2, false, "2026-06-25"},
        {"NoSuchDay", u"2025-02-30", 2, false, "2026-06-15"},
        {"Words", u"七月八日", 1, true, "2026-06-15"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingMessages messages;
        PickerWindow shown;
        ASSERT_NO_FATAL_FAILURE(shown.show());
        if (c.copied) {
            QGuiApplication::clipboard()->setText(QString::fromUtf16(c.copied));
        } else {
            shown.other->setDate(QDate(2024, 7, 8));
            ASSERT_NO_FATAL_FAILURE(ClickBeforeCharacter(shown.other, 2));
            QTest::keyClick(shown.other, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(shown.other, Qt::Key_C, Qt::ControlModifier);
            ASSERT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("2024-07-08"));
        }
        if (c.section < 0)
            ASSERT_NO_FATAL_FAILURE(shown.tabIn());
        else
            ASSERT_NO_FATAL_FAILURE(ClickBeforeCharacter(shown.picker, insideSection(shown.picker, c.section)));
        if (c.shiftInsert)
            QTest::keyClick(shown.picker, Qt::Key_Insert, Qt::ShiftModifier);
        else
            QTest::keyClick(shown.picker, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(shown.picker->text(), QString::fromLatin1(c.onScreen));
        EXPECT_EQ(shown.picker->date(), kBefore) << "nothing is read before the user is done";
        QTest::keyClick(shown.picker, Qt::Key_Tab);
        EXPECT_EQ(shown.picker->date(), QDate::fromString(QString::fromLatin1(c.onScreen), Qt::ISODate));
        EXPECT_TRUE(messages.boxes.isEmpty());
        EXPECT_EQ(QApplication::focusWidget(), shown.after);
    }
}

// A touchpad or a fine wheel: small turns add up, a step for each notch's worth, the rest
// carried on; a turn the other way, or a touchpad's new gesture, starts afresh. Over the day
// of 2026-06-15, the turns 15 ms apart.
TEST(DatePickerWheel, SmallTurnsAddUpToAStep)
{
    struct Case {
        const char* name;
        std::vector<int> deltas;
        QDate to;
        int gesture = 0; // a touchpad's: a gesture begins with every so many turns
    };
    const std::vector<int> eightOf15(8, 15);
    const Case cases[] = {
        {"EightEighthsOfANotch", eightOf15, QDate(2026, 6, 16)},
        {"SevenEighths", std::vector<int>(7, 15), kBefore},
        {"EightEighthsDown", std::vector<int>(8, -15), QDate(2026, 6, 14)},
        {"ThreeHalves", {60, 60, 60}, QDate(2026, 6, 16)},
        {"TwoNotchesAtOnce", {240}, QDate(2026, 6, 17)},
        {"ANotchAndAHalfTwice", {180, 180}, QDate(2026, 6, 18)},
        {"TurnedBackStartsAfresh", {90, -30, -90}, QDate(2026, 6, 14)},
        {"TurnedBackAndForth", {90, -30, 30, 90}, QDate(2026, 6, 16)},
        {"TouchpadTwelveTens", std::vector<int>(12, 10), QDate(2026, 6, 16), 12},
        {"TouchpadElevenTens", std::vector<int>(11, 10), kBefore, 11},
        {"TouchpadFortyEightFives", std::vector<int>(48, 5), QDate(2026, 6, 17), 48},
        {"TouchpadFortyEightFivesDown", std::vector<int>(48, -5), QDate(2026, 6, 13), 48},
        {"TouchpadTwoGesturesOfEightyAndForty", std::vector<int>(12, 10), kBefore, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingMessages messages;
        PickerWindow shown;
        ASSERT_NO_FATAL_FAILURE(shown.showWithTheDayClicked());
        quint64 at = 100000;
        for (std::size_t turn = 0; turn < c.deltas.size(); ++turn) {
            const Qt::ScrollPhase phase = c.gesture == 0 ? Qt::NoScrollPhase
                : turn % std::size_t(c.gesture) == 0 ? Qt::ScrollBegin
                                                     : Qt::ScrollUpdate;
            turnWheelOverSection(shown.picker, 2, c.deltas[turn], {at += 15, phase});
        }
        EXPECT_EQ(shown.picker->date(), c.to) << shown.picker->date().toString(Qt::ISODate).toStdString();
        EXPECT_TRUE(messages.boxes.isEmpty());
    }
}

// A text that names no day is read only when the turns make a whole step.
TEST(DatePickerWheel, ReadsTheTextOnlyAtAWholeStep)
{
    RecordingMessages messages;
    PickerWindow shown;
    ASSERT_NO_FATAL_FAILURE(shown.show());
    ASSERT_NO_FATAL_FAILURE(shown.tabIn());
    typeKeys(QStringLiteral("2025-2-30"));
    for (int turn = 0; turn < 7; ++turn)
        turnWheelOverSection(shown.picker, 2, 15);
    EXPECT_EQ(shown.picker->text(), QStringLiteral("2025-02-30"));
    EXPECT_TRUE(messages.boxes.isEmpty());
    turnWheelOverSection(shown.picker, 2, 15);
    EXPECT_EQ(messages.texts(), QStringList{messageFor(QStringLiteral("2025-02-30"))});
    EXPECT_EQ(shown.picker->date(), kBefore);
}

// What the user does between a small turn over the day that makes no step and the next one.
enum class Between {
    Nothing,
    Typing,          // a digit typed over the day
    TypingAndEnter,  // the whole text typed over, then Enter
    Enter,           // Enter on the text as it stands
    Calendar,        // the calendar opened with its arrow, the day shown picked in it
    Paste,           // Ctrl+V of the date the picker shows
    Refusal,         // a day that does not exist typed, and Enter
};

// The rest of a turn over the day (100 of a notch's 120, 2026-06-15 shown) is carried to the
// next turn of 20 while the turning goes on; it is gone when anything else changed the date
// or the text, when the next turn is over another section, and after a pause by the clock
// the wheel events carry.
TEST(DatePickerWheel, TheRestEndsWithTheTurning)
{
    struct Case {
        const char* name;
        Between between;
        int section;      // of the next turn
        quint64 pause;    // from the first turn to the next, in milliseconds
        QDate to;
        const char* text; // shown at the end
    };
    const Case cases[] = {
        {"GoesOn", Between::Nothing, 2, 40, QDate(2026, 6, 16), "2026-06-16"},
        {"GoesOnAfterAShortPause", Between::Nothing, 2, 400, QDate(2026, 6, 16), "2026-06-16"},
        {"Pause", Between::Nothing, 2, 600, kBefore, "2026-06-15"},
        {"ClockWentBack", Between::Nothing, 2, quint64(-40), kBefore, "2026-06-15"},
        {"AnotherSection", Between::Nothing, 1, 40, kBefore, "2026-06-15"},
        {"Typing", Between::Typing, 2, 40, kBefore, "2026-06-1"},
        {"TypingAndEnterThenTheYear", Between::TypingAndEnter, 0, 40, QDate(2026, 7, 1), "2026-07-01"},
        {"Enter", Between::Enter, 2, 40, kBefore, "2026-06-15"},
        {"Calendar", Between::Calendar, 2, 40, kBefore, "2026-06-15"},
        {"Paste", Between::Paste, 2, 40, kBefore, "2026-06-15"},
        {"Refusal", Between::Refusal, 2, 40, kBefore, "2026-06-15"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingMessages messages;
        PickerWindow shown;
        ASSERT_NO_FATAL_FAILURE(shown.showWithTheDayClicked());
        const quint64 first = 100000;
        turnWheelOverSection(shown.picker, 2, 100, {first});
        ASSERT_EQ(shown.picker->date(), kBefore);
        switch (c.between) {
        case Between::Nothing:
            break;
        case Between::Typing:
            typeKeys(QStringLiteral("1"));
            break;
        case Between::TypingAndEnter:
            QTest::keyClick(shown.picker, Qt::Key_A, Qt::ControlModifier);
            typeKeys(QStringLiteral("2026-07-01"));
            QTest::keyClick(shown.picker, Qt::Key_Return);
            break;
        case Between::Enter:
            QTest::keyClick(shown.picker, Qt::Key_Return);
            break;
        case Between::Calendar: {
            auto* arrow = shown.picker->findChild<QToolButton*>();
            ASSERT_NE(arrow, nullptr);
            QTest::mouseClick(arrow, Qt::LeftButton);
            ASSERT_TRUE(calendarOpen(shown.picker));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            ASSERT_FALSE(calendarOpen(shown.picker));
            break;
        }
        case Between::Paste:
            QGuiApplication::clipboard()->setText(QStringLiteral("2026-06-15"));
            QTest::keyClick(shown.picker, Qt::Key_V, Qt::ControlModifier);
            break;
        case Between::Refusal:
            QTest::keyClick(shown.picker, Qt::Key_A, Qt::ControlModifier);
            typeKeys(QStringLiteral("2026-02-30"));
            QTest::keyClick(shown.picker, Qt::Key_Return);
            ASSERT_EQ(messages.texts(), QStringList{messageFor(QStringLiteral("2026-02-30"))});
            break;
        }
        ASSERT_TRUE(shown.picker->hasFocus());
        turnWheelOverSection(shown.picker, c.section, 20, {first + c.pause});
        EXPECT_EQ(shown.picker->date(), c.to) << shown.picker->date().toString(Qt::ISODate).toStdString();
        EXPECT_EQ(shown.picker->text(), QString::fromLatin1(c.text));
        EXPECT_EQ(messages.texts().size(), c.between == Between::Refusal ? 1 : 0);
    }
}

// How the user leaves the second picker for the first.
enum class BackToTheFirst { Click, WheelTurn };

class DatePickerTwoTyped : public ::testing::TestWithParam<std::tuple<BackToTheFirst, bool>> {};

// The first picker holds a half-typed text (kept as the user clicked 退出), the second a
// text that names no day; leaving the second for the first shows one message, the second
// takes the focus back, and the first keeps its text, read later as the user goes on.
TEST_P(DatePickerTwoTyped, OneLeavingOneMessage)
{
    const auto [back, realBox] = GetParam();
    Messages messages(realBox);
    PickerWindow shown;
    ASSERT_NO_FATAL_FAILURE(shown.show());
    ASSERT_NO_FATAL_FAILURE(shown.tabIn());
    typeKeys(QStringLiteral("2024-0"));
    QTest::mouseClick(shown.exit, Qt::LeftButton);
    ASSERT_NO_FATAL_FAILURE(ClickBeforeCharacter(shown.other, 1));
    typeKeys(QStringLiteral("2025-02-30"));
    ASSERT_EQ(shown.picker->text(), QStringLiteral("2024-0-15"));
    ASSERT_EQ(shown.other->text(), QStringLiteral("2025-02-30"));

    if (back == BackToTheFirst::Click)
        ASSERT_NO_FATAL_FAILURE(ClickBeforeCharacter(shown.picker, insideSection(shown.picker, 2)));
    else
        turnWheelOverSection(shown.picker, 2);
    QCoreApplication::processEvents();

    EXPECT_EQ(messages.texts(), QStringList{messageFor(QStringLiteral("2025-02-30"))});
    EXPECT_EQ(QApplication::focusWidget(), shown.other);
    EXPECT_EQ(shown.other->text(), QStringLiteral("2026-06-15"));
    EXPECT_EQ(shown.other->date(), kBefore);
    EXPECT_EQ(shown.picker->text(), QStringLiteral("2024-0-15"));
    EXPECT_EQ(shown.picker->date(), kBefore);

    // The first picker's text is there to go on with.
    ASSERT_NO_FATAL_FAILURE(ClickBeforeCharacter(shown.picker, insideSection(shown.picker, 1)));
    typeKeys(QStringLiteral("3"));
    QTest::keyClick(shown.picker, Qt::Key_Return);
    EXPECT_EQ(shown.picker->date(), QDate(2024, 3, 15));
    EXPECT_EQ(messages.texts().size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Ways, DatePickerTwoTyped,
                         ::testing::Combine(::testing::Values(BackToTheFirst::Click, BackToTheFirst::WheelTurn),
                                            ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<BackToTheFirst, bool>>& info) {
                             return std::string(std::get<0>(info.param) == BackToTheFirst::Click ? "Click" : "WheelTurn")
                                 + (std::get<1>(info.param) ? "WithTheRealBox" : "");
                         });

// A double-click on a day of the open calendar, which lies over a list or a tree: the window
// system sends the first press and release to the calendar, and the second press and its
// release to the window under the pointer once the calendar is gone. The day is taken. When
// Qt makes the second click a double-click (by its distance from the first press and the
// events' timestamps), nothing of it reaches the control beneath and the focus stays in the
// picker; a second click that Qt does not count as one acts on the control as any click.
TEST(DatePickerCalendar, ADoubleClickOnADayPicksItAndNothingElse)
{
    ASSERT_NO_FATAL_FAILURE(ExpectDefaultDoubleClickHints());
    for (const bool overATree : {false, true})
        for (const SecondClick& second : SecondClicks())
            for (const bool sameDay : {false, true}) {
                SCOPED_TRACE(std::string(overATree ? "tree " : "list ") + second.name
                             + (sameDay ? " the day shown" : " another day"));
                RecordingMessages messages;
                QWidget window;
                window.resize(400, 320);
                auto* picker = new DatePicker(&window);
                picker->setGeometry(10, 10, 200, 30);
                QAbstractItemView* beneath = nullptr;
                if (overATree) {
                    auto* tree = new QTreeWidget(&window);
                    tree->setHeaderHidden(true);
                    for (int row = 0; row < 20; ++row)
                        new QTreeWidgetItem(tree, {QStringLiteral("部门 %1").arg(row)});
                    beneath = tree;
                } else {
                    auto* list = new QListWidget(&window);
                    for (int row = 0; row < 20; ++row)
                        list->addItem(QStringLiteral("营业处 %1").arg(row));
                    beneath = list;
                }
                beneath->setGeometry(10, 45, 380, 270);
                picker->setDate(kBefore);
                window.show();
                QApplication::setActiveWindow(&window);
                ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
                QSignalSpy changes(picker, &DatePicker::dateChanged);
                picker->setFocus(Qt::OtherFocusReason);
                QTest::keyClick(picker, Qt::Key_F4);
                ASSERT_TRUE(calendarOpen(picker));

                const QPoint below = picker->calendarWidget()->mapToGlobal(picker->calendarWidget()->rect().center());
                ASSERT_TRUE(beneath->geometry().contains(window.mapFromGlobal(below))) << "the calendar lies over it";
                ClicksReaching reached(beneath);
                ASSERT_NO_FATAL_FAILURE(DoubleClickADayOfTheCalendar(picker, sameDay ? 15 : 20, second));

                const QDate picked = sameDay ? kBefore : QDate(2026, 6, 20);
                EXPECT_EQ(picker->date(), picked);
                EXPECT_EQ(picker->text(), picked.toString(QStringLiteral("yyyy-MM-dd")));
                EXPECT_EQ(changes.size(), sameDay ? 0 : 1);
                EXPECT_TRUE(messages.boxes.isEmpty());
                if (!second.doubleClick) {
                    EXPECT_EQ(reached.events, 2) << "its press and its release";
                    EXPECT_TRUE(beneath->currentIndex().isValid());
                    EXPECT_EQ(QApplication::focusWidget(), beneath);
                    continue;
                }
                EXPECT_EQ(reached.events, 0);
                EXPECT_FALSE(beneath->currentIndex().isValid());
                EXPECT_TRUE(beneath->selectionModel()->selectedIndexes().isEmpty());
                EXPECT_EQ(QApplication::focusWidget(), picker);

                // A click on the control after the double-click reaches it.
                QTest::mouseClick(beneath->viewport(), Qt::LeftButton, {}, QPoint(100, 10));
                EXPECT_EQ(beneath->currentIndex().row(), 0);
                EXPECT_EQ(QApplication::focusWidget(), beneath);
            }
}

} // namespace

} // namespace kestrune
