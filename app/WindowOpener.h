#pragma once

#include "app/ReportWindows.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

class QMdiArea;
class QMdiSubWindow;

namespace kestrune {

// Places a child window (given by its widget or its frame) in the middle of its workspace;
// a window larger than the workspace gets a negative left or top.
void CenterForm(QWidget* window);

// Keeps at most one open child window per key in the workspace. Opening a key brings its
// open window to the front with all its state, or creates the window anew (its constructor
// is its load step) when it is not open. A window is closed by its own close box or by
// closing its widget (a report window's 退出 calls close() on itself); the window is then
// destroyed and the next opening creates a fresh one. A new window opens wholly inside the
// workspace, at its own size where that fits, and keeps fitting it as the main window is
// resized or maximised.
class WindowOpener : public QObject {
    Q_OBJECT
public:
    struct Options {
        bool maximisedWhenActive = false; // fill the workspace whenever it becomes active
    };

    explicit WindowOpener(QMdiArea* workspace);

    // Shows the window of `key`, creating it with `create` when it is not open. Returns the
    // window's widget; nullptr when it is not open and there is no factory.
    QWidget* open(const QString& key, const WindowFactory& create, Options options);
    QWidget* open(const QString& key, const WindowFactory& create) { return open(key, create, Options{}); }

    // Keeps each open window that can be resized fitted to the workspace after the workspace
    // changed its size: as large as its own size where the workspace has room, smaller where
    // not, and wholly inside. A window the user has resized since is left as it is.
    void KeepFittedWindowsInside();

    // The open window of `key` (its widget), or nullptr.
    QWidget* window(const QString& key) const;
    QMdiSubWindow* subWindow(const QString& key) const;

private:
    QMdiSubWindow* createSubWindow(const QString& key, QWidget* widget, Options options);
    // Sizes a new frame to the workspace (its own size where that fits, otherwise the
    // workspace's) and moves it wholly inside; the frame keeps its own size for the next
    // fitting.
    void FitIntoWorkspace(QMdiSubWindow* sub) const;
    // Sizes a frame of its own size `own` to the workspace and moves it wholly inside.
    void PlaceInsideWorkspace(QMdiSubWindow* sub, QSize own) const;
    void bringToFront(QMdiSubWindow* sub);
    void onActivated(QMdiSubWindow* sub);

    QMdiArea* mWorkspace;
    QHash<QString, QPointer<QMdiSubWindow>> mOpen;
};

} // namespace kestrune
