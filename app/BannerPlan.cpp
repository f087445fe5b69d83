/*
 * Plans the strip's copies: middle slices repeat rightward until one would reach the end piece,
 * which fills the strip's last 4000 twips.
 */
#include "app/BannerPlan.h"

namespace kestrune {

BannerPlan PlanBanner(int stripWidth, int pictureWidth)
{
    BannerPlan plan;
    const int endLeft = stripWidth - kBannerEndWidth;
    for (int i = 1; i <= kBannerMaxSlices; ++i) {
        // A strip of 20000 twips gives endLeft 16000, so 23 slices are placed, at 9150 through
        // 15750.
        const int left = kBannerSliceLeft + kBannerSliceWidth * i;
        if (endLeft <= left)
            break;
        plan.slices.append({kBannerSliceLeft, kBannerSliceWidth, left, kBannerSliceWidth});
    }
    plan.endPiece = {kBannerSliceLeft, pictureWidth - kBannerSliceLeft, endLeft, kBannerEndWidth};
    return plan;
}

} // namespace kestrune
