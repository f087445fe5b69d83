// Typing into the report windows' date picker: a whole date typed over the selected text,
// digits typed where a click put the cursor, the arrow keys stepping a section, and a typed
// date that does not exist.
#include "reports/common/windows/DatePicker.h"
#include "support/RecordingMessages.h"
#include "support/TextClicks.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>

namespace kestrune {

namespace {

struct TypingCase {
    const char* name;
    // -1: the whole text selected; otherwise a click before this character.
    int clickBefore;
    const char* typed;
    QDate expected;
};

void PrintTo(const TypingCase& c, std::ostream* os)
{
    *os << c.name;
}

// A picker showing 2026-06-15, shown, active and focused, as a user finds it; its text
// field is `edit`.
struct ShownPicker {
    DatePicker picker;
    QLineEdit* edit = nullptr;

    // Call with ASSERT_NO_FATAL_FAILURE.
    void show()
    {
        picker.resize(200, 30);
        picker.setDate(QDate(2026, 6, 15));
        picker.show();
        QApplication::setActiveWindow(&picker);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&picker));
        picker.setFocus();
        edit = picker.findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
    }
};

class DatePickerTyping : public ::testing::TestWithParam<TypingCase> {};

TEST_P(DatePickerTyping, TakesTheDateAsTyped)
{
    const TypingCase& c = GetParam();
    ShownPicker shown;
    ASSERT_NO_FATAL_FAILURE(shown.show());
    DatePicker& picker = shown.picker;
    QLineEdit* edit = shown.edit;
    ASSERT_EQ(edit->text(), QStringLiteral("2026-06-15"));

    if (c.clickBefore < 0)
        edit->selectAll();
    else
        ASSERT_NO_FATAL_FAILURE(ClickBeforeCharacter(edit, c.clickBefore));
    QTest::keyClicks(&picker, QString::fromLatin1(c.typed));
    EXPECT_EQ(picker.date(), c.expected) << picker.date().toString(Qt::ISODate).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DatePickerTyping,
    ::testing::Values(TypingCase{"WholeDateOverAllText", -1, "2025-01-01", QDate(2025, 1, 1)},
                      TypingCase{"WholeDateWithoutSeparators", -1, "20250303", QDate(2025, 3, 3)},
                      TypingCase{"ShortMonthAndDay", -1, "2024-2-9", QDate(2024, 2, 9)},
                      TypingCase{"SlashesAsSeparators", -1, "2023/11/30", QDate(2023, 11, 30)},
                      TypingCase{"YearAfterAClickIntoIt", 2, "2024", QDate(2024, 6, 15)},
                      TypingCase{"MonthAfterAClickIntoIt", 6, "09", QDate(2026, 9, 15)},
                      TypingCase{"DayAfterAClickIntoIt", 9, "03", QDate(2026, 6, 3)},
                      TypingCase{"MonthAndDayAfterAClickIntoTheMonth", 5, "11-20", QDate(2026, 11, 20)}),
    [](const ::testing::TestParamInfo<TypingCase>& info) { return std::string(info.param.name); });

// The arrow keys still step the section the cursor is in.
TEST(DatePickerArrows, StepTheSectionOfTheCursor)
{
    ShownPicker shown;
    ASSERT_NO_FATAL_FAILURE(shown.show());
    DatePicker& picker = shown.picker;
    QLineEdit* edit = shown.edit;

    ASSERT_NO_FATAL_FAILURE(ClickBeforeCharacter(edit, 6));
    QTest::keyClick(&picker, Qt::Key_Up);
    EXPECT_EQ(picker.date(), QDate(2026, 7, 15));
    ASSERT_NO_FATAL_FAILURE(ClickBeforeCharacter(edit, 1));
    QTest::keyClick(&picker, Qt::Key_Down);
    EXPECT_EQ(picker.date(), QDate(2025, 7, 15));
    EXPECT_EQ(edit->text(), QStringLiteral("2025-07-15"));
}

// A date typed, then the picker left by a click on a button beside it, or by Enter.
struct ExistenceCase {
    const char* name;
    const char* typed;
    // The date kept; for a text that names no day, the one the picker had before.
    QDate expected;
    // The text the message names, as the picker showed it; none for a day that exists.
    const char* named;
    // The text is refused as the picker is left; otherwise as soon as the digit that
    // completes it is typed, and the typing stops there, as the user stops at the message.
    bool refusedOnLeaving = false;
};

void PrintTo(const ExistenceCase& c, std::ostream* os)
{
    *os << c.name;
}

const QDate kBefore(2026, 6, 15);

// A picker showing 2026-06-15 and a button beside it, shown and active, the picker focused.
struct PickerAndButton {
    QWidget window;
    DatePicker* picker = new DatePicker(&window);
    QPushButton* button = new QPushButton(QStringLiteral("开始统计"), &window);
    int clicks = 0;

    // Call with ASSERT_NO_FATAL_FAILURE.
    void show()
    {
        window.resize(400, 40);
        picker->setGeometry(0, 0, 200, 30);
        button->setGeometry(220, 0, 120, 30);
        QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
        picker->setDate(kBefore);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        picker->setFocus();
        ASSERT_TRUE(picker->hasFocus());
    }
    // Types over the whole text, key by key, until a message is shown.
    void typeOverAll(const char* typed, const RecordingMessages& messages)
    {
        picker->findChild<QLineEdit*>()->selectAll();
        for (const QChar key : QString::fromLatin1(typed)) {
            if (!messages.boxes.isEmpty())
                return;
            QTest::keyClicks(picker, QString(key));
        }
    }
};

const ExistenceCase kExistenceCases[] = {
    {"DashedDate", "2025-03-01", QDate(2025, 3, 1), nullptr},
    {"EightDigits", "20250301", QDate(2025, 3, 1), nullptr},
    {"ShortMonthAndDay", "2025-1-5", QDate(2025, 1, 5), nullptr},
    {"LeapDay", "2024-02-29", QDate(2024, 2, 29), nullptr},
    {"LastOfApril", "2025-04-30", QDate(2025, 4, 30), nullptr},
    {"ThirdOfFebruary", "2024-2-3", QDate(2024, 2, 3), nullptr},
    {"NoLeapDay", "2025-02-29", kBefore, "2025-02-29"},
    {"NoLeapDayInEightDigits", "20250229", kBefore, "2025-02-29"},
    {"ThirtiethOfFebruary", "2024-2-30", kBefore, "2024-02-30"},
    {"ThirtyFirstOfApril", "2025-04-31", kBefore, "2025-04-31"},
    {"MonthThirteen", "2025-13-01", kBefore, "2025-13-15"},
    {"DayThirtyTwo", "2025-01-32", kBefore, "2025-01-32"},
    {"MonthZero", "2025-00-10", kBefore, "2025-00-15"},
    {"ThirtyFirstOfSeptemberWithSlashes", "2025/9/31", kBefore, "2025-09-31"},
    {"MixedSeparators", "2025-1131", kBefore, "2025-11-31"},
    {"MonthLeftHalfTyped", "2025-0", kBefore, "2025-0-15", true},
    {"DayLeftHalfTyped", "2025-03-0", kBefore, "2025-03-0", true},
};

std::string messageFor(const char* named)
{
    return named ? QStringLiteral("输入的日期“%1”不存在，请重新输入!").arg(QString::fromLatin1(named)).toStdString() : std::string();
}

// The case's date typed over the picker's whole text.
class DatePickerExistence : public ::testing::TestWithParam<ExistenceCase> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(shown.show());
        shown.typeOverAll(GetParam().typed, messages);
    }

    RecordingMessages messages;
    PickerAndButton shown;
};

// Leaving by a click: a day that exists is taken and the click acts; a text that names no
// day is put back and named in a message, and a click that left a text naming no day does
// not act.
TEST_P(DatePickerExistence, LeftByAClick)
{
    const ExistenceCase& c = GetParam();
    QTest::mouseClick(shown.button, Qt::LeftButton);
    QCoreApplication::processEvents();

    EXPECT_EQ(shown.picker->date(), c.expected) << shown.picker->date().toString(Qt::ISODate).toStdString();
    EXPECT_EQ(shown.picker->findChild<QLineEdit*>()->text(), c.expected.toString(QStringLiteral("yyyy-MM-dd")));
    EXPECT_EQ(messages.texts().join(QLatin1Char('\n')).toStdString(), messageFor(c.named));
    if (c.named) {
        EXPECT_EQ(messages.boxes.first().title, QStringLiteral("系统提示"));
    }
    EXPECT_EQ(shown.clicks, c.refusedOnLeaving ? 0 : 1);
    // The next click acts as usual.
    QTest::mouseClick(shown.button, Qt::LeftButton);
    EXPECT_EQ(shown.clicks, c.refusedOnLeaving ? 1 : 2);
}

// Enter takes a day that exists; a text that names none is put back and named, and the
// picker keeps the focus for the date to be typed again.
TEST_P(DatePickerExistence, TakenWithEnter)
{
    const ExistenceCase& c = GetParam();
    QTest::keyClick(shown.picker, Qt::Key_Return);

    EXPECT_EQ(shown.picker->date(), c.expected) << shown.picker->date().toString(Qt::ISODate).toStdString();
    EXPECT_EQ(messages.texts().join(QLatin1Char('\n')).toStdString(), messageFor(c.named));
    EXPECT_TRUE(shown.picker->hasFocus());
}

INSTANTIATE_TEST_SUITE_P(Cases, DatePickerExistence, ::testing::ValuesIn(kExistenceCases),
                         [](const ::testing::TestParamInfo<ExistenceCase>& info) { return std::string(info.param.name); });

// The date put back is the one before this typing: a date taken with Enter before it stays.
TEST(DatePickerExistenceAfterEnter, PutsBackTheDateTakenLast)
{
    RecordingMessages messages;
    PickerAndButton shown;
    ASSERT_NO_FATAL_FAILURE(shown.show());
    shown.typeOverAll("2025-03-01", messages);
    QTest::keyClick(shown.picker, Qt::Key_Return);
    shown.typeOverAll("2025-02-30", messages);
    QTest::mouseClick(shown.button, Qt::LeftButton);
    EXPECT_EQ(shown.picker->date(), QDate(2025, 3, 1));
    EXPECT_EQ(messages.texts(), QStringList{QString::fromStdString(messageFor("2025-02-30"))});
}

// A text that names no day is not stepped from, nor opened in the calendar: the arrow
// keys and the drop-down first take the text, and refuse it.
TEST(DatePickerExistenceBeforeStepping, TheArrowKeysAndTheCalendarTakeTheTextFirst)
{
    for (const bool calendar : {false, true}) {
        SCOPED_TRACE(calendar ? "calendar" : "arrow key");
        RecordingMessages messages;
        PickerAndButton shown;
        ASSERT_NO_FATAL_FAILURE(shown.show());
        shown.typeOverAll("2025-03-0", messages);
        if (calendar)
            QTest::mouseClick(shown.picker, Qt::LeftButton, {}, QPoint(shown.picker->width() - 5, shown.picker->height() / 2));
        else
            QTest::keyClick(shown.picker, Qt::Key_Up);
        EXPECT_EQ(shown.picker->date(), kBefore) << shown.picker->date().toString(Qt::ISODate).toStdString();
        EXPECT_EQ(messages.texts(), QStringList{QString::fromStdString(messageFor("2025-03-0"))});
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    }
}

} // namespace

} // namespace kestrune
