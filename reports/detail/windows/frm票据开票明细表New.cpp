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
    mHasMaintenanceFund = HasMaintenanceFund(mItems);
}

Status frm票据开票明细表New::RunReport()
{
    return mHasMaintenanceFund ? QueryDetailRowsByBatch() : QueryDetailRows();
}

ReportTable frm票据开票明细表New::RunTable(const HeaderPlan& plan) const
{
    return VatDetailTable(plan, std::make_shared<const QList<DetailRow>>(mRows));
}

} // namespace kestrune
