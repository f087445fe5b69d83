#include "reports/detail/windows/frm票据预开明细表New.h"

#include "reports/detail/ChargeItemQueries.h"
#include "reports/detail/DetailTables.h"
#include "reports/detail/PreIssuedDetail.h"

namespace kestrune {

namespace {

ReportWindowParams FrameParams()
{
    ReportWindowParams params;
    params.reportName = QStringLiteral("增值税预开票明细表");
    params.filterCaption = QStringLiteral("增值税预开票统计条件");
    params.filterCaptionWidth = 2100;
    params.waitTextWidth = 4140;
    params.clientWidth = 15240;
    params.clientHeight = 10950;
    params.panelColour = 0xFFFBE8;
    return params;
}

DetailWindowParams WindowParams()
{
    DetailWindowParams params;
    params.kind = DetailWindowKind::PreIssued;
    params.dateCaption = QStringLiteral("开票日期范围");
    params.extractionWaitText = QStringLiteral("正在提取收费项目，请稍等......");
    params.noItemMessage = QStringLiteral("没有满足条件的预开票数据,请重新设置条件!");
    params.runWaitText = QStringLiteral("正在进行增值税预开票明细统计，请稍等......");
    params.extractLeft = 330;
    params.extractTop = 855;
    params.runLeft = 2400;
    params.runTop = 870;
    return params;
}

} // namespace

frm票据预开明细表New::frm票据预开明细表New(QWidget* parent) : DetailReportWindowOf(FrameParams(), WindowParams(), parent)
{
    setObjectName(QStringLiteral("frm票据预开明细表New"));
    Form_Load();
}

Query frm票据预开明细表New::ChargeItemQuery(SqlDialect dialect, const QString& deptCode) const
{
    return PreIssuedChargeItemQuery(dialect, deptCode, StartDate(), EndDate(), InvoiceTypeList());
}

ReportTable frm票据预开明细表New::RunTable(const HeaderPlan& plan) const
{
    return PreIssuedTable(plan, std::make_shared<const QList<PreIssuedRow>>(Rows()));
}

// The run of the pre-issued VAT invoice detail: the department and items of the last
// extraction, the dates and split ratios as they stand now.

Status frm票据预开明细表New::QueryDetailRows()
{
    const PreIssuedInputs inputs{DeptCode(), StartDate(), EndDate(), InvoiceTypeList(), Items(), SplitPropertyShares()};
    return TakeRunRows(QueryPreIssuedRows(gConnection, inputs));
}

// 导出Excel: the table of the last run with this report's workbook parts.
void frm票据预开明细表New::ExportToExcel()
{
    ExportTable(PreIssuedWorkbook(RunInfo()));
}

} // namespace kestrune
