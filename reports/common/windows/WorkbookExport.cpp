/*
 * Exports a report to an .xlsx workbook. RunWorkbookExport leaves at once unless a report is
 * shown, then hides the frame's buttons and asks the window for an ExportJob. It refuses a sheet
 * over the row limit, asks for a file, arms the progress bar and calls the job's writer.
 * ExportGridToWorkbook writes a layout with the wait label shown, advances the bar per body row
 * and reports the result in an information box. Two values persist for the session: the folder of
 * the last successful export, which ExportFolder proposes, and an optional override of the sheet
 * row limit.
 */
#include "reports/common/windows/WorkbookExport.h"

#include "ports/windows/Messages.h"
#include "ports/windows/SaveDialog.h"
#include "reports/common/ReportWindowLogic.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProgressBar>
#include <QStandardPaths>
#include <QWidget>

#include <algorithm>
#include <exception>
#include <new>
#include <system_error>

namespace kestrune {

namespace {

// Shown when the save dialog closes without a file.
const QString kCancelled = QStringLiteral("您取消了导出操作！");

void showInfo(QWidget* parent, const QString& text)
{
    messages().information(parent, kDialogTitle, text);
}

// The folder of the last successful export of this session; empty until there is one.
QString gLastExportFolder;

// The sheet's row limit when one other than the format's was set; 0: none.
int gSheetRowLimit = 0;

void hideProgress(const WorkbookExportFrame& frame)
{
    if (frame.Progress)
        frame.Progress->hide();
}

// Paints pending updates but handles no clicks or keys, so the wait label and bar appear while the
// export holds the event loop.
void letRepaint()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Hides the buttons and restores them, with the progress bar hidden, on every way out.
class ExportingState {
public:
    // Keeps a reference to the frame, which must outlive this object; hidden buttons cannot be
    // pressed while a job runs.
    explicit ExportingState(const WorkbookExportFrame& frame)
        : mFrame(frame)
    {
        for (QWidget* button : mFrame.Buttons)
            button->hide();
    }
    // Runs on every return of RunWorkbookExport, including the too-many-rows and cancelled paths,
    // so the buttons always come back.
    ~ExportingState()
    {
        if (mFrame.Progress)
            mFrame.Progress->hide();
        for (QWidget* button : mFrame.Buttons)
            button->show();
    }
    ExportingState(const ExportingState&) = delete;
    ExportingState& operator=(const ExportingState&) = delete;

private:
    const WorkbookExportFrame& mFrame;
};

class WaitLabelShown {
public:
    // Raised above its siblings and painted at once, before the long write starts.
    explicit WaitLabelShown(QWidget* label)
        : mLabel(label)
    {
        if (mLabel) {
            mLabel->show();
            mLabel->raise();
            letRepaint();
        }
    }
    ~WaitLabelShown()
    {
        if (mLabel)
            mLabel->hide();
    }
    WaitLabelShown(const WaitLabelShown&) = delete;
    WaitLabelShown& operator=(const WaitLabelShown&) = delete;

private:
    QWidget* mLabel;
};

} // namespace

QString WorkbookFilter()
{
    return QStringLiteral("电子表(.xlsx)|*.xlsx");
}

void RunWorkbookExport(const WorkbookExportFrame& frame, const std::function<ExportJob()>& prepare)
{
    if (!frame.ReportShown || !frame.ReportShown())
        return;
    // Made before prepare(), so the buttons stay hidden through preparing and writing.
    ExportingState exporting(frame);
    const ExportJob job = prepare();
    const int limit = SheetRowLimit();
    // Example: after SetSheetRowLimit(100), a job needing 101 sheet rows is refused with the
    // counts in the message.
    if (job.SheetRows > limit) {
        showInfo(frame.Window, TooManyRowsMessage(job.RowCount, job.SheetRows, limit));
        return;
    }
    const std::optional<QString> path = ChooseExportFile(frame.Window, job.DefaultName, job.Filter);
    if (!path) {
        showInfo(frame.Window, kCancelled);
        return;
    }
    if (frame.Progress) {
        // Range is body rows plus header rows, negatives taken as 0: RowCount 200 and
        // ProgressHeaderRows 3 give 0..203.
        frame.Progress->setRange(0, std::max(job.RowCount, 0) + std::max(job.ProgressHeaderRows, 0));
        frame.Progress->setValue(0);
        frame.Progress->show();
    }
    letRepaint();
    if (job.Writer)
        job.Writer(*path);
}

int SheetRowLimit()
{
    // An override of 0 (SetSheetRowLimit clamps negatives to 0) falls back to the format's limit.
    return gSheetRowLimit > 0 ? gSheetRowLimit : kSheetRowLimit;
}

void SetSheetRowLimit(int rows)
{
    gSheetRowLimit = std::max(rows, 0);
}

QString TooManyRowsMessage(int reportRows, qint64 sheetRows, int limit)
{
    return QStringLiteral("报表共有 %1 行，导出时工作表需要 %2 行（含标题和表头），超过了工作表最多 %3 行的限制，无法导出。\n"
                          "请选择较短的统计期间，重新统计后再导出。")
        .arg(reportRows)
        .arg(sheetRows)
        .arg(limit);
}

std::optional<QString> ChooseExportFile(QWidget* parent, const QString& defaultName, const QString& filter)
{
    SaveDialogRequest request;
    // The proposed name carries no extension, so a dot in it (an office "No.1") belongs to
    // the name: the workbook extension is appended, not put in place of a supposed one.
    const QString workbookSuffix = QStringLiteral(".xlsx");
    // Example: "No.1" becomes "No.1.xlsx", while "Report.XLSX" is kept as is.
    request.DefaultName = defaultName.endsWith(workbookSuffix, Qt::CaseInsensitive) ? defaultName : defaultName + workbookSuffix;
    request.Filters = ParseFileFilter(filter);
    request.DefaultSuffix = QStringLiteral("xlsx");
    request.Folder = ExportFolder();
    // Repeats until the chosen file does not exist or the user agrees to replace it; closing the
    // dialog returns nullopt.
    for (;;) {
        const std::optional<QString> chosen = saveDialog().getSaveFileName(parent, request);
        if (!chosen)
            return std::nullopt;
        // Existence is checked on the path the export will write, not on the dialog's raw choice.
        const QString target = ExportTargetPath(*chosen);
        if (!QFileInfo::exists(target))
            return target;
        const QString question = QStringLiteral("文件“%1”已存在。\n要替换它吗？").arg(QDir::toNativeSeparators(target));
        if (messages().question(parent, kDialogTitle, question))
            return target;
        // After a refusal the dialog reopens proposing the same file.
        request.DefaultName = target;
    }
}

QString ExportFolder()
{
    // The last folder is used only while it is still a directory; otherwise Documents, then the
    // home folder.
    if (!gLastExportFolder.isEmpty() && QFileInfo(gLastExportFolder).isDir())
        return gLastExportFolder;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

void SetLastExportFolder(const QString& folder)
{
    gLastExportFolder = folder;
}

bool ExportGridToWorkbook(const WorkbookExportFrame& frame, const WorkbookLayout& layout, const QString& path)
{
    std::optional<XlsxWriteError> error;
    {
        WaitLabelShown waiting(frame.WaitLabel);
        // Example: if firstBodyRow() returns 4, sheet row 3 is report row 1 and sets the bar to 1;
        // header rows and rows past RowCount leave it alone.
        const int firstBodyRow = layout.firstBodyRow() - 1; // 0-based sheet row of report row 1
        const auto onRow = [&](int row) {
            if (frame.Progress && row >= firstBodyRow && row - firstBodyRow < layout.RowCount)
                frame.Progress->setValue(row - firstBodyRow + 1);
        };
        // Exceptions become an XlsxWriteError so they take the same message path as a write error.
        try {
            error = WriteWorkbook(layout, ExportTargetPath(path), onRow);
        } catch (const std::bad_alloc&) {
            error = XlsxWriteError{int(std::errc::not_enough_memory), QStringLiteral("内存不足，无法导出这么多行")};
        } catch (const std::exception& e) {
            error = XlsxWriteError{-1, QString::fromLocal8Bit(e.what())};
        }
    }
    if (error) {
        // No bar stands full behind the failure's message.
        hideProgress(frame);
        // A layout's own ErrorText replaces the default message builder.
        showInfo(frame.Window, (layout.ErrorText ? layout.ErrorText : ErrorNumberMessage)(error->Number, error->Description));
        return false;
    }
    // Only a successful export moves the proposed folder.
    SetLastExportFolder(QFileInfo(ExportTargetPath(path)).absolutePath());
    // Otherwise the bar stays visible behind the success message.
    if (frame.HideProgressBeforeSuccess)
        hideProgress(frame);
    showInfo(frame.Window, layout.SuccessText);
    return true;
}

bool ExportGridToWorkbook(const WorkbookExportFrame& frame, const ReportTable& table, const TableWorkbook& parts,
                          const QString& path)
{
    return ExportGridToWorkbook(frame, TableWorkbookLayout(table, parts), path);
}

} // namespace kestrune
