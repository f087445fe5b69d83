#pragma once

#include "reports/common/ReportTable.h"
#include "reports/common/windows/ReportWindow.h"
#include "reports/common/windows/WorkbookExport.h"
#include "reports/totals/DepartmentTotals.h"
#include "reports/totals/DepartmentTree.h"

#include <QDate>
#include <QList>

class QCheckBox;
class QTreeWidget;
class QTreeWidgetItem;

namespace kestrune {

class DatePicker;

// The invoicing totals by department and tax rate (增值税开票统计汇总): a date range and the
// departments checked in a tree; a run shows one row per checked department with, per tax
// rate, the amount with tax, the tax and the amount without tax, and the 合计 row.
class frm部门开票分税率统计表 : public ReportWindow {
    // No Q_OBJECT: moc cannot read a class name outside ASCII. The window declares no
    // signals or slots of its own; its meta-object is ReportWindow's.
public:
    explicit frm部门开票分税率统计表(QWidget* parent = nullptr);

    QDate StartDate() const;
    QDate EndDate() const;
    // The grid shows the rows of a run (there is something to export).
    bool HasReport() const { return mHasReport; }
    // No tax rate could be loaded: the window has told the user and closes itself.
    bool LoadFailed() const { return mLoadFailed; }
    // The checked departments, in the tree's order.
    QList<CheckedDepartment> CheckedDepartments() const;

    // The rate columns, ascending; fixed at load.
    const QList<PercentRate>& TaxRates() const { return mTaxRates; }

    // ---- Event handlers ----
    void Form_Load();
    void Command3_Click();                          // 统计
    void Check1_Click();                            // 全选
    void TreeView1_NodeCheck(QTreeWidgetItem* node); // a node checked or unchecked by the user
    void ExportToExcel();                           // 导出Excel

protected:
    void Command2_Click() override { ExportToExcel(); }
    void LayoutOwnControls(const FrameLayout& layout) override;

private:
    void BuildFilterPanel();
    void LoadDepartmentTree();
    // Loads mTaxRates; false (after its message) when there is none or the query failed.
    bool LoadTaxRates();
    void BuildTaxRateHeader();
    // Sets the check state of `items` without taking them for the user's checks.
    void SetChecks(const QList<QTreeWidgetItem*>& items, bool checked);
    WorkbookExportFrame ExportFrame();

    // Controls of the filter panel.
    QWidget* Picture6 = nullptr;      // date box
    QLabel* Label1_10 = nullptr;      // "开票日期范围"
    QLabel* Label1_12 = nullptr;      // "从"
    DatePicker* DTPicker1 = nullptr;  // start
    QLabel* Label1_13 = nullptr;      // "至"
    DatePicker* DTPicker2 = nullptr;  // end
    QLabel* Label1_11 = nullptr;      // "选择部门"
    QCheckBox* Check1 = nullptr;      // 全选
    QTreeWidget* TreeView1 = nullptr; // departments

    QList<DeptRecord> mDepts;       // the department rows the tree was built from
    QList<PercentRate> mTaxRates;   // the rate columns, ascending; fixed at load
    ReportTable mTable;             // the grid's table: the last run's rows, or the header alone
    QDate mRunStart;                // the period of the run whose rows mTable holds
    QDate mRunEnd;

    bool mSettingChecks = false;
    bool mLoadFailed = false;
    bool mHasReport = false;
    bool mRunning = false;
};

} // namespace kestrune
