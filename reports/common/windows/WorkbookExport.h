#pragma once

#include "reports/common/WorkbookLayout.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QProgressBar;
class QWidget;

namespace kestrune {

// What a report window lends the export: its export and exit buttons (hidden while an
// export runs), its progress bar, its "exporting" label and whether a report is on view.
struct WorkbookExportFrame {
    QWidget* Window = nullptr;          // parent of the save dialog and of the messages
    QList<QWidget*> Buttons;            // 退出 and the export button(s)
    QProgressBar* Progress = nullptr;   // shown while the workbook is written
    QWidget* WaitLabel = nullptr;       // "正在导出数据，请稍等......"
    std::function<bool()> ReportShown;  // false: the export does nothing at all
    // The progress bar is hidden before the success text shows, not after it is closed.
    bool HideProgressBeforeSuccess = false;
};

// One export as the window prepares it once a report is on view.
struct ExportJob {
    QString DefaultName;  // the file name proposed, without extension
    QString Filter;       // label and pattern pairs separated by "|"
    int RowCount = 0;     // report rows the writer writes, report row i moving the bar to i
    // Header rows the progress bar's maximum counts besides the report rows, so that the
    // bar does not show full while the last rows are written.
    int ProgressHeaderRows = 0;
    // The rows the workbook's sheet needs (SheetRowCount of the writer's layout); a report
    // needing more than a sheet holds is refused before the save dialog.
    qint64 SheetRows = 0;
    // The window's writer; receives the path of the .xlsx file to write.
    std::function<void(const QString& path)> Writer;
};

// The filter of the detail reports' save dialog.
QString WorkbookFilter();

// The export button's handler: nothing while no report is on view; otherwise the buttons
// are hidden; a report whose sheet would need more rows than SheetRowLimit() is refused
// with a message saying so; else the save dialog asks for the file, the progress bar runs
// from 0 to the report's rows (and the header rows the job counts) while the writer writes,
// and the buttons come back on every way out. A cancel shows "您取消了导出操作！"; the writer
// reports its own outcome.
void RunWorkbookExport(const WorkbookExportFrame& frame, const std::function<ExportJob()>& prepare);

// The most rows an exported sheet may have: kSheetRowLimit, the format's own limit, unless
// another was set (a test's small limit); 0 restores the format's limit.
int SheetRowLimit();
void SetSheetRowLimit(int rows);

// "报表共 … 行 …": the refusal of a report too large for one sheet.
QString TooManyRowsMessage(int reportRows, qint64 sheetRows, int limit);

// The save dialog with `defaultName` and `filter`, opened in ExportFolder(). The result is
// the .xlsx file to write: ExportTargetPath of the chosen path. When a file of that name
// exists, the user is asked about that very name before it is replaced (No shows the
// dialog again); the dialog itself does not ask, since it may have been shown another
// name. Nothing when the user cancels.
std::optional<QString> ChooseExportFile(QWidget* parent, const QString& defaultName, const QString& filter);

// The folder the export's save dialog opens in: the folder of the last workbook exported
// successfully in this session while it still exists, else the user's documents folder (their
// home folder when there is none); never the folder the program was started from.
QString ExportFolder();
// Remembers `folder` as the last export folder of the session; empty forgets it.
void SetLastExportFolder(const QString& folder);

// Writes the layout's workbook to ExportTargetPath(path) as its sheet is made, showing the wait
// label meanwhile and driving the progress bar by report row; then shows the layout's
// success text (and remembers the workbook's folder for the next export), or, with the
// progress bar hidden, the failure's error number and description. On failure no file is
// left behind and an existing file is unchanged. Returns whether the workbook was saved.
bool ExportGridToWorkbook(const WorkbookExportFrame& frame, const WorkbookLayout& layout, const QString& path);

// The workbook of a report table: TableWorkbookLayout(table, parts) written as above.
bool ExportGridToWorkbook(const WorkbookExportFrame& frame, const ReportTable& table, const TableWorkbook& parts,
                          const QString& path);

} // namespace kestrune
