#pragma once

#include "reports/common/TypedDate.h"

#include <QDate>
#include <QLineEdit>

#include <optional>

class QCalendarWidget;
class QFrame;

namespace kestrune {

// The date picker of every report window: its date shown as "yyyy-MM-dd", typed section by
// section, stepped with the arrow keys and the wheel, or picked in a calendar that drops
// down from its arrow, F4 or Alt+Down.
//
// The text is the picker's own: only the user's keys and clicks change it (DateTyping), and
// nothing is read from it while the user types. The whole text is read, by ReadTypedDate,
// when the user is done with it: on leaving the picker for another control of its window
// (Tab, Shift+Tab, a click), on Enter, before stepping or opening the calendar, and when a
// command reads the dates (TakeShownDate). A text that names a day makes it the picker's
// date; one that names none is refused: the picker shows its date again, a message names
// the text as it stood, the picker keeps the focus, and the key, click or wheel turn that
// left it does not act. While the focus is away for a moment (a menu, the calendar, a
// message, another window or program), when the program moves it (a refusal taking it
// back), and when it goes to a control that leaves the window (MarkAsLeavingTheWindow),
// the text, the section chosen and the typing stay as they were, and the text is read
// later. A paste that names a day replaces the whole text; the wheel's small turns add up
// to whole steps while the turning goes on over one section (a key, a day picked, a change
// of the text, leaving the picker or a pause drops what is not yet a step); a double-click
// on a day of the calendar picks the day and nothing else.
class DatePicker : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(QDate date READ date WRITE setDate NOTIFY dateChanged USER true)

public:
    explicit DatePicker(QWidget* parent = nullptr);

    QDate date() const { return mDate; }
    // Shows `date` (held within the range), replacing any text typed; dateChanged when it
    // differs from the date before.
    void setDate(QDate date);

    QDate minimumDate() const { return mLeast; }
    QDate maximumDate() const { return mMost; }
    void setMinimumDate(QDate least);
    void setMaximumDate(QDate most);
    void setDateRange(QDate least, QDate most);

    // Takes the text on screen: true when it names a day, which the picker now holds (or
    // when nothing was typed); false when it names none: the picker then shows its date
    // again, a message names the text, and the picker has the focus.
    bool TakeShownDate();

    // The calendar that drops down, made on first use.
    QCalendarWidget* calendarWidget();

    // A click on `control` leaves the window (退出): a picker it takes the focus from keeps
    // its text as typed and shows no message.
    static void MarkAsLeavingTheWindow(QWidget* control);

signals:
    void dateChanged(QDate date);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // The day the text names (the date when nothing was typed); none when it names none,
    // which is refused.
    std::optional<QDate> ShownDay();
    // Shows what the typing holds, with its cursor or selection while the picker has the
    // focus.
    void ShowTyping();
    // Each character as a typed key.
    void TypeText(const QString& text);
    // Takes the text, then moves the date by `steps` in `section`; false when the text was
    // refused.
    bool Step(DateTyping::Section section, int steps);
    // Takes the text, then drops the calendar down on the date.
    void OpenCalendar();
    // Shows the date before the typing again, names `text` in a message and keeps the focus.
    void RefuseText(const QString& text);
    // The focus went from the picker to `next`, another control of its window that does
    // not leave it.
    bool LeftForAControlOfItsWindow(const QWidget* next) const;

    // Not for the picker's text: it shows its typing.
    using QLineEdit::setText;

    QDate mDate;
    QDate mLeast;
    QDate mMost;
    DateTyping mTyping;
    // The focus went away for a moment (a menu, a message, another window), or the program
    // moved it: the typing goes on where it was when the focus comes back.
    bool mAwayForAMoment = false;
    // The part of the wheel's turning not yet a whole step, left by the last turn: carried to
    // the next turn over the same section while the turning goes on and nothing else
    // changes the picker.
    struct WheelRest {
        int delta = 0;
        DateTyping::Section section = DateTyping::Year;
        quint64 at = 0; // when the turn came, by the wheel events' clock
    };
    WheelRest mWheelRest;
    QFrame* mPopup = nullptr;
    QCalendarWidget* mCalendar = nullptr;
};

} // namespace kestrune
