/*
 * Draws the banner strip. The widget loads the picture once and recomputes its BannerPlan, in
 * twips, whenever its size changes. It paints the picture at natural size, then the planned slices
 * and end piece, converting twips to pixels at the widget's logical DPI.
 */
#include "app/BannerStrip.h"

#include <QPainter>

// The artwork lives in this static library; its resources must be registered explicitly,
// from outside any namespace.
static void registerArtwork()
{
    // The static local runs the resource registration only on the first call; later calls skip it.
    static const bool registered = [] {
        Q_INIT_RESOURCE(resources);
        return true;
    }();
    Q_UNUSED(registered);
}

namespace kestrune {

namespace {

constexpr int kStripHeightTwips = 810;

} // namespace

QPixmap BannerPicture()
{
    registerArtwork();
    return QPixmap(QStringLiteral(":/kestrune/banner.png"));
}

QIcon ProgramIcon()
{
    registerArtwork();
    return QIcon(QStringLiteral(":/kestrune/icon.png"));
}

BannerStrip::BannerStrip(QWidget* parent) : QWidget(parent), mPicture(BannerPicture())
{
    setObjectName(QStringLiteral("Picture1"));
    // At 96 logical DPI there are 1440/96 = 15 twips per pixel, so 810 twips make the strip 54
    // pixels high.
    setFixedHeight(qRound(kStripHeightTwips / twipsPerPixel()));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QSize BannerStrip::sizeHint() const
{
    return {mPicture.width(), height()};
}

double BannerStrip::twipsPerPixel() const
{
    return 1440.0 / logicalDpiX();
}

void BannerStrip::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Picture1_Resize();
}

void BannerStrip::Picture1_Resize()
{
    const double pictureTwips = mPicture.width() * twipsPerPixel();
    // Both widths are rounded to whole twips before planning, and update() then repaints with the
    // new plan.
    mPlan = PlanBanner(qRound(width() * twipsPerPixel()), qRound(pictureTwips));
    update();
}

void BannerStrip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    if (mPicture.isNull())
        return;
    painter.drawPixmap(0, 0, mPicture);

    // Plain copies of the source pixels: no smoothing, so slices join without seams.
    const double scale = 1.0 / twipsPerPixel();
    const double sourceHeight = mPicture.height();
    auto copy = [&](const BannerCopy& c) {
        if (c.sourceWidth <= 0 || c.targetWidth <= 0)
            return;
        // Targets span the widget's full height and sources the picture's full height, so a copy
        // is stretched vertically only when those heights differ.
        const QRectF target(c.targetLeft * scale, 0, c.targetWidth * scale, height());
        const QRectF source(c.sourceLeft * scale, 0, c.sourceWidth * scale, sourceHeight);
        painter.drawPixmap(target, mPicture, source);
    };
    for (const BannerCopy& slice : mPlan.slices)
        copy(slice);
    copy(mPlan.endPiece);
}

} // namespace kestrune
