#pragma once

#include "reports/common/windows/ReportWindow.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace kestrune {

// The controls of the invoice check window on the shared report-window frame: the check
// formula in the title strip, the department list and the period box (year, first and last
// month, 开始统计) in the filter panel. frm票据核对表 gives them their behaviour; this class
// gives the window its meta-object, which moc cannot make for a class name outside ASCII.
class CheckReportWindow : public ReportWindow {
    Q_OBJECT

protected:
    explicit CheckReportWindow(QWidget* parent);

    void LayoutOwnControls(const FrameLayout& layout) override;

    QLabel* Label1_11 = nullptr;     // "选择部门"
    QListWidget* List1 = nullptr;    // departments
    QWidget* Picture6 = nullptr;     // period box
    QLabel* Label1_10 = nullptr;     // "设定开票年月"
    QComboBox* Combo1 = nullptr;     // year
    QLabel* Label1_13 = nullptr;     // "年"
    QComboBox* Combo2 = nullptr;     // first month
    QLabel* Label1_28 = nullptr;     // "月至 "
    QComboBox* Combo3 = nullptr;     // last month
    QLabel* Label1_29 = nullptr;     // "月"
    QPushButton* Command3 = nullptr; // 开始统计

private:
    void BuildFilterPanel();
};

} // namespace kestrune
