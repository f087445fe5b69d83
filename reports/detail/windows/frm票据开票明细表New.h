#pragma once

#include "reports/detail/windows/DetailReportWindow.h"
#include "reports/detail/DetailRows.h"
#include "reports/detail/VatDetail.h"

namespace kestrune {

// The VAT invoicing detail window (增值税开票明细表).
class frm票据开票明细表New : public DetailReportWindowOf<DetailRow> {
    // No Q_OBJECT: moc cannot read a class name outside ASCII. The window declares no
    // signals or slots of its own; its meta-object is DetailReportWindow's.
public:
    explicit frm票据开票明细表New(QWidget* parent = nullptr);

    // Rows(): bills, "合  计", payment methods.
    // The extracted items include 维修资金 or 维修基金 (the run goes by batch).
    bool HasMaintenanceFund() const { return mHasMaintenanceFund; }

    // The report runs: each fills mRows for mDeptCode, mItems, the dates
    // and ratios as they stand, or leaves it empty and reports the failure.
    Status QueryDetailRows();
    Status QueryDetailRowsByBatch();
    // 导出Excel.
    void ExportToExcel() override;

protected:
    Query ChargeItemQuery(SqlDialect dialect, const QString& deptCode) const override;
    Status RunReport() override;
    ReportTable RunTable(const HeaderPlan& plan) const override;
    void ItemsExtracted() override;

private:
    bool mHasMaintenanceFund = false;           // the items include 维修资金 or 维修基金
};

} // namespace kestrune
