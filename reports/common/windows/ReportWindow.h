#pragma once

#include "reports/common/ReportWindowLogic.h"

#include <QFont>
#include <QList>
#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QTimer;
class QToolButton;

namespace kestrune {

class ReportGrid;

// The object names of the frame's regions, for a window that names its regions its own way.
struct FrameNames {
    QString titleStrip = QStringLiteral("Picture1");
    QString title = QStringLiteral("Label1_0");
    QString filterPanel = QStringLiteral("Picture2");
    QString mainPanel = QStringLiteral("Picture3");
    QString buttonBar = QStringLiteral("Picture4");
    QString waitPanel = QStringLiteral("Picture5");
    QString waitText = QStringLiteral("Label3");
};

// What differs between report windows that share the frame.
struct ReportWindowParams {
    QString reportName;            // window caption, design text of the title, end of the built title
    QString filterCaption;         // Label1(1), over the filter panel
    int filterCaptionWidth = 1890; // twips
    int waitTextWidth = 3930;      // design width of the wait text Label3, twips
    int clientWidth = 15240;       // design client area, twips
    int clientHeight = 10950;
    unsigned int panelColour = 0xC0FFFF; // &HBBGGRR of the title strip, filter panel and button bar
    bool pagingBar = true;         // the paging bar over the grid (detail reports)
    FrameNames names;              // object names of the regions
    bool frameButtons = true;      // 导出Excel and 退出; false: the window puts its own buttons in the bar
    QString mainPanelCaption;      // not empty: the main panel is a frame with this caption
    unsigned int waitPanelColour = 0xFFC0C0; // &HBBGGRR
    bool titleInMainPanel = false; // the report title heads the main panel, over the grid
    QString runCaption;            // when set: a run button `Command3` at the left of the button bar,
                                   // which the window connects to its run
};

// The department and office of a department-list item, kept with the item when the list
// is filled, so that a blank in a code or a "【" in a name is never misread from its text.
struct DepartmentCodes {
    QString deptCode;
    QString officeCode;
    QString officeName; // the office's name: the report title names it
    QString label;      // "code name": the reports' department line
};

// One filter check of a command: when `failed`, its message is shown and the focus moves
// to `focus` (if any).
struct FilterCheck {
    bool failed = false;
    QString message;
    QWidget* focus = nullptr;
};

// The frame every report window shares: title strip `Picture1` (filter caption `Label1(1)`,
// report title `Label1(0)`), filter panel `Picture2` on the left (each window fills it),
// main panel `Picture3` with the paging bar `Picture8`, the report grid `MSFlexGrid1`, the
// export notice `Label2` and the centred wait panel `Picture5`, button bar `Picture4`
// (导出Excel on the left, 退出 on the right, the hidden progress bar) and the nine-panel
// status bar. Sizes are kept in twips and converted at the screen's logical DPI.
class ReportWindow : public QWidget {
    Q_OBJECT

public:
    explicit ReportWindow(const ReportWindowParams& params, QWidget* parent = nullptr);
    ~ReportWindow() override;

    const ReportWindowParams& params() const { return mParams; }
    // The report title as the title strip shows it.
    QString ReportTitle() const;

    // Every message of a report window: a modal information box titled "系统提示".
    void ShowInfoBox(const QString& text);

    // The wait panel: hourglass pointer, wait text, panel shown and painted once before a
    // long step; HideWaitPanel undoes both. Prefer WaitPanel, which hides it on every path.
    void ShowWaitPanel(const QString& text);
    void HideWaitPanel();
    bool IsWaitPanelShown() const;

    // Shows the wait panel for its lifetime.
    class WaitPanel {
    public:
        WaitPanel(ReportWindow& window, const QString& text);
        ~WaitPanel();
        WaitPanel(const WaitPanel&) = delete;
        WaitPanel& operator=(const WaitPanel&) = delete;
        // Hides the panel now (it is not hidden again at the end).
        void hide();

    private:
        ReportWindow& mWindow;
        bool mShown = true;
    };

    // The resize rule, run on every size change.
    void LayoutReportWindow();

    // Twips to pixels and back at this window's logical DPI.
    int Pixels(double twips) const;
    double Twips(int pixels) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    // The first time the window is shown its first control takes the focus.
    void showEvent(QShowEvent* event) override;
    // Enter on a focused button presses it, as the space bar does.
    void keyPressEvent(QKeyEvent* event) override;

    // The window's own layout steps, run at the end of LayoutReportWindow with its result.
    virtual void LayoutOwnControls([[maybe_unused]] const FrameLayout& layout) {}

    // The window's font (微软雅黑) at a size, and a plain-text label in it with a colour (&HBBGGRR).
    static QFont WindowFont(double pointSize, bool bold);
    static QLabel* AddLabel(QWidget* parent, const QString& objectName, const QString& text, double pointSize, bool bold,
                            unsigned int bgr);
    // Fills a panel with the window's panel colour.
    void PaintPanel(QWidget* panel) const;

    // Status-bar panels 2, 4 and 6 show the operator context.
    void ShowOperatorPanels();

    // Fills a department list once per opening: one item per active department and office,
    // "code name【office code】", with the codes kept as the item's data; nothing selected.
    // A database failure shows ErrorCodeMessage and keeps the items added so far.
    void FillDepartmentList(QListWidget* list);
    // The codes, office name and label FillDepartmentList kept with a department-list item
    // (empty for none).
    static DepartmentCodes ParseDepartmentItem(const QListWidgetItem* item);
    // The title becomes "【office name】" + the report name; it keeps its place until the
    // next layout.
    void SetReportTitle(const QListWidgetItem* item);
    // Places the report title at `left` (twips, in its parent) as wide as its text, clear of
    // the shown controls beside it: it moves right of one it would cover on its left, and a
    // title longer than the room before the next control (or its parent's edge) is cut
    // there with "…", whole in its tooltip.
    void FitTitle(double left);

    // 退出: closes the window (its workspace frame when it has one).
    void Command1_Click();
    // 导出Excel.
    virtual void Command2_Click() {}
    // The paging bar's arrows (0 首页, 1 上一页, 2 下一页, 3 尾页) and a key in the go-to box.
    virtual void Image2_Click([[maybe_unused]] int index) {}
    virtual void Text6_KeyPress([[maybe_unused]] int keyAscii) {}

    // Every date picker of the window takes the date its text shows, so that a command reads
    // the dates on screen; false, when a text names no day (the picker has said so), and the
    // command does not run.
    bool TakeTypedDates();

    // The filter checks of a command, in their order: at the first that fails, shows its
    // message, moves the focus and returns false; true when all pass.
    bool ValidateFilters(const QList<FilterCheck>& checks);

    // The order Tab and Shift+Tab follow round the window: `filters` as they are read (top
    // to bottom, left to right), then `buttons` (the button bar's, left to right), the
    // paging bar and the report grid, then `overGrid` (controls laid over the grid). Null
    // entries are left out. The first control takes the focus when the window is first
    // shown.
    void SetTabOrder(const QList<QWidget*>& filters, const QList<QWidget*>& buttons,
                     const QList<QWidget*>& overGrid = {});
    // The frame's own buttons of the button bar, left to right: the run button, 导出Excel
    // and 退出, those the window has.
    QList<QWidget*> FrameButtons() const;

    // Places a control at a design position given in twips.
    void Place(QWidget* control, double left, double top, double width, double height) const;

    // Keeps the window from being made smaller than its controls need: the buttons of the
    // button bar side by side, the grid's header rows with kLeastGridRows rows under them,
    // and the filter panel's controls, which need `filterRoom` twips between the title
    // strip and the status bar. Run once the window is built.
    void KeepUsableSize(double filterRoom);
    // The height, in twips, of a list or tree that shows `lines` lines.
    double ListLinesHeight(const QWidget* list, int lines) const;
    // Grid rows a window keeps visible under the header rows however small it is made, and
    // the lines of its filter panel's list.
    static constexpr int kLeastGridRows = 5;
    static constexpr int kLeastListLines = 3;

    FrameDesign mDesign;
    FrameLayout mLayout;

    // Controls, named as the report windows name them; owned by their Qt parents.
    QWidget* Picture1 = nullptr;   // title strip
    QLabel* Label1_1 = nullptr;    // filter caption
    QLabel* Label1_0 = nullptr;    // report title
    QWidget* Picture2 = nullptr;   // filter panel
    QWidget* Picture3 = nullptr;   // main panel
    QWidget* Picture8 = nullptr;   // paging bar (detail reports)
    QToolButton* Image2[4] = {};
    QLabel* Label19 = nullptr;     // page label
    QLabel* Label21 = nullptr;
    QLineEdit* Text6 = nullptr;    // go-to box
    QLabel* Label22 = nullptr;
    ReportGrid* MSFlexGrid1 = nullptr;
    QLabel* Label2 = nullptr;      // export notice
    QWidget* Picture5 = nullptr;   // wait panel
    QLabel* Label3 = nullptr;      // wait text
    QWidget* Picture4 = nullptr;   // button bar
    QPushButton* Command2 = nullptr; // 导出Excel
    QPushButton* Command1 = nullptr; // 退出
    QPushButton* RunButton = nullptr; // Command3, with ReportWindowParams::runCaption
    QProgressBar* ProgressBar1 = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QLabel* StatusPanel[9] = {};

private:
    void BuildFrame();
    // The frame's regions: the title strip with its two labels; the main panel with the
    // paging bar, grid, export notice and wait panel; the button bar.
    void BuildTitleStrip();
    void BuildMainPanel();
    void BuildButtonBar();
    void BuildPagingBar();
    void BuildStatusBar();
    void UpdateClockPanels();

    ReportWindowParams mParams;
    QWidget* mFirstControl = nullptr; // takes the focus when the window is first shown
    QTimer* mClockTimer = nullptr;
    int mWaitDepth = 0;
};

} // namespace kestrune
