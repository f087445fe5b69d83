#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace kestrune {

// The version line of the About window: "系统信息设置系统" and major.minor.revision.
QString AboutVersionLine();

// The About window: the product's banner, the program's version and the product line; 确定
// closes it and 系统信息 starts the system-information tool.
class frmAbout : public QWidget {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // Esc closes the window, as 确定 does.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Form_Load();
    void cmdOK_Click();
    void cmdSysInfo_Click();
    void StartSysInfo();
    QRect twipsRect(int left, int top, int width, int height) const;

    QLabel* Picture1 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* lblTitle = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdSysInfo = nullptr;
    bool mLoaded = false;
};

} // namespace kestrune
