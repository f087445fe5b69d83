#pragma once

// The split-ratio grid driven as a user drives it: clicks on the widget that shows a cell,
// keys typed into the editor.

#include "reports/detail/windows/SplitRatioGrid.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace kestrune {

// Clicks `target` at `pos` (its middle when null), then lets the event loop run once, as it
// does between two clicks of a user.
inline void ClickAndSettle(QWidget* target, QPoint pos = QPoint())
{
    QTest::mouseClick(target, Qt::LeftButton, {}, pos);
    QCoreApplication::processEvents();
}

// Clicks cell (row, col) of the grid on whatever widget shows it (a frozen part, the
// editor over it).
inline void ClickCell(SplitRatioGrid& grid, int row, int col)
{
    const QRect rect = grid.cellRect(row, col);
    ASSERT_TRUE(rect.isValid());
    QWidget* target = grid.childAt(rect.center());
    ASSERT_NE(target, nullptr);
    ClickAndSettle(target, target->mapFrom(&grid, rect.center()));
}

// Types `text` over the whole text of the editor, without Enter.
inline void TypeOver(QLineEdit* editor, const QString& text)
{
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClicks(editor, text);
}

} // namespace kestrune
