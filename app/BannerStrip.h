#pragma once

#include "app/BannerPlan.h"

#include <QIcon>
#include <QPixmap>
#include <QWidget>

namespace kestrune {

// The product's banner picture (1028 × 54 pixels) from the program's resources.
QPixmap BannerPicture();
// The program's icon.
QIcon ProgramIcon();

// The banner strip across the top of the workspace (`Picture1`): the banner picture at its
// natural size from the left edge, its middle repeated to the right and its right part
// fitted into the strip's end, so that the banner always spans the whole width.
class BannerStrip : public QWidget {
    Q_OBJECT
public:
    explicit BannerStrip(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    const BannerPlan& plan() const { return mPlan; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Picture1_Resize();
    double twipsPerPixel() const;

    QPixmap mPicture;
    BannerPlan mPlan;
};

} // namespace kestrune
