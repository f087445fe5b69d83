/*
 * Exports the last run's table of each of the three detail windows to a workbook. ExportFrame
 * gathers the window's buttons, progress bar, wait label and a check that a report is shown.
 * ExportTable passes that frame, with a job built from mRunInfo and mTable, to RunWorkbookExport.
 * Each window's ExportToExcel only picks its own workbook parts.
 */
#include "reports/common/Departments.h"
#include "reports/common/windows/ReportGrid.h"
#include "reports/detail/windows/frm停车费明细表New.h"
#include "reports/detail/windows/frm票据开票明细表New.h"
#include "reports/detail/windows/frm票据预开明细表New.h"

#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>

namespace kestrune {

// 导出Excel of the three detail windows: the table of the last run with the report's
// workbook parts and the facts kept when that run succeeded.

WorkbookExportFrame DetailReportWindow::ExportFrame()
{
    WorkbookExportFrame frame;
    frame.Window = this;
    frame.Buttons = {Command1, Command2};
    frame.Progress = ProgressBar1;
    frame.WaitLabel = Label2;
    // A lambda, so HasReport is asked when the export runs, not when the frame is built.
    frame.ReportShown = [this] { return HasReport(); };
    return frame;
}

ReportRunInfo DetailReportWindow::CurrentRunInfo() const
{
    ReportRunInfo run;
    run.Title = ReportTitle();
    const QList<QListWidgetItem*> selected = List1->selectedItems();
    // With no department selected, DepartmentLabel keeps its default.
    if (!selected.isEmpty())
        run.DepartmentLabel = ItemLabel(selected.first()->text());
    run.StartDate = StartDate();
    run.EndDate = EndDate();
    return run;
}

void DetailReportWindow::ExportTable(const TableWorkbook& parts)
{
    const WorkbookExportFrame frame = ExportFrame();
    RunWorkbookExport(frame, [&] {
        ExportJob job;
        job.DefaultName = DefaultExportName(mRunInfo);
        job.Filter = WorkbookFilter();
        job.RowCount = mTable.rowCount();
        // The writer captures frame and parts by reference, so it is valid only while ExportTable
        // is still running.
        job.Writer = [&](const QString& path) { ExportGridToWorkbook(frame, mTable, parts, path); };
        return job;
    });
}

void frm票据开票明细表New::ExportToExcel()
{
    ExportTable(VatDetailWorkbook(mRunInfo));
}

void frm票据预开明细表New::ExportToExcel()
{
    ExportTable(PreIssuedWorkbook(mRunInfo));
}

void frm停车费明细表New::ExportToExcel()
{
    ExportTable(ParkingWorkbook(mRunInfo));
}

} // namespace kestrune
