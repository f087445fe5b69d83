#include "reports/detail/windows/DetailReportWindow.h"

#include "ports/Clock.h"
#include "reports/common/windows/BusyInputGuard.h"
#include "reports/common/windows/DatePicker.h"
#include "reports/common/windows/ReportGrid.h"
#include "reports/detail/windows/SplitRatioGrid.h"
#include "reports/detail/ChargeItemQueries.h"
#include "reports/common/InvoiceTypes.h"
#include "reports/common/Departments.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QProgressBar>

namespace kestrune {

namespace {

constexpr unsigned int kDateCaptionColour = 0x800000;
constexpr unsigned int kPanelCaptionColour = 0xC00000;

} // namespace

DetailReportWindow::DetailReportWindow(const ReportWindowParams& params, const DetailWindowParams& detail, QWidget* parent)
    : ReportWindow(params, parent), mDetail(detail)
{
    mDesign.listTop = float(detail.listTop);
    BuildFilterPanel();
    LayoutReportWindow();
    // The department list reaches the bottom of the filter panel.
    KeepUsableSize(mDetail.listTop + ListLinesHeight(List1, kLeastListLines));
    SetTabOrder({DTPicker1[0], DTPicker1[1], Command3, Command6, MSFlexGrid2, MSFlexGrid2->editor(), List1},
                FrameButtons());
}

void DetailReportWindow::BuildFilterPanel()
{
    Picture6 = new QWidget(Picture2);
    Picture6->setObjectName(QStringLiteral("Picture6"));
    PaintPanel(Picture6);
    Place(Picture6, mDetail.dateBoxLeft, 120, 4290, 1365);
    Label1_10 = AddLabel(Picture6, QStringLiteral("Label1_10"), mDetail.dateCaption, 9, true, kDateCaptionColour);
    Place(Label1_10, 345, 75, 1080, 255);
    for (int i = 0; i < 2; ++i) {
        auto* picker = new DatePicker(Picture6);
        picker->setObjectName(QStringLiteral("DTPicker1_%1").arg(i));
        Place(picker, i == 0 ? 285 : 2265, 360, 1605, 375);
        DTPicker1[i] = picker;
    }
    Label1_13 = AddLabel(Picture6, QStringLiteral("Label1_13"), QStringLiteral("至"), 9, false, 0);
    Place(Label1_13, 1965, 405, 180, 255);
    Command3 = new QPushButton(QStringLiteral("提取收费项目"), Picture6);
    Command3->setObjectName(QStringLiteral("Command3"));
    Place(Command3, mDetail.extractLeft, mDetail.extractTop, 1290, 345);
    Command6 = new QPushButton(QStringLiteral("开始统计"), Picture6);
    Command6->setObjectName(QStringLiteral("Command6"));
    Place(Command6, mDetail.runLeft, mDetail.runTop, 1290, 345);
    connect(Command3, &QPushButton::clicked, this, &DetailReportWindow::Command3_Click);
    connect(Command6, &QPushButton::clicked, this, &DetailReportWindow::Command6_Click);

    Label1_3 = AddLabel(Picture2, QStringLiteral("Label1_3"), QStringLiteral("设置停车费分账比例"), 9, true, kPanelCaptionColour);
    Place(Label1_3, 180, 1575, 1620, 255);
    MSFlexGrid2 = new SplitRatioGrid(Picture2);
    MSFlexGrid2->setObjectName(QStringLiteral("MSFlexGrid2"));
    Place(MSFlexGrid2, 105, 1860, 4290, 1770);

    Label1_11 = AddLabel(Picture2, QStringLiteral("Label1_11"), QStringLiteral("选择部门"), 9, true, kPanelCaptionColour);
    Place(Label1_11, 165, 3735, 720, 255);
    List1 = new QListWidget(Picture2);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setSelectionMode(QAbstractItemView::SingleSelection);
    Place(List1, 90, mDetail.listTop, 4305, 0);
    connect(List1, &QListWidget::itemSelectionChanged, this, &DetailReportWindow::List1_Click);
}

void DetailReportWindow::LayoutOwnControls(const FrameLayout& layout)
{
    if (List1)
        Place(List1, 90, mDetail.listTop, 4305, layout.listHeight);
    // The page size follows the grid's height; a change while a report is on view shows
    // the current page again, cut by the new size.
    const int pageSize = ComputePageSize(layout.gridHeight, MSFlexGrid1->rowHeight(0), mPaging.pageSize());
    if (mPaging.setPageSize(pageSize))
        ShowPage(mPaging.currentPage());
}

QDate DetailReportWindow::StartDate() const
{
    return DTPicker1[0]->date();
}

QDate DetailReportWindow::EndDate() const
{
    return DTPicker1[1]->date();
}

QList<SplitRatioRow> DetailReportWindow::SplitRatioRows() const
{
    return MSFlexGrid2->ratioRows();
}

QHash<QString, Rate> DetailReportWindow::SplitPropertyShares() const
{
    const QList<SplitRatioRow> rows = SplitRatioRows();
    QHash<QString, Rate> shares;
    for (const ChargeItem& item : mItems) {
        if (IsParkingItem(item))
            shares.insert(item.Code, PropertyFraction(rows, item.Code));
    }
    return shares;
}

void DetailReportWindow::Form_Load()
{
    ShowOperatorPanels();
    InitDateRange();
    Command6->setEnabled(false);
    InitGridHeader();
    FillDepartmentList(List1);
    LoadInvoiceTypeCodes();
    // The page size needs the header drawn above.
    LayoutReportWindow();
}

void DetailReportWindow::InitDateRange()
{
    const QDate today = clockPort().today();
    DTPicker1[0]->setDate(today);
    DTPicker1[1]->setDate(today);
}

void DetailReportWindow::LoadInvoiceTypeCodes()
{
    Result<QStringList> codes = ReadInvoiceTypeCodes(gConnection);
    mInvoiceTypeList = codes ? std::move(*codes) : QStringList();
    if (!codes)
        ShowInfoBox(ErrorCodeMessage(codes.error().number, codes.error().description));
}

void DetailReportWindow::List1_Click()
{
    const QList<QListWidgetItem*> selected = List1->selectedItems();
    if (!selected.isEmpty())
        SetReportTitle(selected.first());
}

bool DetailReportWindow::ItemsFitTheFilters() const
{
    const QList<QListWidgetItem*> selected = List1->selectedItems();
    if (selected.isEmpty())
        return false;
    const DepartmentCodes codes = ParseDepartmentItem(selected.first());
    return codes.deptCode == mDeptCode && codes.officeCode == mOfficeCode && StartDate() == mItemsStart
        && EndDate() == mItemsEnd;
}

void DetailReportWindow::ShowHeader(const HeaderPlan& plan)
{
    mHeaderPlan = plan;
    mTable = HeaderTable(plan);
    MSFlexGrid1->showTableHeader(mTable);
}

void DetailReportWindow::InitGridHeader()
{
    ShowHeader(InitGridHeaderPlan(mDetail.kind));
}

void DetailReportWindow::BuildGridHeader()
{
    const HeaderPlan plan = BuildGridHeaderPlan(mDetail.kind, mItems, SplitRatioRows());
    mItemColumnCount = plan.ItemColumnCount;
    ShowHeader(plan);
    // The body rows are gone with the old header: no report is on view, and the page label
    // and the go-to box say so rather than describe the report that was dropped.
    ClearRows();
    mPaging.clear();
    ShowPageLabel();
    Text6->clear();
}

void DetailReportWindow::ClearGridBody()
{
    mTable.clearRows();
    MSFlexGrid1->setRowCount(mTable.headerRowCount());
}

bool DetailReportWindow::ValidateFilters()
{
    return ReportWindow::ValidateFilters({
        {List1->selectedItems().isEmpty(), QStringLiteral("请先选择统计部门!")},
        {EndDate() < StartDate(), QStringLiteral("截至日期不能小于开始日期!"), DTPicker1[1]},
    });
}

bool DetailReportWindow::ExtractChargeItems(const DepartmentCodes& codes)
{
    Result<ChargeItemList> items = ReadChargeItems(gConnection, ChargeItemQuery(gConnection.dialect(), codes.deptCode));
    if (!items) {
        ShowInfoBox(ErrorBriefMessage(items.error().number, items.error().description));
        return false;
    }
    mDeptCode = codes.deptCode;
    mOfficeCode = codes.officeCode;
    mItemsStart = StartDate();
    mItemsEnd = EndDate();
    mItems = std::move(*items);
    ItemsExtracted();
    MSFlexGrid2->setParkingItems(mItems);
    if (!mItems.isEmpty())
        BuildGridHeader();
    return true;
}

void DetailReportWindow::Command3_Click()
{
    if (!TakeTypedDates() || !ValidateFilters())
        return;
    const BusyInputGuard busy(this);
    const DepartmentCodes codes = ParseDepartmentItem(List1->selectedItems().first());
    bool succeeded = false;
    {
        WaitPanel wait(*this, mDetail.extractionWaitText);
        succeeded = ExtractChargeItems(codes);
    }
    if (mItems.isEmpty()) {
        // A failed query shows its error only: the no-data message would tell the user
        // there is no data when the query did not run.
        if (succeeded)
            ShowInfoBox(mDetail.noItemMessage);
        return;
    }
    // After a failure the items of the last good extraction stay, with the filters they
    // were extracted for: 开始统计 runs them only while those filters stand.
    Command6->setEnabled(true);
}

void DetailReportWindow::Command6_Click()
{
    if (mItems.isEmpty() || !TakeTypedDates())
        return;
    // The items are the columns of the department and period they were extracted for. The
    // dates just read, or a department chosen since, may differ from those, however the
    // focus came here (a date typed and not left is read only now): nothing runs then.
    if (!ItemsFitTheFilters()) {
        ShowInfoBox(QStringLiteral("统计条件已改变,请重新提取收费项目!"));
        return;
    }
    // The run takes the ratios the grid shows: an editor still open is committed first, as
    // when the user leaves it; then every pair must be numbers from 0 to 100 summing to 100.
    // The grid reports what fails and opens it for editing; nothing runs then.
    if (!MSFlexGrid2->commitEditor() || !MSFlexGrid2->validateForRun())
        return;
    const BusyInputGuard busy(this);
    Command6->setEnabled(false);
    // The percentage captions show the ratios this run uses.
    BuildGridHeader();

    WaitPanel wait(*this, mDetail.runWaitText);
    const Status run = RunReport();
    if (!run) {
        DropReport();
        wait.hide();
        ShowInfoBox(ErrorCodeMessage(run.error().number, run.error().description));
    } else if (RowCount() == 0) {
        DropReport();
        ShowInfoBox(QStringLiteral("无满足统计条件的数据，请重新设置统计条件！"));
    } else {
        mRunInfo = CurrentRunInfo();
        mTable = RunTable(mHeaderPlan);
        mPaging.setRows(RowCount());
        ShowPage(mPaging.currentPage());
    }
}

void DetailReportWindow::DropReport()
{
    ClearRows();
    mPaging.clear();
    ClearGridBody();
    ShowPageLabel();
}

void DetailReportWindow::Image2_Click(int index)
{
    std::optional<int> page;
    switch (index) {
    case 0:
        page = mPaging.firstPage();
        break;
    case 1:
        page = mPaging.previousPage();
        break;
    case 2:
        page = mPaging.nextPage();
        break;
    case 3:
        page = mPaging.lastPage();
        break;
    default:
        break;
    }
    if (page)
        ShowPage(*page);
}

void DetailReportWindow::Text6_KeyPress(int keyAscii)
{
    if (keyAscii != 13)
        return;
    bool ignored = false;
    const std::optional<int> page = mPaging.goToPage(Text6->text(), &ignored);
    if (ignored)
        return;
    if (page)
        ShowPage(*page);
    else
        Text6->clear();
}

void DetailReportWindow::ShowPage(int page)
{
    const int size = mPaging.pageSize();
    if (page >= 1 && size >= 1)
        MSFlexGrid1->showTable(mTable, (page - 1) * size, size);
    else
        MSFlexGrid1->showTable(mTable, 0, 0);
    ShowPageLabel();
}

void DetailReportWindow::ShowPageLabel()
{
    Label19->setText(mPaging.labelText());
}

// 导出Excel of the three detail windows: the table of the last run with the report's
// workbook parts and the facts kept when that run succeeded.

WorkbookExportFrame DetailReportWindow::ExportFrame()
{
    WorkbookExportFrame frame;
    frame.Window = this;
    frame.Buttons = {Command1, Command2};
    frame.Progress = ProgressBar1;
    frame.WaitLabel = Label2;
    frame.ReportShown = [this] { return HasReport(); };
    return frame;
}

ReportRunInfo DetailReportWindow::CurrentRunInfo() const
{
    ReportRunInfo run;
    run.Title = ReportTitle();
    const QList<QListWidgetItem*> selected = List1->selectedItems();
    if (!selected.isEmpty())
        run.DepartmentLabel = ParseDepartmentItem(selected.first()).label;
    run.StartDate = StartDate();
    run.EndDate = EndDate();
    return run;
}

void DetailReportWindow::ExportTable(const TableWorkbook& parts)
{
    const WorkbookExportFrame frame = ExportFrame();
    const BusyInputGuard busy(this);
    RunWorkbookExport(frame, [&] {
        ExportJob job;
        job.DefaultName = DefaultExportName(mRunInfo);
        job.Filter = WorkbookFilter();
        job.RowCount = mTable.rowCount();
        job.SheetRows = SheetRowCount(TableWorkbookLayout(mTable, parts));
        job.Writer = [&](const QString& path) { ExportGridToWorkbook(frame, mTable, parts, path); };
        return job;
    });
}

} // namespace kestrune
