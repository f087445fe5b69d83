#pragma once

#include "reports/detail/windows/DetailReportWindow.h"
#include "reports/detail/DetailRows.h"

namespace kestrune {

// The parking-fee detail window (停车费明细表).
class frm停车费明细表New : public DetailReportWindowOf<ParkingRow> {
    // No Q_OBJECT: moc cannot read a class name outside ASCII. The window declares no
    // signals or slots of its own; its meta-object is DetailReportWindow's.
public:
    explicit frm停车费明细表New(QWidget* parent = nullptr);

    // mRows: the rows of the last run (merged bill rows, "合计", payment methods).

    // The report run: fills mRows for mDeptCode, mItems, the dates and
    // ratios as they stand, or leaves it empty and reports the failure.
    Status QueryDetailRows();
    // 导出Excel.
    void ExportToExcel() override;

protected:
    Query ChargeItemQuery(SqlDialect dialect, const QString& deptCode) const override;
    Status RunReport() override { return QueryDetailRows(); }
    ReportTable RunTable(const HeaderPlan& plan) const override;
};

} // namespace kestrune
