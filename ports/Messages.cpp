#include "ports/Messages.h"

#include <QMessageBox>

namespace {

class WidgetMessages final : public MessagePort {
public:
    void information(QWidget* parent, const QString& title, const QString& text) override
    {
        QMessageBox::information(parent, title, text, QMessageBox::Ok);
    }
    bool question(QWidget* parent, const QString& title, const QString& text) override
    {
        return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            == QMessageBox::Yes;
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
