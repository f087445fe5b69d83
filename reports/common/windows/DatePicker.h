#pragma once

#include <QDateEdit>

namespace kestrune {

// The date picker of every report window: shows its date as "yyyy-MM-dd" with a calendar
// drop-down, and takes a date typed over its text as the user typed it. A plain date edit
// only takes digits typed over a selected section: with the whole text selected, or with
// the cursor inside a full section (after a click), it drops them, and a "-" typed after
// a full year skips the month.
//
// A date typed whole that does not exist ("2025-02-29", "2025-13-01") is never taken as
// another day: when the user leaves the picker (or presses Enter, or opens the calendar) the
// picker is put back to the date it had before the typing and a message names the text
// typed; a click that left the picker does not act.
class DatePicker : public QDateEdit {
    Q_OBJECT
public:
    explicit DatePicker(QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // Tab and Shift+Tab leave the picker (a plain date edit walks its sections with them
    // first); the left and right arrows, and a typed separator, move between the sections.
    bool event(QEvent* event) override;

private:
    // Selects the section the typing goes into when it would otherwise be dropped.
    void SelectSectionForTyping();
    // When the text names a day that does not exist: puts the date back and says so; true then.
    bool RefuseNonexistentDate();

    // The date the picker had when the user started typing over its whole text.
    QDate mDateBefore;
    // The keys typed since the whole text was typed over, as typed ("20250229").
    QString mTyped;

    // The last digit filled its section and moved on to the next one: a separator typed
    // now only ends the section that is already ended.
    bool mSectionEnded = false;
};

} // namespace kestrune
