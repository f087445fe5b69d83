/*
 * Drives the workbook export end to end through a window with export and exit buttons, a progress
 * bar and a wait label, while recording fakes take the place of the save dialog and the message
 * boxes. RunWorkbookExport takes a frame of those controls and a callback that prepares an
 * ExportJob. The job's Writer, built by the fixture, notes the window's state and then calls
 * ExportGridToWorkbook with a one-column layout. Tests check the dialog requests, the texts shown,
 * the files left on disk and that the controls are put back. The remembered folder and the sheet
 * row limit are shared, so tests that change them set them back.
 */
#include "reports/common/windows/WorkbookExport.h"

#include "reports/common/windows/ReportGrid.h"
#include "support/FakeSaveDialog.h"
#include "support/RecordingMessages.h"
#include "support/ScopedSheetRowLimit.h"
#include "support/XlsxReadBack.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <cerrno>

namespace kestrune {

namespace {

// The text shown when the save dialog yields no file; the failure tests check that an error never
// shows this text.
const QString kCancelled = QStringLiteral("您取消了导出操作！");

// True only if the file opened and every byte was written; tests use it to leave an earlier file
// whose bytes they compare afterwards.
bool writeFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
}

// A window with the controls the export borrows.
class ExportWindowTest : public ::testing::Test {
protected:
    // Every control is a child of window, so all are deleted with it. The bar and the label start
    // hidden, as in an idle window, and ReportShown reads reportShown so a test can say no report
    // is on screen.
    ExportWindowTest()
    {
        exportButton = new QPushButton(QStringLiteral("导出Excel"), &window);
        exitButton = new QPushButton(QStringLiteral("退出"), &window);
        progress = new QProgressBar(&window);
        progress->hide();
        waitLabel = new QLabel(QStringLiteral("正在导出数据，请稍等......"), &window);
        waitLabel->hide();
        frame.Window = &window;
        frame.Buttons = {exitButton, exportButton};
        frame.Progress = progress;
        frame.WaitLabel = waitLabel;
        frame.ReportShown = [this] { return reportShown; };
    }

    // A layout of one column and `rows` report rows holding their serial numbers.
    WorkbookLayout layout(int rows) const
    {
        WorkbookLayout l;
        l.Title = QStringLiteral("测试报表");
        l.Header.Rows = {{QStringLiteral("序")}, {QStringLiteral("序")}};
        l.Header.Widths = {500};
        // Merges sheet rows 4 and 5 of column 1, the two header rows whose captions are both the
        // serial caption.
        l.HeaderMerges = {{4, 1, 5, 1}};
        l.RowCount = rows;
        // Runs once per report row while the sheet is built and ANDs into labelShownWhileWriting
        // whether the wait label was visible at that row. The flag is mutable because this lambda
        // captures the this of a const method.
        l.BodyRow = [this](int, ExportBodyRow& row) {
            row.add(1, ExportCellKind::Serial, QString());
            labelShownWhileWriting = labelShownWhileWriting && !waitLabel->isHidden();
        };
        l.SuccessText = QStringLiteral("测试报表导出成功！");
        return l;
    }

    // SheetRows is counted from the same layout the Writer later writes, so the size check made
    // before the dialog matches the sheet that is written.
    ExportJob job(int rows)
    {
        ExportJob j;
        j.DefaultName = QStringLiteral("【一处】测试报表_20240101-20240131");
        j.Filter = WorkbookFilter();
        j.RowCount = rows;
        j.SheetRows = SheetRowCount(layout(rows));
        // Records the path, the buttons' state and the bar's range at the moment writing starts;
        // the pair is minimum and maximum, with -1 first when the bar is hidden.
        j.Writer = [this, rows](const QString& path) {
            writtenTo = path;
            buttonsHiddenWhileWriting = exportButton->isHidden() && exitButton->isHidden();
            progressWhileWriting = {progress->isHidden() ? -1 : progress->minimum(), progress->maximum()};
            ExportGridToWorkbook(frame, layout(rows), path);
        };
        return j;
    }

    // Every export path must leave this state behind, whether it succeeded, failed, was cancelled
    // or never started.
    void expectWindowRestored() const
    {
        EXPECT_FALSE(exportButton->isHidden());
        EXPECT_FALSE(exitButton->isHidden());
        EXPECT_TRUE(progress->isHidden());
        EXPECT_TRUE(waitLabel->isHidden());
    }

    QStringList filesIn(const QTemporaryDir& dir) const
    {
        // Hidden files are listed too, so a temporary file left beside the workbook would make the
        // list differ.
        return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QWidget window;
    QPushButton* exportButton;
    QPushButton* exitButton;
    QProgressBar* progress;
    QLabel* waitLabel;
    WorkbookExportFrame frame;
    bool reportShown = true;

    // While they live, these fakes stand in for message boxes and the save dialog. Tests queue
    // answers, which are taken in order; with no queued answer the dialog yields no file, which
    // the cancel test relies on.
    RecordingMessages recorded;
    FakeSaveDialog dialog;
    QString writtenTo;
    bool buttonsHiddenWhileWriting = false;
    std::pair<int, int> progressWhileWriting{-1, -1};
    mutable bool labelShownWhileWriting = true;
};

TEST_F(ExportWindowTest, NothingHappensWhileNoReportIsShown)
{
    // With no report on screen the prepare callback must not run, so no dialog, box or change to
    // the window can follow.
    reportShown = false;
    bool prepared = false;
    RunWorkbookExport(frame, [&] {
        prepared = true;
        return job(3);
    });
    EXPECT_FALSE(prepared);
    EXPECT_TRUE(dialog.requests.isEmpty());
    EXPECT_TRUE(recorded.boxes.isEmpty());
    expectWindowRestored();
}

TEST_F(ExportWindowTest, ACancelShowsTheCancelTextAndRestoresTheButtons)
{
    RunWorkbookExport(frame, [&] { return job(3); });
    ASSERT_EQ(dialog.requests.size(), 1);
    const SaveDialogRequest& request = dialog.requests.first();
    // The default name gains the workbook extension, and the only filter offered is the xlsx one.
    EXPECT_EQ(request.DefaultName, QStringLiteral("【一处】测试报表_20240101-20240131.xlsx"));
    EXPECT_EQ(request.Filters, (QList<FileFilter>{{QStringLiteral("电子表(.xlsx)"), QStringLiteral("*.xlsx")}}));
    EXPECT_EQ(request.DefaultSuffix, QStringLiteral("xlsx"));
    EXPECT_EQ(recorded.texts(), QStringList{kCancelled});
    EXPECT_EQ(recorded.boxes.first().title, QStringLiteral("系统提示"));
    EXPECT_TRUE(writtenTo.isEmpty());
    expectWindowRestored();
}

TEST_F(ExportWindowTest, ASuccessfulExportWritesEveryRowAndSaysSo)
{
    QTemporaryDir dir;
    dialog.answers = {dir.filePath(QStringLiteral("报表.xlsx"))};
    RunWorkbookExport(frame, [&] { return job(3); });

    EXPECT_EQ(writtenTo, dir.filePath(QStringLiteral("报表.xlsx")));
    EXPECT_TRUE(buttonsHiddenWhileWriting);
    // Three report rows give a bar from 0 to 3, and after writing it stands at 3, one step per
    // row.
    EXPECT_EQ(progressWhileWriting, std::make_pair(0, 3));
    EXPECT_TRUE(labelShownWhileWriting);
    EXPECT_EQ(progress->value(), 3);
    EXPECT_EQ(recorded.texts(), QStringList{QStringLiteral("测试报表导出成功！")});
    expectWindowRestored();

    const XlsxReadBack book = ReadBackXlsx(writtenTo);
    ASSERT_TRUE(book.ok()) << book.error.toStdString();
    EXPECT_EQ(book.text(QStringLiteral("A1")), QStringLiteral("测试报表"));
    // A8 holds the third report row's serial: the title is on row 1, rows 2 and 3 come before the
    // header, the header is on rows 4 and 5, and the body is on rows 6 to 8.
    EXPECT_EQ(book.number(QStringLiteral("A8")), 3);
    EXPECT_EQ(filesIn(dir), QStringList{QStringLiteral("报表.xlsx")});
}

TEST_F(ExportWindowTest, TheFileWrittenIsTheChosenNameWithTheWorkbookExtension)
{
    QTemporaryDir dir;
    // The folder's name has a dot that must not be taken for the file's extension; the chosen name
    // has none, so .xlsx is added.
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("报表.2024"))));
    dialog.answers = {dir.filePath(QStringLiteral("报表.2024/月报"))};
    RunWorkbookExport(frame, [&] { return job(1); });
    EXPECT_EQ(writtenTo, dir.filePath(QStringLiteral("报表.2024/月报.xlsx")));
    EXPECT_TRUE(QFile::exists(writtenTo));
    EXPECT_EQ(recorded.texts(), QStringList{QStringLiteral("测试报表导出成功！")}); // no question asked
}

TEST_F(ExportWindowTest, ANameWithAnotherExtensionKeepsItAndGetsTheWorkbookExtension)
{
    QTemporaryDir dir;
    dialog.answers = {dir.filePath(QStringLiteral("report.v2"))};
    RunWorkbookExport(frame, [&] { return job(1); });
    // v2 is not a spreadsheet extension, so it stays and .xlsx is added after it.
    EXPECT_EQ(writtenTo, dir.filePath(QStringLiteral("report.v2.xlsx")));
    EXPECT_EQ(filesIn(dir), QStringList{QStringLiteral("report.v2.xlsx")});
    EXPECT_EQ(recorded.texts(), QStringList{QStringLiteral("测试报表导出成功！")});
}

// Even after the user said yes to replacing it, a read-only file stays as it was, and the
// message says why in the writer's error form.
TEST_F(ExportWindowTest, AReadOnlyFileIsNotReplacedAndTheMessageSaysSo)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("报表.xlsx"));
    ASSERT_TRUE(writeFile(path, "read-only workbook"));
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    dialog.answers = {path};
    // The first box is the replace question, answered yes. The write then fails, and a second box
    // gives errno EACCES with the path in native separators.
    recorded.answers = {true};
    RunWorkbookExport(frame, [&] { return job(3); });

    ASSERT_EQ(recorded.boxes.size(), 2);
    EXPECT_TRUE(recorded.boxes[0].question);
    const QString expected = QStringLiteral("错误号: %1 错误描述: 文件“%2”只读，不能替换").arg(EACCES).arg(QDir::toNativeSeparators(path));
    EXPECT_EQ(recorded.boxes[1].text, expected);
    EXPECT_EQ(recorded.boxes[1].title, QStringLiteral("系统提示"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("read-only workbook"));
    // Only the original file remains; no partly written or temporary file is left beside it.
    EXPECT_EQ(filesIn(dir), QStringList{QStringLiteral("报表.xlsx")});
    expectWindowRestored();
}

TEST_F(ExportWindowTest, AMissingFolderIsNamedInTheErrorText)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("gone/报表.xlsx"));
    // Called directly, without the dialog, it returns false. The message names the missing folder
    // rather than the file, with errno ENOENT.
    EXPECT_FALSE(ExportGridToWorkbook(frame, layout(1), path));
    ASSERT_EQ(recorded.boxes.size(), 1);
    const QString expected = QStringLiteral("错误号: %1 错误描述: 文件夹不存在：无法在文件夹“%2”中创建文件")
                                 .arg(ENOENT)
                                 .arg(QDir::toNativeSeparators(dir.filePath(QStringLiteral("gone"))));
    EXPECT_EQ(recorded.boxes.first().text, expected);
}

TEST_F(ExportWindowTest, AFailureShowsItsErrorOnceLeavesNoFileAndRestoresTheWindow)
{
    QTemporaryDir dir;
    // The chosen folder does not exist, so writing fails and exactly one box shows, in the error
    // form rather than the cancel text.
    dialog.answers = {dir.filePath(QStringLiteral("missing-folder/报表.xlsx"))};
    RunWorkbookExport(frame, [&] { return job(3); });
    ASSERT_EQ(recorded.boxes.size(), 1);
    const QString text = recorded.boxes.first().text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("错误号: "))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("错误描述: "))) << text.toStdString();
    EXPECT_NE(text, kCancelled);
    EXPECT_TRUE(filesIn(dir).isEmpty());
    expectWindowRestored();
}

TEST_F(ExportWindowTest, AFailedWriteKeepsTheFileThatWasThere)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("报表.xlsx"));
    ASSERT_TRUE(writeFile(path, "earlier workbook"));
    WorkbookLayout tooLong = layout(2);
    // Each cell gets 40000 characters, more than the 32767 a workbook cell can hold, so the build
    // fails while the target already exists.
    tooLong.BodyRow = [](int, ExportBodyRow& row) { row.add(1, ExportCellKind::Text, QString(40000, QLatin1Char('x'))); };
    EXPECT_FALSE(ExportGridToWorkbook(frame, tooLong, path));
    ASSERT_EQ(recorded.boxes.size(), 1);
    EXPECT_TRUE(recorded.boxes.first().text.startsWith(QStringLiteral("错误号: ")));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("earlier workbook"));
    // The earlier file keeps its bytes, so it was not replaced before the write could succeed.
    EXPECT_EQ(filesIn(dir), QStringList{QStringLiteral("报表.xlsx")});
    EXPECT_TRUE(waitLabel->isHidden());
}

// The export itself asks before a file is replaced, about the very file it writes, however
// the name was typed; the platform dialog does not ask, as it may see another name.
TEST_F(ExportWindowTest, AnExistingWorkbookIsReplacedOnlyWhenThatNameWasConfirmed)
{
    QTemporaryDir dir;
    const QString workbook = dir.filePath(QStringLiteral("月报.xlsx"));
    ASSERT_TRUE(writeFile(workbook, "earlier workbook"));
    const QString filter = WorkbookFilter();
    const struct {
        const char16_t* typed;
        bool answer;
    } cases[] = {{u"月报.xlsx", true}, {u"月报.xls", true}, {u"月报", true}, {u"月报.xlsx", false}, {u"月报.xls", false}};
    for (const auto& c : cases) {
        const QString typed = QString::fromUtf16(c.typed);
        recorded.boxes.clear();
        dialog.requests.clear();
        // The queued no-file answer is taken only when the user says no and the dialog opens
        // again.
        dialog.answers = {dir.filePath(typed), std::nullopt};
        recorded.answers = {c.answer};
        const std::optional<QString> chosen = ChooseExportFile(&window, QStringLiteral("月报"), filter);
        ASSERT_EQ(recorded.boxes.size(), 1) << typed.toStdString();
        EXPECT_TRUE(recorded.boxes.first().question);
        EXPECT_EQ(recorded.boxes.first().title, QStringLiteral("系统提示"));
        // The question names the file that will actually be written, not the name as typed.
        EXPECT_TRUE(recorded.boxes.first().text.contains(QDir::toNativeSeparators(workbook)));
        if (c.answer) {
            EXPECT_EQ(chosen, std::optional<QString>(workbook)) << typed.toStdString();
            EXPECT_EQ(dialog.requests.size(), 1);
        } else {
            // No shows the dialog again, proposing that name; here the user then cancels.
            EXPECT_EQ(chosen, std::nullopt);
            ASSERT_EQ(dialog.requests.size(), 2);
            EXPECT_EQ(dialog.requests[1].DefaultName, workbook);
        }
    }

    // A new name needs no question.
    recorded.boxes.clear();
    // 季报.xls becomes 季报.xlsx, which does not exist, so no box is shown.
    dialog.answers = {dir.filePath(QStringLiteral("季报.xls"))};
    EXPECT_EQ(ChooseExportFile(&window, QStringLiteral("月报"), filter),
              std::optional<QString>(dir.filePath(QStringLiteral("季报.xlsx"))));
    EXPECT_TRUE(recorded.boxes.isEmpty());
}

TEST(SheetRowLimit, IsTheFormatsLimitUnlessAnotherIsSet)
{
    // 1048576 is the xlsx format's row limit; ScopedSheetRowLimit lowers it only for its own
    // scope.
    EXPECT_EQ(SheetRowLimit(), 1048576);
    {
        const ScopedSheetRowLimit small(8);
        EXPECT_EQ(SheetRowLimit(), 8);
    }
    EXPECT_EQ(SheetRowLimit(), 1048576);
}

// Three report rows need sheet rows 1 to 8 (title, two information rows, two header rows,
// the body): a sheet of 7 rows cannot hold them, one of 8 can.
TEST_F(ExportWindowTest, AReportLargerThanASheetIsRefusedBeforeTheDialog)
{
    QTemporaryDir dir;
    {
        // With a limit of 7, the 8 rows needed are too many. The export stops with a message
        // before any dialog opens, and nothing is written.
        const ScopedSheetRowLimit limit(7);
        dialog.answers = {dir.filePath(QStringLiteral("报表.xlsx"))};
        RunWorkbookExport(frame, [&] { return job(3); });
        EXPECT_TRUE(dialog.requests.isEmpty());
        EXPECT_TRUE(writtenTo.isEmpty());
        EXPECT_EQ(recorded.texts(),
                  QStringList{QStringLiteral("报表共有 3 行，导出时工作表需要 8 行（含标题和表头），超过了工作表最多 7 行的限制，无法导出。\n"
                                             "请选择较短的统计期间，重新统计后再导出。")});
        EXPECT_EQ(recorded.boxes.first().title, QStringLiteral("系统提示"));
        EXPECT_TRUE(filesIn(dir).isEmpty());
        expectWindowRestored();
    }
    recorded.boxes.clear();
    {
        // A limit of 8 exactly fits the 8 rows. The answer queued in the first block was never
        // taken, so this run uses it.
        const ScopedSheetRowLimit limit(8);
        RunWorkbookExport(frame, [&] { return job(3); });
        EXPECT_EQ(dialog.requests.size(), 1);
        EXPECT_EQ(recorded.texts(), QStringList{QStringLiteral("测试报表导出成功！")});
        EXPECT_EQ(filesIn(dir), QStringList{QStringLiteral("报表.xlsx")});
    }
}

// The bar counts the header rows the job names besides its report rows.
TEST_F(ExportWindowTest, TheProgressMaximumCountsTheHeaderRowsTheJobNames)
{
    QTemporaryDir dir;
    dialog.answers = {dir.filePath(QStringLiteral("报表.xlsx"))};
    RunWorkbookExport(frame, [&] {
        ExportJob j = job(3);
        // The maximum is 3 + 2 = 5, yet the value ends at 3, the report rows written.
        j.ProgressHeaderRows = 2;
        return j;
    });
    EXPECT_EQ(progressWhileWriting, std::make_pair(0, 5));
    EXPECT_EQ(progress->value(), 3);
}

// After a failure no full bar stands behind the error box, and the next dialog does not
// open in the folder that failed: only a successful export's folder is remembered.
TEST_F(ExportWindowTest, AFailureHidesTheBarAndItsFolderIsNotRemembered)
{
    // The remembered folder is shared between runs, so it is cleared here and again at the end,
    // keeping other tests independent of it.
    SetLastExportFolder(QString());
    QTemporaryDir good;
    QTemporaryDir bad;
    const QString readOnly = bad.filePath(QStringLiteral("报表.xlsx"));
    ASSERT_TRUE(writeFile(readOnly, "read-only workbook"));
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    QList<bool> barShownAtBox;
    recorded.onShow = [&](const RecordingMessages::Box& box) {
        if (!box.question)
            barShownAtBox << !progress->isHidden();
    };

    // The three runs take the three dialog answers in turn; the single yes answers the replace
    // question for the read-only file in the second run.
    dialog.answers = {good.filePath(QStringLiteral("月报.xlsx")), readOnly, std::nullopt};
    recorded.answers = {true};
    RunWorkbookExport(frame, [&] { return job(3); }); // saved in `good`
    RunWorkbookExport(frame, [&] { return job(3); }); // fails in `bad`
    RunWorkbookExport(frame, [&] { return job(3); }); // cancelled

    ASSERT_EQ(dialog.requests.size(), 3);
    EXPECT_EQ(dialog.requests[1].Folder, good.path());
    EXPECT_EQ(dialog.requests[2].Folder, good.path());
    // There are four texts: the success, the replace question, the error and the cancel text.
    // barShownAtBox skips the question, leaving three.
    ASSERT_EQ(recorded.texts().size(), 4);
    EXPECT_TRUE(recorded.texts()[2].startsWith(QStringLiteral("错误号: "))) << recorded.texts()[2].toStdString();
    // The success box may show the bar (the report's own choice); the error box never does.
    ASSERT_EQ(barShownAtBox.size(), 3);
    EXPECT_FALSE(barShownAtBox[1]);
    expectWindowRestored();
    SetLastExportFolder(QString());
}

TEST_F(ExportWindowTest, AFrameCanHaveTheBarHiddenBeforeTheSuccessText)
{
    QTemporaryDir dir;
    bool barShownAtBox = true;
    recorded.onShow = [&](const RecordingMessages::Box&) { barShownAtBox = !progress->isHidden(); };
    dialog.answers = {dir.filePath(QStringLiteral("甲.xlsx")), dir.filePath(QStringLiteral("乙.xlsx"))};
    RunWorkbookExport(frame, [&] { return job(3); });
    EXPECT_TRUE(barShownAtBox);
    // With this flag set, the bar is already hidden when the second success box shows.
    frame.HideProgressBeforeSuccess = true;
    RunWorkbookExport(frame, [&] { return job(3); });
    EXPECT_FALSE(barShownAtBox);
    EXPECT_EQ(recorded.texts(), (QStringList{QStringLiteral("测试报表导出成功！"), QStringLiteral("测试报表导出成功！")}));
}

} // namespace

} // namespace kestrune
