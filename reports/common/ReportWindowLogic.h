#pragma once

#include <QString>

#include <optional>

namespace kestrune {

// The widget-free parts of the report-window frame: the dialog title, the three error
// texts and the resize arithmetic. ReportWindow applies them to its controls.

// The title of every message box the report windows show.
inline const QString kDialogTitle = QStringLiteral("系统提示");

// "错误码: 3709 错误描述: X": database failures of the department list, the bill-type list
// and a report run.
QString ErrorCodeMessage(int number, const QString& description);
// "错误号: 3709 错误描述: X": failures of the workbook writers and of the totals.
QString ErrorNumberMessage(int number, const QString& description);
// " 3709 X" (one blank before a number of zero or more, the minus sign otherwise, then a
// blank and the description): failures of the charge-item extraction.
QString ErrorBriefMessage(int number, const QString& description);

// What the resize rule reads: the design sizes of the frame's regions, in twips.
struct FrameDesign {
    float titleStripHeight = 465;   // Picture1.Height
    float filterPanelWidth = 4440;  // Picture2.Width
    float buttonBarHeight = 585;    // Picture4.Height
    float statusBarHeight = 315;    // StatusBar1.Height
    float pagingBarWidth = 5370;    // Picture8.Width
    float exportButtonLeft = 2250;  // Command2.Left
    float exitButtonWidth = 1305;   // Command1.Width
    float gridLeft = 30;            // MSFlexGrid1.Left
    float gridTop = 420;            // MSFlexGrid1.Top
    float waitPanelWidth = 5340;    // Picture5.Width
    float waitPanelHeight = 495;    // Picture5.Height
    // Top of the filter panel's list that reaches the bottom of the panel (List1.Top);
    // none when the window's filter panel stretches nothing.
    std::optional<float> listTop;
};

// What the resize rule sets, in twips. Each field keeps its previous value when its step
// would give a negative size.
struct FrameLayout {
    float mainTop = 0, mainLeft = 0, mainHeight = 0, mainWidth = 0;     // Picture3
    float pagingBarLeft = 0;                                            // Picture8.Left
    float titleLeft = 0;                                                // Label1(0).Left
    float buttonBarLeft = 0, buttonBarWidth = 0, buttonBarTop = 0;      // Picture4
    float exitButtonLeft = 0;                                           // Command1.Left
    float listHeight = 0;                                               // List1.Height
    float progressLeft = 0, progressWidth = 0;                          // ProgressBar1
    float gridWidth = 0, gridHeight = 0;                                // MSFlexGrid1
    float waitTop = 0, waitLeft = 0;                                    // Picture5
};

// The resize rule of the report windows for an inner area of `width` x `height` twips and a
// title `titleWidth` twips wide, in single precision, step by step, each step reading what
// the earlier ones set. A step that would give a negative width or height is skipped and its
// field keeps its value. The page size (between the grid's height and the wait panel) is the
// caller's, since it needs the grid's header row.
void ComputeFrameLayout(const FrameDesign& design, float width, float height, float titleWidth, FrameLayout& layout);

} // namespace kestrune
