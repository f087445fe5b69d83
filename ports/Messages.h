#pragma once

#include <QString>

class QWidget;

// Every message box of the program goes through this port, so that tests can record
// messages and answer questions instead of blocking on a modal box.
class MessagePort {
public:
    virtual ~MessagePort() = default;
    // A modal box with the information icon and one OK button.
    virtual void information(QWidget* parent, const QString& title, const QString& text) = 0;
    // A modal box with Yes and No; true for Yes.
    virtual bool question(QWidget* parent, const QString& title, const QString& text) = 0;
};

// The port in use: QMessageBox unless a test installed its own.
MessagePort& messages();
// Installs a port (nullptr restores the default); returns the previous one.
MessagePort* setMessagePort(MessagePort* port);
