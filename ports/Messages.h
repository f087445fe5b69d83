#pragma once

#include <QString>

class QWidget;

namespace kestrune {

// Every message box of the program goes through this port, so that tests can record
// messages and answer questions instead of blocking on a modal box.
class MessagePort {
public:
    enum class Icon { None, Information, Question };

    virtual ~MessagePort() = default;

    // A modal box with one OK button.
    void information(QWidget* parent, const QString& title, const QString& text, Icon icon = Icon::Information)
    {
        show(parent, title, text, icon);
    }
    // A modal box with Yes and No; true for Yes.
    bool question(QWidget* parent, const QString& title, const QString& text, Icon icon = Icon::Question)
    {
        return ask(parent, title, text, icon);
    }

protected:
    virtual void show(QWidget* parent, const QString& title, const QString& text, Icon icon) = 0;
    virtual bool ask(QWidget* parent, const QString& title, const QString& text, Icon icon) = 0;
};

} // namespace kestrune
