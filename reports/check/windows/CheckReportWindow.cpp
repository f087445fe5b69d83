#include "reports/check/windows/CheckReportWindow.h"

#include "reports/common/windows/ReportGrid.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace kestrune {

namespace {

constexpr unsigned int kDarkRed = 0x80;
constexpr unsigned int kCaptionColour = 0xC00000;

constexpr double kListTop = 360;
constexpr double kPeriodBoxHeight = 1365;
constexpr double kStripLabelTop = 60;  // Label1(1) and Label1(0) in the title strip

ReportWindowParams FrameParams()
{
    ReportWindowParams params;
    params.reportName = QStringLiteral("增值税开票票据核对表");
    params.filterCaption = QStringLiteral("增值税票据核对统计条件");
    params.filterCaptionWidth = 2310;
    params.waitTextWidth = 3090;
    params.clientWidth = 15240;
    params.clientHeight = 9180;
    params.pagingBar = false;
    return params;
}

} // namespace

CheckReportWindow::CheckReportWindow(QWidget* parent) : ReportWindow(FrameParams(), parent)
{
    mDesign.titleStripHeight = 420;
    mDesign.gridTop = 30;

    // The filter caption and the report title stand at the top of the strip; each label is
    // as wide as its text.
    Place(Label1_1, 195, kStripLabelTop, 0, 285);
    Label1_1->resize(Label1_1->sizeHint().width(), Label1_1->height());
    Label1_0->move(Label1_0->x(), Pixels(kStripLabelTop));

    // The check formula stands in the title strip; this window shows no export notice.
    Label2->setParent(Picture1);
    Label2->setText(QStringLiteral("核对:(专用发票+普通发票+全电发票=财务交账-当月收预开票+当月未收预开票)"));
    Label2->setFont(WindowFont(9, true));
    Place(Label2, 3180, 105, 0, 255);
    Label2->resize(Label2->sizeHint().width(), Label2->height());
    Label2->show();

    BuildFilterPanel();
    LayoutReportWindow();
    // The period box keeps to the bottom of the filter panel with the department list above
    // it; at a room of R twips the layout gives the list R - 1800.
    KeepUsableSize(kListTop + ListLinesHeight(List1, kLeastListLines) + kPeriodBoxHeight - 90
                   + mDesign.buttonBarHeight - mDesign.titleStripHeight);
    SetTabOrder({List1, Combo1, Combo2, Combo3, Command3}, FrameButtons());
}

void CheckReportWindow::BuildFilterPanel()
{
    Label1_11 = AddLabel(Picture2, QStringLiteral("Label1_11"), QStringLiteral("选择部门"), 9, true, kCaptionColour);
    Place(Label1_11, 165, 60, 720, 255);
    List1 = new QListWidget(Picture2);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setSelectionMode(QAbstractItemView::SingleSelection);
    Place(List1, 90, kListTop, 4305, 0);

    Picture6 = new QWidget(Picture2);
    Picture6->setObjectName(QStringLiteral("Picture6"));
    PaintPanel(Picture6);
    Place(Picture6, 45, 0, 4290, kPeriodBoxHeight);
    Label1_10 = AddLabel(Picture6, QStringLiteral("Label1_10"), QStringLiteral("设定开票年月"), 9, true, kDarkRed);
    Place(Label1_10, 330, 120, 1080, 255);
    const auto combo = [this](const QString& name, double left, double width) {
        auto* box = new QComboBox(Picture6);
        box->setObjectName(name);
        box->setEditable(false);
        Place(box, left, 420, width, 315);
        return box;
    };
    const auto label = [this](const QString& name, const QString& text, double left, double top) {
        QLabel* l = AddLabel(Picture6, name, text, 9, false, 0);
        Place(l, left, top, 450, 255);
        return l;
    };
    Combo1 = combo(QStringLiteral("Combo1"), 300, 945);
    Label1_13 = label(QStringLiteral("Label1_13"), QStringLiteral("年"), 1290, 465);
    Combo2 = combo(QStringLiteral("Combo2"), 1515, 735);
    Label1_28 = label(QStringLiteral("Label1_28"), QStringLiteral("月至 "), 2280, 465);
    Combo3 = combo(QStringLiteral("Combo3"), 2730, 735);
    Label1_29 = label(QStringLiteral("Label1_29"), QStringLiteral("月"), 3510, 480);
    Command3 = new QPushButton(QStringLiteral("开始统计"), Picture6);
    Command3->setObjectName(QStringLiteral("Command3"));
    Place(Command3, 1425, 945, 1290, 345);
}

void CheckReportWindow::LayoutOwnControls(const FrameLayout& layout)
{
    if (!Picture6 || !List1)
        return;
    // The period box keeps to the bottom of the filter panel; the list fills the room above.
    const double boxTop = layout.buttonBarTop - kPeriodBoxHeight + 30;
    Place(Picture6, 45, boxTop, 4290, kPeriodBoxHeight);
    const double listHeight = boxTop - kListTop + 60;
    if (listHeight >= 0)
        Place(List1, 90, kListTop, 4305, listHeight);
}

} // namespace kestrune
