#include "app/MDIForm1.h"

#include "app/BannerStrip.h"
#include "app/MenuPermissions.h"
#include "app/WindowOpener.h"
#include "app/WorkspacePicture.h"
#include "app/frmAbout.h"
#include "db/Operator.h"
#include "ports/windows/Messages.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMenuBar>
#include <QMoveEvent>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>
#include <QWindow>

namespace kestrune {

namespace {

const QString kTitle = QStringLiteral("Kestrune");
// The main window's design size, at which it opens where the screen has room for it.
constexpr QSize kDesignSize(1280, 800);

// Menu items that the permission routine never disables.
bool alwaysEnabled(const QAction* item)
{
    static const QStringList names = {
        QStringLiteral("注销"), QStringLiteral("关于"), QStringLiteral("关于软件"), QStringLiteral("联系我们"),
        QStringLiteral("退出"), QStringLiteral("退出系统"), QStringLiteral("其它模块"),
    };
    return item->isSeparator() || names.contains(item->objectName());
}

} // namespace

MDIForm1::MDIForm1(QWidget* parent) : MDIForm1(DefaultWorkspacePictureFile(), parent) {}

MDIForm1::MDIForm1(const QString& workspacePictureFile, QWidget* parent)
    : QMainWindow(parent),
      mWorkspacePicture(workspacePictureFile),
      mReportWindows(reportWindows()),
      mEndProgram([] { QCoreApplication::exit(0); })
{
    setObjectName(QStringLiteral("MDIForm1"));
    setWindowTitle(kTitle);
    // Every window of the program, message boxes included, carries the program's icon.
    QApplication::setWindowIcon(ProgramIcon());

    auto* client = new QWidget(this);
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    mBanner = new BannerStrip(client);
    mWorkspace = new QMdiArea(client);
    mWorkspace->setObjectName(QStringLiteral("workspace"));
    layout->addWidget(mBanner);
    layout->addWidget(mWorkspace, 1);
    setCentralWidget(client);
    mWorkspace->viewport()->installEventFilter(this);
    menuBar()->installEventFilter(this);

    mOpener = new WindowOpener(mWorkspace);
    createMenus();
    resize(kDesignSize);
}

MDIForm1& MDIForm1::instance()
{
    static MDIForm1* window = new MDIForm1;
    return *window;
}

void MDIForm1::createMenus()
{
    QMenuBar* bar = menuBar();
    auto addMenu = [bar](const QString& name) {
        QMenu* menu = bar->addMenu(name);
        menu->setObjectName(name);
        menu->menuAction()->setObjectName(name);
        return menu;
    };
    auto addEntry = [](QMenu* menu, const QString& name) {
        QAction* entry = menu->addAction(name);
        entry->setObjectName(name);
        return entry;
    };

    mReportMenu = addMenu(QStringLiteral("统计报表"));
    createReportEntries();

    QMenu* end = addMenu(QStringLiteral("退出系统"));
    connect(addEntry(end, QStringLiteral("退出")), &QAction::triggered, this, &MDIForm1::退出_Click);

    QMenu* about = addMenu(QStringLiteral("关于"));
    connect(addEntry(about, QStringLiteral("关于软件")), &QAction::triggered, this, &MDIForm1::关于软件_Click);
    connect(addEntry(about, QStringLiteral("联系我们")), &QAction::triggered, this, &MDIForm1::联系我们_Click);
}

void MDIForm1::createReportEntries()
{
    mReportMenu->clear();
    for (const ReportWindowEntry& entry : std::as_const(mReportWindows)) {
        if (entry.separatorBefore)
            mReportMenu->addSeparator();
        QAction* item = mReportMenu->addAction(entry.caption);
        item->setObjectName(entry.permissionKey);
        connect(item, &QAction::triggered, this, [this, entry] { ReportMenu_Click(entry); });
    }
}

QString MDIForm1::setReportWindows(const QList<ReportWindowEntry>& windows)
{
    QString fault = ReportWindowsFault(windows);
    if (!fault.isEmpty())
        return fault;
    mReportWindows = windows;
    createReportEntries();
    return {};
}

QList<QAction*> MDIForm1::allMenuItems() const
{
    QList<QAction*> items;
    for (QAction* top : menuBar()->actions()) {
        items.append(top);
        if (top->menu())
            items.append(top->menu()->actions());
    }
    return items;
}

QAction* MDIForm1::menuEntry(const QString& name) const
{
    for (QAction* item : allMenuItems()) {
        if (!item->isSeparator() && item->objectName() == name)
            return item;
    }
    return nullptr;
}

void MDIForm1::ReportMenu_Click(const ReportWindowEntry& entry)
{
    mOpener->open(entry.permissionKey, entry.create, {entry.maximisedWhenActive});
}

void MDIForm1::关于软件_Click()
{
    mOpener->open(QStringLiteral("frmAbout"), createWindow<frmAbout>);
}

void MDIForm1::联系我们_Click() {}

void MDIForm1::退出_Click()
{
    mEndProgram();
}

bool MDIForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == mWorkspace->viewport() && event->type() == QEvent::Resize) {
        MDIForm_Resize();
        mOpener->KeepFittedWindowsInside();
    }
    // Esc closing a menu leaves the menu bar holding the keyboard, its title lit, where
    // Tab would do nothing: Tab and Shift+Tab give the keyboard back to the control that had
    // it (as a second Esc does) and move on from there, as they do everywhere else.
    if (watched == menuBar() && event->type() == QEvent::KeyPress && menuBar()->hasFocus()
        && !QApplication::activePopupWidget()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(menuBar(), &escape);
            QWidget* control = QApplication::focusWidget();
            if (control && control != menuBar()) {
                QKeyEvent tab(QEvent::KeyPress, key->key(), key->modifiers(), key->text());
                QCoreApplication::sendEvent(control, &tab);
            }
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void MDIForm1::showEvent(QShowEvent* event)
{
    if (!mShownOnce) {
        mShownOnce = true;
        FitToScreen();
    }
    QMainWindow::showEvent(event);
}

// A window manager frames the window only after it is first shown, moving it to make room
// for its title bar and borders: the window is fitted again, once, with the frame it got.
void MDIForm1::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    if (mShownOnce && !mFittedWithFrame && windowHandle() && !windowHandle()->frameMargins().isNull()) {
        mFittedWithFrame = true;
        FitToScreen();
    }
}

// On a screen with room for it the window keeps the size it has; on a smaller one (a
// 1,366 x 768 laptop) it is made as large as the screen's available area holds, frame
// included, and its frame is placed at the area's top-left corner, so that neither the title
// bar lies above the screen nor a report window's buttons and status bar below it. Until the
// window manager has framed the window its frame is not known: the frame's position is
// still what is placed, and the size is fitted again once the frame is there.
void MDIForm1::FitToScreen()
{
    QScreen* shownOn = screen();
    if (!shownOn)
        return;
    const QRect available = shownOn->availableGeometry();
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    const QSize room = available.size().shrunkBy(frame);
    if (width() <= room.width() && height() <= room.height() && available.contains(frameGeometry()))
        return;
    resize(size().boundedTo(room));
    if (QWindow* window = windowHandle())
        window->setFramePosition(available.topLeft());
    else
        move(available.topLeft());
}

// The workspace shows MDI.BMP stretched to exactly its size, or a plain area without it;
// a file replaced since it was read is read again.
void MDIForm1::MDIForm_Resize()
{
    const QImage picture = StretchedWorkspacePicture(mWorkspacePicture.current(), mWorkspace->viewport()->size());
    if (picture.isNull())
        mWorkspace->setBackground(palette().brush(QPalette::Button));
    else
        mWorkspace->setBackground(QBrush(picture));
}

void MDIForm1::closeEvent(QCloseEvent* event)
{
    bool cancel = false;
    MDIForm_Unload(cancel);
    if (cancel)
        event->ignore();
    else
        event->accept();
}

void MDIForm1::MDIForm_Unload(bool& cancel)
{
    if (!messages().question(this, kTitle, QStringLiteral("确认要退出系统吗？"), MessagePort::Icon::Information)) {
        cancel = true;
        return;
    }
    mEndProgram();
}

void MDIForm1::权限设置(const QString& moduleKey)
{
    const QList<QAction*> items = allMenuItems();
    for (QAction* item : items) {
        if (!alwaysEnabled(item))
            item->setEnabled(false);
    }
    const Status read = ReadMenuPermissions(gConnection, currentOperator().OperatorPostCode, moduleKey,
                                            [this](const QString& name, bool enabled) {
                                                if (QAction* item = menuEntry(name))
                                                    item->setEnabled(enabled);
                                            });
    if (!read)
        messages().information(this, QStringLiteral("提示"), MenuPermissionErrorText(read.error()));
}

} // namespace kestrune
