#pragma once

#include "support/RecordingMessages.h"

#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <memory>

namespace kestrune {

// The messages shown while it lives, as the user meets them: recorded by the test's message
// port, or shown in the real modal box and answered with Enter once it is open and active
// (a question gets its default answer). As a window manager does, the window behind a real
// box is made active again once the box is gone (the offscreen platform leaves no window
// active).
class ShownMessages {
public:
    explicit ShownMessages(bool real)
    {
        if (!real) {
            mRecording = std::make_unique<RecordingMessages>();
            return;
        }
        QObject::connect(&mCloser, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // The user answers a box that is open and active.
            if (box && QApplication::activeWindow() == box) {
                mShown << box->text();
                QWidget* behind = box->parentWidget() ? box->parentWidget()->window() : nullptr;
                QTest::keyClick(box, Qt::Key_Return);
                if (behind)
                    QApplication::setActiveWindow(behind);
            }
        });
        mCloser.start(5);
    }
    QStringList texts() const { return mRecording ? mRecording->texts() : mShown; }

private:
    std::unique_ptr<RecordingMessages> mRecording;
    QStringList mShown;
    QTimer mCloser;
};

} // namespace kestrune
