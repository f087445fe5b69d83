#include "ports/windows/Messages.h"
#include "ports/PortSlot.h"

#include <QMessageBox>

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

class WidgetMessages final : public MessagePort {
protected:
    void show(QWidget* parent, const QString& title, const QString& text, Icon icon) override
    {
        QMessageBox box(boxIcon(icon), title, text, QMessageBox::Ok, parent);
        // Messages quote database texts and file names: never taken for markup.
        box.setTextFormat(Qt::PlainText);
        box.exec();
    }
    bool ask(QWidget* parent, const QString& title, const QString& text, Icon icon) override
    {
        QMessageBox box(boxIcon(icon), title, text, QMessageBox::Yes | QMessageBox::No, parent);
        box.setTextFormat(Qt::PlainText);
        box.setDefaultButton(QMessageBox::No);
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
