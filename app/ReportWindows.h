#pragma once

#include <QList>
#include <QString>

#include <functional>

class QWidget;

namespace kestrune {

// Creates a new, unparented report window; the main window puts it into its workspace.
using WindowFactory = std::function<QWidget*()>;

// One entry of the menu 统计报表 and the window it opens. The main window builds the menu
// from a list of these, in its order, and an entry opens its own window: nothing else
// names the entries.
struct ReportWindowEntry {
    QString caption;                  // what the menu shows
    QString permissionKey;            // the entry's object name: 权限设置 enables it by this name
                                      // (GroupPrivilege.FormName); also its window's key in the workspace
    bool separatorBefore = false;     // a separator line stands above the entry
    WindowFactory create;             // makes the window (no default: leaving it out of an entry
                                      // warns); an entry without one is refused
    bool maximisedWhenActive = false; // the window fills the workspace whenever it becomes active
};

// The program's report entries, in menu order.
const QList<ReportWindowEntry>& reportWindows();

// What makes a list of report entries unusable, or an empty text when nothing does: an
// entry without a caption, without a permission key, with a key another entry has as well
// (both would open one window), or without a window (its menu entry would open nothing).
QString ReportWindowsFault(const QList<ReportWindowEntry>& windows);

// A factory for a window class whose default constructor builds the whole window.
template <class Window>
QWidget* createWindow()
{
    return new Window;
}

} // namespace kestrune
