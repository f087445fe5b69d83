#include "app/QtTranslations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTranslator>

#include <gtest/gtest.h>

namespace kestrune {

namespace {

// Takes the translators a test installed out of the application again.
void removeTranslators()
{
    for (QTranslator* translator : QCoreApplication::instance()->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly)) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

bool isChinese(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF)
            return true;
    }
    return false;
}

TEST(QtTranslations, StandardButtonsSpeakChinese)
{
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!QDir(folder).exists(QStringLiteral("qtbase_zh_CN.qm")) && !QDir(folder).exists(QStringLiteral("qt_zh_CN.qm")))
        GTEST_SKIP() << "Qt's Chinese translations (qt6-translations-l10n) are not installed in " << folder.toStdString();

    ASSERT_TRUE(InstallQtTranslations());
    const QString yes = QCoreApplication::translate("QPlatformTheme", "&Yes");
    EXPECT_TRUE(isChinese(yes)) << yes.toStdString();
    QMessageBox box(QMessageBox::Information, QStringLiteral("系统提示"), QStringLiteral("确认要退出系统吗？"),
                    QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_TRUE(isChinese(box.button(QMessageBox::Ok)->text())) << box.button(QMessageBox::Ok)->text().toStdString();
    EXPECT_TRUE(isChinese(box.button(QMessageBox::Cancel)->text()));
    removeTranslators();
}

TEST(QtTranslations, AFolderWithoutThemInstallsNothing)
{
    QTemporaryDir empty;
    EXPECT_FALSE(InstallQtTranslations(empty.path()));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Yes"));
    EXPECT_TRUE(QCoreApplication::instance()->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly).isEmpty());
}

} // namespace

} // namespace kestrune
