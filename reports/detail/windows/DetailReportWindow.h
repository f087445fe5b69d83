#pragma once

#include "db/Connection.h"
#include "db/Decimal.h"
#include "reports/common/ChargeItem.h"
#include "reports/detail/GridHeaders.h"
#include "reports/common/Paging.h"
#include "reports/common/windows/ReportWindow.h"
#include "reports/detail/SplitRatios.h"
#include "reports/common/ReportTable.h"
#include "reports/common/windows/WorkbookExport.h"
#include "reports/detail/DetailTables.h"

#include <QDate>
#include <QHash>
#include <QStringList>

namespace kestrune {

class DatePicker;
class SplitRatioGrid;

// What differs between the three detail windows beyond the frame's texts.
struct DetailWindowParams {
    DetailWindowKind kind = DetailWindowKind::Vat;
    QString dateCaption;         // Label1(10)
    QString extractionWaitText;  // 提取收费项目
    QString noItemMessage;
    QString runWaitText;         // 开始统计
    int dateBoxLeft = 45;        // Picture6.Left
    int extractLeft = 345, extractTop = 870; // Command3
    int runLeft = 2415, runTop = 870;        // Command6
    int listTop = 4020;          // List1.Top
};

// The common part of the three detail report windows: the filter panel (date box with
// 提取收费项目 and 开始统计, split-ratio grid, department list), the two commands, the
// department title, the paging bar and the page display. Each window supplies its item
// query, its headers, its run routine, the table of its rows (DetailTables.h) and its
// workbook parts.
//
// A report run always covers the department and the period whose charge items form its
// columns: the window keeps the department and the dates of the last extraction, and
// 开始统计, once it has read the dates typed, runs nothing while the department selected or
// either date differs from them; it asks for 提取收费项目 again.
class DetailReportWindow : public ReportWindow {
    Q_OBJECT

public:
    // The dates of the pickers as they stand.
    QDate StartDate() const;
    QDate EndDate() const;

    // The split-ratio rows as they stand (name, developer's and property company's
    // percentages as typed, code).
    QList<SplitRatioRow> SplitRatioRows() const;
    // The property company's fraction of each parking item of mItems, by item code.
    QHash<QString, Rate> SplitPropertyShares() const;

    // True while the grid shows a report that fits the current header.
    bool HasReport() const { return mPaging.hasReport(); }

    // ---- Window state ----
    // The charge items of the last successful extraction and their columns in the grid header.
    const ChargeItemList& Items() const { return mItems; }
    int ItemColumnCount() const { return mItemColumnCount; }
    // The department and office of the last successful extraction.
    const QString& DeptCode() const { return mDeptCode; }
    const QString& OfficeCode() const { return mOfficeCode; }
    // The accepted bill-type codes, loaded once.
    const QStringList& InvoiceTypeList() const { return mInvoiceTypeList; }
    // Rows per page, the page shown and the rows of the last run.
    const PagingState& Paging() const { return mPaging; }

    // ---- Event handlers ----
    void Form_Load();
    void List1_Click();
    void Command3_Click(); // 提取收费项目
    void Command6_Click(); // 开始统计
    void Image2_Click(int index) override;
    void Text6_KeyPress(int keyAscii) override;
    // Shows page `page` of the report in the grid and its label.
    void ShowPage(int page);

protected:
    DetailReportWindow(const ReportWindowParams& params, const DetailWindowParams& detail, QWidget* parent);

    const DetailWindowParams& detailParams() const { return mDetail; }
    // The facts of the last run that found rows, as its export states them.
    const ReportRunInfo& RunInfo() const { return mRunInfo; }

    // ---- What each window supplies ----
    // The window's charge-item query for a department and the dates as they stand.
    virtual Query ChargeItemQuery(SqlDialect dialect, const QString& deptCode) const = 0;
    // Runs the window's report for the extracted department and items with the dates and
    // ratios as they stand: fills the window's rows (none when no bill qualified), or
    // returns the failure with the rows left empty.
    virtual Status RunReport() = 0;
    // The rows of the last run.
    virtual int RowCount() const = 0;
    virtual void ClearRows() = 0;
    // The table of the rows of the last run under the header of `plan` (DetailTables.h).
    virtual ReportTable RunTable(const HeaderPlan& plan) const = 0;
    // 导出Excel.
    virtual void ExportToExcel() = 0;
    // Exports mTable with the report's workbook parts, as the run it holds describes it.
    void ExportTable(const TableWorkbook& parts);
    // The export's view of the window and the facts of a run as the window shows them now.
    WorkbookExportFrame ExportFrame();
    ReportRunInfo CurrentRunInfo() const;
    // Called after a successful extraction replaced mItems (the VAT window's maintenance-fund flag).
    virtual void ItemsExtracted() {}

    // The load-time header, and the full header for mItems with the ratios as they stand.
    void InitGridHeader();
    void BuildGridHeader();
    // Loads mItems, the split-ratio rows and the header for the department; the window's
    // state changes only when the query succeeds. A failure is reported with
    // ErrorBriefMessage; returns whether the query succeeded.
    bool ExtractChargeItems(const DepartmentCodes& codes);
    void LoadInvoiceTypeCodes();

    void Command2_Click() override { ExportToExcel(); }
    void LayoutOwnControls(const FrameLayout& layout) override;

private:
    void BuildFilterPanel();
    // Both date pickers show today.
    void InitDateRange();
    // The filter checks of 提取收费项目, in order; false after the first failure's message.
    bool ValidateFilters();
    // The department selected and the dates of the pickers are those the items were
    // extracted for.
    bool ItemsFitTheFilters() const;
    // Cuts the grid back to its two header rows.
    void ClearGridBody();
    // No report on view: no rows, the grid at its header rows, the empty page label.
    void DropReport();
    void ShowPageLabel();

    // Shows a plan's header (no rows) and keeps it as mTable.
    void ShowHeader(const HeaderPlan& plan);

    // Controls of the filter panel.
    QWidget* Picture6 = nullptr;       // date box
    QLabel* Label1_10 = nullptr;       // date caption
    DatePicker* DTPicker1[2] = {};     // start and end date
    QLabel* Label1_13 = nullptr;       // "至"
    QPushButton* Command3 = nullptr;   // 提取收费项目
    QPushButton* Command6 = nullptr;   // 开始统计
    QLabel* Label1_3 = nullptr;        // "设置停车费分账比例"
    SplitRatioGrid* MSFlexGrid2 = nullptr;
    QLabel* Label1_11 = nullptr;       // "选择部门"
    QListWidget* List1 = nullptr;      // departments

    ChargeItemList mItems;        // charge items of the last successful extraction
    int mItemColumnCount = 0;     // charge-item columns of the grid header
    QString mDeptCode;            // department, office and period of the last successful extraction
    QString mOfficeCode;
    QDate mItemsStart;
    QDate mItemsEnd;
    QStringList mInvoiceTypeList; // accepted bill-type codes, loaded once
    // Rows per page (from the layout), the page shown and the rows of the last run; the page
    // count follows from them (mPaging.pageCount()).
    PagingState mPaging;
    // The title, department, period and items of the last run that found rows, taken when
    // it succeeded and kept with mRows: the export describes that run even after the
    // filters have changed.
    ReportRunInfo mRunInfo;
    // What the grid shows: the header drawn and, once a run found rows, that run's rows
    // for the header it was made for. Pages show ranges of its rows; the export writes it.
    ReportTable mTable;

    DetailWindowParams mDetail;
    HeaderPlan mHeaderPlan; // the header on view
};

// A detail window with its report's row records: mRows holds the rows of the last run
// (report row k is mRows[k - 1]).
template <class Row>
class DetailReportWindowOf : public DetailReportWindow {
public:
    // The rows of the last run.
    const QList<Row>& Rows() const { return mRows; }

protected:
    using DetailReportWindow::DetailReportWindow;

    int RowCount() const override { return int(mRows.size()); }
    void ClearRows() override { mRows.clear(); }

    // Takes a run's rows into mRows; a failed run leaves mRows empty and returns its error.
    Status TakeRunRows(Result<QList<Row>> rows)
    {
        mRows.clear();
        if (!rows)
            return rows.error();
        mRows = std::move(*rows);
        return {};
    }

private:
    friend struct DetailWindowTestPeer;

    QList<Row> mRows;
};

} // namespace kestrune
