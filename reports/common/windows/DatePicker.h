#pragma once

#include <QDate>
#include <QDateEdit>

namespace kestrune {

// The date picker of every report window: shows its date as "yyyy-MM-dd" with a calendar
// drop-down and is typed into section by section, as a plain date edit is; digits typed over
// the whole text, or into a full section after a click, replace it rather than being dropped.
//
// What the text shows is what the picker takes, and never another day. A plain date edit
// moves a day its month lacks to the month's last day ("2025-02-29" becomes 2025-02-28, a
// click into the month of 2025-03-30 and "02" give 2025-02-28). Here a text that names no
// day is refused: as soon as the digit that completes it is typed ("2025-02-29",
// "2025-13-…", "31" typed into June's day), or, when it is left half typed ("2025-0-15"), as
// the user leaves the picker (Tab, a click elsewhere), presses Enter, steps a section with
// the arrow keys or opens the calendar, and when a command reads the dates (TakeShownDate).
// The picker then shows again the date it had before the typing and a message names the
// text; a click that left the picker does not act. The year is selected when the picker is
// come to by Tab or Shift+Tab, so a date typed whole starts with it.
class DatePicker : public QDateEdit {
    Q_OBJECT
public:
    explicit DatePicker(QWidget* parent = nullptr);

    // Takes the text on screen: true when it names a day, which the picker now holds; false
    // when it names none: the picker then shows its date again and a message names the text.
    bool TakeShownDate();

    // A text that names no day is left as typed (the plain date edit would move it to a day
    // that exists); it is not a date yet.
    QValidator::State validate(QString& text, int& pos) const override;
    void stepBy(int steps) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // Tab and Shift+Tab leave the picker (a plain date edit walks its sections with them
    // first); the left and right arrows, and a typed separator, move between the sections.
    bool event(QEvent* event) override;

private:
    // Selects the section the typing goes into when it would otherwise be dropped.
    void SelectSectionForTyping();
    // Puts the date back to the one the picker had before the typing and names the text.
    void RefuseText(const QString& text);

    // The date a refused text gives way to: the last one set, picked, stepped to or taken.
    QDate mDateBefore;
    // A key is being handled.
    bool mInKey = false;
    // While a key is handled: the first text naming no day the date edit was asked to judge.
    mutable QString mNoDayTyped;

    // The last digit filled its section and moved on to the next one: a separator typed
    // now only ends the section that is already ended.
    bool mSectionEnded = false;
    // The last digit was the first of its section, and the date edit ended the section
    // with it, putting a 0 before it.
    Section mEndedEarly = NoSection;
};

} // namespace kestrune
