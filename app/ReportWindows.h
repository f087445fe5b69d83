#pragma once

#include <QList>
#include <QString>

#include <functional>

class QWidget;

namespace kestrune {

// Creates a new, unparented report window; the main window puts it into its workspace.
using WindowFactory = std::function<QWidget*()>;

// One report entry of the menu 统计报表 and the window it opens.
struct ReportWindowEntry {
    QString menuEntry;               // object name (and caption) of the menu entry
    WindowFactory create;            // empty while the window is not available: the entry opens nothing
    bool maximisedWhenActive = false; // the window fills the workspace whenever it becomes active
};

// The six report entries, in menu order.
const QList<ReportWindowEntry>& reportWindows();

// A factory for a window class whose default constructor builds the whole window.
template <class Window>
QWidget* createWindow()
{
    return new Window;
}

} // namespace kestrune
