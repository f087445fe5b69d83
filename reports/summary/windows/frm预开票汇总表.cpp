/*
 * Lays this window's filters, button bar and hidden detail frame onto ReportWindow's shared frame,
 * loads the offices and both table headers, then runs the summary over the ticked offices and date
 * range into mSummary. A click or double-click on a data or subtotal row lays Frame3 over the
 * summary and fills mDetail for that office, or for that office and item. mRunStart and mRunEnd
 * keep the dates of the last successful run, and the detail query and both exports use them
 * instead of the pickers. While a run or a detail fill is under way, a Busy guard sets mBusy; grid
 * clicks and close requests are ignored until it ends.
 */
#include "reports/summary/windows/frm预开票汇总表.h"

#include "ports/Clock.h"
#include "ports/TextWidth.h"
#include "reports/common/windows/BusyInputGuard.h"
#include "reports/common/windows/DatePicker.h"
#include "reports/common/windows/ReportGrid.h"
#include "reports/summary/PreInvoiceDetail.h"
#include "reports/summary/SummaryWorkbooks.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>

#include <algorithm>

namespace kestrune {

namespace {

// Item data roles holding each office's code and name; RunPreInvoiceSummary reads them back from
// the ticked items.
constexpr int kOfficeCodeRole = Qt::UserRole;
constexpr int kOfficeNameRole = Qt::UserRole + 1;

// Colour given only to label 4, the office list's caption.
constexpr unsigned int kDarkRed = 0x80;
constexpr unsigned int kWaitPanelColour = 0xC0C0FF; // light red

// Design sizes, in twips.
constexpr float kTitleStripHeight = 600;  // Picture4
constexpr float kFilterPanelWidth = 4335; // Picture5
constexpr float kButtonBarHeight = 495;   // Picture2
// Also used by LayoutOwnControls and by the least usable height set in the constructor.
constexpr int kListTop = 1065;            // List2
// The buttons' design lefts are taken across the whole window; the bar starts right of
// the filter panel.
constexpr int kButtonLefts[3] = {5820, 7350, 10455};

const QString kRunWaitText = QStringLiteral("正在进行统计，请稍等......");

// The shared frame's settings: no paging bar and no frame buttons, with the regions named as in
// this window's design (see the class comment).
ReportWindowParams FrameParams()
{
    ReportWindowParams params;
    params.reportName = QStringLiteral("预开票汇总表");
    params.waitTextWidth = 5805;
    params.clientWidth = 15240;
    params.clientHeight = 10950;
    params.pagingBar = false;
    params.names.titleStrip = QStringLiteral("Picture4");
    params.names.title = QStringLiteral("Label7_0");
    params.names.filterPanel = QStringLiteral("Picture5");
    params.names.mainPanel = QStringLiteral("Frame2");
    params.names.buttonBar = QStringLiteral("Picture2");
    params.names.waitPanel = QStringLiteral("Picture3");
    params.names.waitText = QStringLiteral("Label5");
    params.frameButtons = false;
    params.mainPanelCaption = QStringLiteral("预开票汇总清单");
    params.waitPanelColour = kWaitPanelColour;
    return params;
}

} // namespace

// Disables the window's controls for a run or a detail fill and refuses its close; gives
// each control back its own state at the end, however the step ends.
class frm预开票汇总表::Busy {
public:
    // The focus widget is taken before anything is disabled, because disabling the focused control
    // moves the focus away. WA_ForceDisabled tells a control disabled on its own from one disabled
    // by its container. This lets a control that was already off before the step stay off
    // afterwards.
    explicit Busy(frm预开票汇总表& window) : mWindow(window), mFocus(QApplication::focusWidget())
    {
        mWindow.mBusy = true;
        QList<QWidget*> controls = {window.List2, window.Check3, window.DTPicker3, window.DTPicker4, window.Command3,
                                    window.Command4};
        for (QPushButton* button : window.Command1Buttons)
            controls << button;
        for (QWidget* control : controls) {
            // Whether the control itself is enabled, whatever its container is.
            mStates.append({control, !control->testAttribute(Qt::WA_ForceDisabled)});
            control->setEnabled(false);
        }
    }
    ~Busy()
    {
        // Each control gets back the state it had on entry, not simply true.
        for (const auto& [control, enabled] : mStates)
            control->setEnabled(enabled);
        // mBusy is cleared before the focus returns, so any handler the focus change triggers sees
        // the window as idle.
        mWindow.mBusy = false;
        // A control disabled while it had the focus lost it: it gets it back.
        if (mFocus && mWindow.isAncestorOf(mFocus) && mFocus->isEnabled() && mFocus->isVisible())
            mFocus->setFocus();
    }
    // The destructor restores states and clears mBusy, so a copy would do both a second time.
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    frm预开票汇总表& mWindow;
    // A QPointer goes null if the focused widget is destroyed during the step; the destructor
    // checks it before use.
    QPointer<QWidget> mFocus;
    QList<std::pair<QWidget*, bool>> mStates;
};

// The order matters: BuildDetailFrame creates MSFlexGrid2 and Form_Load needs it, and
// KeepUsableSize measures List2 only after the list exists.
frm预开票汇总表::frm预开票汇总表(QWidget* parent) : ReportWindow(FrameParams(), parent)
{
    setObjectName(QStringLiteral("frm预开票汇总表"));
    mDesign.titleStripHeight = kTitleStripHeight;
    mDesign.filterPanelWidth = kFilterPanelWidth;
    mDesign.buttonBarHeight = kButtonBarHeight;
    mDesign.gridLeft = 45;
    mDesign.gridTop = 330;
    mDesign.waitPanelWidth = 6285;
    mDesign.waitPanelHeight = 855;
    // Picture5 here is the wait panel (the design's Picture3), sized to its design width and
    // height.
    Place(Picture5, 0, 0, mDesign.waitPanelWidth, mDesign.waitPanelHeight);
    Place(Label3, 240, 270, params().waitTextWidth, 285);
    Label1_1->hide();
    Label1_0->setFont(WindowFont(10.5, true));
    BuildControls();
    BuildDetailFrame();
    Form_Load();
    // The office list ends 90 twips above the button bar's top.
    KeepUsableSize(kListTop + ListLinesHeight(List2, kLeastListLines) + 90 + kButtonBarHeight);
    SetTabOrder({DTPicker3, DTPicker4, Check3, List2}, {Command1Buttons[0], Command1Buttons[1], Command1Buttons[2]},
                {Command4, Command3, MSFlexGrid2});
}

void frm预开票汇总表::BuildControls()
{
    // Index 0 is the frame's title label, so the loop starts at 1. Only label 4 (管理处列表) gets the
    // true flag and the dark red colour.
    static const char16_t* captions[5] = {u"", u"开票日期范围", u"从", u"至", u"管理处列表"};
    static const int lefts[5] = {0, 90, 90, 2025, 90};
    static const int tops[5] = {0, 15, 360, 360, 795};
    Label7[0] = Label1_0;
    for (int i = 1; i < 5; ++i) {
        Label7[i] = AddLabel(Picture2, QStringLiteral("Label7_%1").arg(i), QString::fromUtf16(captions[i]), 9, i == 4,
                             i == 4 ? kDarkRed : 0);
        // The 从 and 至 labels are 270 twips wide; the others are 1500.
        Place(Label7[i], lefts[i], tops[i], i == 2 || i == 3 ? 270 : 1500, 255);
    }
    DTPicker3 = new DatePicker(Picture2);
    DTPicker3->setObjectName(QStringLiteral("DTPicker3"));
    DTPicker4 = new DatePicker(Picture2);
    DTPicker4->setObjectName(QStringLiteral("DTPicker4"));
    Place(DTPicker3, 375, 315, 1530, 375);
    Place(DTPicker4, 2310, 315, 1530, 375);

    Check3 = new QCheckBox(QStringLiteral("全选"), Picture2);
    Check3->setObjectName(QStringLiteral("Check3"));
    Place(Check3, 3510, 765, 750, 285);
    connect(Check3, &QCheckBox::clicked, this, &frm预开票汇总表::Check3_Click);

    List2 = new QListWidget(Picture2);
    List2->setObjectName(QStringLiteral("List2"));
    // The height starts at 0; LayoutOwnControls sets it from the window's height.
    Place(List2, 90, kListTop, 4200, 0);

    static const char16_t* buttons[3] = {u"统计", u"输出EXCEL", u"退出"};
    for (int i = 0; i < 3; ++i) {
        auto* button = new QPushButton(QString::fromUtf16(buttons[i]), Picture4);
        button->setObjectName(QStringLiteral("Command1_%1").arg(i));
        // Lefts are shifted into the bar's own coordinates: 统计 stands at 5820 - 4335 = 1485 twips.
        Place(button, kButtonLefts[i] - kFilterPanelWidth, 60, 1200, 345);
        connect(button, &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
        Command1Buttons[i] = button;
    }
    DatePicker::MarkAsLeavingTheWindow(Command1Buttons[2]);

    MSFlexGrid1->setFont(font());
    connect(MSFlexGrid1, &QTableWidget::cellClicked, this, &frm预开票汇总表::MSFlexGrid1_Click);
    // The clicked cell is made current first, because MSFlexGrid1_DblClick reads the row from
    // currentRow.
    connect(MSFlexGrid1, &QTableWidget::cellDoubleClicked, this, [this](int row, int col) {
        MSFlexGrid1->setCurrentCell(row, col);
        MSFlexGrid1_DblClick();
    });
}

void frm预开票汇总表::BuildDetailFrame()
{
    // Frame3 is a child of the window rather than of the summary frame, so it can be raised over
    // it. A filled background keeps the summary from showing through.
    Frame3 = new QGroupBox(QStringLiteral("预开票明细清单"), this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    Frame3->setAutoFillBackground(true);
    Label8 = new QLabel(Frame3);
    Label8->setObjectName(QStringLiteral("Label8"));
    Label8->setTextFormat(Qt::PlainText);
    Place(Label8, 210, 315, 4800, 255);
    ProgressBar2 = new QProgressBar(Frame3);
    ProgressBar2->setObjectName(QStringLiteral("ProgressBar2"));
    Place(ProgressBar2, 5055, 255, 2490, 270);
    ProgressBar2->hide();
    Command4 = new QPushButton(QStringLiteral("输出EXCEL"), Frame3);
    Command4->setObjectName(QStringLiteral("Command4"));
    Place(Command4, 10410, 210, 1155, 345);
    Command3 = new QPushButton(QStringLiteral("关闭"), Frame3);
    Command3->setObjectName(QStringLiteral("Command3"));
    Place(Command3, 11880, 210, 1155, 345);
    MSFlexGrid2 = new ReportGrid(Frame3);
    MSFlexGrid2->setObjectName(QStringLiteral("MSFlexGrid2"));
    MSFlexGrid2->setFont(font());
    // It gets its size only when the detail opens, in MSFlexGrid1_DblClick.
    Place(MSFlexGrid2, 90, 630, 0, 0);
    // Hidden until a drill-down; IsDetailShown tests exactly this.
    Frame3->hide();
    connect(Command3, &QPushButton::clicked, this, &frm预开票汇总表::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &frm预开票汇总表::Command4_Click);
    connect(MSFlexGrid2, &QTableWidget::cellClicked, this, &frm预开票汇总表::MSFlexGrid2_Click);
}

// Widths in twips measured with the summary grid's font; the same function serves the detail table
// too.
double frm预开票汇总表::MeasureText(const QString& text) const
{
    return textWidth().widthTwips(text, MSFlexGrid1->font());
}

void frm预开票汇总表::Form_Load()
{
    ShowOperatorPanels();
    const QDate today = clockPort().today();
    DTPicker3->setDate(today);
    DTPicker4->setDate(today);
    // Both headers are sized by the same measure, so their column widths match the text they hold.
    const TextMeasure measure = [this](const QString& text) { return MeasureText(text); };
    mSummary = SummaryTableHeader(measure);
    MSFlexGrid1->showTableHeader(mSummary);
    mDetail = DetailTableHeader(measure);
    MSFlexGrid2->showTableHeader(mDetail);

    List2->clear();
    const Result<QList<OfficeEntry>> offices = ReadOfficeList(gConnection);
    // If the office list cannot be read, the error box shows and the list stays empty; a run then
    // stops at "请至少勾选一个管理处！".
    if (!offices) {
        ShowInfoBox(ErrorCodeMessage(offices.error().number, offices.error().description));
    } else {
        for (const OfficeEntry& office : *offices) {
            auto* item = new QListWidgetItem(office.text(), List2);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
            item->setData(kOfficeCodeRole, office.code);
            item->setData(kOfficeNameRole, office.name);
        }
    }
    // After loading, no office row is current or selected.
    List2->setCurrentRow(-1);
    List2->clearSelection();
}

void frm预开票汇总表::LayoutOwnControls(const FrameLayout& layout)
{
    const double width = Twips(this->width());
    const double height = Twips(this->height());
    const double statusBarHeight = mDesign.statusBarHeight;
    // The title stands at the left of its strip.
    Label1_0->move(Label1_0->x(), Pixels(165));
    FitTitle(870);
    // For a window of H twips: H - 600 - 495 - 1065 - status bar - 90. A negative result leaves
    // the list where it was.
    const double listHeight = height - kTitleStripHeight - kButtonBarHeight - kListTop - statusBarHeight - 90;
    if (listHeight >= 0)
        Place(List2, 90, kListTop, 4200, listHeight);

    // The summary frame keeps a margin under the title strip, at the window's right edge
    // and over the button bar; the grid fills it less its own margins. A size that would be
    // negative keeps its last value.
    const double frameTop = kTitleStripHeight + 15;
    const auto keep = [](double& size, double value) {
        if (value >= 0)
            size = value;
    };
    keep(mFrameSize.rwidth(), width - kFilterPanelWidth - 90);
    keep(mFrameSize.rheight(), height - statusBarHeight - kTitleStripHeight - kButtonBarHeight - 90);
    Place(Picture3, kFilterPanelWidth, frameTop, mFrameSize.width(), mFrameSize.height());
    keep(mGridSize.rwidth(), mFrameSize.width() - 120);
    keep(mGridSize.rheight(), mFrameSize.height() - mDesign.gridTop - 60);
    Place(MSFlexGrid1, mDesign.gridLeft, mDesign.gridTop, mGridSize.width(), mGridSize.height());

    // The progress bar stands under the buttons from the first one's left and leaves as
    // much room before the window's right edge.
    const double barLeft = kButtonLefts[0] - layout.buttonBarLeft;
    // The bar takes the window width less twice the first button's left: 15240 - 2 × 5820 = 3600
    // twips.
    const double progressWidth = width - 2 * kButtonLefts[0];
    if (progressWidth >= 0)
        Place(ProgressBar1, barLeft, 60, progressWidth, 345);
    // The wait panel stands in the middle of the window.
    Picture5->move(Pixels((width - mDesign.waitPanelWidth) / 2 - kFilterPanelWidth),
                   Pixels((height - mDesign.waitPanelHeight) / 2 - frameTop));
}

void frm预开票汇总表::closeEvent(QCloseEvent* event)
{
    // A run or a detail fill lets pending events through once; a close request then waits.
    if (mBusy) {
        // The ignored event leaves the window open; the user has to ask again once the step ends.
        event->ignore();
        return;
    }
    ReportWindow::closeEvent(event);
}

// Every office gets the check box's state, and the first office becomes current.
void frm预开票汇总表::Check3_Click()
{
    for (int i = 0; i < List2->count(); ++i)
        List2->item(i)->setCheckState(Check3->isChecked() ? Qt::Checked : Qt::Unchecked);
    if (List2->count() > 0)
        List2->setCurrentRow(0);
}

void frm预开票汇总表::Command1_Click(int index)
{
    switch (index) {
    case 0:
        // TakeTypedDates runs first, so dates typed but not yet committed are compared. A start
        // later than the end stops the run with the message.
        if (TakeTypedDates() && ValidateFilters({{DTPicker3->date() > DTPicker4->date(),
                              QStringLiteral("开票日期起始日期不能晚于截止日期，请重新选择！"), nullptr}}))
            RunPreInvoiceSummary();
        break;
    case 1: {
        // Export needs a last row of kind Total whose amount is present and non-zero. Before a
        // run, after a failed run, or with a zero total, the 无汇总数据导出 box shows instead.
        const bool hasTotal = mSummary.rowCount() > 0 && mSummary.row(mSummary.rowCount() - 1).Kind == RowKind::Total;
        const TableCell* amount = hasTotal ? mSummary.row(mSummary.rowCount() - 1).cell(summary_column::Amount) : nullptr;
        if (amount && amount->Amount && !amount->Amount->isZero())
            ExportSummaryToExcel();
        else
            ShowInfoBox(QStringLiteral("无汇总数据导出！"));
        break;
    }
    case 2:
        // 退出 is left to the shared frame's handler.
        ReportWindow::Command1_Click();
        break;
    default:
        break;
    }
}

void frm预开票汇总表::RunPreInvoiceSummary()
{
    SummaryInput in;
    for (int i = 0; i < List2->count(); ++i) {
        const QListWidgetItem* item = List2->item(i);
        if (item->checkState() == Qt::Checked)
            in.offices.append({item->data(kOfficeCodeRole).toString(), item->data(kOfficeNameRole).toString()});
    }
    // Without a ticked office nothing is cleared: the previous summary and its dates stay on view.
    if (in.offices.isEmpty()) {
        ShowInfoBox(QStringLiteral("请至少勾选一个管理处！"));
        List2->setFocus();
        return;
    }
    in.start = DTPicker3->date();
    in.end = DTPicker4->date();

    // The guard spans the whole method, including the closing message boxes.
    const BusyInputGuard busyInput(this);
    StatusPanel[6]->setText(QStringLiteral("请稍候，正在进行统计..."));
    // After a run the hourglass stays until its closing box is closed.
    struct PointerUntilClosed {
        bool held = false;
        void hold()
        {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            held = true;
        }
        ~PointerUntilClosed()
        {
            if (held)
                QApplication::restoreOverrideCursor();
        }
    } pointer;
    // The status is declared outside the block so that Busy ends, giving back the controls and
    // clearing mBusy, before any message box opens.
    Status status;
    {
        Busy busy(*this);
        // Nothing of the previous run stays on view or can be drilled into meanwhile.
        mSummary.clearRows();
        MSFlexGrid1->showTableHeader(mSummary);
        // Old row numbers mean nothing in the new table, so both highlights are forgotten.
        mSummaryHighlightRow = 0;
        mDetailHighlightRow = 0;
        WaitPanel wait(*this, kRunWaitText);
        status = kestrune::FillPreInvoiceSummary(gConnection, in, [this](const QString& text) { return MeasureText(text); },
                                        mSummary);
        if (status) {
            // The run dates change only on success; a failed run empties the table but keeps the
            // earlier dates.
            mRunStart = in.start;
            mRunEnd = in.end;
            MSFlexGrid1->showTable(mSummary);
            pointer.hold();
        } else {
            mSummary.clearRows();
            MSFlexGrid1->showTableHeader(mSummary);
        }
    }
    if (!status) {
        StatusPanel[6]->clear();
        ShowInfoBox(ErrorCodeMessage(status.error().number, status.error().description));
        return;
    }
    StatusPanel[6]->setText(QStringLiteral("统计结束！"));
    ShowInfoBox(QStringLiteral("统计结束！"));
}

bool frm预开票汇总表::IsDetailShown() const
{
    return !Frame3->isHidden();
}

// The grid row less the header row count gives the table row. A cell's own back colour wins over
// the row's, and when neither is set an invalid QColor is passed.
void frm预开票汇总表::RestoreRowColours(ReportGrid& grid, const ReportTable& table, int gridRow, int first, int last)
{
    const TableRow row = table.row(gridRow - table.headerRowCount());
    for (int c = first; c <= last; ++c) {
        const TableCell* cell = row.cell(c);
        const std::optional<std::uint32_t> back = cell && cell->Back ? cell->Back : row.Back;
        grid.setCellBackColor(gridRow, c, back ? fromBgr(*back) : QColor());
    }
}

void frm预开票汇总表::MSFlexGrid1_Click(int row, int col)
{
    // Ignored while the detail covers the summary or a step is running, when the grid has only its
    // header, or on a header row; the 合计 row is never highlighted.
    if (IsDetailShown() || mBusy || MSFlexGrid1->rowCount() <= 1 || row < 1)
        return;
    const RowKind kind = mSummary.row(row - 1).Kind;
    if (kind == RowKind::Total)
        return;
    MSFlexGrid1->setCurrentCell(row, col);
    // A click on the "明细" mark opens the detail at once.
    if (col == summary_column::Link && (kind == RowKind::Data || kind == RowKind::Subtotal))
        MSFlexGrid1_DblClick();

    // The previous highlight is undone across all columns, but only while that row still exists.
    // The new one covers columns 0 to Link.
    if (mSummaryHighlightRow > 0 && mSummaryHighlightRow < MSFlexGrid1->rowCount())
        RestoreRowColours(*MSFlexGrid1, mSummary, mSummaryHighlightRow, 0, summary_column::Count - 1);
    mSummaryHighlightRow = row;
    for (int c = 0; c <= summary_column::Link; ++c)
        MSFlexGrid1->setCellBackColor(row, c, fromBgr(kHighlightColour));
    MSFlexGrid1->setCurrentCell(row, col);
}

void frm预开票汇总表::MSFlexGrid1_DblClick()
{
    if (mBusy)
        return;
    const int row = MSFlexGrid1->currentRow();
    if (row < 1 || row >= MSFlexGrid1->rowCount())
        return;
    const RowKind kind = mSummary.row(row - 1).Kind;
    if (kind != RowKind::Data && kind != RowKind::Subtotal)
        return;

    // The button bar and the summary frame stay disabled until Command3_Click enables them again.
    Picture4->setEnabled(false);
    // The summary under the detail takes no focus: Tab goes round what is on view.
    Picture3->setEnabled(false);
    Frame3->setGeometry(Picture3->geometry());
    const double frameWidth = Twips(Frame3->width());
    const double frameHeight = Twips(Frame3->height());
    // The close button sits 150 twips from the right edge, and the export button 100 twips to its
    // left, both clamped at 0. For a frame 10800 twips wide and buttons 1155 twips wide, close
    // stands at 9495 and export at 8240.
    const double closeLeft = std::max(0.0, frameWidth - Twips(Command3->width()) - 150);
    Command3->move(Pixels(closeLeft), Command3->y());
    Command4->move(Pixels(std::max(0.0, closeLeft - Twips(Command4->width()) - 100)), Command4->y());
    const double progressLeft = Twips(ProgressBar2->x());
    // The progress bar keeps the same margin on its right as on its left.
    ProgressBar2->resize(Pixels(std::max(0.0, frameWidth - 2 * progressLeft)), ProgressBar2->height());
    mDetail.clearRows();
    MSFlexGrid2->showTableHeader(mDetail);
    MSFlexGrid2->resize(Pixels(std::max(0.0, frameWidth - 150)),
                        Pixels(std::max(0.0, frameHeight - Twips(Command3->height()) - 400)));
    Frame3->show();
    Frame3->raise();
    MSFlexGrid2->setFocus();

    const BusyInputGuard busyInput(this);
    Busy busy(*this);
    // The frame is shown and Busy has taken the controls before processEvents lets the frame paint
    // ahead of the query.
    QCoreApplication::processEvents();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // QueryPreInvoiceDetail lifts this cursor around its own error box and sets it again, so the
    // restore below stays balanced.
    QueryPreInvoiceDetail();
    QApplication::restoreOverrideCursor();
}

void frm预开票汇总表::QueryPreInvoiceDetail()
{
    const int row = MSFlexGrid1->currentRow();
    // The source row is the summary row under the current grid row, with one header row assumed.
    const TableRow source = mSummary.row(row - 1);
    DetailInput in;
    in.officeCode = source.Keys.value(summary_key::OfficeCode);
    in.start = mRunStart;
    in.end = mRunEnd;
    // A row without an office code leaves the detail frame open and empty.
    if (in.officeCode.isEmpty())
        return;
    // A subtotal row queries the whole office with no item code; an item row adds its item code.
    // Both use the run's dates, not the pickers'.
    mDetailOfSubtotal = source.Kind == RowKind::Subtotal;
    mDetailOfficeName = source.Keys.value(summary_key::OfficeName);
    mDetailItemName = mDetailOfSubtotal ? QString() : source.text(summary_column::Item);
    if (!mDetailOfSubtotal)
        in.itemCode = source.Keys.value(summary_key::ItemCode);

    // Office A with item B shows "A B"; a subtotal shows "A".
    Label8->setText(mDetailOfSubtotal ? mDetailOfficeName : mDetailOfficeName + QLatin1Char(' ') + mDetailItemName);
    StatusPanel[6]->setText(QStringLiteral("请稍候，正在统计明细..."));
    const Status status = FillPreInvoiceDetail(gConnection, in, [this](const QString& text) { return MeasureText(text); },
                                               mDetail);
    if (!status) {
        MSFlexGrid2->showTableHeader(mDetail);
        StatusPanel[6]->clear();
        QApplication::restoreOverrideCursor();
        ShowInfoBox(ErrorCodeMessage(status.error().number, status.error().description));
        QApplication::setOverrideCursor(Qt::WaitCursor);
        return;
    }
    MSFlexGrid2->showTable(mDetail);
    StatusPanel[6]->setText(QStringLiteral("统计结束!"));
}

// Ignored while busy, on the header row, on an empty grid or on the 合计 row. Only columns Slip to
// Spare are highlighted and restored.
void frm预开票汇总表::MSFlexGrid2_Click(int row, int col)
{
    if (mBusy || row < 1 || MSFlexGrid2->rowCount() <= 1)
        return;
    if (mDetail.row(row - 1).Kind == RowKind::Total)
        return;
    using namespace detail_column;
    if (mDetailHighlightRow > 0 && mDetailHighlightRow < MSFlexGrid2->rowCount())
        RestoreRowColours(*MSFlexGrid2, mDetail, mDetailHighlightRow, Slip, Spare);
    mDetailHighlightRow = row;
    for (int c = Slip; c <= Spare; ++c)
        MSFlexGrid2->setCellBackColor(row, c, fromBgr(kHighlightColour));
    MSFlexGrid2->setCurrentCell(row, col);
}

// Empties the detail and hands back the summary and button bar that MSFlexGrid1_DblClick disabled.
void frm预开票汇总表::Command3_Click()
{
    mDetail.clearRows();
    MSFlexGrid2->showTableHeader(mDetail);
    Picture3->setEnabled(true);
    Frame3->hide();
    Picture4->setEnabled(true);
    MSFlexGrid1->setFocus();
}

void frm预开票汇总表::ExportSummaryToExcel()
{
    WorkbookExportFrame frame;
    frame.Window = this;
    frame.Buttons = {Command1Buttons[0], Command1Buttons[1], Command1Buttons[2]};
    frame.Progress = ProgressBar1;
    // The export frame asks whether there is a report to export by checking for any summary rows.
    frame.ReportShown = [this] { return mSummary.rowCount() > 0; };
    frame.HideProgressBeforeSuccess = true;
    const BusyInputGuard busy(this);
    RunWorkbookExport(frame, [&] {
        ExportJob job;
        job.DefaultName = SummaryExportName(clockPort().today());
        job.Filter = WorkbookFilter();
        job.RowCount = mSummary.rowCount();
        // The bar's maximum counts the header row: it never shows full.
        job.ProgressHeaderRows = mSummary.headerRowCount();
        // The layout is built twice from the same table and run dates, once to count sheet rows
        // and once inside the writer.
        job.SheetRows = SheetRowCount(SummaryWorkbookLayout(mSummary, mRunStart, mRunEnd));
        job.Writer = [&](const QString& path) {
            ExportGridToWorkbook(frame, SummaryWorkbookLayout(mSummary, mRunStart, mRunEnd), path);
            // The writer has read the grid through to its last row and exported column.
            MSFlexGrid1->setCurrentCell(MSFlexGrid1->rowCount() - 1, summary_column::Link);
        };
        return job;
    });
}

void frm预开票汇总表::Command4_Click()
{
    WorkbookExportFrame frame;
    frame.Window = this;
    frame.Buttons = {Command3, Command4};
    frame.Progress = ProgressBar2;
    frame.ReportShown = [this] { return mDetail.rowCount() > 0; };
    frame.HideProgressBeforeSuccess = true;
    const BusyInputGuard busy(this);
    RunWorkbookExport(frame, [&] {
        ExportJob job;
        // The file name follows the detail on view, while the sheet's date line comes from the
        // summary run.
        job.DefaultName = DetailExportName(mDetailOfficeName, mDetailItemName, mDetailOfSubtotal, clockPort().today());
        job.Filter = WorkbookFilter();
        job.RowCount = mDetail.rowCount();
        job.ProgressHeaderRows = mDetail.headerRowCount();
        job.SheetRows = SheetRowCount(DetailWorkbookLayout(mDetail, mDetailOfficeName, mRunStart, mRunEnd));
        job.Writer = [&](const QString& path) {
            ExportGridToWorkbook(frame, DetailWorkbookLayout(mDetail, mDetailOfficeName, mRunStart, mRunEnd), path);
        };
        return job;
    });
}

} // namespace kestrune
