#pragma once

// Opens a menu of a menu bar as the user does, with a click, and closes it with Esc.

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

namespace kestrune {

// Clicks `menu` of `bar` open and closes it with Esc; the menu bar then holds the keyboard.
// Call with ASSERT_NO_FATAL_FAILURE.
inline void ClickMenuOpenAndEscape(QMenuBar* bar, QAction* menu)
{
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu).center());
    QCoreApplication::processEvents();
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
}

} // namespace kestrune
