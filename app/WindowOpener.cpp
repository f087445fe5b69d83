#include "app/WindowOpener.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>

namespace kestrune {

namespace {

constexpr char kMaximisedWhenActive[] = "maximisedWhenActive";
// A frame fitted to the workspace: its own size, and the size the workspace gave it.
constexpr char kOwnSize[] = "ownSize";
constexpr char kFittedSize[] = "fittedSize";

// A child window that closes together with its widget: QMdiSubWindow on its own only
// hides a widget that closes itself and stays behind as an empty frame.
class ChildWindow final : public QMdiSubWindow {
public:
    explicit ChildWindow(Qt::WindowFlags flags) : QMdiSubWindow(nullptr, flags)
    {
        setAttribute(Qt::WA_DeleteOnClose);
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        const bool handled = QMdiSubWindow::eventFilter(object, event);
        // The subwindow hides its widget itself only while minimised or shaded; any other
        // explicit hide of the widget is the widget closing itself.
        if (object == widget() && event->type() == QEvent::Hide && widget()->isHidden() && !mClosing
            && !isMinimized() && !isShaded())
            close();
        return handled;
    }

    void closeEvent(QCloseEvent* event) override
    {
        mClosing = true;
        QMdiSubWindow::closeEvent(event);
        mClosing = event->isAccepted();
    }

private:
    bool mClosing = false;
};

// A widget of fixed size gets a frame without resizing, minimising and maximising.
Qt::WindowFlags flagsFor(const QWidget* widget)
{
    if (widget->minimumSize() == widget->maximumSize())
        return Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
             | Qt::MSWindowsFixedSizeDialogHint;
    return Qt::SubWindow;
}

} // namespace

void CenterForm(QWidget* window)
{
    QMdiSubWindow* sub = qobject_cast<QMdiSubWindow*>(window);
    if (!sub && window)
        sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    QMdiArea* area = sub ? sub->mdiArea() : nullptr;
    if (!area)
        return;
    const QSize space = area->viewport()->size();
    sub->move((space.width() - sub->width()) / 2, (space.height() - sub->height()) / 2);
}

WindowOpener::WindowOpener(QMdiArea* workspace) : QObject(workspace), mWorkspace(workspace)
{
    connect(mWorkspace, &QMdiArea::subWindowActivated, this, &WindowOpener::onActivated);
}

QWidget* WindowOpener::window(const QString& key) const
{
    const QMdiSubWindow* sub = subWindow(key);
    return sub ? sub->widget() : nullptr;
}

QMdiSubWindow* WindowOpener::subWindow(const QString& key) const
{
    return mOpen.value(key).data();
}

QWidget* WindowOpener::open(const QString& key, const WindowFactory& create, Options options)
{
    QMdiSubWindow* sub = subWindow(key);
    if (!sub) {
        if (!create)
            return nullptr;
        QWidget* widget = create();
        if (!widget)
            return nullptr;
        sub = createSubWindow(key, widget, options);
    }
    bringToFront(sub);
    return sub->widget();
}

QMdiSubWindow* WindowOpener::createSubWindow(const QString& key, QWidget* widget, Options options)
{
    auto* sub = new ChildWindow(flagsFor(widget));
    sub->setWidget(widget);
    sub->setWindowTitle(widget->windowTitle());
    sub->setWindowIcon(widget->windowIcon());
    sub->setProperty(kMaximisedWhenActive, options.maximisedWhenActive);
    // The title follows the widget's own (a report window names its department there).
    connect(widget, &QWidget::windowTitleChanged, sub, &QWidget::setWindowTitle);
    mWorkspace->addSubWindow(sub);
    // A window that set its own size (its design size) keeps it; others get their hint.
    if (widget->testAttribute(Qt::WA_Resized))
        sub->resize(widget->size().grownBy(sub->contentsMargins()));
    else
        sub->resize(sub->sizeHint());
    if (widget->minimumSize() == widget->maximumSize())
        sub->setFixedSize(sub->size());
    FitIntoWorkspace(sub);
    mOpen.insert(key, sub);
    return sub;
}

void WindowOpener::FitIntoWorkspace(QMdiSubWindow* sub) const
{
    // Before the workspace is shown its size means nothing yet.
    if (!mWorkspace->isVisible())
        return;
    const QSize own = sub->size();
    PlaceInsideWorkspace(sub, own);
    // A window of fixed size (the About window) keeps the place its load step gives it.
    if (sub->minimumSize() == sub->maximumSize())
        return;
    sub->setProperty(kOwnSize, own);
    sub->setProperty(kFittedSize, sub->size());
}

void WindowOpener::PlaceInsideWorkspace(QMdiSubWindow* sub, QSize own) const
{
    const QSize space = mWorkspace->viewport()->size();
    // The frame never goes below what its window needs (a report window's least size keeps
    // its controls), even when the workspace is smaller still.
    const QSize least = sub->minimumSizeHint().expandedTo(sub->minimumSize());
    sub->setMinimumSize(least);
    sub->resize(own.boundedTo(space).expandedTo(least));
    // Where the workspace placed it, moved just as far as it takes to lie wholly inside;
    // a frame larger than the workspace starts at its top-left corner.
    const int left = std::max(0, std::min(sub->x(), space.width() - sub->width()));
    const int top = std::max(0, std::min(sub->y(), space.height() - sub->height()));
    sub->move(left, top);
}

void WindowOpener::KeepFittedWindowsInside()
{
    if (!mWorkspace->isVisible())
        return;
    for (const QPointer<QMdiSubWindow>& sub : std::as_const(mOpen)) {
        if (!sub || sub->isMaximized() || sub->isMinimized() || !sub->property(kOwnSize).isValid())
            continue;
        // Resized by the user since it was fitted: it keeps the size it was given.
        if (sub->size() != sub->property(kFittedSize).toSize()) {
            sub->setProperty(kOwnSize, QVariant());
            continue;
        }
        PlaceInsideWorkspace(sub, sub->property(kOwnSize).toSize());
        sub->setProperty(kFittedSize, sub->size());
    }
}

void WindowOpener::bringToFront(QMdiSubWindow* sub)
{
    // The workspace gives a window activated while the active one is maximised the
    // maximised state, restoring the others; a window of fixed size (the About window)
    // cannot take it, so it opens over the others and leaves them as they are.
    const bool fixedSize = sub->minimumSize() == sub->maximumSize();
    const bool keepsStates = mWorkspace->testOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    if (fixedSize)
        mWorkspace->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, true);
    if (sub->isMinimized())
        sub->showNormal();
    else
        sub->show();
    mWorkspace->setActiveSubWindow(sub);
    mWorkspace->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, keepsStates);
    sub->raise();
    onActivated(sub);
}

void WindowOpener::onActivated(QMdiSubWindow* sub)
{
    if (!sub)
        return;
    if (sub->property(kMaximisedWhenActive).toBool() && !sub->isMaximized())
        sub->showMaximized();
    // The workspace maximises a window activated while the active one was maximised; a
    // window of fixed size (the About window) keeps its size and its frame with its close box.
    if (sub->isMaximized() && sub->minimumSize() == sub->maximumSize())
        sub->showNormal();
}

} // namespace kestrune
