/*
 * Shows the program's messages and questions as modal Qt boxes, or sends them to a port a test
 * installed. messages() uses the installed port while there is one and the widget port otherwise,
 * so passing nullptr to setMessagePort restores the boxes.
 */
#include "ports/Messages.h"

#include <QMessageBox>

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
    // Icon::None, or any value outside the enum, gives a box with no icon.
    return QMessageBox::NoIcon;
}

class WidgetMessages final : public MessagePort {
protected:
    void show(QWidget* parent, const QString& title, const QString& text, Icon icon) override
    {
        QMessageBox box(boxIcon(icon), title, text, QMessageBox::Ok, parent);
        box.exec();
    }
    bool ask(QWidget* parent, const QString& title, const QString& text, Icon icon) override
    {
        QMessageBox box(boxIcon(icon), title, text, QMessageBox::Yes | QMessageBox::No, parent);
        // No is the default button, so accepting the box without picking Yes answers false.
        box.setDefaultButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes;
    }
};

WidgetMessages gWidgetMessages;
MessagePort* gPort = nullptr;

} // namespace

MessagePort& messages()
{
    return gPort ? *gPort : static_cast<MessagePort&>(gWidgetMessages);
}

MessagePort* setMessagePort(MessagePort* port)
{
    MessagePort* previous = gPort;
    gPort = port;
    return previous;
}
