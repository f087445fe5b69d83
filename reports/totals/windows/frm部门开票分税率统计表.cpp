/*
 * Hosts the report window for totals by department and tax rate. It builds the date pickers, the
 * select-all box and the department tree, loads departments and rates once, and hands the checked
 * departments to QueryDepartmentTotals. If no rate can be read, running and exporting are disabled
 * and the window closes itself. A run resets the grid to the rate header, fills mTable from the
 * result and records the run's dates in mRunStart and mRunEnd, which the export uses.
 * mSettingChecks is raised around each check change the code makes itself, so the tree's
 * itemChanged handler cascades only the other changes.
 */
#include "reports/totals/windows/frm部门开票分税率统计表.h"

#include "db/Connection.h"
#include "ports/Clock.h"
#include "reports/common/windows/BusyInputGuard.h"
#include "reports/common/windows/DatePicker.h"
#include "reports/common/windows/ReportGrid.h"
#include "reports/totals/TotalsWorkbook.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace kestrune {

namespace {

// The code and name are kept apart on each item, so CheckedDepartments reads them back without
// splitting the shown "code name" text.
constexpr int kCodeRole = Qt::UserRole;
constexpr int kNameRole = Qt::UserRole + 1;

constexpr unsigned int kDateCaptionColour = 0x800000;
constexpr unsigned int kPanelCaptionColour = 0xC00000;
// Shared by the tree's placement, the design's list top and the usable size, so the tree and the
// panel stay aligned.
constexpr int kTreeTop = 1650; // twips inside the filter panel

ReportWindowParams FrameParams()
{
    ReportWindowParams params;
    params.reportName = QStringLiteral("增值税开票统计汇总");
    params.filterCaption = QStringLiteral("增值税开票统计汇总");
    params.filterCaptionWidth = 1890;
    params.waitTextWidth = 3930;
    params.panelColour = 0xC0FFFF;
    params.pagingBar = false;
    params.titleInMainPanel = true;
    params.runCaption = QStringLiteral("统计");
    return params;
}

} // namespace

frm部门开票分税率统计表::frm部门开票分税率统计表(QWidget* parent) : ReportWindow(FrameParams(), parent)
{
    setObjectName(QStringLiteral("frm部门开票分税率统计表"));
    mDesign.titleStripHeight = 660;
    mDesign.gridTop = 480;
    mDesign.listTop = float(kTreeTop);

    // Both titles and the wait text in 微软雅黑 10.5 bold.
    Label1_0->setFont(WindowFont(10.5, true));
    Label1_0->setGeometry(0, Pixels(90), Label1_0->sizeHint().width(), Pixels(330));
    // The panel must exist before the connect below and before Form_Load, which fills DTPicker1,
    // DTPicker2 and TreeView1.
    BuildFilterPanel();
    connect(RunButton, &QPushButton::clicked, this, &frm部门开票分税率统计表::Command3_Click);
    Form_Load();
    // The department tree reaches the bottom of the filter panel.
    KeepUsableSize(kTreeTop + ListLinesHeight(TreeView1, kLeastListLines));
    SetTabOrder({DTPicker1, DTPicker2, Check1, TreeView1}, FrameButtons());
}

void frm部门开票分税率统计表::BuildFilterPanel()
{
    Picture6 = new QWidget(Picture2);
    Picture6->setObjectName(QStringLiteral("Picture6"));
    PaintPanel(Picture6);
    Place(Picture6, 45, 120, 4290, 1050);
    Label1_10 = AddLabel(Picture6, QStringLiteral("Label1_10"), QStringLiteral("开票日期范围"), 9, true, kDateCaptionColour);
    Place(Label1_10, 345, 75, 1200, 255);
    Label1_12 = AddLabel(Picture6, QStringLiteral("Label1_12"), QStringLiteral("从"), 9, false, 0);
    Place(Label1_12, 120, 465, 240, 255);
    Label1_13 = AddLabel(Picture6, QStringLiteral("Label1_13"), QStringLiteral("至"), 9, false, 0);
    Place(Label1_13, 2130, 465, 240, 255);
    const auto picker = [this](const QString& name, int left) {
        auto* edit = new DatePicker(Picture6);
        edit->setObjectName(name);
        Place(edit, left, 420, 1605, 375);
        return edit;
    };
    DTPicker1 = picker(QStringLiteral("DTPicker1"), 405);
    DTPicker2 = picker(QStringLiteral("DTPicker2"), 2415);

    Label1_11 = AddLabel(Picture2, QStringLiteral("Label1_11"), QStringLiteral("选择部门"), 9, true, kPanelCaptionColour);
    Place(Label1_11, 165, 1335, 900, 255);
    Check1 = new QCheckBox(QStringLiteral("全选"), Picture2);
    Check1->setObjectName(QStringLiteral("Check1"));
    Place(Check1, 1200, 1305, 900, 300);
    connect(Check1, &QCheckBox::clicked, this, &frm部门开票分税率统计表::Check1_Click);

    TreeView1 = new QTreeWidget(Picture2);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setColumnCount(1);
    TreeView1->setHeaderHidden(true);
    TreeView1->setIconSize(QSize(16, 16));
    Place(TreeView1, 90, kTreeTop, 4305, 0);
    // Setting a check state fires itemChanged again for each item touched; without the flag,
    // SetChecks and the loading loop would start a cascade for every item.
    connect(TreeView1, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) {
        if (!mSettingChecks)
            TreeView1_NodeCheck(item);
    });
}

void frm部门开票分税率统计表::LayoutOwnControls(const FrameLayout& layout)
{
    // The tree exists only once BuildFilterPanel has run; until then there is nothing to place.
    if (TreeView1)
        Place(TreeView1, 90, kTreeTop, 4305, layout.listHeight);
}

QDate frm部门开票分税率统计表::StartDate() const
{
    return DTPicker1->date();
}

QDate frm部门开票分税率统计表::EndDate() const
{
    return DTPicker2->date();
}

// Both pickers start at today, so an immediate run covers one day. A failed tree read leaves the
// tree empty, and a run is then refused because no department is checked.
void frm部门开票分税率统计表::Form_Load()
{
    ShowOperatorPanels();
    const QDate today = clockPort().today();
    DTPicker1->setDate(today);
    DTPicker2->setDate(today);
    LoadDepartmentTree();
    if (!LoadTaxRates()) {
        // Without rates there is nothing to report: the window closes itself once it has
        // been put into the workspace, and the rest of the program carries on.
        mLoadFailed = true;
        // mLoadFailed also makes Command3_Click return at once, whatever state the buttons are in.
        RunButton->setEnabled(false);
        Command2->setEnabled(false);
        QMetaObject::invokeMethod(this, [this] { Command1_Click(); }, Qt::QueuedConnection);
        return;
    }
    BuildTaxRateHeader();
}

void frm部门开票分税率统计表::LoadDepartmentTree()
{
    Result<QList<DeptRecord>> records = ReadDepartmentRecords(gConnection);
    if (!records) {
        ShowInfoBox(ErrorCodeMessage(records.error().number, records.error().description));
        return;
    }
    // On a failed read the earlier mDepts and the tree are left untouched.
    mDepts = std::move(*records);
    const QList<DeptNode> nodes = BuildDepartmentTree(mDepts);

    const QIcon topLevel = style()->standardIcon(QStyle::SP_DirIcon);
    const QIcon below = style()->standardIcon(QStyle::SP_FileIcon);
    // Each new item's setCheckState emits itemChanged; the flag keeps TreeView1_NodeCheck from
    // running during loading.
    mSettingChecks = true;
    QList<QTreeWidgetItem*> items;
    items.reserve(nodes.size());
    for (const DeptNode& node : nodes) {
        // The nodes are in pre-order, so a parent's index is always below its child's and
        // items[node.Parent] already exists.
        auto* item = node.isTopLevel() ? new QTreeWidgetItem(TreeView1) : new QTreeWidgetItem(items[node.Parent]);
        item->setText(0, node.text());
        item->setData(0, kCodeRole, node.Code);
        item->setData(0, kNameRole, node.Name);
        item->setIcon(0, node.isTopLevel() ? topLevel : below);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
        items.append(item);
    }
    mSettingChecks = false;
    // With a single node there is nothing below it to show.
    if (items.size() >= 2)
        items.first()->setExpanded(true);
}

// A failed read and an empty rate list both return false, and Form_Load treats them alike.
bool frm部门开票分税率统计表::LoadTaxRates()
{
    Result<QList<PercentRate>> rates = ReadTaxRates(gConnection);
    if (!rates) {
        ShowInfoBox(ErrorNumberMessage(rates.error().number, rates.error().description));
        return false;
    }
    if (rates->isEmpty()) {
        ShowInfoBox(QStringLiteral("没有设置税率，无法统计报表！"));
        return false;
    }
    mTaxRates = std::move(*rates);
    return true;
}

void frm部门开票分税率统计表::BuildTaxRateHeader()
{
    // The grid shows the rate columns before any run; mTable holds only the header until a run
    // succeeds.
    mTable = TotalsTableHeader(mTaxRates);
    MSFlexGrid1->showTableHeader(mTable);
}

QList<CheckedDepartment> frm部门开票分税率统计表::CheckedDepartments() const
{
    QList<CheckedDepartment> checked;
    // The iterator walks in tree order and each department has one node, so the codes come out
    // distinct, in the order TotalsInput expects.
    for (QTreeWidgetItemIterator it(TreeView1, QTreeWidgetItemIterator::Checked); *it; ++it)
        checked.append({(*it)->data(0, kCodeRole).toString(), (*it)->data(0, kNameRole).toString()});
    return checked;
}

void frm部门开票分税率统计表::SetChecks(const QList<QTreeWidgetItem*>& items, bool checked)
{
    mSettingChecks = true;
    for (QTreeWidgetItem* item : items)
        item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    mSettingChecks = false;
}

void frm部门开票分税率统计表::Check1_Click()
{
    QList<QTreeWidgetItem*> all;
    for (QTreeWidgetItemIterator it(TreeView1); *it; ++it)
        all.append(*it);
    // Applies the box's state to every item, collapsed ones included, without triggering the
    // per-node cascade.
    SetChecks(all, Check1->isChecked());
}

// Only descendants follow the node; its parent and siblings keep their states. Unchecking a top
// node whose child A has a child B unchecks A and B.
void frm部门开票分税率统计表::TreeView1_NodeCheck(QTreeWidgetItem* node)
{
    // The state reaches every department below the node, at every level.
    QList<QTreeWidgetItem*> below;
    QList<QTreeWidgetItem*> pending{node};
    while (!pending.isEmpty()) {
        // Walks depth first from the end of the list, without recursion, so deep trees cost no
        // stack.
        QTreeWidgetItem* item = pending.takeLast();
        for (int i = 0; i < item->childCount(); ++i) {
            below.append(item->child(i));
            pending.append(item->child(i));
        }
    }
    SetChecks(below, node->checkState(0) == Qt::Checked);
}

void frm部门开票分税率统计表::Command3_Click()
{
    // mRunning keeps a second run from starting while one is still in progress.
    if (mRunning || mLoadFailed || !TakeTypedDates())
        return;
    const QList<CheckedDepartment> departments = CheckedDepartments();
    if (!ValidateFilters({
            {StartDate() > EndDate(), QStringLiteral("开票起始日期不能晚于截止日期，请重新选择！"), DTPicker1},
            {departments.isEmpty(), QStringLiteral("请至少勾选一个统计部门！"), TreeView1},
        }))
        return;

    TotalsInput input;
    input.Departments = departments;
    input.StartDate = StartDate();
    input.EndDate = EndDate();
    input.Rates = mTaxRates;

    // Nothing of an earlier run stays on view or exportable while this one runs, and the
    // buttons cannot start another run or an export meanwhile; input given during the run
    // is dropped.
    const BusyInputGuard busy(this);
    mRunning = true;
    RunButton->setEnabled(false);
    Command2->setEnabled(false);
    // Clearing mHasReport makes ExportFrame's ReportShown false, so the previous table cannot be
    // exported while its rows are replaced.
    mHasReport = false;
    mTable = TotalsTableHeader(mTaxRates);
    MSFlexGrid1->showTableHeader(mTable);
    // The error is held until the wait panel's scope has ended and the buttons are enabled again,
    // and only then shown.
    std::optional<DbError> failure;
    {
        // The wait panel of a run stands in the middle of the main panel.
        Picture5->move(Pixels((Twips(Picture3->width()) - mDesign.waitPanelWidth) / 2),
                       Pixels((Twips(Picture3->height()) - mDesign.waitPanelHeight) / 2));
        WaitPanel wait(*this, QStringLiteral("正在统计，请稍等......"));
        Result<QList<DepartmentTotals>> totals = QueryDepartmentTotals(gConnection, input);
        if (totals) {
            mTable = TotalsTable(mTaxRates, *totals);
            // Stored only on success, so the export's name and date line always match the rows in
            // mTable.
            mRunStart = input.StartDate;
            mRunEnd = input.EndDate;
            mHasReport = true;
            MSFlexGrid1->showTable(mTable);
        } else {
            failure = totals.error();
        }
    }
    RunButton->setEnabled(true);
    Command2->setEnabled(true);
    mRunning = false;
    if (failure)
        ShowInfoBox(ErrorNumberMessage(failure->number, failure->description));
}

WorkbookExportFrame frm部门开票分税率统计表::ExportFrame()
{
    WorkbookExportFrame frame;
    frame.Window = this;
    frame.Buttons = {Command1, Command2, RunButton};
    frame.Progress = ProgressBar1;
    frame.WaitLabel = Label2;
    // The export is offered only after a successful run, and never while a run is in progress.
    frame.ReportShown = [this] { return mHasReport && !mRunning; };
    return frame;
}

void frm部门开票分税率统计表::ExportToExcel()
{
    const WorkbookExportFrame frame = ExportFrame();
    const BusyInputGuard busy(this);
    RunWorkbookExport(frame, [&] {
        ExportJob job;
        job.DefaultName = TotalsExportName(mRunStart, mRunEnd);
        job.Filter = WorkbookFilter();
        job.RowCount = mTable.rowCount();
        // The layout is built here to count sheet rows, and rebuilt the same way inside Writer for
        // the chosen path.
        job.SheetRows = SheetRowCount(TableWorkbookLayout(mTable, TotalsWorkbook(mRunStart, mRunEnd)));
        job.Writer = [&](const QString& path) {
            ExportGridToWorkbook(frame, TableWorkbookLayout(mTable, TotalsWorkbook(mRunStart, mRunEnd)), path);
        };
        return job;
    });
}

} // namespace kestrune
