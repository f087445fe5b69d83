#pragma once

#include "reports/common/ReportTable.h"
#include "reports/common/windows/ReportWindow.h"
#include "reports/common/windows/WorkbookExport.h"
#include "reports/summary/PreInvoiceSummary.h"

#include <QDate>
#include <QSizeF>

class QCheckBox;
class QGroupBox;

namespace kestrune {

class DatePicker;

// The pre-issued invoice summary window (预开票汇总表): ticked offices and an invoice-date
// range give per office one row per charge item, a 小计 row and at the end a 合计 row; a
// click on "明细" (or a double-click on such a row) lays the detail view over the summary
// with the invoice lines behind that row. Both views export to a workbook.
//
// The shared frame carries this window's own region names: the title strip `Picture4`
// (member Picture1) with the title `Label7_0`, the filter panel `Picture5` (member
// Picture2), the summary frame `Frame2` (member Picture3) with `MSFlexGrid1`, the button
// bar `Picture2` (member Picture4) and the wait panel `Picture3` (member Picture5) with
// `Label5`.
class frm预开票汇总表 : public ReportWindow {
    // No Q_OBJECT: moc cannot read a class name outside ASCII. The window declares no
    // signals or slots of its own; its meta-object is ReportWindow's.
public:
    explicit frm预开票汇总表(QWidget* parent = nullptr);

    // ---- Event handlers ----
    void Form_Load();
    void Check3_Click();
    // The button array: 0 统计, 1 输出EXCEL, 2 退出; any other index does nothing.
    void Command1_Click(int index);
    // A click on a cell of the summary grid, and a double-click on it (the grid's current
    // row is the row clicked).
    void MSFlexGrid1_Click(int row, int col);
    void MSFlexGrid1_DblClick();
    void MSFlexGrid2_Click(int row, int col);
    void Command3_Click(); // 关闭
    void Command4_Click(); // 输出EXCEL of the detail

    // True while the detail view covers the summary.
    bool IsDetailShown() const;

    // ---- Window state ----
    // The summary of the last run (its header only before one).
    const ReportTable& Summary() const { return mSummary; }
    // The summary grid row last highlighted by a click; 0: none.
    int SummaryHighlightRow() const { return mSummaryHighlightRow; }

protected:
    void LayoutOwnControls(const FrameLayout& layout) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls();
    void BuildDetailFrame();
    void RunPreInvoiceSummary();
    void QueryPreInvoiceDetail();
    void ExportSummaryToExcel();
    double MeasureText(const QString& text) const;
    // Gives a grid row back its table row's own back colours in columns first to last.
    static void RestoreRowColours(ReportGrid& grid, const ReportTable& table, int gridRow, int first, int last);
    // Controls disabled while a run or a detail fill is under way; close is refused then.
    class Busy;

    QLabel* Label7[5] = {};
    DatePicker* DTPicker3 = nullptr;
    DatePicker* DTPicker4 = nullptr;
    QCheckBox* Check3 = nullptr;
    QListWidget* List2 = nullptr;
    QPushButton* Command1Buttons[3] = {}; // the button array Command1(0) to Command1(2)
    QGroupBox* Frame3 = nullptr;
    QLabel* Label8 = nullptr;
    QProgressBar* ProgressBar2 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command3 = nullptr;
    ReportGrid* MSFlexGrid2 = nullptr;
    bool mBusy = false;
    QSizeF mFrameSize{0, 0};      // Frame2 and MSFlexGrid1 as last laid out, in twips
    QSizeF mGridSize{0, 0};

    ReportTable mSummary;         // the summary of the last run (its header only before one)
    ReportTable mDetail;          // the lines of the detail on view
    QDate mRunStart, mRunEnd;     // the dates of the summary run its rows show
    int mSummaryHighlightRow = 0; // grid rows last highlighted by a click; 0: none
    int mDetailHighlightRow = 0;
    // The office and charge item of the detail on view (no item for an office's 小计).
    QString mDetailOfficeName;
    QString mDetailItemName;
    bool mDetailOfSubtotal = false;
};

} // namespace kestrune
