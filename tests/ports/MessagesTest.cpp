#include "ports/windows/Messages.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QStyle>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace kestrune {

namespace {

// What the next box showed, read while it was open; it is then closed with `button`.
struct ShownBox {
    Qt::TextFormat format = Qt::AutoText;
    QString text;
};

void readNextBox(ShownBox& shown, QMessageBox::StandardButton button)
{
    QTimer::singleShot(0, [&shown, button] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shown = {box->textFormat(), box->text()};
        box->done(button);
    });
}

// A database text with markup in it is shown as written, in information boxes and questions.
TEST(MessageBoxes, ShowTextsAsPlainText)
{
    const QString text = QStringLiteral("错误码: 1 错误描述: <b>HTML</b> &amp; 管理处");
    ShownBox information;
    readNextBox(information, QMessageBox::Ok);
    messages().information(nullptr, QStringLiteral("系统提示"), text);
    EXPECT_EQ(information.format, Qt::PlainText);
    EXPECT_EQ(information.text, text);

    ShownBox question;
    readNextBox(question, QMessageBox::No);
    EXPECT_FALSE(messages().question(nullptr, QStringLiteral("系统提示"), text));
    EXPECT_EQ(question.format, Qt::PlainText);
    EXPECT_EQ(question.text, text);
}

// A short message does not cut its title: the box leaves room beside the whole title for the
// title bar's icon and its buttons (each as wide as the bar is high), in boxes with and
// without an icon, and in questions.
TEST(MessageBoxes, ShowTheirTitleWhole)
{
    struct Shown {
        int width = 0;
        int titleRoom = 0;
    };
    const auto readWidth = [](Shown& shown, QMessageBox::StandardButton button) {
        QTimer::singleShot(0, [&shown, button] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            const QFontMetrics title(QApplication::font("QMdiSubWindowTitleBar"));
            const int bar = box->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, box);
            shown = {box->width(), title.horizontalAdvance(box->windowTitle()) + 3 * bar};
            box->done(button);
        });
    };
    for (const auto icon : {MessagePort::Icon::None, MessagePort::Icon::Information}) {
        Shown shown;
        readWidth(shown, QMessageBox::Ok);
        messages().information(nullptr, QStringLiteral("系统提示"), QStringLiteral("1"), icon);
        EXPECT_GE(shown.width, shown.titleRoom);
    }
    Shown question;
    readWidth(question, QMessageBox::No);
    messages().question(nullptr, QStringLiteral("确认要退出系统吗？"), QStringLiteral("是"), MessagePort::Icon::None);
    EXPECT_GE(question.width, question.titleRoom);
}

// Esc answers a box as its No button does, and closes a box of one OK button. Should Esc
// leave the box open, the box is answered Yes so that the test sees it.
TEST(MessageBoxes, EscAnswersNo)
{
    const auto pressEscOnNextBox = [](bool* closedByEsc) {
        QTimer::singleShot(0, [closedByEsc] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            QTest::keyClick(box, Qt::Key_Escape);
            *closedByEsc = !box->isVisible();
            if (!*closedByEsc)
                box->done(QMessageBox::Yes);
        });
    };
    bool closed = false;
    pressEscOnNextBox(&closed);
    EXPECT_FALSE(messages().question(nullptr, QStringLiteral("系统提示"), QStringLiteral("覆盖吗？")));
    EXPECT_TRUE(closed);

    closed = false;
    pressEscOnNextBox(&closed);
    messages().information(nullptr, QStringLiteral("系统提示"), QStringLiteral("统计结束！"));
    EXPECT_TRUE(closed);
}

} // namespace

} // namespace kestrune
