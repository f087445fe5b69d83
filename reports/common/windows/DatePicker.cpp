#include "reports/common/windows/DatePicker.h"

#include "ports/windows/Messages.h"
#include "reports/common/ReportWindowLogic.h"
#include "reports/common/windows/DropClickThatLeft.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPainter>
#include <QScreen>
#include <QStyleOption>
#include <QVBoxLayout>

#include <algorithm>

namespace kestrune {

namespace {

// The property that marks a control whose click leaves the window.
constexpr char kLeavesTheWindow[] = "kestrune_leavesTheWindow";

// The drop-down arrow, drawn as the style draws a combo box's.
QIcon dropDownArrow(const QWidget* picker)
{
    QPixmap pixmap(12, 12);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QStyleOption option;
    option.initFrom(picker);
    option.rect = pixmap.rect();
    picker->style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &option, &painter, picker);
    return QIcon(pixmap);
}

// A pause in the wheel's turning longer than this (in milliseconds, by the clock the wheel
// events carry) ends the turning: what was not yet a whole step is dropped.
constexpr quint64 kWheelPause = 500;

// Drops the rest of a double-click whose first click picked a day in the calendar: the
// calendar is gone by then, and the second click would land on the control that lay under
// it. Qt decides which press makes a double-click (by its distance from the first press and
// the time between them, as the window system stamps them) and marks it: that press is
// dropped, with the double-click and the release that follow it. The next press that Qt
// does not mark is no part of the double-click and goes where it goes; the dropper is gone
// then, or with `picker`. It deletes itself: create it with new and keep no pointer.
class DropRestOfDoubleClick final : public QObject {
public:
    explicit DropRestOfDoubleClick(QObject* picker) : QObject(picker)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (mDropping || static_cast<QMouseEvent*>(event)->flags().testFlag(Qt::MouseEventCreatedDoubleClick)) {
                mDropping = true;
                return true;
            }
            finish();
            return false;
        case QEvent::MouseButtonDblClick:
            return mDropping;
        case QEvent::MouseButtonRelease:
            if (!mDropping)
                return false;
            finish();
            return true;
        default:
            return false;
        }
    }

private:
    void finish()
    {
        QCoreApplication::instance()->removeEventFilter(this);
        deleteLater();
    }

    bool mDropping = false;
};

} // namespace

DatePicker::DatePicker(QWidget* parent)
    : QLineEdit(parent), mDate(2000, 1, 1), mLeast(1752, 9, 14), mMost(9999, 12, 31)
{
    // Only the picker's own handlers change the text: no context menu with Paste or Undo,
    // no text dropped onto it.
    setContextMenuPolicy(Qt::NoContextMenu);
    setAcceptDrops(false);
    setFocusPolicy(Qt::WheelFocus);
    setInputMethodHints(Qt::ImhPreferNumbers | Qt::ImhNoPredictiveText);
    auto* drop = addAction(dropDownArrow(this), QLineEdit::TrailingPosition);
    drop->setToolTip(QStringLiteral("日历"));
    connect(drop, &QAction::triggered, this, &DatePicker::OpenCalendar);
    mTyping.show(mDate);
    ShowTyping();
}

void DatePicker::setDate(QDate date)
{
    if (!date.isValid())
        return;
    date = std::clamp(date, mLeast, mMost);
    const bool changed = date != mDate;
    mDate = date;
    mTyping.show(date);
    ShowTyping();
    if (changed)
        emit dateChanged(date);
}

void DatePicker::setMinimumDate(QDate least)
{
    setDateRange(least, std::max(least, mMost));
}

void DatePicker::setMaximumDate(QDate most)
{
    setDateRange(std::min(mLeast, most), most);
}

void DatePicker::setDateRange(QDate least, QDate most)
{
    if (!least.isValid() || !most.isValid() || most < least)
        return;
    mLeast = least;
    mMost = most;
    if (mCalendar)
        mCalendar->setDateRange(least, most);
    if (mDate < least || mDate > most)
        setDate(mDate);
}

void DatePicker::MarkAsLeavingTheWindow(QWidget* control)
{
    control->setProperty(kLeavesTheWindow, true);
}

bool DatePicker::TakeShownDate()
{
    const std::optional<QDate> day = ShownDay();
    if (day)
        setDate(*day);
    return day.has_value();
}

std::optional<QDate> DatePicker::ShownDay()
{
    if (!mTyping.edited())
        return mDate;
    const QString shown = QLineEdit::text();
    const std::optional<QDate> day = ReadTypedDate(shown, mLeast, mMost);
    if (!day)
        RefuseText(shown);
    return day;
}

void DatePicker::RefuseText(const QString& text)
{
    mTyping.show(mDate);
    ShowTyping();
    messages().information(window(), kDialogTitle, QStringLiteral("输入的日期“%1”不存在，请重新输入!").arg(text));
    // The date is typed again here, from its year.
    setFocus(Qt::OtherFocusReason);
    mTyping.select(DateTyping::Year);
    ShowTyping();
}

void DatePicker::ShowTyping()
{
    const QString shown = mTyping.text();
    if (QLineEdit::text() != shown) {
        QLineEdit::setText(shown);
        mWheelRest = {};
    }
    const DateTyping::Cursor cursor = mTyping.cursor();
    if (!hasFocus()) {
        deselect();
        setCursorPosition(0);
    } else if (cursor.length > 0) {
        setSelection(cursor.start, cursor.length);
    } else {
        deselect();
        setCursorPosition(cursor.start);
    }
}

void DatePicker::TypeText(const QString& text)
{
    for (const QChar character : text)
        mTyping.type(character);
}

bool DatePicker::Step(DateTyping::Section section, int steps)
{
    const std::optional<QDate> day = ShownDay();
    if (!day)
        return false;
    switch (section) {
    case DateTyping::Year:
        setDate(day->addYears(steps));
        break;
    case DateTyping::Month:
        setDate(day->addMonths(steps));
        break;
    case DateTyping::Day:
        setDate(day->addDays(steps));
        break;
    }
    // Stepping again steps the same section; digits typed now replace it.
    mTyping.select(section);
    ShowTyping();
    return true;
}

QCalendarWidget* DatePicker::calendarWidget()
{
    if (!mCalendar) {
        mPopup = new QFrame(this, Qt::Popup);
        mPopup->setFrameShape(QFrame::StyledPanel);
        auto* layout = new QVBoxLayout(mPopup);
        layout->setContentsMargins(0, 0, 0, 0);
        mCalendar = new QCalendarWidget(mPopup);
        mCalendar->setDateRange(mLeast, mMost);
        layout->addWidget(mCalendar);
        // A day picked: the section chosen in the picker stays chosen.
        const auto pick = [this](QDate date) {
            mPopup->hide();
            const DateTyping::Section section = mTyping.current();
            setDate(date);
            mTyping.select(section);
            mWheelRest = {};
            ShowTyping();
        };
        connect(mCalendar, &QCalendarWidget::activated, this, pick);
        connect(mCalendar, &QCalendarWidget::clicked, this, [this, pick](QDate date) {
            pick(date);
            new DropRestOfDoubleClick(this);
        });
    }
    mCalendar->setSelectedDate(mDate);
    return mCalendar;
}

void DatePicker::OpenCalendar()
{
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    const DateTyping::Section section = mTyping.current();
    if (!hasFocus() || !TakeShownDate())
        return;
    // The section chosen stays chosen when the calendar closes.
    mTyping.select(section);
    ShowTyping();
    QCalendarWidget* calendar = calendarWidget();
    mPopup->adjustSize();
    // Under the picker, or over it where the screen ends below; inside the screen.
    QPoint at = mapToGlobal(QPoint(0, height()));
    const QScreen* screen = this->screen();
    if (screen) {
        const QRect room = screen->availableGeometry();
        if (at.y() + mPopup->height() > room.bottom())
            at.setY(mapToGlobal(QPoint(0, 0)).y() - mPopup->height());
        at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - mPopup->width())));
        at.setY(std::max(at.y(), room.top()));
    }
    mPopup->move(at);
    mPopup->show();
    calendar->setFocus(Qt::PopupFocusReason);
}

bool DatePicker::LeftForAControlOfItsWindow(const QWidget* next) const
{
    if (!next || next == this || next->property(kLeavesTheWindow).toBool())
        return false;
    // The picker's window: the report window inside a workspace, or its top-level window.
    const QWidget* form = this;
    while (form->parentWidget() && !form->isWindow() && !qobject_cast<const QMdiSubWindow*>(form->parentWidget()))
        form = form->parentWidget();
    return form->isAncestorOf(next);
}

bool DatePicker::event(QEvent* event)
{
    // Tab and Shift+Tab leave the picker once its text is taken; a refused text keeps it.
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)) {
            if (TakeShownDate())
                focusNextPrevChild(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
            return true;
        }
    }
    return QLineEdit::event(event);
}

void DatePicker::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const bool alt = event->modifiers() & Qt::AltModifier;
    event->accept();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Taken, Enter goes on to the window as it does from any other control.
        if (TakeShownDate())
            event->ignore();
    } else if (key == Qt::Key_F4 || (alt && key == Qt::Key_Down)) {
        OpenCalendar();
    } else if (!alt && (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown)) {
        const int step = key == Qt::Key_PageUp || key == Qt::Key_PageDown ? 10 : 1;
        Step(mTyping.current(), key == Qt::Key_Up || key == Qt::Key_PageUp ? step : -step);
    } else if (key == Qt::Key_Left) {
        mTyping.moveLeft();
    } else if (key == Qt::Key_Right) {
        mTyping.moveRight();
    } else if (key == Qt::Key_Backspace) {
        mTyping.backspace();
    } else if (key == Qt::Key_Delete) {
        mTyping.deleteSelection();
    } else if (event->matches(QKeySequence::SelectAll)) {
        mTyping.selectAll();
    } else if (event->matches(QKeySequence::Copy)) {
        copy();
    } else if (event->matches(QKeySequence::Paste)) {
        mTyping.paste(QGuiApplication::clipboard()->text(), mLeast, mMost);
    } else if (!event->text().isEmpty() && event->text().at(0).isPrint()) {
        TypeText(event->text());
    } else {
        // Esc and the keys the picker has no use for go on to the window.
        event->ignore();
        return;
    }
    // A key the picker takes ends the wheel's turning.
    mWheelRest = {};
    ShowTyping();
}

void DatePicker::inputMethodEvent(QInputMethodEvent* event)
{
    // What an input method commits is typed; what it is composing is not the picker's.
    TypeText(event->commitString());
    event->accept();
    if (!event->commitString().isEmpty())
        mWheelRest = {};
    ShowTyping();
}

void DatePicker::mousePressEvent(QMouseEvent* event)
{
    // A click into a section selects it, each time, for the digits typed next.
    if (event->button() == Qt::LeftButton) {
        mTyping.select(mTyping.sectionAt(cursorPositionAt(event->position().toPoint())));
        ShowTyping();
    }
    event->accept();
}

void DatePicker::mouseDoubleClickEvent(QMouseEvent* event)
{
    mousePressEvent(event);
}

void DatePicker::mouseMoveEvent(QMouseEvent* event)
{
    // No selection is dragged: a section is selected whole.
    event->accept();
}

void DatePicker::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

void DatePicker::wheelEvent(QWheelEvent* event)
{
    event->accept();
    const int delta = event->angleDelta().y();
    if (delta == 0)
        return;
    const DateTyping::Section section = mTyping.sectionAt(cursorPositionAt(event->position().toPoint()));
    // A notch of a wheel is one step. A touchpad or a fine wheel sends a notch as several
    // smaller turns: they add up, the rest carried to the next turn while the turning goes
    // on. A turn the other way, a new gesture, a turn over another section or one after a
    // pause starts afresh.
    const bool goesOn = (delta < 0) == (mWheelRest.delta < 0) && event->phase() != Qt::ScrollBegin
        && section == mWheelRest.section && event->timestamp() - mWheelRest.at <= kWheelPause;
    int turned = (goesOn ? mWheelRest.delta : 0) + delta;
    const int steps = turned / QWheelEvent::DefaultDeltasPerStep;
    turned -= steps * QWheelEvent::DefaultDeltasPerStep;
    // The step's own change of the date does not end the turning; a refused text does.
    if (steps != 0 && !Step(section, steps))
        turned = 0;
    mWheelRest = {turned, section, event->timestamp()};
}

void DatePicker::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    const Qt::FocusReason reason = event->reason();
    // Arriving by Tab or Shift+Tab, or anew (the window opening, the program putting the
    // focus here), a date is typed from its year. A click selects the section it lands in.
    // Back from a moment elsewhere, the section chosen and the typing go on where they were.
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
        || (!mAwayForAMoment && reason != Qt::MouseFocusReason))
        mTyping.select(DateTyping::Year);
    mAwayForAMoment = false;
    ShowTyping();
}

void DatePicker::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // Only the user leaves the picker, for another control of its window; a focus change
    // that the program makes (a refusal taking the focus back, say) reads nothing.
    const Qt::FocusReason reason = event->reason();
    const bool byTheUser = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
        || reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason;
    const bool left = byTheUser && LeftForAControlOfItsWindow(QApplication::focusWidget());
    mAwayForAMoment = !left;
    mWheelRest = {};
    if (left && !TakeShownDate() && reason == Qt::MouseFocusReason)
        new DropClickThatLeft;
    ShowTyping();
}

} // namespace kestrune
