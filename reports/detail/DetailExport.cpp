/*
 * Wires the three detail windows' Excel export to RunWorkbookExport. Each window lends its
 * buttons, progress bar and wait label as a frame, and exportRows turns the window's stored rows
 * and run facts into a job. The job's writer builds the report's workbook layout only once a file
 * has been chosen.
 */
#include "reports/common/Departments.h"
#include "reports/common/ReportGrid.h"
#include "reports/detail/DetailWorkbooks.h"
#include "reports/detail/frm停车费明细表New.h"
#include "reports/detail/frm票据开票明细表New.h"
#include "reports/detail/frm票据预开明细表New.h"

#include <QDateEdit>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>

// 导出Excel of the three detail windows: the rows of the last run, laid out by the
// report's workbook layout with the facts kept when that run succeeded.

namespace {

template <class Row>
void exportRows(const WorkbookExportFrame& frame, const QList<Row>& rows, const ReportRunInfo& run,
                WorkbookLayout (*layoutOf)(const QList<Row>&, const ReportRunInfo&))
{
    RunWorkbookExport(frame, [&] {
        ExportJob job;
        job.DefaultName = DefaultExportName(run);
        job.Filter = WorkbookFilter();
        // The count is the size of mRows, which holds the totals and payment-method rows as well
        // as the bill rows, so the bar's range covers them too.
        job.RowCount = int(rows.size());
        job.Writer = [&](const QString& path) { ExportGridToWorkbook(frame, layoutOf(rows, run), path); };
        return job;
    });
}

} // namespace

WorkbookExportFrame DetailReportWindow::ExportFrame()
{
    WorkbookExportFrame frame;
    frame.Window = this;
    frame.Buttons = {Command1, Command2};
    frame.Progress = ProgressBar1;
    frame.WaitLabel = Label2;
    // Checked each time the button is pressed, so an export before any run does nothing.
    frame.ReportShown = [this] { return HasReport(); };
    return frame;
}

ReportRunInfo DetailReportWindow::CurrentRunInfo() const
{
    ReportRunInfo run;
    run.Title = ReportTitle();
    const QList<QListWidgetItem*> selected = List1->selectedItems();
    // With nothing selected, the department label stays empty.
    if (!selected.isEmpty())
        run.DepartmentLabel = ItemLabel(selected.first()->text());
    run.StartDate = StartDate();
    run.EndDate = EndDate();
    run.Header = CaptureExportHeader(*MSFlexGrid1);
    run.Items = mItems;
    return run;
}

void frm票据开票明细表New::ExportToExcel()
{
    exportRows(ExportFrame(), mRows, mRunInfo, VatDetailWorkbookLayout);
}

void frm票据预开明细表New::ExportToExcel()
{
    exportRows(ExportFrame(), mRows, mRunInfo, PreIssuedWorkbookLayout);
}

void frm停车费明细表New::ExportToExcel()
{
    exportRows(ExportFrame(), mRows, mRunInfo, ParkingWorkbookLayout);
}
