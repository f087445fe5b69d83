/*
 * Tests PlanBanner, which lays the banner picture across a strip of a given width in twips, and
 * BannerStrip, the widget that draws it. A plan holds repeated slices, each copying the same
 * 300-twip part of the picture from 8850 into successive places, and an end piece that fits the
 * picture's right part into the strip's last 4000 twips.
 */
#include "app/BannerPlan.h"
#include "app/BannerStrip.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>

namespace kestrune {

namespace {

// The banner picture's width in twips: 1028 pixels at 15 twips each, the size BannerPicture is
// asserted to have.
constexpr int kPictureTwips = 1028 * 15;

struct SliceCase {
    int stripWidth;
    int slices;
};

void PrintTo(const SliceCase& c, std::ostream* out)
{
    *out << "width " << c.stripWidth << ": " << c.slices << " slices";
}

class BannerSlices : public ::testing::TestWithParam<SliceCase> {};

// Slices cover what lies beyond 13150 twips, one per started 300 twips: 15000 gives (15000 -
// 13150) / 300 = 6.2, rounded up to 7.
TEST_P(BannerSlices, OneSlicePer300TwipsBeyond13150)
{
    const SliceCase c = GetParam();
    const BannerPlan plan = PlanBanner(c.stripWidth, kPictureTwips);
    ASSERT_EQ(plan.slices.size(), c.slices);
    for (int i = 0; i < plan.slices.size(); ++i) {
        // Every slice copies the picture's 300 twips from 8850, to 8850 + 300·(i+1).
        EXPECT_EQ(plan.slices[i], (BannerCopy{8850, 300, 8850 + 300 * (i + 1), 300})) << i;
    }
}

// The widths sit on each side of a step, and around the cap of 10000 slices.
INSTANTIATE_TEST_SUITE_P(StripWidths, BannerSlices,
                         ::testing::Values(SliceCase{3000, 0}, SliceCase{12850, 0}, SliceCase{13150, 0},
                                           SliceCase{13151, 1}, SliceCase{13450, 1}, SliceCase{13451, 2},
                                           SliceCase{19150, 20}, SliceCase{19151, 21},
                                           // 8850 + 300·10000 + 4000 and beyond: never more than 10000
                                           SliceCase{3012850, 9999}, SliceCase{3012851, 10000},
                                           SliceCase{9000000, 10000}),
                         [](const ::testing::TestParamInfo<SliceCase>& info) {
                             return "width" + std::to_string(info.param.stripWidth);
                         });

TEST(BannerPlan, EndPieceFitsThePictureRightPartIntoTheLast4000Twips)
{
    // The end piece always takes 6570 twips from 8850, that is 15420 - 8850, the rest of the
    // picture, and is placed at width - 4000.
    EXPECT_EQ(PlanBanner(20000, kPictureTwips).endPiece, (BannerCopy{8850, 6570, 16000, 4000}));
    // A narrow strip: the end piece starts left of the slice point and covers the picture's left part.
    EXPECT_EQ(PlanBanner(10000, kPictureTwips).endPiece, (BannerCopy{8850, 6570, 6000, 4000}));
}

TEST(BannerPlan, LastSliceEndsAtOrPastTheEndPiece)
{
    // The slices reach the end piece without a gap (it is drawn over them).
    for (int width : {13451, 14000, 15555, 30001}) {
        const BannerPlan plan = PlanBanner(width, kPictureTwips);
        ASSERT_FALSE(plan.slices.isEmpty()) << width;
        const BannerCopy& last = plan.slices.last();
        EXPECT_GE(last.targetLeft + last.targetWidth, plan.endPiece.targetLeft) << width;
        // Yet the last slice starts before the end piece, so no slice lies wholly beneath it.
        EXPECT_LT(last.targetLeft, plan.endPiece.targetLeft) << width;
    }
}

TEST(BannerStrip, FollowsItsWidthAndShowsTheArtwork)
{
    BannerStrip strip;
    strip.show();
    EXPECT_FALSE(BannerPicture().isNull());
    EXPECT_EQ(BannerPicture().size(), QSize(1028, 54));
    EXPECT_EQ(strip.height(), 54); // 810 twips at 96 DPI
    strip.resize(1000, strip.height()); // 15000 twips: slices at 9150 … 10950
    EXPECT_EQ(strip.plan().slices.size(), 7);
    strip.resize(1600, strip.height()); // 24000 twips
    EXPECT_EQ(strip.plan().slices.size(), 37);
    // 24000 - 4000 = 20000: the end piece follows the strip's width.
    EXPECT_EQ(strip.plan().endPiece.targetLeft, 20000);
}

} // namespace

} // namespace kestrune
