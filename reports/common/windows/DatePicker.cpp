#include "reports/common/windows/DatePicker.h"

#include "ports/windows/Messages.h"
#include "reports/common/ReportWindowLogic.h"
#include "reports/common/windows/DropClickThatLeft.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScopedValueRollback>

#include <utility>

namespace kestrune {

namespace {

bool isDigit(const QString& typed)
{
    return typed.size() == 1 && typed.at(0).isDigit();
}

bool isSeparator(const QString& typed)
{
    return typed.size() == 1 && QStringLiteral("-/. ").contains(typed.at(0));
}

// Digits of a whole section in "yyyy-MM-dd".
int sectionDigits(QDateTimeEdit::Section section)
{
    return section == QDateTimeEdit::YearSection ? 4 : 2;
}

// The place of a section in "yyyy-MM-dd", counted from 0.
int sectionIndex(QDateTimeEdit::Section section)
{
    return section == QDateTimeEdit::YearSection ? 0 : section == QDateTimeEdit::MonthSection ? 1 : 2;
}

// What a text of the picker says, read as year, month and day.
enum class TextSays {
    SomethingElse, // not year, month and day (a section is empty): the date edit judges it
    Day,           // names a day the picker can hold
    NoDay,         // year, month and day that name no day ("2025-02-29", "2025-13-01")
};

struct ReadText {
    TextSays says = TextSays::SomethingElse;
    QDate day;
};

ReadText readText(const QString& text, const QDate& least, const QDate& most)
{
    static const QRegularExpression sections(QStringLiteral("^(\\d{1,4})-(\\d{1,2})-(\\d{1,2})$"));
    const QRegularExpressionMatch match = sections.match(text);
    if (!match.hasMatch())
        return {};
    const QDate day(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    if (!day.isValid() || day < least || day > most)
        return {TextSays::NoDay, {}};
    return {TextSays::Day, day};
}

} // namespace

DatePicker::DatePicker(QWidget* parent) : QDateEdit(parent)
{
    setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    setCalendarPopup(true);
    // A date set by the program, picked in the calendar or taken from the text is the one
    // a refused text gives way to; one the date edit takes halfway through a key is not.
    connect(this, &QDateEdit::dateChanged, this, [this](QDate date) {
        if (!mInKey)
            mDateBefore = date;
    });
}

QValidator::State DatePicker::validate(QString& text, int& pos) const
{
    // The date edit reads its sections' places from the text as it judges it: it judges
    // every text, also one it is not allowed to change.
    QString judged = text;
    int judgedPos = pos;
    const QValidator::State state = QDateEdit::validate(judged, judgedPos);
    const ReadText typed = readText(text, minimumDate(), maximumDate());
    if (typed.says == TextSays::NoDay) {
        if (mInKey && mNoDayTyped.isEmpty())
            mNoDayTyped = text;
        return QValidator::Intermediate;
    }
    // The date edit may pad a section ("2025-9-15" to "2025-09-15"), and it moves a day its
    // month lacks to the month's last day, in the text itself: that text stays as typed.
    if (judged != text && typed.says == TextSays::Day
        && readText(judged, minimumDate(), maximumDate()).day != typed.day)
        return state == QValidator::Invalid ? state : QValidator::Intermediate;
    text = judged;
    pos = judgedPos;
    return state;
}

bool DatePicker::TakeShownDate()
{
    const QString shown = lineEdit()->text();
    if (shown == textFromDateTime(dateTime())) {
        mDateBefore = date();
        return true;
    }
    const ReadText read = readText(shown, minimumDate(), maximumDate());
    if (read.says != TextSays::Day) {
        RefuseText(shown);
        return false;
    }
    setDate(read.day);
    mDateBefore = read.day;
    return true;
}

void DatePicker::RefuseText(const QString& text)
{
    // The picker shows its date again, with the year ready to be typed over.
    setDate(mDateBefore);
    if (hasFocus())
        setSelectedSection(sectionAt(0));
    messages().information(window(), kDialogTitle, QStringLiteral("输入的日期“%1”不存在，请重新输入!").arg(text));
}

void DatePicker::stepBy(int steps)
{
    if (!TakeShownDate())
        return;
    QDateEdit::stepBy(steps);
    mDateBefore = date();
}

void DatePicker::SelectSectionForTyping()
{
    QLineEdit* edit = lineEdit();
    if (edit->hasSelectedText()) {
        // The whole text selected: the typed date starts with the year.
        if (edit->selectedText() == edit->text())
            setSelectedSection(sectionAt(0));
        return;
    }
    // The cursor stands in a section that holds all its digits: the digits typed now
    // replace it. A section being typed (fewer digits) takes them as they come.
    const Section section = currentSection();
    if (section != NoSection && sectionText(section).size() >= sectionDigits(section))
        setSelectedSection(section);
}

void DatePicker::keyPressEvent(QKeyEvent* event)
{
    const QScopedValueRollback inKey(mInKey, true);
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        mSectionEnded = false;
        mEndedEarly = NoSection;
        if (!TakeShownDate()) {
            event->accept();
            return;
        }
        QDateEdit::keyPressEvent(event);
        return;
    }
    const QString typed = event->text();
    const bool sectionEnded = std::exchange(mSectionEnded, false);
    const Section endedEarly = std::exchange(mEndedEarly, NoSection);
    if (isSeparator(typed) && sectionEnded) {
        event->accept();
        return;
    }
    if (!isDigit(typed)) {
        QDateEdit::keyPressEvent(event);
        return;
    }
    // The date edit ended the section after one digit, no second one making a day of this
    // month ("3" in February's day shows "03"): the second digit the user types belongs to
    // it, and the day the two make does not exist.
    if (endedEarly != NoSection && endedEarly == currentSection() && !lineEdit()->hasSelectedText()) {
        QStringList sections = lineEdit()->text().split(QLatin1Char('-'));
        const int index = sectionIndex(endedEarly);
        if (sections.size() == 3) {
            sections[index] = sections.at(index).right(1) + typed;
            const QString meant = sections.join(QLatin1Char('-'));
            if (readText(meant, minimumDate(), maximumDate()).says == TextSays::NoDay) {
                event->accept();
                RefuseText(meant);
                return;
            }
        }
    }
    SelectSectionForTyping();
    const Section before = currentSection();
    mNoDayTyped.clear();
    QDateEdit::keyPressEvent(event);
    mSectionEnded = currentSection() != before;
    if (!mSectionEnded && before != YearSection && sectionText(before) == QLatin1Char('0') + typed)
        mEndedEarly = before;
    // The digit filled its section and the date it made names no day: no digit typed
    // later into this section makes it one, so it is refused now. (The date edit may have
    // put another text in its place already.)
    const QStringList sections = mNoDayTyped.split(QLatin1Char('-'));
    if (sections.size() == 3 && sections.at(sectionIndex(before)).size() >= sectionDigits(before))
        RefuseText(std::exchange(mNoDayTyped, QString()));
}

void DatePicker::mousePressEvent(QMouseEvent* event)
{
    // The calendar opens on the date typed, or not at all when the text names no day.
    if (!TakeShownDate()) {
        event->accept();
        return;
    }
    QDateEdit::mousePressEvent(event);
}

bool DatePicker::event(QEvent* event)
{
    // The date edit moves to its next section through focusNextPrevChild, for Tab as for a
    // typed separator; only Tab and Shift+Tab are taken here, to the next control.
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)) {
            const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
            QWidget::focusNextPrevChild(forward);
            return true;
        }
    }
    return QDateEdit::event(event);
}

void DatePicker::focusInEvent(QFocusEvent* event)
{
    QDateEdit::focusInEvent(event);
    // Come back to with Shift+Tab, the picker has its year selected, as with Tab: a date is
    // typed from its year.
    if (event->reason() == Qt::BacktabFocusReason)
        setSelectedSection(sectionAt(0));
}

void DatePicker::focusOutEvent(QFocusEvent* event)
{
    mSectionEnded = false;
    mEndedEarly = NoSection;
    // Leaving for a window of its own (a message, the calendar) is not leaving the picker.
    const bool left = event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason;
    const bool refused = left && !TakeShownDate();
    QDateEdit::focusOutEvent(event);
    if (refused && event->reason() == Qt::MouseFocusReason)
        new DropClickThatLeft;
}

} // namespace kestrune
