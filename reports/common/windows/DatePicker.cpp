#include "reports/common/windows/DatePicker.h"

#include "ports/windows/Messages.h"
#include "reports/common/ReportWindowLogic.h"
#include "reports/common/windows/DropClickThatLeft.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>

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

// A whole date as typed, year, month and day, that names no day of the calendar:
// "2025-02-29", "20250229", "2025-13-01", "2025/4/31".
bool NamesNoDay(const QString& typed)
{
    static const QRegularExpression separated(QStringLiteral("^(\\d{4})[-/. ](\\d{1,2})[-/. ](\\d{1,2})$"));
    static const QRegularExpression digits(QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})$"));
    QRegularExpressionMatch whole = separated.match(typed);
    if (!whole.hasMatch())
        whole = digits.match(typed);
    return whole.hasMatch()
        && !QDate(whole.captured(1).toInt(), whole.captured(2).toInt(), whole.captured(3).toInt()).isValid();
}

} // namespace

DatePicker::DatePicker(QWidget* parent) : QDateEdit(parent)
{
    setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    setCalendarPopup(true);
    lineEdit()->installEventFilter(this);
}

// A click into the text starts typing into a section, no longer a whole date.
bool DatePicker::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonPress)
        mTyped.clear();
    return QDateEdit::eventFilter(watched, event);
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

bool DatePicker::RefuseNonexistentDate()
{
    const QString typed = std::exchange(mTyped, QString());
    if (!NamesNoDay(typed))
        return false;
    setDate(mDateBefore);
    messages().information(window(), kDialogTitle, QStringLiteral("输入的日期“%1”不存在，请重新输入!").arg(typed));
    return true;
}

void DatePicker::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        mSectionEnded = false;
        if (RefuseNonexistentDate()) {
            event->accept();
            return;
        }
        QDateEdit::keyPressEvent(event);
        return;
    }
    const QString typed = event->text();
    // What the user types over the whole text is kept as typed: the date edit takes it
    // section by section and turns a day or month that does not exist into another one.
    if (isDigit(typed) && lineEdit()->hasSelectedText() && lineEdit()->selectedText() == lineEdit()->text()) {
        mTyped = typed;
        mDateBefore = date();
    } else if (!mTyped.isEmpty() && (isDigit(typed) || isSeparator(typed)))
        mTyped += typed;
    else
        mTyped.clear();
    const bool sectionEnded = std::exchange(mSectionEnded, false);
    if (isSeparator(typed) && sectionEnded) {
        event->accept();
        return;
    }
    if (!isDigit(typed)) {
        QDateEdit::keyPressEvent(event);
        return;
    }
    SelectSectionForTyping();
    const Section before = currentSection();
    QDateEdit::keyPressEvent(event);
    mSectionEnded = currentSection() != before;
}

void DatePicker::mousePressEvent(QMouseEvent* event)
{
    // The calendar opens on the date put back, not on a neighbour of the one typed.
    if (RefuseNonexistentDate()) {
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

void DatePicker::focusOutEvent(QFocusEvent* event)
{
    mSectionEnded = false;
    const bool refused = RefuseNonexistentDate();
    QDateEdit::focusOutEvent(event);
    if (refused && event->reason() == Qt::MouseFocusReason)
        new DropClickThatLeft;
}

} // namespace kestrune
