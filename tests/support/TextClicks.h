#pragma once

// Clicks into a line edit's text as the user does with the mouse.

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace kestrune {

// Clicks into `edit` just before the character at `position`. Call with
// ASSERT_NO_FATAL_FAILURE.
inline void ClickBeforeCharacter(QLineEdit* edit, int position)
{
    for (int x = 0; x < edit->width(); ++x) {
        const QPoint point(x, edit->height() / 2);
        if (edit->cursorPositionAt(point) == position) {
            QTest::mouseClick(edit, Qt::LeftButton, {}, point);
            return;
        }
    }
    FAIL() << "no point before character " << position;
}

} // namespace kestrune
