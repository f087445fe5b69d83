/*
 * Builds the About window at a fixed size and lays out each child in twips, which twipsRect turns
 * into pixels at the widget's logical DPI. The constructor only places the banner, the two labels
 * and the buttons. The label texts and the centring wait for the first show, when the widget
 * already sits in its workspace frame. paintEvent draws the etched separator, and Esc, 确定 and 系统信息
 * all go through the same click handlers.
 */
#include "app/frmAbout.h"

#include "app/BannerStrip.h"
#include "app/SystemInfoTool.h"
#include "app/WindowOpener.h"
#include "ports/windows/Messages.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace kestrune {

namespace {

// Inner area and the etched separator, in twips.
constexpr int kWidth = 8640;
constexpr int kHeight = 7080;
constexpr int kSeparatorLeft = 60;
constexpr int kSeparatorTop = 5760;
constexpr int kSeparatorShadowTop = 5790;

// 1440 twips make an inch, so at 96 DPI the width of 8640 twips gives 8640 × 96 / 1440 = 576
// pixels.
int pixels(int twips, qreal dpi)
{
    return qRound(twips * dpi / 1440.0);
}

} // namespace

QString AboutVersionLine()
{
    return QStringLiteral("系统信息设置系统%1.%2.%3")
        .arg(KESTRUNE_VERSION_MAJOR)
        .arg(KESTRUNE_VERSION_MINOR)
        .arg(KESTRUNE_VERSION_PATCH);
}

frmAbout::frmAbout(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("关于Vollmark"));
    // WindowOpener treats equal minimum and maximum sizes as a fixed-size window: it gets a frame
    // without resizing or maximising and is kept out of the maximised state.
    setFixedSize(twipsRect(0, 0, kWidth, kHeight).size());

    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setPixmap(BannerPicture());
    Picture1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Picture1->setGeometry(twipsRect(0, 0, kWidth, 810));

    auto label = [this](const QString& name, const QRect& place) {
        auto* l = new QLabel(this);
        l->setObjectName(name);
        l->setGeometry(place);
        return l;
    };
    Label7 = label(QStringLiteral("Label7"), twipsRect(240, 1080, 4935, 255));
    lblTitle = label(QStringLiteral("lblTitle"), twipsRect(240, 1320, 4515, 255));

    cmdOK = new QPushButton(QStringLiteral("确定"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(twipsRect(7395, 6075, 1140, 345));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &frmAbout::cmdOK_Click);

    cmdSysInfo = new QPushButton(QStringLiteral("系统信息"), this);
    cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    cmdSysInfo->setGeometry(twipsRect(7410, 6525, 1125, 345));
    connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::cmdSysInfo_Click);
}

QRect frmAbout::twipsRect(int left, int top, int width, int height) const
{
    // The horizontal DPI serves both axes.
    const qreal dpi = logicalDpiX();
    return {pixels(left, dpi), pixels(top, dpi), pixels(width, dpi), pixels(height, dpi)};
}

void frmAbout::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // showEvent comes again each time the window is shown anew, for example after it was
    // minimised, so the flag limits the load step to the first show.
    if (!mLoaded) {
        mLoaded = true;
        Form_Load();
    }
}

// Runs once, when the window is first shown in the workspace.
void frmAbout::Form_Load()
{
    // The constructor runs before WindowOpener puts the widget into its QMdiSubWindow, so only
    // here does CenterForm find a frame to move.
    CenterForm(this);
    Label7->setText(AboutVersionLine());
    lblTitle->setText(QStringLiteral("Vollmark的一部分"));
}

void frmAbout::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect upper = twipsRect(kSeparatorLeft, kSeparatorTop, kWidth - kSeparatorLeft, 0);
    const QRect lower = twipsRect(kSeparatorLeft, kSeparatorShadowTop, kWidth - kSeparatorLeft, 0);
    painter.setPen(QColor(0x80, 0x80, 0x80));
    // A grey line with a white one 30 twips below it (384 and 386 pixels at 96 DPI) looks etched
    // into the window.
    painter.drawLine(upper.left(), upper.top(), upper.left() + upper.width(), upper.top());
    painter.setPen(Qt::white);
    painter.drawLine(lower.left(), lower.top(), lower.left() + lower.width(), lower.top());
}

void frmAbout::keyPressEvent(QKeyEvent* event)
{
    // Only a plain Esc closes the window; with any modifier the key goes on to QWidget.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        cmdOK_Click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmAbout::cmdOK_Click()
{
    close();
}

void frmAbout::cmdSysInfo_Click()
{
    StartSysInfo();
}

void frmAbout::StartSysInfo()
{
    if (!LaunchSystemInfoTool(systemInfo()))
        messages().information(this, QStringLiteral("Kestrune"), QStringLiteral("此时系统信息不可用"), MessagePort::Icon::None);
}

} // namespace kestrune
