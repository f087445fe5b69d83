// Typing into the report windows' date picker: a whole date typed over the selected text,
// digits typed where a click put the cursor, and the arrow keys stepping a section.
#include "reports/common/windows/DatePicker.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>

namespace kestrune {

namespace {

// Clicks into the picker's text just before the character at `position`, as the user
// does with the mouse.
void clickBefore(QLineEdit* edit, int position)
{
    for (int x = 0; x < edit->width(); ++x) {
        const QPoint point(x, edit->height() / 2);
        if (edit->cursorPositionAt(point) == position) {
            QTest::mouseClick(edit, Qt::LeftButton, {}, point);
            return;
        }
    }
    FAIL() << "no point before character " << position;
}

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
        clickBefore(edit, c.clickBefore);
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

    clickBefore(edit, 6);
    QTest::keyClick(&picker, Qt::Key_Up);
    EXPECT_EQ(picker.date(), QDate(2026, 7, 15));
    clickBefore(edit, 1);
    QTest::keyClick(&picker, Qt::Key_Down);
    EXPECT_EQ(picker.date(), QDate(2025, 7, 15));
    EXPECT_EQ(edit->text(), QStringLiteral("2025-07-15"));
}

} // namespace

} // namespace kestrune
