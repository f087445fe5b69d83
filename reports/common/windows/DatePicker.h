#pragma once

#include <QDateEdit>

namespace kestrune {

// The date picker of every report window: shows its date as "yyyy-MM-dd" with a calendar
// drop-down, and takes a date typed over its text as the user typed it. A plain date edit
// only takes digits typed over a selected section: with the whole text selected, or with
// the cursor inside a full section (after a click), it drops them, and a "-" typed after
// a full year skips the month.
class DatePicker : public QDateEdit {
    Q_OBJECT
public:
    explicit DatePicker(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // Tab and Shift+Tab leave the picker (a plain date edit walks its sections with them
    // first); the left and right arrows move between the sections.
    bool focusNextPrevChild(bool next) override;

private:
    // Selects the section the typing goes into when it would otherwise be dropped.
    void SelectSectionForTyping();

    // The last digit filled its section and moved on to the next one: a separator typed
    // now only ends the section that is already ended.
    bool mSectionEnded = false;
};

} // namespace kestrune
