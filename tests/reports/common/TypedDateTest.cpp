// Reading a typed date, and the typing of a date picker's text, key by key.
#include "reports/common/TypedDate.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace kestrune {

namespace {

const QDate kLeast(1752, 9, 14);
const QDate kMost(9999, 12, 31);

struct ReadCase {
    const char16_t* text;
    QDate day; // null: the text names no day
};

void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << '"' << QString::fromUtf16(c.text).toStdString() << '"';
}

class ReadTypedDateTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadTypedDateTest, GivesTheDayOrNone)
{
    const ReadCase& c = GetParam();
    const std::optional<QDate> read = ReadTypedDate(QString::fromUtf16(c.text), kLeast, kMost);
    if (c.day.isValid()) {
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(*read, c.day);
    } else {
        EXPECT_FALSE(read.has_value()) << read->toString(Qt::ISODate).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Forms, ReadTypedDateTest,
    ::testing::Values(
        // A year of four digits, a month and a day of one or two, any of four separators.
        ReadCase{u"2024-01-15", QDate(2024, 1, 15)}, ReadCase{u"2024-1-5", QDate(2024, 1, 5)},
        ReadCase{u"2024/1/15", QDate(2024, 1, 15)}, ReadCase{u"2024.01.15", QDate(2024, 1, 15)},
        ReadCase{u"2024 1 15", QDate(2024, 1, 15)}, ReadCase{u"2024-1/15", QDate(2024, 1, 15)},
        // As dates are written here, with or without the 日.
        ReadCase{u"2024年1月15日", QDate(2024, 1, 15)}, ReadCase{u"2024年1月15", QDate(2024, 1, 15)},
        ReadCase{u" 2024年01月05日 ", QDate(2024, 1, 5)}, ReadCase{u"2024年2月30日", {}},
        ReadCase{u"2024年1-15", {}}, ReadCase{u"2024-1月15", {}}, ReadCase{u"2024-1-15日", {}},
        ReadCase{u"2024年1月", {}}, ReadCase{u"2024年1月15日日", {}}, ReadCase{u"2024年 1月15日", {}},
        ReadCase{u"24年1月15日", {}}, ReadCase{u"2024,1,15", {}},
        ReadCase{u"20240115", QDate(2024, 1, 15)}, ReadCase{u"  2024-01-15 ", QDate(2024, 1, 15)},
        ReadCase{u" 20240229", QDate(2024, 2, 29)}, ReadCase{u"2024-12-31", QDate(2024, 12, 31)},
        ReadCase{u"0001-01-01", {}}, // before the least day
        // Texts that name no day.
        ReadCase{u"205-3-1", {}}, ReadCase{u"24-01-15", {}}, ReadCase{u"20245-01-15", {}},
        ReadCase{u"2025-02-29", {}}, ReadCase{u"20250229", {}}, ReadCase{u"2025-13-01", {}},
        ReadCase{u"2025-00-10", {}}, ReadCase{u"2025-01-00", {}}, ReadCase{u"2025-01-32", {}},
        ReadCase{u"2025-04-31", {}}, ReadCase{u"2025-0-15", {}}, ReadCase{u"2025--15", {}},
        ReadCase{u"2025-01-", {}}, ReadCase{u"2025-001-15", {}}, ReadCase{u"2025-01-015", {}},
        ReadCase{u"2025-01-15x", {}}, ReadCase{u"2025-01-15-", {}}, ReadCase{u"2025  1 15", {}},
        ReadCase{u"2025_01_15", {}}, ReadCase{u"+2025-01-15", {}}, ReadCase{u"2025115", {}},
        ReadCase{u"202501150", {}}, ReadCase{u"", {}}, ReadCase{u"   ", {}},
        ReadCase{u"２０２５-01-15", {}}, ReadCase{u"2025-01-1５", {}}));

// A day out of the picker's range names no day; the range's ends do.
TEST(ReadTypedDate, TakesOnlyDaysOfTheRange)
{
    const QDate least(2000, 1, 1);
    const QDate most(2030, 12, 31);
    EXPECT_EQ(ReadTypedDate(u"2000-01-01", least, most), least);
    EXPECT_EQ(ReadTypedDate(u"2030/12/31", least, most), most);
    EXPECT_EQ(ReadTypedDate(u"1999-12-31", least, most), std::nullopt);
    EXPECT_EQ(ReadTypedDate(u"20310101", least, most), std::nullopt);
}

// What the user does, one character a step: a digit or any other character not named here
// is typed; y, m and d click into the year, month and day; L and R
// are the left and right arrows; A is Ctrl+A, B Backspace and X Delete.
void Play(DateTyping& typing, QStringView steps)
{
    for (const QChar step : steps) {
        switch (step.unicode()) {
        case u'y': typing.select(DateTyping::Year); break;
        case u'm': typing.select(DateTyping::Month); break;
        case u'd': typing.select(DateTyping::Day); break;
        case u'L': typing.moveLeft(); break;
        case u'R': typing.moveRight(); break;
        case u'A': typing.selectAll(); break;
        case u'B': typing.backspace(); break;
        case u'X': typing.deleteSelection(); break;
        default: typing.type(step); break;
        }
    }
}

struct TypingCase {
    const char* name;
    QDate shown;            // the date shown before, the year selected (as after Tab)
    const char16_t* steps;  // see Play
    const char* text;       // the text shown after the steps
    QDate taken;            // what the text names; null: no day
};

void PrintTo(const TypingCase& c, std::ostream* os)
{
    *os << c.name;
}

class DateTypingTest : public ::testing::TestWithParam<TypingCase> {};

TEST_P(DateTypingTest, ShowsTheTextTypedAndNamesTheDayOfIt)
{
    const TypingCase& c = GetParam();
    DateTyping typing;
    typing.show(c.shown);
    Play(typing, c.steps);
    EXPECT_EQ(typing.text(), QString::fromLatin1(c.text));
    EXPECT_EQ(ReadTypedDate(typing.text(), kLeast, kMost), c.taken.isValid() ? std::optional(c.taken) : std::nullopt);
}

const QDate kJune15(2025, 6, 15);

INSTANTIATE_TEST_SUITE_P(
    Cases, DateTypingTest,
    ::testing::Values(
        // A whole date typed over the selected year, as people write it.
        TypingCase{"Slashes", kJune15, u"2024/1/15", "2024-01-15", QDate(2024, 1, 15)},
        TypingCase{"Points", kJune15, u"2024.1.15", "2024-01-15", QDate(2024, 1, 15)},
        TypingCase{"Blanks", kJune15, u"2024 1 15", "2024-01-15", QDate(2024, 1, 15)},
        TypingCase{"Dashes", kJune15, u"2024-01-15", "2024-01-15", QDate(2024, 1, 15)},
        TypingCase{"EightDigits", kJune15, u"20240115", "2024-01-15", QDate(2024, 1, 15)},
        TypingCase{"LastDayLeftOneDigit", kJune15, u"2024-1-5", "2024-01-5", QDate(2024, 1, 5)},
        TypingCase{"FullWidthDigits", kJune15, u"２０２４/１/１５", "2024-01-15", QDate(2024, 1, 15)},
        TypingCase{"FullWidthSeparators", kJune15, u"２０２４－１－５", "2024-01-5", QDate(2024, 1, 5)},
        TypingCase{"FullWidthSlashesPointsAndBlank", kJune15, u"2024／1．5", "2024-01-5", QDate(2024, 1, 5)},
        TypingCase{"IdeographicBlank", kJune15, u"2024\u30001\u300015", "2024-01-15", QDate(2024, 1, 15)},
        // 年, 月 and 日 end their sections as a separator does; so does every other character.
        TypingCase{"YearMonthDayMarks", kJune15, u"2024年1月15日", "2024-01-15", QDate(2024, 1, 15)},
        TypingCase{"YearMonthMarksNoDayMark", kJune15, u"2024年1月15", "2024-01-15", QDate(2024, 1, 15)},
        TypingCase{"DayMarkEndsAOneDigitDay", kJune15, u"2024年10月5日", "2024-10-05", QDate(2024, 10, 5)},
        TypingCase{"Commas", kJune15, u"2024,1,15", "2024-01-15", QDate(2024, 1, 15)},
        TypingCase{"FullWidthComma", kJune15, u"2024，1，5", "2024-01-5", QDate(2024, 1, 5)},
        TypingCase{"Letters", kJune15, u"2024x3q7", "2024-03-7", QDate(2024, 3, 7)},
        TypingCase{"LetterAfterShortYear", kJune15, u"20x5", "20-5-15", {}},
        TypingCase{"LettersBetweenEveryDigit", kJune15, u"2q0w2e4", "2-00-4", {}},
        TypingCase{"DayDigitsKeptApart", kJune15, u"d1x5", "2025-06-5", QDate(2025, 6, 5)},
        TypingCase{"MonthMarkAfterAClick", kJune15, u"m1月5", "2025-01-5", QDate(2025, 1, 5)},
        TypingCase{"MarkBeforeAnyDigitDropped", kJune15, u"年2024年", "2024-06-15", QDate(2024, 6, 15)},
        TypingCase{"SeparatorBeforeAnyDigitDropped", kJune15, u"-/2024", "2024-06-15", QDate(2024, 6, 15)},
        TypingCase{"YearOnly", kJune15, u"2026", "2026-06-15", QDate(2026, 6, 15)},
        // A slip: the short year stays short, and names no day.
        TypingCase{"ShortYear", kJune15, u"205-3-1", "205-03-1", {}},
        TypingCase{"TwoDigitYear", kJune15, u"25/3/1", "25-03-1", {}},
        TypingCase{"NoLeapDay", kJune15, u"2025-02-29", "2025-02-29", {}},
        TypingCase{"NoLeapDayInEightDigits", kJune15, u"20250229", "2025-02-29", {}},
        TypingCase{"LeapDay", kJune15, u"2024-2-29", "2024-02-29", QDate(2024, 2, 29)},
        TypingCase{"MonthThirteen", kJune15, u"2025-13-01", "2025-13-01", {}},
        TypingCase{"MixedSeparators", kJune15, u"2025-1131", "2025-11-31", {}},
        TypingCase{"MonthLeftHalfTyped", kJune15, u"2024-0", "2024-0-15", {}},
        // Typing into one section after a click: the other sections keep their digits.
        TypingCase{"MonthThenArrowsAway", QDate(2025, 1, 31), u"m2RR", "2025-2-31", {}},
        TypingCase{"MonthThenSeparator", QDate(2025, 1, 31), u"m2-", "2025-02-31", {}},
        TypingCase{"MonthWhole", QDate(2025, 1, 31), u"m02", "2025-02-31", {}},
        TypingCase{"MonthThatHasTheDay", QDate(2025, 3, 30), u"m04", "2025-04-30", QDate(2025, 4, 30)},
        TypingCase{"DayOneDigit", kJune15, u"d5", "2025-06-5", QDate(2025, 6, 5)},
        TypingCase{"DayClickedAgain", kJune15, u"d5d20", "2025-06-20", QDate(2025, 6, 20)},
        TypingCase{"DayThirtyFirstOfJune", kJune15, u"d31", "2025-06-31", {}},
        TypingCase{"FullDayTypedOver", QDate(2025, 7, 15), u"d315", "2025-07-5", QDate(2025, 7, 5)},
        TypingCase{"YearClickedTypedShort", kJune15, u"y20", "20-06-15", {}},
        TypingCase{"ArrowsLeaveTheDigits", kJune15, u"m1LRRL", "2025-1-15", QDate(2025, 1, 15)},
        TypingCase{"ArrowsStopAtTheEnds", kJune15, u"LLL9RRRRR7", "9-06-7", {}},
        // Ctrl+A: the next digit starts the text anew.
        TypingCase{"AllThenOneDigit", kJune15, u"A2", "2--", {}},
        TypingCase{"AllThenDate", kJune15, u"m5A2024115", "2024-11-5", QDate(2024, 11, 5)},
        // Backspace and Delete remove what they remove, and nothing else.
        TypingCase{"BackspaceOverTheDay", kJune15, u"dB", "2025-06-", {}},
        TypingCase{"BackspaceIntoTheMonth", kJune15, u"dBB720", "2025-07-20", QDate(2025, 7, 20)},
        TypingCase{"BackspaceAfterADigit", kJune15, u"d3B4", "2025-06-4", QDate(2025, 6, 4)},
        TypingCase{"BackspaceAll", kJune15, u"ABBB", "--", {}},
        TypingCase{"BackspaceFromAnEmptySelectedMonth", kJune15, u"A2024B", "202--", {}},
        TypingCase{"BackspaceAfterDeletingTheMonth", kJune15, u"mXmB", "202--15", {}},
        TypingCase{"BackspaceStopsAtTheStart", kJune15, u"yBBBB2025", "2025-06-15", QDate(2025, 6, 15)},
        TypingCase{"DeleteTheMonth", kJune15, u"mX", "2025--15", {}},
        TypingCase{"DeleteWithNothingSelected", kJune15, u"d1X", "2025-06-1", QDate(2025, 6, 1)}),
    [](const ::testing::TestParamInfo<TypingCase>& info) { return std::string(info.param.name); });

struct PasteCase {
    const char* name;
    const char16_t* before;  // steps (see Play) from 2025-06-15 shown, the year selected
    const char16_t* pasted;
    const char* text;        // the text shown after the paste
    DateTyping::Cursor cursor;
    bool edited;
};

void PrintTo(const PasteCase& c, std::ostream* os)
{
    *os << c.name;
}

class DateTypingPaste : public ::testing::TestWithParam<PasteCase> {};

// A pasted day replaces the whole date wherever the typing stands; digits are typed into
// the section; anything else changes nothing.
TEST_P(DateTypingPaste, ReplacesTheDateTypesDigitsOrChangesNothing)
{
    const PasteCase& c = GetParam();
    DateTyping typing;
    typing.show(kJune15);
    Play(typing, c.before);
    typing.paste(QString::fromUtf16(c.pasted), QDate(1752, 9, 14), QDate(2030, 12, 31));
    EXPECT_EQ(typing.text(), QString::fromLatin1(c.text));
    EXPECT_EQ(typing.cursor(), c.cursor);
    EXPECT_EQ(typing.edited(), c.edited);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DateTypingPaste,
    ::testing::Values(
        PasteCase{"DayIntoTheDay", u"d", u"2024-07-08", "2024-07-08", {10, 0}, true},
        PasteCase{"DayIntoTheMonth", u"m", u"2024-07-08", "2024-07-08", {10, 0}, true},
        PasteCase{"DayOverAHalfTypedMonth", u"m1", u"2024/7/8", "2024-07-08", {10, 0}, true},
        PasteCase{"DayOverAll", u"A", u"20240708", "2024-07-08", {10, 0}, true},
        PasteCase{"DayWrittenWithMarks", u"d", u"2024年7月8日", "2024-07-08", {10, 0}, true},
        PasteCase{"DayWithALineEnd", u"y", u" 2024-07-08\n", "2024-07-08", {10, 0}, true},
        PasteCase{"DayInFullWidth", u"d", u"２０２４－０７－０８", "2024-07-08", {10, 0}, true},
        PasteCase{"TheDayShown", u"d", u"2025-06-15", "2025-06-15", {10, 0}, false},
        PasteCase{"DigitsIntoTheDay", u"d", u"08", "2025-06-08", {10, 0}, true},
        PasteCase{"DigitsIntoTheMonthMoveOn", u"m", u"07", "2025-07-15", {8, 2}, true},
        PasteCase{"DigitsRunOnAsTyped", u"m", u"0708", "2025-07-08", {10, 0}, true},
        PasteCase{"OneDigitAfterOne", u"d1", u"5", "2025-06-15", {10, 0}, true},
        PasteCase{"FullWidthDigits", u"d", u"２５", "2025-06-25", {10, 0}, true},
        PasteCase{"NoSuchDay", u"d", u"2025-02-29", "2025-06-15", {8, 2}, false},
        PasteCase{"OutOfTheRange", u"d", u"2031-01-01", "2025-06-15", {8, 2}, false},
        PasteCase{"DigitsAndALetter", u"d", u"1a", "2025-06-15", {8, 2}, false},
        PasteCase{"Words", u"m", u"七月", "2025-06-15", {5, 2}, false},
        PasteCase{"Nothing", u"d", u"", "2025-06-15", {8, 2}, false},
        PasteCase{"Blanks", u"d", u"  ", "2025-06-15", {8, 2}, false}),
    [](const ::testing::TestParamInfo<PasteCase>& info) { return std::string(info.param.name); });

// Where the cursor stands: the section the typing goes into is selected until a digit goes
// into it; then the cursor follows the digits.
TEST(DateTyping, SelectsTheSectionTheTypingGoesInto)
{
    DateTyping typing;
    typing.show(QDate(2025, 6, 15));
    EXPECT_EQ(typing.cursor(), (DateTyping::Cursor{0, 4}));
    EXPECT_FALSE(typing.edited());
    Play(typing, u"2024");
    EXPECT_EQ(typing.current(), DateTyping::Month);
    EXPECT_EQ(typing.cursor(), (DateTyping::Cursor{5, 2}));
    EXPECT_TRUE(typing.edited());
    Play(typing, u"1");
    EXPECT_EQ(typing.cursor(), (DateTyping::Cursor{6, 0}));
    Play(typing, u"/");
    EXPECT_EQ(typing.cursor(), (DateTyping::Cursor{8, 2}));
    Play(typing, u"A");
    EXPECT_EQ(typing.cursor(), (DateTyping::Cursor{0, 10}));
    Play(typing, u"d");
    EXPECT_EQ(typing.cursor(), (DateTyping::Cursor{8, 2}));

    // A click: on a separator it belongs to the section before.
    typing.show(QDate(2025, 6, 15));
    Play(typing, u"d5");
    ASSERT_EQ(typing.text(), QStringLiteral("2025-06-5"));
    const DateTyping::Section expected[] = {DateTyping::Year,  DateTyping::Year,  DateTyping::Year, DateTyping::Year,
                                            DateTyping::Year,  DateTyping::Month, DateTyping::Month, DateTyping::Month,
                                            DateTyping::Day,   DateTyping::Day};
    for (int position = 0; position <= 9; ++position)
        EXPECT_EQ(typing.sectionAt(position), expected[position]) << position;
}

// Moving the cursor, selecting and clicking never change the text.
TEST(DateTyping, MovingNeverChangesTheDigits)
{
    DateTyping typing;
    typing.show(QDate(2025, 6, 15));
    Play(typing, u"m3");
    const QString before = typing.text();
    Play(typing, u"LRLyRdmRRLA");
    EXPECT_EQ(typing.text(), before);
    EXPECT_EQ(before, QStringLiteral("2025-3-15"));
}

} // namespace

} // namespace kestrune
