#pragma once

#include <QChar>
#include <QDate>
#include <QString>
#include <QStringView>

#include <array>
#include <optional>

namespace kestrune {

// The day a typed date names, read from the whole text: a year of four digits, a month and
// a day of one or two digits, each pair separated by "-", "/", "." or a blank
// ("2024-1-15", "2024/01/15", "2024.1.5", "2024 1 15"), or eight digits yyyyMMdd
// ("20240115"), or as dates are written here, "2024年1月15日" (the 日 may be left out);
// blanks around the text are ignored. Nothing when the text names no day
// from `least` to `most`: a short year, a month 13, 2025-02-29, a day out of that range,
// or any other text.
std::optional<QDate> ReadTypedDate(QStringView text, QDate least, QDate most);

// The text of a date picker while the user types it: year, month and day as sections of
// digits shown as "yyyy-MM-dd", and the section the typing goes into. Only the user's keys
// and clicks change it, and no key reads a date from it: what it shows is read whole, by
// ReadTypedDate, once the user is done.
//
// A digit goes into the section being typed; a section that is full (four digits for the
// year, two for the month and the day) moves the typing on to the next one, selected. Any
// other character ("-", "/", ".", a blank, 年, 月, 日, a comma, a letter) ends the section
// being typed, a month or day of one digit taking a 0 before it, and moves on, so digits
// kept apart by it never join in one section; typed when no digit has gone into the
// section yet (just after a full one moved on, say), it is dropped. A selected section, or the
// whole text, is replaced by the next digit typed; so is a full section the cursor stands
// in. Moving to another section never changes the digits of any section.
class DateTyping {
public:
    enum Section { Year, Month, Day };
    static constexpr int kSections = 3;

    // What the cursor covers in text(): a selection from `start` of `length` characters,
    // or, for a length of 0, the cursor at `start`.
    struct Cursor {
        int start = 0;
        int length = 0;
        friend bool operator==(const Cursor&, const Cursor&) = default;
    };

    // Shows `date` as "yyyy-MM-dd", the year selected.
    void show(QDate date);

    QString text() const;
    Cursor cursor() const;
    Section current() const { return mCurrent; }
    // A key or a paste changed the digits since the last show().
    bool edited() const { return mEdited; }

    // The section a click before the character at `position` of text() lands in; a click
    // on a separator belongs to the section before it.
    Section sectionAt(int position) const;

    // A click into a section, Tab, or the arrow keys: the section is selected, for the
    // digits typed next to replace it.
    void select(Section section);
    // Ctrl+A: the whole text is selected; the next digit starts the date anew, from the year.
    void selectAll();
    // The left and right arrows: the section before or after the current one (the current
    // one at either end) is selected.
    void moveLeft();
    void moveRight();

    // A typed character: a digit, or any other character, which ends the section. A
    // full-width digit counts as its plain form.
    void type(QChar character);
    // A paste: a text that names a day from `least` to `most` (any form ReadTypedDate takes,
    // full-width characters as their plain forms) replaces the whole text, the caret after
    // the day; digits alone are typed into the section; any other text changes nothing.
    void paste(QStringView pasted, QDate least, QDate most);
    // Backspace: removes what is selected, or the last digit before the cursor (the last
    // of the section before, from an empty section). Delete: removes what is selected.
    void backspace();
    void deleteSelection();

private:
    enum class Selected { Nothing, CurrentSection, All };

    static std::array<QString, kSections> sectionsOf(QDate date);
    void typeDigit(char digit);
    void endSection();
    void clearSelection();
    int sectionStart(Section section) const;
    static int fullLength(Section section) { return section == Year ? 4 : 2; }

    std::array<QString, kSections> mDigits;
    Section mCurrent = Year;
    Selected mSelected = Selected::CurrentSection;
    // A digit has gone into the current section since the typing came to it.
    bool mTyping = false;
    bool mEdited = false;
};

} // namespace kestrune
