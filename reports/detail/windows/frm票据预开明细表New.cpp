#include "reports/detail/windows/frm票据预开明细表New.h"

#include "reports/detail/ChargeItemQueries.h"
#include "reports/detail/DetailTables.h"

namespace {

ReportWindowSpec FrameSpec()
{
    ReportWindowSpec spec;
    spec.reportName = QStringLiteral("增值税预开票明细表");
    spec.filterCaption = QStringLiteral("增值税预开票统计条件");
    spec.filterCaptionWidth = 2100;
    spec.waitTextWidth = 4140;
    spec.clientWidth = 15240;
    spec.clientHeight = 10950;
    spec.panelColour = 0xFFFBE8;
    return spec;
}

DetailWindowSpec WindowSpec()
{
    DetailWindowSpec spec;
    spec.kind = DetailWindowKind::PreIssued;
    spec.dateCaption = QStringLiteral("开票日期范围");
    spec.extractionWaitText = QStringLiteral("正在提取收费项目，请稍等......");
    spec.noItemMessage = QStringLiteral("没有满足条件的预开票数据,请重新设置条件!");
    spec.runWaitText = QStringLiteral("正在进行增值税预开票明细统计，请稍等......");
    spec.extractLeft = 330;
    spec.extractTop = 855;
    spec.runLeft = 2400;
    spec.runTop = 870;
    return spec;
}

} // namespace

frm票据预开明细表New::frm票据预开明细表New(QWidget* parent) : DetailReportWindowOf(FrameSpec(), WindowSpec(), parent)
{
    setObjectName(QStringLiteral("frm票据预开明细表New"));
    Form_Load();
}

Query frm票据预开明细表New::ChargeItemQuery(SqlDialect dialect, const QString& deptCode) const
{
    return PreIssuedChargeItemQuery(dialect, deptCode, StartDate(), EndDate(), mInvoiceTypeList);
}

ReportTable frm票据预开明细表New::RunTable(const HeaderPlan& plan) const
{
    return PreIssuedTable(plan, std::make_shared<const QList<PreIssuedRow>>(mRows));
}
