/*
 * Builds a report window and lays it out. The window has a title strip, a filter panel on the
 * left, a main panel (optional paging bar, ReportGrid, export message and wait panel), a button
 * bar, and a status bar with operator and clock panels. Every size is kept in twips from mParams
 * and mDesign and becomes pixels through Pixels/Place at the widget's logical DPI.
 * LayoutReportWindow reruns on each resize: it places the fixed regions itself and takes the rest
 * from ComputeFrameLayout. Wait-panel calls nest through mWaitDepth, one override cursor per show.
 */
#include "reports/common/windows/ReportWindow.h"

#include "db/Connection.h"
#include "db/Operator.h"
#include "ports/Clock.h"
#include "ports/windows/Messages.h"
#include "reports/common/Departments.h"
#include "reports/common/windows/DatePicker.h"
#include "reports/common/windows/ReportGrid.h"
#include "reports/common/ReportWindowLogic.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace kestrune {

namespace {

// Item data roles under which FillDepartmentList stores each department's codes and office name;
// ParseDepartmentItem reads them back by the same roles.
constexpr int kDeptCodeRole = Qt::UserRole;
constexpr int kOfficeCodeRole = Qt::UserRole + 1;
constexpr int kOfficeNameRole = Qt::UserRole + 2;

constexpr unsigned int kDarkRed = 0x80;         // captions and title
constexpr unsigned int kWaitTextColour = 0xFF;  // red
constexpr double kTitleGap = 120;               // least room, in twips, between the title and a control beside it

// Edits a copy of the widget's palette and sets it back. A Window colour also turns on auto-fill,
// because without it a plain QWidget does not paint its background and the colour would never
// show.
void Paint(QWidget* widget, QPalette::ColorRole role, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
    if (role == QPalette::Window)
        widget->setAutoFillBackground(true);
}

// The report title: a label that, made narrower than its text, shows the text cut with "…".
// Its text stays whole (the export and the tooltip read it).
class TitleLabel final : public QLabel {
public:
    using QLabel::QLabel;

protected:
    // Only a text wider than the contents rect is drawn elided, with the label's own alignment and
    // foreground role; otherwise QLabel paints as usual. text() itself is never shortened.
    void paintEvent(QPaintEvent* event) override
    {
        const QRect room = contentsRect();
        const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, room.width());
        if (shown == text()) {
            QLabel::paintEvent(event);
            return;
        }
        QPainter painter(this);
        style()->drawItemText(&painter, room, int(alignment()), palette(), isEnabled(), shown, foregroundRole());
    }
};

// Gives a label its name, plain text, font and colour (&HBBGGRR).
QLabel* StyleLabel(QLabel* label, const QString& objectName, const QString& text, const QFont& font, unsigned int bgr)
{
    // Titles and captions can carry names read from the database: never taken for markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setObjectName(objectName);
    label->setFont(font);
    Paint(label, QPalette::WindowText, fromBgr(bgr));
    return label;
}

} // namespace

// The families are tried in order, so the window falls back to the next listed family when one is
// missing. Labels and the window as a whole share this one font builder.
QFont ReportWindow::WindowFont(double pointSize, bool bold)
{
    QFont font;
    font.setFamilies({QStringLiteral("微软雅黑"), QStringLiteral("Microsoft YaHei"), QStringLiteral("Noto Sans CJK SC")});
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

// The new label belongs to `parent` through Qt's ownership, so it is deleted with it.
QLabel* ReportWindow::AddLabel(QWidget* parent, const QString& objectName, const QString& text, double pointSize, bool bold,
                               unsigned int bgr)
{
    return StyleLabel(new QLabel(parent), objectName, text, WindowFont(pointSize, bold), bgr);
}

// mParams.panelColour is an &HBBGGRR value, converted by fromBgr like every colour this window
// stores.
void ReportWindow::PaintPanel(QWidget* panel) const
{
    Paint(panel, QPalette::Window, fromBgr(mParams.panelColour));
}

// mParams is initialised before BuildFrame runs, because every builder reads it; every control
// pointer BuildFrame sets is ready once the constructor returns.
ReportWindow::ReportWindow(const ReportWindowParams& params, QWidget* parent) : QWidget(parent), mParams(params)
{
    BuildFrame();
}

ReportWindow::~ReportWindow()
{
    // A window closed while its wait panel is up still gives the pointer back.
    while (mWaitDepth > 0)
        HideWaitPanel();
}

// The horizontal DPI serves both axes, so vertical twips scale by logicalDpiX too. At 96 DPI, 15
// twips make a pixel: a top of 195 twips lands at 13 pixels.
int ReportWindow::Pixels(double twips) const
{
    return TwipsToPixels(twips, logicalDpiX());
}

double ReportWindow::Twips(int pixels) const
{
    return PixelsToTwips(pixels, logicalDpiX());
}

// Coordinates are relative to the control's parent, not to this window.
void ReportWindow::Place(QWidget* control, double left, double top, double width, double height) const
{
    control->setGeometry(Pixels(left), Pixels(top), Pixels(width), Pixels(height));
}

// Order matters. BuildMainPanel may move Label1_0 into Picture3, so the title strip comes first.
// The final resize and LayoutReportWindow need every region built, because the layout places each
// one without a null check except Picture8 and Command1.
void ReportWindow::BuildFrame()
{
    setFont(WindowFont(9, false));
    setWindowTitle(mParams.reportName);

    BuildTitleStrip();
    Picture2 = new QWidget(this);
    Picture2->setObjectName(mParams.names.filterPanel);
    PaintPanel(Picture2);
    BuildMainPanel();
    BuildButtonBar();
    BuildStatusBar();

    resize(Pixels(mParams.clientWidth), Pixels(mParams.clientHeight));
    LayoutReportWindow();
}

// Label1_0 starts at x 0 with its text's full width; FitTitle gives it its real left and width
// during layout.
void ReportWindow::BuildTitleStrip()
{
    Picture1 = new QWidget(this);
    Picture1->setObjectName(mParams.names.titleStrip);
    PaintPanel(Picture1);
    Label1_1 = AddLabel(Picture1, QStringLiteral("Label1_1"), mParams.filterCaption, 10.5, true, kDarkRed);
    Place(Label1_1, 195, 90, mParams.filterCaptionWidth, 285);
    Label1_0 = StyleLabel(new TitleLabel(Picture1), mParams.names.title, mParams.reportName, WindowFont(12, true), kDarkRed);
    Label1_0->setGeometry(0, Pixels(105), Label1_0->sizeHint().width(), Pixels(330));
}

void ReportWindow::BuildMainPanel()
{
    // With no caption the main panel is a boxed frame filled with the palette's Base colour; with
    // one it is a group box showing that caption.
    if (mParams.mainPanelCaption.isEmpty()) {
        auto* mainPanel = new QFrame(this);
        mainPanel->setFrameShape(QFrame::Box);
        mainPanel->setLineWidth(1);
        Paint(mainPanel, QPalette::Window, palette().color(QPalette::Base));
        Picture3 = mainPanel;
    } else {
        Picture3 = new QGroupBox(mParams.mainPanelCaption, this);
    }
    Picture3->setObjectName(mParams.names.mainPanel);
    // Once the title lives in the main panel, LayoutReportWindow hands FitTitle a left relative to
    // that panel instead of the window.
    if (mParams.titleInMainPanel)
        Label1_0->setParent(Picture3);

    // Picture8 exists only when pagingBar is set; SetTabOrder and LayoutReportWindow test it for
    // null.
    if (mParams.pagingBar)
        BuildPagingBar();

    MSFlexGrid1 = new ReportGrid(Picture3);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));

    Label2 = AddLabel(Picture3, QStringLiteral("Label2"), QStringLiteral("正在导出数据，请稍等......"), 10.5, false, kDarkRed);
    Place(Label2, 420, 90, 2370, 300);
    Label2->hide();

    // The wait panel is created after the grid, so it stacks above it; ShowWaitPanel raises it
    // again anyway. Its place comes from LayoutReportWindow (waitLeft, waitTop).
    Picture5 = new QFrame(Picture3);
    Picture5->setObjectName(mParams.names.waitPanel);
    static_cast<QFrame*>(Picture5)->setFrameShape(QFrame::Box);
    Paint(Picture5, QPalette::Window, fromBgr(mParams.waitPanelColour));
    Place(Picture5, 0, 0, mDesign.waitPanelWidth, mDesign.waitPanelHeight);
    Label3 = AddLabel(Picture5, mParams.names.waitText, QString(), 10.5, true, kWaitTextColour);
    Place(Label3, 240, 75, mParams.waitTextWidth, 285);
    Picture5->hide();
}

void ReportWindow::BuildButtonBar()
{
    Picture4 = new QWidget(this);
    Picture4->setObjectName(mParams.names.buttonBar);
    PaintPanel(Picture4);
    // Without frameButtons neither button is created; LayoutReportWindow and KeepUsableSize check
    // Command1 before using it.
    if (mParams.frameButtons) {
        Command2 = new QPushButton(QStringLiteral("导出Excel"), Picture4);
        Command2->setObjectName(QStringLiteral("Command2"));
        Place(Command2, mDesign.exportButtonLeft, 180, 1305, 345);
        Command1 = new QPushButton(QStringLiteral("退出"), Picture4);
        Command1->setObjectName(QStringLiteral("Command1"));
        Place(Command1, 0, 165, mDesign.exitButtonWidth, 345);
        connect(Command1, &QPushButton::clicked, this, &ReportWindow::Command1_Click);
        DatePicker::MarkAsLeavingTheWindow(Command1);
        connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
        // 退出 keeps as far from the bar's right end as 导出Excel from its left end; the
        // window never gets so narrow that the two meet.
        constexpr double kButtonGap = 120;
        // For example, with filterPanelWidth 2400, exportButtonLeft 300 and exitButtonWidth 1305:
        // 2400 + 600 + 1305 + 120 = 4425 twips, 295 pixels at 96 DPI, plus Command2's own pixel
        // width.
        setMinimumWidth(Pixels(mDesign.filterPanelWidth + 2 * mDesign.exportButtonLeft + mDesign.exitButtonWidth + kButtonGap)
                        + Command2->width());
    }
    ProgressBar1 = new QProgressBar(Picture4);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    // Placed with width 0; LayoutReportWindow later gives it progressLeft and progressWidth.
    Place(ProgressBar1, 30, 195, 0, 285);
    ProgressBar1->hide();
    // The run button is built only when a caption is given, under the object name Command3.
    if (!mParams.runCaption.isEmpty()) {
        RunButton = new QPushButton(mParams.runCaption, Picture4);
        RunButton->setObjectName(QStringLiteral("Command3"));
        Place(RunButton, 600, 180, 1305, 345);
    }
}

// For example, a 16-pixel font, 5 lines and a 1-pixel frame give 5 × 20 + 2 = 102 pixels, 1530
// twips at 96 DPI.
double ReportWindow::ListLinesHeight(const QWidget* list, int lines) const
{
    const auto* frame = qobject_cast<const QFrame*>(list);
    const int border = frame ? 2 * frame->frameWidth() : 0;
    // A line of a list or tree is its text's height with a little room above and below.
    return Twips(lines * (list->fontMetrics().height() + 4) + border);
}

void ReportWindow::KeepUsableSize(double filterRoom)
{
    // Width: the filter panel, then the bar's buttons from its left end with a gap after the
    // last; 退出, which the layout keeps at the right end, with its own margin after that.
    double buttonsRight = 0;
    // Every direct button of the bar but 退出 counts; geometry().right() is inclusive, so +1 gives
    // the edge just past the button.
    for (const QPushButton* button : Picture4->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly)) {
        if (button != Command1)
            buttonsRight = std::max(buttonsRight, Twips(button->geometry().right() + 1));
    }
    constexpr double kButtonGap = 120;
    double width = mDesign.filterPanelWidth + buttonsRight + kButtonGap;
    // 退出 adds its width plus a right margin equal to the export button's left margin, mirroring
    // the bar.
    if (Command1)
        width += mDesign.exitButtonWidth + mDesign.exportButtonLeft;
    // Height: the main panel holds the grid's header rows and a few rows under them (with
    // the grid's insets and room for its horizontal scroll bar), the button bar lies under
    // it; the filter panel beside them needs its own room.
    const double dataRow = MSFlexGrid1->defaultRowHeight();
    double rows = kLeastGridRows * dataRow;
    // The two top rows count at their real height when the grid has them, else at the default row
    // height.
    for (int r = 0; r < 2; ++r)
        rows += r < MSFlexGrid1->rowCount() ? MSFlexGrid1->rowHeight(r) : dataRow;
    const int scrollBar = MSFlexGrid1->horizontalScrollBar()->sizeHint().height();
    const double mainPanel = mDesign.gridTop + rows + Twips(scrollBar + 2 * MSFlexGrid1->frameWidth()) + 60;
    const double height = mDesign.titleStripHeight + std::max(filterRoom, mainPanel + mDesign.buttonBarHeight)
                          + mDesign.statusBarHeight;
    // A larger minimum width already set, such as BuildButtonBar's, is never lowered.
    setMinimumSize(std::max(minimumWidth(), Pixels(width)), Pixels(height));
}

void ReportWindow::BuildPagingBar()
{
    Picture8 = new QWidget(Picture3);
    Picture8->setObjectName(QStringLiteral("Picture8"));
    // Only the vertical place is final here; LayoutReportWindow moves the bar to pagingBarLeft.
    Place(Picture8, 0, 45, mDesign.pagingBarWidth, 360);

    static const QStyle::StandardPixmap icons[4] = {QStyle::SP_MediaSkipBackward, QStyle::SP_MediaSeekBackward,
                                                    QStyle::SP_MediaSeekForward, QStyle::SP_MediaSkipForward};
    static const char16_t* tips[4] = {u"首页", u"上一页", u"下一页", u"尾页"};
    static const int lefts[4] = {300, 660, 3000, 3360};
    // Each tool button passes its index 0–3 to Image2_Click, in the order of the icons and tips
    // arrays.
    for (int i = 0; i < 4; ++i) {
        auto* image = new QToolButton(Picture8);
        image->setObjectName(QStringLiteral("Image2_%1").arg(i));
        image->setIcon(style()->standardIcon(icons[i]));
        image->setToolTip(QString::fromUtf16(tips[i]));
        image->setAutoRaise(true);
        image->setCursor(Qt::PointingHandCursor);
        Place(image, lefts[i], 15, 330, 330);
        connect(image, &QToolButton::clicked, this, [this, i] { Image2_Click(i); });
        Image2[i] = image;
    }
    Label19 = new QLabel(QStringLiteral("第 00 页 共 00 页"), Picture8);
    Label19->setObjectName(QStringLiteral("Label19"));
    Label19->setAlignment(Qt::AlignCenter);
    Place(Label19, 1020, 45, 1950, 270);
    Label21 = new QLabel(QStringLiteral("转到"), Picture8);
    Label21->setObjectName(QStringLiteral("Label21"));
    Place(Label21, 3840, 45, 420, 270);
    Text6 = new QLineEdit(Picture8);
    Text6->setObjectName(QStringLiteral("Text6"));
    Text6->setMaxLength(9);
    Text6->setAlignment(Qt::AlignCenter);
    Place(Text6, 4260, 15, 660, 330);
    // Enter in the page box reaches Text6_KeyPress as the carriage-return key code 13.
    connect(Text6, &QLineEdit::returnPressed, this, [this] { Text6_KeyPress(13); });
    Label22 = new QLabel(QStringLiteral("页"), Picture8);
    Label22->setObjectName(QStringLiteral("Label22"));
    Place(Label22, 4980, 45, 300, 270);
}

void ReportWindow::BuildStatusBar()
{
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    // Panel widths in twips; panel 7 takes what is left.
    static const int widths[9] = {900, 1500, 700, 1500, 700, 1500, 0, 1500, 1200};
    static const char16_t* captions[9] = {u"操作员", u"", u"部门", u"", u"岗位", u"", u"", u"", u""};
    for (int i = 0; i < 9; ++i) {
        auto* panel = new QLabel(StatusBar1);
        // The operator's name, department and post are shown as they are written.
        panel->setTextFormat(Qt::PlainText);
        panel->setText(QString::fromUtf16(captions[i]));
        panel->setObjectName(QStringLiteral("StatusBar1_Panel%1").arg(i + 1));
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // The caption panels and the date and time panels are centred; the operator values keep
        // the default alignment.
        if (i == 0 || i == 2 || i == 4 || i >= 7)
            panel->setAlignment(Qt::AlignCenter);
        if (widths[i] > 0)
            panel->setMinimumWidth(Pixels(widths[i]));
        StatusBar1->addWidget(panel, widths[i] > 0 ? 0 : 1);
        StatusPanel[i] = panel;
    }
    // The timer is owned by the window and ticks every second; the first call right away keeps the
    // panels from being empty for that first second.
    mClockTimer = new QTimer(this);
    mClockTimer->setInterval(1000);
    connect(mClockTimer, &QTimer::timeout, this, &ReportWindow::UpdateClockPanels);
    mClockTimer->start();
    UpdateClockPanels();
}

void ReportWindow::UpdateClockPanels()
{
    // The time comes from clockPort(), so the panels show whatever that port reports, not the
    // system clock directly.
    const QDateTime now = clockPort().now();
    StatusPanel[7]->setText(now.toString(QStringLiteral("yyyy-MM-dd")));
    StatusPanel[8]->setText(now.toString(QStringLiteral("HH:mm:ss")));
}

void ReportWindow::ShowOperatorPanels()
{
    const OperatorContext& op = currentOperator();
    StatusPanel[1]->setText(op.OperatorName);
    StatusPanel[3]->setText(op.OperatorDeptName);
    StatusPanel[5]->setText(op.OperatorPost);
}

QString ReportWindow::ReportTitle() const
{
    return Label1_0->text();
}

void ReportWindow::ShowInfoBox(const QString& text)
{
    messages().information(this, kDialogTitle, text);
}

// Pickers are asked in findChildren order; the first whose typed date cannot be taken stops the
// loop with false.
bool ReportWindow::TakeTypedDates()
{
    for (DatePicker* picker : findChildren<DatePicker*>()) {
        if (!picker->TakeShownDate())
            return false;
    }
    return true;
}

// Only the first failed check is reported and focused; later failures are not shown. An empty list
// passes.
bool ReportWindow::ValidateFilters(const QList<FilterCheck>& checks)
{
    for (const FilterCheck& check : checks) {
        if (!check.failed)
            continue;
        ShowInfoBox(check.message);
        if (check.focus)
            check.focus->setFocus();
        return false;
    }
    return true;
}

// Each call adds one override cursor and one level to mWaitDepth, so calls can nest. processEvents
// also dispatches other pending events, so other handlers can run before this returns.
void ReportWindow::ShowWaitPanel(const QString& text)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ++mWaitDepth;
    Label3->setText(text);
    Label3->resize(Label3->sizeHint().width(), Label3->height());
    Picture5->raise();
    Picture5->show();
    // Let the panel and the pointer be painted before the long step starts.
    QCoreApplication::processEvents();
}

// The panel is hidden at once even when calls are nested; the cursor is restored once per call,
// and a call at depth 0 only hides.
void ReportWindow::HideWaitPanel()
{
    Picture5->hide();
    if (mWaitDepth > 0) {
        --mWaitDepth;
        QApplication::restoreOverrideCursor();
    }
}

bool ReportWindow::IsWaitPanelShown() const
{
    return !Picture5->isHidden();
}

ReportWindow::WaitPanel::WaitPanel(ReportWindow& window, const QString& text) : mWindow(window)
{
    mWindow.ShowWaitPanel(text);
}

ReportWindow::WaitPanel::~WaitPanel()
{
    hide();
}

// mShown is cleared before HideWaitPanel, so an early hide() followed by the destructor restores
// the cursor only once.
void ReportWindow::WaitPanel::hide()
{
    if (mShown) {
        mShown = false;
        mWindow.HideWaitPanel();
    }
}

void ReportWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayoutReportWindow();
}

// For example, keypad Enter while 退出 has focus clicks it and closes the window; any other
// modifier, or a disabled or check-box button, leaves the key to QWidget.
void ReportWindow::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    auto* button = qobject_cast<QAbstractButton*>(focusWidget());
    // Check boxes keep the space bar alone; push and tool buttons leave Enter unused
    // outside dialogs, so it reaches the window.
    if (enter && button && !qobject_cast<QCheckBox*>(button) && button->isEnabled() && button->hasFocus()
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        event->accept();
        button->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

QList<QWidget*> ReportWindow::FrameButtons() const
{
    // Buttons that were not built are null here; SetTabOrder drops the nulls.
    return {RunButton, Command2, Command1};
}

void ReportWindow::SetTabOrder(const QList<QWidget*>& filters, const QList<QWidget*>& buttons,
                               const QList<QWidget*>& overGrid)
{
    // Focus runs through the filters, the frame buttons, the paging controls, the grid, then the
    // controls over the grid. The first of them is kept for showEvent.
    QList<QWidget*> order = filters + buttons;
    if (Picture8)
        order << Image2[0] << Image2[1] << Image2[2] << Image2[3] << Text6;
    order << MSFlexGrid1;
    order += overGrid;
    order.removeAll(nullptr);
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    mFirstControl = order.value(0);
}

void ReportWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Given here rather than when the window is built: putting the window into a frame of
    // the workspace drops the focus it was given before.
    if (mFirstControl && !event->spontaneous()) {
        mFirstControl->setFocus(Qt::OtherFocusReason);
        mFirstControl = nullptr;
    }
}

void ReportWindow::LayoutReportWindow()
{
    const double width = Twips(this->width());
    const double height = Twips(this->height());

    // The regions that follow their alignment: title strip on top, status bar at the
    // bottom, filter panel on the left between them.
    Place(Picture1, 0, 0, width, mDesign.titleStripHeight);
    Place(StatusBar1, 0, height - mDesign.statusBarHeight, width, mDesign.statusBarHeight);
    Place(Picture2, 0, mDesign.titleStripHeight, mDesign.filterPanelWidth,
          qMax(0.0, height - mDesign.titleStripHeight - mDesign.statusBarHeight));

    // The title's full text width goes to ComputeFrameLayout, which decides where the title goes;
    // mLayout keeps the result for LayoutOwnControls.
    const float titleWidth = float(Twips(Label1_0->sizeHint().width()));
    kestrune::ComputeFrameLayout(mDesign, float(width), float(height), titleWidth, mLayout);
    const FrameLayout& l = mLayout;
    Place(Picture3, l.mainLeft, l.mainTop, l.mainWidth, l.mainHeight);
    if (Picture8)
        Picture8->move(Pixels(l.pagingBarLeft), Picture8->y());
    // The layout's titleLeft is in window coordinates; a title inside Picture3 needs it relative
    // to that panel.
    FitTitle(mParams.titleInMainPanel ? l.titleLeft - l.mainLeft : l.titleLeft);
    Place(Picture4, l.buttonBarLeft, l.buttonBarTop, l.buttonBarWidth, mDesign.buttonBarHeight);
    // Only x changes for the exit button and wait panel; their y and size stay as built.
    if (Command1)
        Command1->move(Pixels(l.exitButtonLeft), Command1->y());
    Place(ProgressBar1, l.progressLeft, 195, l.progressWidth, 285);
    Place(MSFlexGrid1, mDesign.gridLeft, mDesign.gridTop, l.gridWidth, l.gridHeight);
    Picture5->move(Pixels(l.waitLeft), Pixels(l.waitTop));
    LayoutOwnControls(l);
}

void ReportWindow::Command1_Click()
{
    // Inside the main window's workspace the window lives in a frame of its own; closing
    // that frame closes the window with it.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
        frame->close();
    else
        close();
}

void ReportWindow::FillDepartmentList(QListWidget* list)
{
    // When the read fails, the list gets no items and the error is shown only after the selection
    // is cleared. On success no row is current, so no department starts chosen.
    const Result<QList<DepartmentItem>> items = ReadDepartmentList(gConnection);
    for (const DepartmentItem& entry : items ? *items : QList<DepartmentItem>()) {
        auto* item = new QListWidgetItem(entry.text, list);
        item->setData(kDeptCodeRole, entry.deptCode);
        item->setData(kOfficeCodeRole, entry.officeCode);
        item->setData(kOfficeNameRole, entry.officeName);
    }
    list->setCurrentRow(-1);
    list->clearSelection();
    if (!items)
        ShowInfoBox(ErrorCodeMessage(items.error().number, items.error().description));
}

DepartmentCodes ReportWindow::ParseDepartmentItem(const QListWidgetItem* item)
{
    // With no item, every field of the result is left at its default.
    if (!item)
        return {};
    const QString deptCode = item->data(kDeptCodeRole).toString();
    const QString officeName = item->data(kOfficeNameRole).toString();
    return {deptCode, item->data(kOfficeCodeRole).toString(), officeName, DepartmentLabel(deptCode, officeName)};
}

void ReportWindow::SetReportTitle(const QListWidgetItem* item)
{
    if (!item)
        return;
    // The new title is built from the office name and report name; the next LayoutReportWindow
    // places it again.
    Label1_0->setText(OfficeReportTitle(ParseDepartmentItem(item).officeName, mParams.reportName));
    // Sized to its text, keeping its place until the next layout centres it.
    FitTitle(Twips(Label1_0->x()));
}

// Example: strip 600 px wide, text 300 px, wanted left 150 px, one control at 380–480 px in the
// title's row. The wanted centre is 300 and the control's centre 430, so roomRight = 380 − 8 = 372
// (120 twips at 96 DPI). The width is clamp(222, 0, 300) = 222, so the title is drawn elided and
// gets a tooltip.
void ReportWindow::FitTitle(double left)
{
    const QWidget* strip = Label1_0->parentWidget();
    const int textWidth = Label1_0->sizeHint().width();
    const int top = Label1_0->y();
    const int bottom = top + Label1_0->height();
    const int gap = Pixels(kTitleGap);
    const int wantedLeft = Pixels(left);
    const int wantedCentre = wantedLeft + textWidth / 2;
    // The room between the shown controls of its row that stand left of where the title
    // wants to be centred and those right of it, within the strip.
    int roomLeft = 0;
    int roomRight = strip->width();
    for (const QWidget* other : strip->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QRect place = other->geometry();
        // Hidden controls and those not overlapping the title's vertical span do not limit its
        // room.
        if (other == Label1_0 || other->isHidden() || place.bottom() < top || place.top() >= bottom)
            continue;
        if (place.center().x() < wantedCentre)
            roomLeft = std::max(roomLeft, place.right() + 1 + gap);
        else
            roomRight = std::min(roomRight, place.left() - gap);
    }
    const int titleLeft = std::max(wantedLeft, roomLeft);
    // The width is never negative and never wider than the text, even when the room is wider.
    const int width = std::clamp(roomRight - titleLeft, 0, textWidth);
    Label1_0->setGeometry(titleLeft, top, width, Label1_0->height());
    Label1_0->setToolTip(width < textWidth ? Label1_0->text() : QString());
}

} // namespace kestrune
