#include "reports/common/windows/DatePicker.h"

#include <QKeyEvent>
#include <QLineEdit>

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

} // namespace

DatePicker::DatePicker(QWidget* parent) : QDateEdit(parent)
{
    setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    setCalendarPopup(true);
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
    const QString typed = event->text();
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

bool DatePicker::focusNextPrevChild(bool next)
{
    return QWidget::focusNextPrevChild(next);
}

void DatePicker::focusOutEvent(QFocusEvent* event)
{
    mSectionEnded = false;
    QDateEdit::focusOutEvent(event);
}

} // namespace kestrune
