/*
 * Builds the three error texts the report windows show and works out the frame's layout on resize.
 * Each layout step reads fields that earlier steps set, so the order of the assignments matters.
 */
#include "reports/common/ReportWindowLogic.h"

namespace kestrune {

QString ErrorCodeMessage(int number, const QString& description)
{
    return QStringLiteral("错误码: ") + QString::number(number) + QStringLiteral(" 错误描述: ") + description;
}

QString ErrorNumberMessage(int number, const QString& description)
{
    return QStringLiteral("错误号: ") + QString::number(number) + QStringLiteral(" 错误描述: ") + description;
}

QString ErrorBriefMessage(int number, const QString& description)
{
    // A blank stands where a minus sign would be: 5 gives " 5 X" and -5 gives "-5 X".
    const QString sign = number < 0 ? QString() : QStringLiteral(" ");
    return sign + QString::number(number) + u' ' + description;
}

namespace {

// A size step: applied only when the value is not negative.
void setSize(float& field, float value)
{
    if (value >= 0)
        field = value;
}

} // namespace

void ComputeFrameLayout(const FrameDesign& design, float width, float height, float titleWidth, FrameLayout& l)
{
    l.mainTop = design.titleStripHeight;
    l.mainLeft = design.filterPanelWidth;
    // The main area's height is what the title strip, button bar and status bar leave. With the
    // default sizes and a height of 6000: 6000 - 465 - 585 - 315 = 4635.
    setSize(l.mainHeight, height - l.mainTop - design.buttonBarHeight - design.statusBarHeight);
    setSize(l.mainWidth, width - design.filterPanelWidth);
    l.pagingBarLeft = (l.mainWidth - design.pagingBarWidth) / 2;
    l.titleLeft = (l.mainWidth - titleWidth) / 2 + l.mainLeft;
    l.buttonBarLeft = l.mainLeft;
    setSize(l.buttonBarWidth, l.mainWidth);
    // Reads mainHeight as the step above left it, which is its previous value when that step was
    // skipped.
    l.buttonBarTop = design.titleStripHeight + l.mainHeight;
    l.exitButtonLeft = l.buttonBarWidth - design.exitButtonWidth - design.exportButtonLeft;
    if (design.listTop)
        setSize(l.listHeight, height - design.titleStripHeight - *design.listTop - design.statusBarHeight);
    l.progressLeft = 30;
    setSize(l.progressWidth, l.buttonBarWidth - 60);
    setSize(l.gridWidth, l.mainWidth - design.gridLeft - 60);
    setSize(l.gridHeight, l.mainHeight - design.gridTop - 60);
    l.waitTop = (l.gridHeight - design.waitPanelHeight) / 2;
    l.waitLeft = (l.gridWidth - design.waitPanelWidth) / 2;
}

} // namespace kestrune
