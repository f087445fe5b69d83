#pragma once

#include <QList>

namespace kestrune {

// How the banner strip across the top of the workspace is drawn when it is wider than the
// banner picture. The picture stays at its natural size from the left edge; a 300-twip
// slice of its middle is repeated to the right, and the picture's right part is drawn last,
// fitted into the strip's last 4000 twips. All lengths are twips.
struct BannerCopy {
    int sourceLeft = 0;  // from the picture's left edge
    int sourceWidth = 0; // the picture's full height is always copied
    int targetLeft = 0;  // in the strip; the strip's full height is always covered
    int targetWidth = 0;

    friend bool operator==(const BannerCopy&, const BannerCopy&) = default;
};

struct BannerPlan {
    QList<BannerCopy> slices; // the repeated middle slice, left to right
    BannerCopy endPiece;      // drawn over everything else
};

inline constexpr int kBannerSliceLeft = 8850;
inline constexpr int kBannerSliceWidth = 300;
inline constexpr int kBannerEndWidth = 4000;
inline constexpr int kBannerMaxSlices = 10000;

// The copies for a strip `stripWidth` twips wide showing a picture `pictureWidth` twips wide.
BannerPlan PlanBanner(int stripWidth, int pictureWidth);

} // namespace kestrune
