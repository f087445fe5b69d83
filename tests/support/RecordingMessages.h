#pragma once

#include "ports/windows/Messages.h"

#include <QList>
#include <QString>

#include <functional>

namespace kestrune {

// Records every message box instead of showing it; questions get the answers queued in
// `answers` (No once they run out). Installed for its lifetime.
class RecordingMessages final : public MessagePort {
public:
    struct Box {
        QString title;
        QString text;
        bool question = false;
        Icon icon = Icon::Information;
    };

    RecordingMessages() { mPrevious = setMessagePort(this); }
    ~RecordingMessages() override { setMessagePort(mPrevious); }

    QStringList texts() const
    {
        QStringList all;
        for (const Box& b : boxes)
            all << b.text;
        return all;
    }

    QList<Box> boxes;
    QList<bool> answers;
    // Called as each box is shown, to look at the window behind it at that moment.
    std::function<void(const Box&)> onShow;

protected:
    void show(QWidget*, const QString& title, const QString& text, Icon icon) override
    {
        boxes.append({title, text, false, icon});
        if (onShow)
            onShow(boxes.last());
    }
    bool ask(QWidget*, const QString& title, const QString& text, Icon icon) override
    {
        boxes.append({title, text, true, icon});
        if (onShow)
            onShow(boxes.last());
        return answers.isEmpty() ? false : answers.takeFirst();
    }

private:
    MessagePort* mPrevious = nullptr;
};

} // namespace kestrune
