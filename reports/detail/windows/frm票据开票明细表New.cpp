#include "reports/detail/windows/frm票据开票明细表New.h"

#include "reports/detail/ChargeItemQueries.h"
#include "reports/detail/DetailTables.h"

namespace {

ReportWindowSpec FrameSpec()
{
    ReportWindowSpec spec;
    spec.reportName = QStringLiteral("增值税开票明细表");
    spec.filterCaption = QStringLiteral("增值税开票统计条件");
    spec.filterCaptionWidth = 1890;
    spec.waitTextWidth = 3930;
    spec.clientWidth = 18120;
    spec.clientHeight = 10950;
    spec.panelColour = 0xC0FFFF;
    return spec;
}

DetailWindowSpec WindowSpec()
{
    DetailWindowSpec spec;
    spec.kind = DetailWindowKind::Vat;
    spec.dateCaption = QStringLiteral("开票日期范围");
    spec.extractionWaitText = QStringLiteral("正在提取收费项目，请稍等......");
    spec.noItemMessage = QStringLiteral("没有满足条件的开票数据,请重新设置条件!");
    spec.runWaitText = QStringLiteral("正在进行增值税开票明细统计，请稍等......");
    return spec;
}

} // namespace

frm票据开票明细表New::frm票据开票明细表New(QWidget* parent) : DetailReportWindowOf(FrameSpec(), WindowSpec(), parent)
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
