#include "ports/windows/Messages.h"

#include <QApplication>
#include <QMessageBox>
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

} // namespace

} // namespace kestrune
