/*
 * Reads a typed date text into a QDate, and keeps the editing state of a date picker as three
 * digit strings with a current section, a selection state and two flags. ReadTypedDate takes
 * either eight bare digits, or a four-digit year followed by month and day kept apart by
 * separators or by 年/月 marks, then checks the date's validity and range. DateTyping's key handlers
 * all change that shared state, and text() and cursor() derive what is shown from it. paste goes
 * through ReadTypedDate first and falls back to typing the digits one by one.
 */
#include "reports/common/TypedDate.h"

#include <algorithm>

namespace kestrune {

namespace {

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isDateSeparator(QChar c)
{
    return c == u'-' || c == u'/' || c == u'.' || c == u' ';
}

// The form a date is written in here: 2024年1月15日, the 日 left out or not.
constexpr QChar kYearMark = u'年';
constexpr QChar kMonthMark = u'月';
constexpr QChar kDayMark = u'日';

// The digits from `from` on, up to `most` of them; `from` moves past them.
QStringView takeDigits(QStringView text, qsizetype& from, qsizetype most)
{
    const qsizetype start = from;
    while (from < text.size() && from - start < most && isAsciiDigit(text[from]))
        ++from;
    return text.mid(start, from - start);
}

// A full-width digit or sign, as an input method may send it, as its plain form.
QChar plainForm(QChar character)
{
    // NFKC maps a full-width '１' to '1'. A character whose normal form is longer than one
    // character is kept as it is.
    const QString plain = QString(character).normalized(QString::NormalizationForm_KC);
    return plain.size() == 1 ? plain.at(0) : character;
}

} // namespace

std::optional<QDate> ReadTypedDate(QStringView text, QDate least, QDate most)
{
    const QStringView trimmed = text.trimmed();
    QStringView year, month, day;
    // Eight bare digits are split by position: "20240115" gives year 2024, month 01 and day 15.
    if (trimmed.size() == 8 && std::all_of(trimmed.begin(), trimmed.end(), isAsciiDigit)) {
        year = trimmed.mid(0, 4);
        month = trimmed.mid(4, 2);
        day = trimmed.mid(6, 2);
    } else {
        qsizetype at = 0;
        year = takeDigits(trimmed, at, 4);
        // The year must be exactly four digits and something must follow it, so "2024" alone or
        // "202-1-1" gives nothing.
        if (year.size() != 4 || at >= trimmed.size())
            return std::nullopt;
        const QChar first = trimmed[at];
        // A 年 after the year means 月 must follow the month; otherwise any of the four separators
        // must follow, so "2024年1-15" is refused.
        const bool marked = first == kYearMark;
        if (!marked && !isDateSeparator(first))
            return std::nullopt;
        month = takeDigits(trimmed, ++at, 2);
        if (month.isEmpty() || at >= trimmed.size()
            || (marked ? trimmed[at] != kMonthMark : !isDateSeparator(trimmed[at])))
            return std::nullopt;
        day = takeDigits(trimmed, ++at, 2);
        if (marked && at < trimmed.size() && trimmed[at] == kDayMark)
            ++at;
        // The whole trimmed text must be used up. In "2024-1-155" the day takes "15" and the last
        // "5" is left over, so nothing is returned.
        if (day.isEmpty() || at != trimmed.size())
            return std::nullopt;
    }
    // isValid rejects impossible days such as 2025-02-29 before the range check.
    const QDate date(year.toInt(), month.toInt(), day.toInt());
    if (!date.isValid() || date < least || date > most)
        return std::nullopt;
    return date;
}

std::array<QString, DateTyping::kSections> DateTyping::sectionsOf(QDate date)
{
    // Sections are zero-padded, so a shown date starts with every section full: 2024-1-5 shows as
    // 2024-01-05.
    return {QString::number(date.year()).rightJustified(4, u'0'), QString::number(date.month()).rightJustified(2, u'0'),
            QString::number(date.day()).rightJustified(2, u'0')};
}

void DateTyping::show(QDate date)
{
    mDigits = sectionsOf(date);
    mEdited = false;
    select(Year);
}

QString DateTyping::text() const
{
    return mDigits[Year] + u'-' + mDigits[Month] + u'-' + mDigits[Day];
}

int DateTyping::sectionStart(Section section) const
{
    int start = 0;
    // Each earlier section adds its current digit count plus one for its '-'. Sections can be
    // short while typing: with year "20", Month starts at 3.
    for (int s = Year; s < section; ++s)
        start += int(mDigits[s].size()) + 1;
    return start;
}

DateTyping::Cursor DateTyping::cursor() const
{
    switch (mSelected) {
    case Selected::All:
        return {0, int(text().size())};
    case Selected::CurrentSection:
        return {sectionStart(mCurrent), int(mDigits[mCurrent].size())};
    case Selected::Nothing:
        break;
    }
    return {sectionStart(mCurrent) + int(mDigits[mCurrent].size()), 0};
}

DateTyping::Section DateTyping::sectionAt(int position) const
{
    // A position one before a section's start is the separator, and it counts toward the section
    // before.
    if (position <= sectionStart(Month) - 1)
        return Year;
    if (position <= sectionStart(Day) - 1)
        return Month;
    return Day;
}

void DateTyping::select(Section section)
{
    mCurrent = section;
    mSelected = Selected::CurrentSection;
    mTyping = false;
}

void DateTyping::selectAll()
{
    mCurrent = Year;
    mSelected = Selected::All;
    mTyping = false;
}

void DateTyping::moveLeft()
{
    select(mCurrent == Year ? Year : Section(mCurrent - 1));
}

void DateTyping::moveRight()
{
    select(mCurrent == Day ? Day : Section(mCurrent + 1));
}

void DateTyping::type(QChar character)
{
    // A full-width digit, as an input method may send it, is the same digit as its plain
    // form.
    const QChar typed = plainForm(character);
    if (isAsciiDigit(typed))
        typeDigit(char(typed.unicode()));
    else
        endSection();
}

void DateTyping::paste(QStringView pasted, QDate least, QDate most)
{
    QString plain = pasted.toString().normalized(QString::NormalizationForm_KC);
    const QString before = text();
    // A whole date replaces every section; mEdited turns true only if the shown text actually
    // changes.
    if (const std::optional<QDate> day = ReadTypedDate(plain, least, most)) {
        mDigits = sectionsOf(*day);
        mEdited = mEdited || text() != before;
        // As after typing the whole date: the caret after the day.
        mCurrent = Day;
        mSelected = Selected::Nothing;
        mTyping = false;
        return;
    }
    plain = plain.trimmed();
    // Text that is neither a date in range nor digits alone, such as "2024-13-01", changes
    // nothing.
    if (plain.isEmpty() || !std::all_of(plain.begin(), plain.end(), isAsciiDigit))
        return;
    const bool edited = mEdited;
    for (const QChar digit : std::as_const(plain))
        typeDigit(char(digit.unicode()));
    // Digits that leave the text as it was have not changed it.
    mEdited = edited || text() != before;
}

void DateTyping::typeDigit(char digit)
{
    // The first digit typed into a selected section or into the whole text clears it. With nothing
    // selected this step does nothing.
    clearSelection();
    QString& digits = mDigits[mCurrent];
    // A full section the cursor stands in starts over, so typing 3 into a month of "12" gives "3".
    if (digits.size() >= fullLength(mCurrent))
        digits.clear();
    digits.append(QLatin1Char(digit));
    mTyping = true;
    mEdited = true;
    // The day stays current when it is full, so any further digits start the day again.
    if (digits.size() == fullLength(mCurrent) && mCurrent != Day)
        select(Section(mCurrent + 1));
}

void DateTyping::endSection()
{
    // A separator typed before any digit has gone into the section, for example just after a full
    // year moved on, is dropped.
    if (!mTyping)
        return;
    QString& digits = mDigits[mCurrent];
    // A one-digit month or day is padded, so typing 1 and then '-' in the month gives "01". The
    // year is kept as it was typed.
    if (mCurrent != Year && digits.size() == 1)
        digits.prepend(u'0');
    if (mCurrent == Day) {
        mTyping = false;
        return;
    }
    select(Section(mCurrent + 1));
}

void DateTyping::clearSelection()
{
    switch (mSelected) {
    case Selected::All:
        // Select-all empties every section and starts the typing again from the year.
        mDigits = {};
        mCurrent = Year;
        break;
    case Selected::CurrentSection:
        mDigits[mCurrent].clear();
        break;
    case Selected::Nothing:
        return;
    }
    mSelected = Selected::Nothing;
    mTyping = false;
    mEdited = true;
}

void DateTyping::backspace()
{
    // A selection removes what it covers; an empty one (a section with no digits left)
    // is only where the cursor stands.
    if (cursor().length > 0) {
        clearSelection();
        return;
    }
    mSelected = Selected::Nothing;
    // From an empty section the deletion reaches back to the last digit of the section before. An
    // empty year has nothing before it.
    if (mDigits[mCurrent].isEmpty()) {
        if (mCurrent == Year)
            return;
        mCurrent = Section(mCurrent - 1);
    }
    QString& digits = mDigits[mCurrent];
    if (digits.isEmpty())
        return;
    digits.chop(1);
    // The section counts as being typed while digits remain, so a separator typed next still pads
    // the section and moves on.
    mTyping = !digits.isEmpty();
    mEdited = true;
}

void DateTyping::deleteSelection()
{
    // With nothing selected, Delete changes nothing, because clearSelection returns early.
    clearSelection();
}

} // namespace kestrune
