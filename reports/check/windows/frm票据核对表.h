#pragma once

#include "reports/check/CheckQueries.h"
#include "reports/check/windows/CheckReportWindow.h"
#include "reports/check/CheckRun.h"
#include "reports/check/CheckTable.h"
#include "reports/common/ReportTable.h"
#include "reports/common/windows/WorkbookExport.h"

class QListWidgetItem;

namespace kestrune {

// The invoice check window (增值税开票票据核对表): one department, a year and a range of its
// months; 开始统计 fills the check table, 导出Excel writes it to a workbook.
class frm票据核对表 : public CheckReportWindow {
    // No Q_OBJECT: moc cannot read a class name outside ASCII; the meta-object is
    // CheckReportWindow's.
public:
    explicit frm票据核对表(QWidget* parent = nullptr);

    // ---- Window state ----
    // The charge items of the last successful extraction.
    const ChargeItemList& Items() const { return mItems; }
    // The bill types of the check: all kinds, 增值税专用发票, 增值税普通发票, and 全电发票 with
    // 电子发票.
    const QStringList& InvoiceTypeList() const { return mInvoiceTypeList; }
    const QStringList& SpecialTypeList() const { return mSpecialTypeList; }
    const QStringList& NormalTypeList() const { return mNormalTypeList; }
    const QStringList& DigitalTypeList() const { return mDigitalTypeList; }
    // The bill-type lists are complete (false after a failed load).
    bool InvoiceTypesLoaded() const { return mInvoiceTypesLoaded; }
    // The table of the last run that succeeded (only its header after a failed or empty run).
    const ReportTable& Table() const { return mTable; }
    // A run is under way (it lets repaints run): no second run, no export, no closing.
    bool IsRunning() const { return mRunning; }

    // ---- Event handlers ----
    void Form_Load();
    void List1_Click();
    void Command3_Click(); // 开始统计
    void Command2_Click() override; // 导出Excel

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void InitGridHeader();
    void BuildChargeItemHeader();
    // Loads the bill-type lists; on a failure shows ErrorCodeMessage, leaves all four
    // lists empty and returns false.
    bool LoadInvoiceTypeCodes();
    // Loads mItems for the department, office and period (reading the period's lines for
    // the month rows at the same time) and rebuilds the header; on a failure shows
    // ErrorBriefMessage and changes neither mItems nor the header.
    bool ExtractChargeItems(const DepartmentCodes& codes, const CheckPeriod& period);
    // The month rows, 小计 rows, differences and 合计 row of the extracted data.
    void FillMonthRows(const CheckPeriod& period);
    // The title for the year shown and a department item.
    void SetReportTitle(const QListWidgetItem* item);
    CheckPeriod SelectedPeriod() const;
    // No result on view: the grid is cut back to its header rows.
    void DropReport();
    // The workbook of the table on view.
    WorkbookLayout ExportLayout() const;
    void ExportToExcel(const WorkbookExportFrame& frame, const QString& path);
    void SetRunning(bool running);

    ChargeItemList mItems;          // charge items of the last successful extraction
    QStringList mInvoiceTypeList;   // bill types of the check, all kinds
    QStringList mSpecialTypeList;   // 增值税专用发票
    QStringList mNormalTypeList;    // 增值税普通发票
    QStringList mDigitalTypeList;   // 全电发票 and 电子发票
    // The lists above are complete; false after a failed load, so that the next run loads
    // them again before anything else.
    bool mInvoiceTypesLoaded = false;
    // The table of the last run that succeeded (only its header after a failed or empty
    // run) and the facts its workbook states.
    ReportTable mTable;
    CheckRunInfo mRunInfo;
    bool mRunning = false;
    CheckData mRunData; // what the running run has read, until its table is made
};

} // namespace kestrune
