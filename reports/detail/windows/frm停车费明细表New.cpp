#include "reports/detail/windows/frm停车费明细表New.h"

#include "reports/detail/ChargeItemQueries.h"
#include "reports/detail/DetailTables.h"

namespace {

ReportWindowSpec FrameSpec()
{
    ReportWindowSpec spec;
    spec.reportName = QStringLiteral("停车费明细表");
    spec.filterCaption = QStringLiteral("停车费统计条件");
    spec.filterCaptionWidth = 1470;
    spec.waitTextWidth = 3510;
    spec.clientWidth = 15240;
    spec.clientHeight = 10950;
    spec.panelColour = 0xC0E0FF;
    return spec;
}

DetailWindowSpec WindowSpec()
{
    DetailWindowSpec spec;
    spec.kind = DetailWindowKind::Parking;
    spec.dateCaption = QStringLiteral("收款日期范围");
    spec.extractionWaitText = QStringLiteral("正在提取停车费项目，请稍等......");
    spec.noItemMessage = QStringLiteral("没有满足条件的开票数据,请重新设置条件!");
    spec.runWaitText = QStringLiteral("正在进行停车费明细统计，请稍等......");
    spec.dateBoxLeft = 90;
    spec.runLeft = 2385;
    spec.runTop = 885;
    spec.listTop = 4035;
    return spec;
}

} // namespace

frm停车费明细表New::frm停车费明细表New(QWidget* parent) : DetailReportWindowOf(FrameSpec(), WindowSpec(), parent)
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
    return ParkingTable(plan, std::make_shared<const QList<ParkingRow>>(mRows));
}
