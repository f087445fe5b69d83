#pragma once

#include "app/ReportWindows.h"
#include "app/WorkspacePicture.h"

#include <QImage>
#include <QList>
#include <QMainWindow>

#include <functional>

class QAction;
class QMdiArea;
class QMenu;

namespace kestrune {

class BannerStrip;
class WindowOpener;

// The main window: the menu, the banner strip and the workspace that holds the report
// windows and the About window, each at most once.
class MDIForm1 : public QMainWindow {
    Q_OBJECT
public:
    // `workspacePictureFile` is the background stretched over the workspace.
    explicit MDIForm1(QWidget* parent = nullptr);
    MDIForm1(const QString& workspacePictureFile, QWidget* parent);

    // The program's one main window, created on first use.
    static MDIForm1& instance();

    QMdiArea* workspace() const { return mWorkspace; }
    WindowOpener& windows() const { return *mOpener; }

    // The menu item (a top-level menu or an entry) with this name, or nullptr.
    QAction* menuEntry(const QString& name) const;

    // Replaces the entries of the menu 统计报表 and the windows they open (tests use their
    // own); call it before 权限设置. A list with a fault (ReportWindowsFault) is refused: the
    // menu stays as it was and the fault is returned. Empty when the list was taken.
    QString setReportWindows(const QList<ReportWindowEntry>& windows);
    // Replaces what ends the program (tests record it instead).
    void setEndProgram(std::function<void()> end) { mEndProgram = std::move(end); }

    // Restricts the menu to what the operator's post may use in the module `moduleKey`.
    void 权限设置(const QString& moduleKey);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createMenus();
    // Fills the menu 统计报表 from mReportWindows, in their order.
    void createReportEntries();
    QList<QAction*> allMenuItems() const;

    void ReportMenu_Click(const ReportWindowEntry& entry);
    void 关于软件_Click();
    void 联系我们_Click();
    void 退出_Click();
    void MDIForm_Resize();
    void MDIForm_Unload(bool& cancel);
    // Fits the window, frame included, into the available area of its screen.
    void FitToScreen();

    QMdiArea* mWorkspace = nullptr;
    BannerStrip* mBanner = nullptr;
    QMenu* mReportMenu = nullptr;
    WindowOpener* mOpener = nullptr;
    WorkspacePictureFile mWorkspacePicture;
    QList<ReportWindowEntry> mReportWindows;
    std::function<void()> mEndProgram;
    bool mShownOnce = false;
    // Fitted again once the window manager's frame was known.
    bool mFittedWithFrame = false;
};

} // namespace kestrune
