#include "reports/detail/windows/frm停车费明细表New.h"

#include "reports/detail/ChargeItemQueries.h"
#include "reports/detail/DetailTables.h"
#include "reports/detail/ParkingDetail.h"

namespace kestrune {

namespace {

ReportWindowParams FrameParams()
{
    ReportWindowParams params;
    params.reportName = QStringLiteral("停车费明细表");
    params.filterCaption = QStringLiteral("停车费统计条件");
    params.filterCaptionWidth = 1470;
    params.waitTextWidth = 3510;
    params.clientWidth = 15240;
    params.clientHeight = 10950;
    params.panelColour = 0xC0E0FF;
    return params;
}

DetailWindowParams WindowParams()
{
    DetailWindowParams params;
    params.kind = DetailWindowKind::Parking;
    params.dateCaption = QStringLiteral("收款日期范围");
    params.extractionWaitText = QStringLiteral("正在提取停车费项目，请稍等......");
    params.noItemMessage = QStringLiteral("没有满足条件的开票数据,请重新设置条件!");
    params.runWaitText = QStringLiteral("正在进行停车费明细统计，请稍等......");
    params.dateBoxLeft = 90;
    params.runLeft = 2385;
    params.runTop = 885;
    params.listTop = 4035;
    return params;
}

} // namespace

frm停车费明细表New::frm停车费明细表New(QWidget* parent) : DetailReportWindowOf(FrameParams(), WindowParams(), parent)
{
    setObjectName(QStringLiteral("frm停车费明细表New"));
    Form_Load();
}

Query frm停车费明细表New::ChargeItemQuery(SqlDialect dialect, const QString& deptCode) const
{
    return ParkingChargeItemQuery(dialect, deptCode, StartDate(), EndDate());
}

ReportTable frm停车费明细表New::RunTable(const HeaderPlan& plan) const
{
    return ParkingTable(plan, std::make_shared<const QList<ParkingRow>>(Rows()));
}

// The run of the parking-fee detail: the department and items of the last extraction, the
// dates and split ratios as they stand now.

Status frm停车费明细表New::QueryDetailRows()
{
    const ParkingInputs inputs{DeptCode(), StartDate(), EndDate(), Items(), SplitPropertyShares()};
    return TakeRunRows(QueryParkingRows(gConnection, inputs));
}

// 导出Excel: the table of the last run with this report's workbook parts.
void frm停车费明细表New::ExportToExcel()
{
    ExportTable(ParkingWorkbook(RunInfo()));
}

} // namespace kestrune
