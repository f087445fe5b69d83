#include "ports/windows/Messages.h"
#include "ports/PortSlot.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <QStyle>

namespace kestrune {

namespace {

QMessageBox::Icon boxIcon(MessagePort::Icon icon)
{
    switch (icon) {
    case MessagePort::Icon::Information:
        return QMessageBox::Information;
    case MessagePort::Icon::Question:
        return QMessageBox::Question;
    case MessagePort::Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// A box is as wide as its text and buttons need, and Qt leaves only a little room beside
// the title for the title bar's icon and buttons: a short message ("系统提示" over a few
// words) showed its title cut ("系…"). The box is widened to the title's width plus room
// for an icon and three buttons of the title bar's height.
void KeepTitleWhole(QMessageBox& box)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    const QFontMetrics title(QApplication::font("QMdiSubWindowTitleBar"));
    const int titleBar = box.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &box);
    const int least = title.horizontalAdvance(box.windowTitle()) + 4 * titleBar;
    grid->addItem(new QSpacerItem(least, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

class WidgetMessages final : public MessagePort {
protected:
    void show(QWidget* parent, const QString& title, const QString& text, Icon icon) override
    {
        QMessageBox box(boxIcon(icon), title, text, QMessageBox::Ok, parent);
        // Messages quote database texts and file names: never taken for markup.
        box.setTextFormat(Qt::PlainText);
        KeepTitleWhole(box);
        box.exec();
    }
    bool ask(QWidget* parent, const QString& title, const QString& text, Icon icon) override
    {
        QMessageBox box(boxIcon(icon), title, text, QMessageBox::Yes | QMessageBox::No, parent);
        box.setTextFormat(Qt::PlainText);
        box.setDefaultButton(QMessageBox::No);
        KeepTitleWhole(box);
        return box.exec() == QMessageBox::Yes;
    }
};

WidgetMessages gWidgetMessages;
PortSlot<MessagePort> gSlot(gWidgetMessages);

} // namespace

MessagePort& messages()
{
    return gSlot.get();
}

MessagePort* setMessagePort(MessagePort* port)
{
    return gSlot.install(port);
}

} // namespace kestrune
