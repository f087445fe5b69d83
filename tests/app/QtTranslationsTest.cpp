/*
 * Checks that Qt's own Chinese translations are installed and used. InstallQtTranslations should
 * make Qt's standard message-box buttons show Chinese text. The test skips when the Chinese .qm
 * files are absent, and a folder without them installs nothing. UseChineseLocale should make the
 * date picker's calendar name the month and the weekdays in Chinese while its text keeps the
 * yyyy-MM-dd form. removeTranslators keeps translators from leaking into later tests.
 */
#include "app/QtTranslations.h"
#include "reports/common/windows/DatePicker.h"

#include <QAbstractItemModel>
#include <QCalendarWidget>
#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTranslator>

#include <gtest/gtest.h>

namespace kestrune {

namespace {

// Takes the translators a test installed out of the application again.
void removeTranslators()
{
    // Only translators parented directly to the application are found here. Each one is removed
    // and deleted, so the next test starts untranslated.
    for (QTranslator* translator : QCoreApplication::instance()->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly)) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

bool isChinese(const QString& text)
{
    // Any character in the CJK Unified Ideographs block, U+4E00 to U+9FFF, counts as Chinese.
    for (const QChar c : text) {
        if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF)
            return true;
    }
    return false;
}

TEST(QtTranslations, StandardButtonsSpeakChinese)
{
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // Either Qt's per-module file or its combined file is enough to run the test.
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
    // The source text comes back unchanged, and no translator is left as a child of the
    // application.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Yes"));
    EXPECT_TRUE(QCoreApplication::instance()->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly).isEmpty());
}

// Under the program's locale the date picker's calendar names the month and the weekdays in
// Chinese, while the picker still writes its date as "yyyy-MM-dd".
TEST(QtTranslations, TheCalendarNamesMonthsAndWeekdaysInChinese)
{
    const QLocale previous;
    // Restores the default locale when the test ends, so the Chinese locale does not reach later
    // tests.
    const auto restore = qScopeGuard([&previous] { QLocale::setDefault(previous); });
    UseChineseLocale();

    DatePicker picker;
    picker.setDate(QDate(2026, 6, 15));
    EXPECT_EQ(picker.text(), QStringLiteral("2026-06-15"));
    QCalendarWidget* calendar = picker.calendarWidget();
    ASSERT_NE(calendar, nullptr);
    // Qt's calendar widget gives its inner month button and day grid these object names.
    auto* month = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
    ASSERT_NE(month, nullptr);
    EXPECT_EQ(month->text(), QStringLiteral("六月"));

    auto* days = calendar->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
    ASSERT_NE(days, nullptr);
    QStringList header;
    for (int column = 0; column < days->model()->columnCount(); ++column)
        header << days->model()->data(days->model()->index(0, column)).toString();
    EXPECT_TRUE(header.contains(QStringLiteral("周一"))) << header.join(u' ').toStdString();
    EXPECT_FALSE(header.contains(QStringLiteral("Mon")));
}

} // namespace

} // namespace kestrune
