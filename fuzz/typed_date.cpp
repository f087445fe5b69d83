// Typed dates: the reader of a whole typed date, and the model of a date picker's typing.
// Properties of the reader, on the input as text, on texts shaped like dates made from its
// bytes, and on every text the typing shows:
// - it agrees with a plain reading (blanks around the text left out: eight digits yyyyMMdd,
//   runs of 4, 1-2 and 1-2 digits joined by single separators "-", "/", "." or " ", or
//   the same runs as 4年1-2月1-2 with 日 or not) and gives only real days from least to
//   most, both ends included;
// - blanks added around a text change nothing, and a day's own "yyyy-MM-dd" and
//   "yyyyMMdd" read back to it.
// Properties of the typing, the input's bytes being the user's keys and clicks (one a byte)
// from a shown date:
// - the text is a year, a month and a day of at most 4, 2 and 2 ASCII digits joined by "-";
//   the cursor is the whole text, the current section, or a caret after its digits;
// - show() shows the day as "yyyy-MM-dd", the year selected and nothing edited;
// - a click lands in the section that the separators before it name; selecting, Ctrl+A and
//   the arrows change only the cursor;
// - a digit (ASCII or full-width) goes into the current section, replacing it when it is
//   selected or full, or starts the date anew when all is selected; a full section moves
//   the typing on to the next one, selected;
// - any other character (a separator, ASCII or full-width, 年, 月, 日, a letter, a sign)
//   after a digit typed into the section (or left in it by Backspace) ends the section, a
//   lone month or day digit taking a 0 before it, and moves on; before any, just after a
//   move to the section, it is dropped;
// - digits that another character separated never share a section: a digit typed just
//   after one is alone in its section;
// - a paste of a text the reader takes (as it stands, or with full-width characters in
//   their plain forms) shows exactly that day, the caret after it; digits alone go in as
//   typed one by one; any other paste changes nothing;
// - Backspace and Delete remove what is selected, and Backspace at a caret the digit before
//   it (across the separator from an empty section);
// - edited() says whether the text has differed from the shown one since show();
// - a text that reads as a day is that day's "yyyy-MM-dd" once the day is shown.
#include "FuzzInput.h"

#include "reports/common/TypedDate.h"

#include <algorithm>
#include <optional>
#include <utility>

using namespace kestrune;
using kestrune::fuzz::Check;

namespace {

const QDate kLeast(1752, 9, 14);
const QDate kMost(9999, 12, 31);

bool IsAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool AllAsciiDigits(const QString& text)
{
    return std::all_of(text.begin(), text.end(), IsAsciiDigit);
}

QString Written(const std::optional<QDate>& day)
{
    return day ? day->toString(u"yyyy-MM-dd") : QStringLiteral("no day");
}

// The day the text names, read the plain way: split into its year, month and day.
std::optional<QDate> PlainReading(const QString& text, QDate least, QDate most)
{
    const QString bare = text.trimmed();
    QStringList parts;
    const qsizetype yearMark = bare.indexOf(u'年');
    const qsizetype monthMark = bare.indexOf(u'月');
    if (bare.size() == 8 && AllAsciiDigits(bare)) {
        parts << bare.mid(0, 4) << bare.mid(4, 2) << bare.mid(6, 2);
    } else if (yearMark >= 0 && monthMark > yearMark) {
        QString day = bare.mid(monthMark + 1);
        if (day.endsWith(u'日'))
            day.chop(1);
        parts << bare.left(yearMark) << bare.mid(yearMark + 1, monthMark - yearMark - 1) << day;
    } else {
        parts << QString();
        for (QChar c : bare) {
            if (c == u'-' || c == u'/' || c == u'.' || c == u' ')
                parts << QString();
            else
                parts.last().append(c);
        }
    }
    if (parts.size() != 3 || !std::all_of(parts.begin(), parts.end(), AllAsciiDigits) || parts[0].size() != 4
        || parts[1].isEmpty() || parts[1].size() > 2 || parts[2].isEmpty() || parts[2].size() > 2)
        return std::nullopt;
    const QDate day(parts[0].toInt(), parts[1].toInt(), parts[2].toInt());
    if (!day.isValid() || day < least || day > most)
        return std::nullopt;
    return day;
}

void CheckReading(const QString& text)
{
    const std::optional<QDate> read = ReadTypedDate(text, kLeast, kMost);
    Check(!read || (read->isValid() && *read >= kLeast && *read <= kMost), "a day read is a real day of the range",
          text, Written(read));
    const std::optional<QDate> plain = PlainReading(text, kLeast, kMost);
    Check(read == plain, "the reading agrees with the plain one", text, Written(read), Written(plain));
    const QString blanks = QStringLiteral(" \t") + text + QStringLiteral("\u3000\n");
    const std::optional<QDate> blanked = ReadTypedDate(blanks, kLeast, kMost);
    Check(blanked == read, "blanks around the text change nothing", text, Written(blanked), Written(read));
    if (!read)
        return;

    const QDate day = *read;
    const std::optional<QDate> alone = ReadTypedDate(text, day, day);
    Check(alone == day, "a range of the day alone takes it", text, Written(alone), Written(day));
    const std::optional<QDate> fromNext = ReadTypedDate(text, day.addDays(1), kMost);
    Check(!fromNext, "a day before the least is not read", text, Written(fromNext));
    const std::optional<QDate> toPrevious = ReadTypedDate(text, kLeast, day.addDays(-1));
    Check(!toPrevious, "a day after the most is not read", text, Written(toPrevious));
    for (const char16_t* format : {u"yyyy-MM-dd", u"yyyyMMdd"}) {
        const QString own = day.toString(QStringView(format));
        const std::optional<QDate> back = ReadTypedDate(own, kLeast, kMost);
        Check(back == day, "a day's own text reads back to it", own, Written(back), Written(day));
    }
}

// Texts shaped like typed dates, made from the bytes so that nearly every input gives some
// near a date's text: three runs of 0 to 5 digits joined by a separator, by none, by two or
// by another character, and blanks or none around them.
QStringList DateShapedTexts(const std::uint8_t* data, std::size_t size)
{
    static const char16_t* const joins[] = {u"-", u"/", u".", u" ", u"", u"--", u"_", u"\uFF0D", u"年", u"月", u"日"};
    static const char16_t* const blanks[] = {u"", u"", u" ", u"\t\u3000"};
    std::size_t k = 0;
    const auto next = [&] { return k < size ? data[k++] : 0; };
    QStringList texts;
    while (k < size) {
        QString text = QStringView(blanks[next() % std::size(blanks)]).toString();
        for (int run = 0; run < 3; ++run) {
            if (run > 0)
                text += QStringView(joins[next() % std::size(joins)]);
            const int length = next() % 6;
            for (int digit = 0; digit < length; ++digit)
                text += QChar(u'0' + next() % 10);
        }
        if (next() % 4 == 0)
            text += u'日';
        text += QStringView(blanks[next() % std::size(blanks)]);
        texts << text;
    }
    return texts;
}

const char* const kSectionNames[] = {"year", "month", "day"};

int FullLength(int section)
{
    return section == DateTyping::Year ? 4 : 2;
}

// What the typing shows after a step.
struct Seen {
    QString text;
    QStringList sections; // the digits of the year, month and day
    DateTyping::Cursor cursor;
    int current = DateTyping::Year;
    bool edited = false;
    QString picture; // drawn once the cursor is known to lie within the text

    int start(int section) const
    {
        int at = 0;
        for (int s = 0; s < section; ++s)
            at += int(sections[s].size()) + 1;
        return at;
    }
    int end(int section) const { return start(section) + int(sections[section].size()); }
    DateTyping::Cursor selected(int section) const { return {start(section), int(sections[section].size())}; }
    DateTyping::Cursor caret(int section) const { return {end(section), 0}; }
    DateTyping::Cursor all() const { return {0, int(text.size())}; }
    bool allSelected() const { return cursor == all(); }

    // The text with the selection in brackets or the caret as "|", and the current section.
    QString draw() const
    {
        QString shown = text;
        if (cursor.length == 0) {
            shown.insert(cursor.start, u'|');
        } else {
            shown.insert(cursor.start + cursor.length, u']');
            shown.insert(cursor.start, u'[');
        }
        return shown + u' ' + QLatin1String(kSectionNames[current]);
    }
};

QString Picture(const QStringList& sections, DateTyping::Cursor cursor, int current)
{
    Seen seen;
    seen.text = sections.join(u'-');
    seen.sections = sections;
    seen.cursor = cursor;
    seen.current = current;
    return seen.draw();
}

// The next separator typed: dropped when no digit has gone into the section since the
// typing came to it (just after a move to it, or when it is empty), else ending it.
enum class NextSeparator { Dropped, EndsSection };

class Typist {
public:
    // `pastes`: the texts a paste step may paste.
    Typist(QDate day, QStringList pastes) : mPastes(std::move(pastes))
    {
        mPastes << QStringLiteral("2024年7月8日") << QStringLiteral("20240708") << QStringLiteral("15")
                << QStringLiteral("\uFF12\uFF15") << QStringLiteral("七月");
        show(day);
    }

    void step(std::uint8_t byte)
    {
        const int value = byte / 16;
        const Seen before = mSeen;
        switch (byte % 16) {
        case 0:
        case 1:
        case 2:
        case 3:
            typeDigit(before, QChar(u'0' + value % 10), value % 10);
            break;
        case 4: // a full-width digit, as an input method gives it
            typeDigit(before, QChar(0xFF10 + value % 10), value % 10);
            break;
        case 5:
            typeSeparator(before, QChar(u"-/. "[value % 4]));
            break;
        case 6: // a full-width separator, as an input method gives it
            typeSeparator(before, QChar(u"\uFF0D\uFF0F\uFF0E\u3000"[value % 4]));
            break;
        case 7: {
            static const char16_t others[] = {u'年', u'月', u'日', u'a', u'Z', u'+', u':', u'，'};
            typeSeparator(before, QChar(others[value % std::size(others)]));
            break;
        }
        case 8: {
            const auto section = DateTyping::Section(value % 3);
            act(QStringLiteral("select %1").arg(QLatin1String(kSectionNames[section])),
                [&] { mTyping.select(section); });
            checkSelected(before, section, "selecting a section selects it and changes only the cursor");
            break;
        }
        case 9:
            act(QStringLiteral("select all"), [&] { mTyping.selectAll(); });
            Check(mSeen.text == before.text && mSeen.allSelected() && mSeen.current == DateTyping::Year
                      && mSeen.edited == before.edited,
                  "Ctrl+A selects the whole text and changes only the cursor", mLog, mSeen.picture);
            mNextSeparator = NextSeparator::Dropped;
            break;
        case 10:
            act(QStringLiteral("left"), [&] { mTyping.moveLeft(); });
            checkSelected(before, std::max(before.current - 1, int(DateTyping::Year)),
                          "the left arrow selects the section before and changes only the cursor");
            break;
        case 11:
            act(QStringLiteral("right"), [&] { mTyping.moveRight(); });
            checkSelected(before, std::min(before.current + 1, int(DateTyping::Day)),
                          "the right arrow selects the section after and changes only the cursor");
            break;
        case 12:
            act(QStringLiteral("backspace"), [&] { mTyping.backspace(); });
            checkBackspace(before);
            // The digits left before the caret are the section being typed.
            mNextSeparator =
                mSeen.sections[mSeen.current].isEmpty() ? NextSeparator::Dropped : NextSeparator::EndsSection;
            break;
        case 13:
            act(QStringLiteral("delete"), [&] { mTyping.deleteSelection(); });
            if (before.cursor.length == 0)
                Check(mSeen.text == before.text && mSeen.cursor == before.cursor && mSeen.current == before.current
                          && mSeen.edited == before.edited,
                      "Delete at a caret changes nothing", mLog, mSeen.picture, before.picture);
            else
                checkRemoved(before, "Delete removes what is selected");
            if (mSeen.sections[mSeen.current].isEmpty())
                mNextSeparator = NextSeparator::Dropped;
            break;
        case 14: {
            // Positions from before the text to past its end.
            const int position = value - 2;
            const DateTyping::Section section = mTyping.sectionAt(position);
            act(QStringLiteral("click %1").arg(position), [&] { mTyping.select(section); });
            const int separators = int(before.text.left(std::clamp(position, 0, int(before.text.size()))).count(u'-'));
            Check(section == separators, "a click lands in the section the separators before it name", mLog,
                  QLatin1String(kSectionNames[section]), QLatin1String(kSectionNames[separators]));
            checkSelected(before, section, "a click selects the section and changes only the cursor");
            break;
        }
        case 15: {
            if (value >= 8) {
                paste(before, mPastes[value % mPastes.size()]);
                break;
            }
            // The day the text reads as, or another day of the range.
            static const QDate others[] = {
                kLeast, kMost, QDate(2024, 2, 29), QDate(2000, 1, 1), QDate(1999, 12, 31), QDate(2025, 10, 5)};
            show(ReadTypedDate(before.text, kLeast, kMost).value_or(others[value % std::size(others)]));
            break;
        }
        }
        mAfterOtherCharacter = (byte % 16 >= 5 && byte % 16 <= 7);
    }

private:
    // Does a step, then checks what holds after every one.
    template <typename Step>
    void act(const QString& name, Step step)
    {
        mLog += (mLog.isEmpty() ? QString() : QStringLiteral(", ")) + name;
        step();
        look();
    }

    void look()
    {
        mSeen.text = mTyping.text();
        mSeen.cursor = mTyping.cursor();
        mSeen.current = mTyping.current();
        mSeen.edited = mTyping.edited();
        const QString& text = mSeen.text;

        mSeen.sections = text.split(u'-');
        Check(mSeen.sections.size() == 3 && std::all_of(mSeen.sections.begin(), mSeen.sections.end(), AllAsciiDigits),
              "the text is three sections of ASCII digits joined by two \"-\"", mLog, text);
        for (int s = 0; s < 3; ++s)
            Check(mSeen.sections[s].size() <= FullLength(s), "no section is longer than it can be", mLog, text);

        const DateTyping::Cursor cursor = mSeen.cursor;
        Check(cursor.start >= 0 && cursor.length >= 0 && cursor.start + cursor.length <= text.size(),
              "the cursor lies within the text", mLog,
              text + QStringLiteral(" from %1, %2 long").arg(cursor.start).arg(cursor.length));
        mSeen.picture = mSeen.draw();
        Check(mSeen.allSelected() || cursor == mSeen.selected(mSeen.current) || cursor == mSeen.caret(mSeen.current),
              "the cursor is the whole text, the current section or a caret after its digits", mLog, mSeen.picture);

        mDiffered = mDiffered || text != mShownText;
        Check(mSeen.edited == mDiffered, "edited() says whether the text has differed from the shown one since show()",
              mLog, mSeen.picture, mDiffered ? QStringLiteral("edited") : QStringLiteral("not edited"));

        if (text == mReadText)
            return;
        mReadText = text;
        CheckReading(text);
        if (const std::optional<QDate> day = ReadTypedDate(text, kLeast, kMost)) {
            DateTyping again;
            again.show(*day);
            Check(again.text() == day->toString(u"yyyy-MM-dd"), "a day read from the text shows as yyyy-MM-dd", mLog,
                  again.text(), day->toString(u"yyyy-MM-dd"));
        }
    }

    void show(QDate day)
    {
        act(QStringLiteral("show %1").arg(Written(day)), [&] {
            mTyping.show(day);
            mShownText = mTyping.text();
            mDiffered = false;
        });
        const QString written = day.toString(u"yyyy-MM-dd");
        Check(mSeen.text == written && mSeen.cursor == mSeen.selected(DateTyping::Year)
                  && mSeen.current == DateTyping::Year && !mSeen.edited,
              "show() shows the day, the year selected and nothing edited", mLog, mSeen.picture, written);
        const std::optional<QDate> back = ReadTypedDate(mSeen.text, kLeast, kMost);
        Check(back == day, "a day shown reads back to it", mLog, Written(back), written);
        mNextSeparator = NextSeparator::Dropped;
    }

    void checkSelected(const Seen& before, int section, const char* property)
    {
        Check(mSeen.text == before.text && mSeen.current == section && mSeen.cursor == mSeen.selected(section)
                  && mSeen.edited == before.edited,
              property, mLog, mSeen.picture, Picture(before.sections, before.selected(section), section));
        mNextSeparator = NextSeparator::Dropped;
    }

    void typeDigit(const Seen& before, QChar typed, int value)
    {
        const QChar digit(u'0' + value);
        act(QStringLiteral("type '%1'").arg(typed), [&] { mTyping.type(typed); });

        QStringList sections = before.sections;
        const int current = before.current;
        if (before.allSelected())
            sections = {QString(digit), QString(), QString()};
        else if (before.cursor.length > 0 || sections[current].size() == FullLength(current))
            sections[current] = digit;
        else
            sections[current] += digit;
        const int section = before.allSelected() ? int(DateTyping::Year) : current;
        const bool movesOn = sections[section].size() == FullLength(section) && section != DateTyping::Day;
        Seen expected;
        expected.sections = sections;
        const int next = movesOn ? section + 1 : section;
        const DateTyping::Cursor cursor = movesOn ? expected.selected(next) : expected.caret(next);
        Check(mSeen.sections == sections && mSeen.current == next && mSeen.cursor == cursor,
              "a digit goes into the current section, the whole text when all is selected", mLog, mSeen.picture,
              Picture(sections, cursor, next));
        Check(!mAfterOtherCharacter || mSeen.sections[section] == QString(digit),
              "a digit typed after another character is alone in its section", mLog, mSeen.picture);
        mNextSeparator = movesOn ? NextSeparator::Dropped : NextSeparator::EndsSection;
    }

    void typeSeparator(const Seen& before, QChar separator)
    {
        act(QStringLiteral("type '%1'").arg(separator), [&] { mTyping.type(separator); });
        const int current = before.current;
        QStringList ended = before.sections;
        if (current != DateTyping::Year && ended[current].size() == 1)
            ended[current].prepend(u'0');
        Seen expected;
        expected.sections = ended;
        const int next = std::min(current + 1, int(DateTyping::Day));
        const DateTyping::Cursor endedCursor = next == current ? expected.caret(current) : expected.selected(next);

        const bool dropped = mSeen.text == before.text && mSeen.cursor == before.cursor && mSeen.current == current;
        const bool endsSection = mSeen.sections == ended && mSeen.cursor == endedCursor && mSeen.current == next;
        switch (mNextSeparator) {
        case NextSeparator::Dropped:
            Check(dropped, "a separator before any digit typed into the section is dropped", mLog, mSeen.picture,
                  before.picture);
            break;
        case NextSeparator::EndsSection:
            Check(endsSection, "a separator after a digit typed into the section ends it and moves on", mLog,
                  mSeen.picture, Picture(ended, endedCursor, next));
            break;
        }
        mNextSeparator = NextSeparator::Dropped;
    }

    void paste(const Seen& before, const QString& pasted)
    {
        DateTyping typedInstead = mTyping;
        act(QStringLiteral("paste \"%1\"").arg(pasted), [&] { mTyping.paste(pasted, kLeast, kMost); });
        const std::optional<QDate> asItStands = ReadTypedDate(pasted, kLeast, kMost);
        const QString plain = pasted.normalized(QString::NormalizationForm_KC);
        const std::optional<QDate> day = ReadTypedDate(plain, kLeast, kMost);
        Check(!asItStands || day == asItStands, "a text the reader takes reads the same in its plain form", mLog,
              Written(asItStands), Written(day));
        if (day) {
            const QString written = day->toString(u"yyyy-MM-dd");
            Check(mSeen.text == written && mSeen.current == DateTyping::Day && mSeen.cursor == mSeen.caret(DateTyping::Day),
                  "a pasted day shows as that day, the caret after it", mLog, mSeen.picture, written);
            Check(ReadTypedDate(mSeen.text, kLeast, kMost) == day, "a pasted day reads back to it", mLog, mSeen.text);
            mNextSeparator = NextSeparator::Dropped;
            return;
        }
        const QString digits = plain.trimmed();
        if (digits.isEmpty() || !AllAsciiDigits(digits)) {
            Check(mSeen.text == before.text && mSeen.cursor == before.cursor && mSeen.current == before.current
                      && mSeen.edited == before.edited,
                  "a paste that is no day and no digits changes nothing", mLog, mSeen.picture, before.picture);
            return;
        }
        for (const QChar digit : digits)
            typedInstead.type(digit);
        Check(mSeen.text == typedInstead.text() && mSeen.cursor == typedInstead.cursor()
                  && mSeen.current == typedInstead.current(),
              "pasted digits go in as typed one by one", mLog, mSeen.picture, typedInstead.text());
        // The typing moved on to a section, selected (and maybe empty), or stays at a caret
        // after the digits it typed.
        mNextSeparator = mSeen.cursor.length > 0 || mSeen.sections[mSeen.current].isEmpty() ? NextSeparator::Dropped
                                                                                          : NextSeparator::EndsSection;
    }

    // What is selected is gone: a section's digits, or all of them.
    void checkRemoved(const Seen& before, const char* property)
    {
        const QStringList sections = before.allSelected()
            ? QStringList{QString(), QString(), QString()}
            : QString(before.text).remove(before.cursor.start, before.cursor.length).split(u'-');
        const int current = before.allSelected() ? int(DateTyping::Year) : before.current;
        Seen expected;
        expected.sections = sections;
        Check(mSeen.sections == sections && mSeen.current == current && mSeen.cursor == expected.caret(current),
              property, mLog, mSeen.picture, Picture(sections, expected.caret(current), current));
    }

    void checkBackspace(const Seen& before)
    {
        if (before.cursor.length > 0) {
            checkRemoved(before, "Backspace removes what is selected");
            return;
        }
        // At a caret: the digit before it goes, across the separator from an empty section.
        const int current = before.current;
        if (!before.sections[current].isEmpty()) {
            QStringList sections = before.sections;
            sections[current].chop(1);
            Seen expected;
            expected.sections = sections;
            Check(mSeen.sections == sections && mSeen.current == current && mSeen.cursor == expected.caret(current),
                  "Backspace removes the digit before the caret", mLog, mSeen.picture,
                  Picture(sections, expected.caret(current), current));
            return;
        }
        if (current == DateTyping::Year) {
            Check(mSeen.text == before.text && mSeen.cursor == before.cursor,
                  "Backspace at the start of the text changes nothing", mLog, mSeen.picture, before.picture);
            return;
        }
        // An empty section just selected shows a caret too, and Backspace acts as at one.
        QStringList sections = before.sections;
        sections[current - 1].chop(1);
        Seen expected;
        expected.sections = sections;
        const bool acrossSeparator =
            mSeen.sections == sections && mSeen.current == current - 1 && mSeen.cursor == expected.caret(current - 1);
        Check(acrossSeparator,
              "Backspace from an empty section removes the digit before the separator", mLog, mSeen.picture,
              Picture(sections, expected.caret(current - 1), current - 1));
    }

    DateTyping mTyping;
    Seen mSeen;
    QString mLog; // the steps so far, for the report of a broken property
    QString mShownText;
    QString mReadText; // the last text the reading was checked on
    bool mDiffered = false;
    NextSeparator mNextSeparator = NextSeparator::Dropped;
    // The step before typed a character that is no digit.
    bool mAfterOtherCharacter = false;
    QStringList mPastes;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = kestrune::fuzz::Text(data, size);
    CheckReading(text);
    const QStringList shaped = DateShapedTexts(data, size);
    for (const QString& one : shaped)
        CheckReading(one);

    // The same bytes as keys and clicks, from the day the text reads as (the picker's first
    // day when it reads as none).
    Typist typist(ReadTypedDate(text, kLeast, kMost).value_or(QDate(2000, 1, 1)), QStringList(shaped) << text);
    for (std::size_t k = 0; k < size; ++k)
        typist.step(data[k]);
    return 0;
}
