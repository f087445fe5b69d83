/*
 * Tests the save-file port. ParseFileFilter turns a "label|pattern|…" string into pairs.
 * showDialog drives the real QFileDialog that saveDialog().getSaveFileName opens: a zero-delay
 * timer, queued before that blocking call, fires inside the dialog's modal loop, finds the active
 * modal widget and acts on it. The tests check what the dialog proposes, that a cancel returns no
 * value, that a bare name gains the default suffix, that the dialog opens in the folder asked, and
 * how its file list shows sizes, dates and column widths.
 */
#include "ports/windows/SaveDialog.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <functional>

namespace kestrune {

namespace {

TEST(ParseFileFilter, LabelAndPatternPairs)
{
    EXPECT_EQ(ParseFileFilter(QStringLiteral("电子表(.xlsx)|*.xlsx|电子表(.xls)|*.xls")),
              (QList<FileFilter>{{QStringLiteral("电子表(.xlsx)"), QStringLiteral("*.xlsx")},
                                 {QStringLiteral("电子表(.xls)"), QStringLiteral("*.xls")}}));
    // A trailing label with no pattern after it is dropped, not paired with an empty pattern; an
    // empty string gives no pairs at all.
    EXPECT_EQ(ParseFileFilter(QStringLiteral("电子表(.xlsx)|*.xlsx|孤立")),
              (QList<FileFilter>{{QStringLiteral("电子表(.xlsx)"), QStringLiteral("*.xlsx")}}));
    EXPECT_TRUE(ParseFileFilter(QString()).isEmpty());
}

// Drives the platform dialog the port shows: `act` runs on it once it is open.
std::optional<QString> showDialog(const SaveDialogRequest& request, const std::function<void(QFileDialog&)>& act)
{
    // The captures by reference stay valid because getSaveFileName below returns only once the
    // dialog has closed.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        act(*dialog);
    });
    return saveDialog().getSaveFileName(nullptr, request);
}

SaveDialogRequest workbookRequest(const QString& name)
{
    // One xlsx filter, with xlsx as the default suffix.
    return {name, ParseFileFilter(QStringLiteral("电子表(.xlsx)|*.xlsx")), QStringLiteral("xlsx"), QString()};
}

TEST(FileDialogPort, ProposesTheNameFilterAndExtension)
{
    QTemporaryDir dir;
    const auto result = showDialog(workbookRequest(dir.filePath(QStringLiteral("报表_20240101-20240131.xlsx"))), [](QFileDialog& d) {
        EXPECT_EQ(d.acceptMode(), QFileDialog::AcceptSave);
        // Each pair is shown as the label followed by its pattern in parentheses, the form
        // QFileDialog reads as a name filter.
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
    // The proposed name has no folder, so the test points the dialog at the temporary folder
    // before typing a name without an extension; the result 月报.xlsx shows that the default suffix
    // was added.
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
        // Canonical paths are compared so that a temporary folder reached through a link still
        // matches.
        EXPECT_EQ(QDir(d.directory()).canonicalPath(), QDir(dir.path()).canonicalPath());
        static_cast<QDialog&>(d).accept();
    });
    EXPECT_EQ(result, std::optional<QString>(dir.filePath(QStringLiteral("报表.xlsx"))));
}

// The program's locale for the length of a test.
struct ChineseLocale {
    // Set before the constructor body changes the default, so the destructor puts back the locale
    // that was in force.
    QLocale previous;
    ChineseLocale() { QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China)); }
    ~ChineseLocale() { QLocale::setDefault(previous); }
};

// Writes a file of `bytes` bytes, last modified at `modified`.
void writeFile(const QString& path, qint64 bytes, const QDateTime& modified)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Every byte is 'x', so the size the list shows comes from the exact byte count: 18944 and 500
    // below.
    ASSERT_EQ(file.write(QByteArray(bytes, 'x')), bytes);
    ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
}

// In the program's Chinese locale the file list shows sizes and dates as that locale writes
// them (not as the environment's locale does), and at its first size each column is as
// wide as its caption and its texts.
TEST(FileDialogPort, ListsFilesInTheProgramsLocaleInColumnsWideEnough)
{
    const ChineseLocale chinese;
    QTemporaryDir dir;
    const QDateTime modified(QDate(2025, 12, 15), QTime(14, 6, 23));
    // writeFile's own assertions return only from writeFile; this wrapper stops the test if any of
    // them failed.
    ASSERT_NO_FATAL_FAILURE(writeFile(dir.filePath(QStringLiteral("月报.xlsx")), 18944, modified));
    ASSERT_NO_FATAL_FAILURE(writeFile(dir.filePath(QStringLiteral("小.xlsx")), 500, modified));
    SaveDialogRequest request = workbookRequest(QStringLiteral("报表.xlsx"));
    request.Folder = dir.path();
    const QLocale zh(QLocale::Chinese, QLocale::China);

    showDialog(request, [&](QFileDialog& d) {
        auto* view = d.findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_NE(view, nullptr);
        QAbstractItemModel* model = view->model();
        const QModelIndex folder = view->rootIndex();
        // The folder is read in the background.
        auto row = [&](const QString& name) {
            for (int r = 0; r < model->rowCount(folder); ++r) {
                if (model->index(r, 0, folder).data().toString() == name)
                    return r;
            }
            return -1;
        };
        // Rows can appear before their details are read, so the wait also needs the size column of
        // 月报.xlsx filled.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return row(QStringLiteral("月报.xlsx")) >= 0 && row(QStringLiteral("小.xlsx")) >= 0
                && !model->index(row(QStringLiteral("月报.xlsx")), 2, folder).data().toString().isEmpty();
        }));
        // In the file system model, column 1 is the size, 2 the type and 3 the modification date.
        auto shown = [&](const QString& name, int column) { return model->index(row(name), column, folder).data().toString(); };
        EXPECT_EQ(shown(QStringLiteral("月报.xlsx"), 1), zh.formattedDataSize(18944));
        EXPECT_EQ(shown(QStringLiteral("小.xlsx"), 1), zh.formattedDataSize(500));
        EXPECT_EQ(shown(QStringLiteral("月报.xlsx"), 3), zh.toString(modified, QLocale::ShortFormat));

        // Lets pending layout events run, so the columns have their first size before their widths
        // are read.
        QCoreApplication::processEvents();
        const auto* items = static_cast<const QAbstractItemView*>(view);
        for (int column : {1, 2, 3}) {
            SCOPED_TRACE(column);
            // A column at least as wide as both its contents' hint and its caption's hint cuts
            // neither text.
            EXPECT_GE(view->columnWidth(column), items->sizeHintForColumn(column)) << shown(QStringLiteral("月报.xlsx"), column).toStdString();
            EXPECT_GE(view->columnWidth(column), view->header()->sectionSizeHint(column));
        }
        d.reject();
    });
}

} // namespace

} // namespace kestrune
