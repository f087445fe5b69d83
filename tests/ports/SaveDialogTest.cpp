#include "ports/windows/SaveDialog.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace kestrune {

namespace {

TEST(ParseFileFilter, LabelAndPatternPairs)
{
    EXPECT_EQ(ParseFileFilter(QStringLiteral("电子表(.xlsx)|*.xlsx|电子表(.xls)|*.xls")),
              (QList<FileFilter>{{QStringLiteral("电子表(.xlsx)"), QStringLiteral("*.xlsx")},
                                 {QStringLiteral("电子表(.xls)"), QStringLiteral("*.xls")}}));
    EXPECT_EQ(ParseFileFilter(QStringLiteral("电子表(.xlsx)|*.xlsx|孤立")),
              (QList<FileFilter>{{QStringLiteral("电子表(.xlsx)"), QStringLiteral("*.xlsx")}}));
    EXPECT_TRUE(ParseFileFilter(QString()).isEmpty());
}

// Drives the platform dialog the port shows: `act` runs on it once it is open.
std::optional<QString> showDialog(const SaveDialogRequest& request, const std::function<void(QFileDialog&)>& act)
{
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        act(*dialog);
    });
    return saveDialog().getSaveFileName(nullptr, request);
}

SaveDialogRequest workbookRequest(const QString& name)
{
    return {name, ParseFileFilter(QStringLiteral("电子表(.xlsx)|*.xlsx")), QStringLiteral("xlsx"), QString()};
}

TEST(FileDialogPort, ProposesTheNameFilterAndExtension)
{
    QTemporaryDir dir;
    const auto result = showDialog(workbookRequest(dir.filePath(QStringLiteral("报表_20240101-20240131.xlsx"))), [](QFileDialog& d) {
        EXPECT_EQ(d.acceptMode(), QFileDialog::AcceptSave);
        EXPECT_EQ(d.nameFilters(), QStringList{QStringLiteral("电子表(.xlsx) (*.xlsx)")});
        EXPECT_EQ(d.defaultSuffix(), QStringLiteral("xlsx"));
        EXPECT_TRUE(d.testOption(QFileDialog::DontConfirmOverwrite)); // the export asks itself
        d.reject();
    });
    EXPECT_EQ(result, std::nullopt); // a cancel
}

TEST(FileDialogPort, ANameTypedWithoutExtensionComesBackAsAWorkbook)
{
    QTemporaryDir dir;
    const auto result = showDialog(workbookRequest(QStringLiteral("报表.xlsx")), [&](QFileDialog& d) {
        d.setDirectory(dir.path());
        d.selectFile(QStringLiteral("月报"));
        static_cast<QDialog&>(d).accept(); // the dialog's own OK, with its checks
    });
    EXPECT_EQ(result, std::optional<QString>(dir.filePath(QStringLiteral("月报.xlsx"))));
}

TEST(FileDialogPort, OpensInTheFolderAsked)
{
    QTemporaryDir dir;
    SaveDialogRequest request = workbookRequest(QStringLiteral("报表.xlsx"));
    request.Folder = dir.path();
    const auto result = showDialog(request, [&](QFileDialog& d) {
        EXPECT_EQ(QDir(d.directory()).canonicalPath(), QDir(dir.path()).canonicalPath());
        static_cast<QDialog&>(d).accept();
    });
    EXPECT_EQ(result, std::optional<QString>(dir.filePath(QStringLiteral("报表.xlsx"))));
}

} // namespace

} // namespace kestrune
