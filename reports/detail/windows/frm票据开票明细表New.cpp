/*
 * Sets up the VAT invoicing detail window on the shared detail-report window: its frame and
 * caption parameters, the charge-item query used for extraction, and the report run. After an
 * extraction, ItemsExtracted records whether the items include the maintenance fund, and RunReport
 * uses that flag to choose the batch query or the plain one. Both runs take their inputs from
 * RunInput and pass the rows or the error to TakeRunRows. RunTable then builds the VAT table from
 * the rows.
 */
#include "reports/detail/windows/frm票据开票明细表New.h"

#include "reports/detail/ChargeItemQueries.h"
#include "reports/detail/DetailTables.h"

namespace kestrune {

namespace {

ReportWindowParams FrameParams()
{
    ReportWindowParams params;
    params.reportName = QStringLiteral("增值税开票明细表");
    params.filterCaption = QStringLiteral("增值税开票统计条件");
    params.filterCaptionWidth = 1890;
    params.waitTextWidth = 3930;
    params.clientWidth = 18120;
    params.clientHeight = 10950;
    params.panelColour = 0xC0FFFF;
    return params;
}

DetailWindowParams WindowParams()
{
    DetailWindowParams params;
    params.kind = DetailWindowKind::Vat;
    params.dateCaption = QStringLiteral("开票日期范围");
    params.extractionWaitText = QStringLiteral("正在提取收费项目，请稍等......");
    params.noItemMessage = QStringLiteral("没有满足条件的开票数据,请重新设置条件!");
    params.runWaitText = QStringLiteral("正在进行增值税开票明细统计，请稍等......");
    return params;
}

} // namespace

frm票据开票明细表New::frm票据开票明细表New(QWidget* parent) : DetailReportWindowOf(FrameParams(), WindowParams(), parent)
{
    setObjectName(QStringLiteral("frm票据开票明细表New"));
    Form_Load();
}

Query frm票据开票明细表New::ChargeItemQuery(SqlDialect dialect, const QString& deptCode) const
{
    return VatChargeItemQuery(dialect, deptCode, StartDate(), EndDate());
}

void frm票据开票明细表New::ItemsExtracted()
{
    // Only this method sets the flag, so RunReport follows the items of the last extraction;
    // before any extraction the flag is false and the plain query runs.
    mHasMaintenanceFund = kestrune::IncludesMaintenanceFund(Items());
}

Status frm票据开票明细表New::RunReport()
{
    return mHasMaintenanceFund ? QueryDetailRowsByBatch() : QueryDetailRows();
}

ReportTable frm票据开票明细表New::RunTable(const HeaderPlan& plan) const
{
    // The table gets its own shared const list, built from Rows() when the table is made.
    return VatDetailTable(plan, std::make_shared<const QList<DetailRow>>(Rows()));
}

// The runs of the VAT invoicing detail: the department and items of the last extraction,
// the dates and split ratios as they stand now. A failure leaves no rows behind.

namespace {

VatDetailInput RunInput(const frm票据开票明细表New& window)
{
    VatDetailInput input;
    input.DeptCode = window.DeptCode();
    input.StartDate = window.StartDate();
    input.EndDate = window.EndDate();
    input.InvoiceTypes = window.InvoiceTypeList();
    input.Items = window.Items();
    input.PropertyShares = window.SplitPropertyShares();
    return input;
}

} // namespace

Status frm票据开票明细表New::QueryDetailRows()
{
    Result<VatDetailResult> result = kestrune::QueryVatDetailRows(gConnection, RunInput(*this));
    // Both outcomes go through TakeRunRows, so the window's rows are replaced in one place.
    if (!result)
        return TakeRunRows(result.error());
    return TakeRunRows(std::move(result->Rows));
}

Status frm票据开票明细表New::QueryDetailRowsByBatch()
{
    Result<VatDetailResult> result = kestrune::QueryVatDetailRowsByBatch(gConnection, RunInput(*this));
    if (!result)
        return TakeRunRows(result.error());
    return TakeRunRows(std::move(result->Rows));
}

// 导出Excel: the table of the last run with this report's workbook parts.
void frm票据开票明细表New::ExportToExcel()
{
    ExportTable(VatDetailWorkbook(RunInfo()));
}

} // namespace kestrune
