#pragma once

// Clicks into a line edit's text as the user does with the mouse, and types into it.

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

// Types `character` to `widget` as one key: a key of its own for an ASCII character, a key
// that carries the character's text (as a keyboard layout gives 年) for any other.
inline void TypeCharacter(QWidget* widget, QChar character)
{
    if (character.unicode() < 0x80)
        QTest::keyClicks(widget, QString(character));
    else
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(character), Qt::NoModifier);
}

} // namespace kestrune
