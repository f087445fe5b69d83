/*
 * Tests the report window's helpers: three error-message layouts built from a number and a
 * description, and ComputeFrameLayout. ComputeFrameLayout places the window's panels, bars and
 * grid from the window size and the title width. It updates a FrameLayout in place. A step whose
 * size would come out negative leaves the old value standing, while positions may still go
 * negative.
 */
#include "reports/common/ReportWindowLogic.h"

#include <gtest/gtest.h>

namespace kestrune {

namespace {

struct ErrorTextCase {
    int number;
    const char16_t* description;
    const char16_t* code;
    const char16_t* numbered;
    const char16_t* brief;
};

TEST(ErrorTexts, LayOutNumberAndDescriptionExactly)
{
    const ErrorTextCase cases[] = {
        {3709, u"X", u"错误码: 3709 错误描述: X", u"错误号: 3709 错误描述: X", u" 3709 X"},
        {5, u"X", u"错误码: 5 错误描述: X", u"错误号: 5 错误描述: X", u" 5 X"},
        {0, u"连接中断", u"错误码: 0 错误描述: 连接中断", u"错误号: 0 错误描述: 连接中断", u" 0 连接中断"},
        {-1, u"X", u"错误码: -1 错误描述: X", u"错误号: -1 错误描述: X", u"-1 X"},
        {-2147217900, u"%1 %2", u"错误码: -2147217900 错误描述: %1 %2", u"错误号: -2147217900 错误描述: %1 %2",
         u"-2147217900 %1 %2"},
    };
    // Each description, even one holding "%1 %2", is copied as written. The brief form puts a
    // blank before a non-negative number where a negative number has its minus sign.
    for (const ErrorTextCase& c : cases) {
        const QString description = QString::fromUtf16(c.description);
        EXPECT_EQ(ErrorCodeMessage(c.number, description), QString::fromUtf16(c.code)) << c.number;
        EXPECT_EQ(ErrorNumberMessage(c.number, description), QString::fromUtf16(c.numbered)) << c.number;
        EXPECT_EQ(ErrorBriefMessage(c.number, description), QString::fromUtf16(c.brief)) << c.number;
    }
}

// Giving listTop a value makes the list stretch: its height becomes the window height less 465,
// listTop and 315.
FrameDesign DetailDesign()
{
    FrameDesign design;
    design.listTop = 4020;
    return design;
}

TEST(ComputeFrameLayout, DesignSizeOfTheVatWindow)
{
    // 18120 x 10950 twips with the title at its design width of 1920.
    FrameLayout l;
    // The layout is passed by reference and overwritten field by field.
    ComputeFrameLayout(DetailDesign(), 18120, 10950, 1920, l);
    EXPECT_EQ(l.mainTop, 465);
    EXPECT_EQ(l.mainLeft, 4440);
    EXPECT_EQ(l.mainHeight, 9585);     // 10950 - 465 - 585 - 315
    EXPECT_EQ(l.mainWidth, 13680);     // 18120 - 4440
    EXPECT_EQ(l.pagingBarLeft, 4155);  // (13680 - 5370) / 2
    EXPECT_EQ(l.titleLeft, 10320);     // (13680 - 1920) / 2 + 4440
    EXPECT_EQ(l.buttonBarLeft, 4440);
    EXPECT_EQ(l.buttonBarWidth, 13680);
    EXPECT_EQ(l.buttonBarTop, 10050);  // 465 + 9585
    EXPECT_EQ(l.exitButtonLeft, 10125); // 13680 - 1305 - 2250
    EXPECT_EQ(l.listHeight, 6150);     // 10950 - 465 - 4020 - 315
    EXPECT_EQ(l.progressLeft, 30);
    EXPECT_EQ(l.progressWidth, 13620); // 13680 - 60
    EXPECT_EQ(l.gridWidth, 13590);     // 13680 - 30 - 60
    EXPECT_EQ(l.gridHeight, 9105);     // 9585 - 420 - 60
    EXPECT_EQ(l.waitTop, 4305);        // (9105 - 495) / 2
    EXPECT_EQ(l.waitLeft, 4125);       // (13590 - 5340) / 2
}

TEST(ComputeFrameLayout, HalvesAreExactAndAnOddTitleCentresOnAHalfTwip)
{
    FrameLayout l;
    ComputeFrameLayout(DetailDesign(), 15241, 10950, 1441, l);
    EXPECT_EQ(l.mainWidth, 10801);
    // Positions are floats, so an odd difference keeps its half twip. The title's 10801 - 1441 =
    // 9360 is even, so the title lands on a whole twip.
    EXPECT_EQ(l.pagingBarLeft, 2715.5f); // (10801 - 5370) / 2
    EXPECT_EQ(l.titleLeft, 9120);        // (10801 - 1441) / 2 + 4440
}

TEST(ComputeFrameLayout, ANegativeSizeIsSkippedAndTheOtherStepsStillRun)
{
    FrameLayout l;
    ComputeFrameLayout(DetailDesign(), 18120, 10950, 1920, l);
    // Narrower than the filter panel: the main panel keeps its width, and everything
    // computed from it follows the kept width; the heights still follow the new height.
    ComputeFrameLayout(DetailDesign(), 3000, 8000, 1920, l);
    EXPECT_EQ(l.mainWidth, 13680);
    EXPECT_EQ(l.buttonBarWidth, 13680);
    EXPECT_EQ(l.gridWidth, 13590);
    EXPECT_EQ(l.mainHeight, 6635); // 8000 - 465 - 585 - 315
    EXPECT_EQ(l.gridHeight, 6155);
    EXPECT_EQ(l.buttonBarTop, 7100);
    EXPECT_EQ(l.listHeight, 3200);

    // Too low for the grid: the grid keeps its height, the main panel takes the new one.
    ComputeFrameLayout(DetailDesign(), 18120, 1500, 1920, l);
    EXPECT_EQ(l.mainHeight, 135);  // 1500 - 465 - 585 - 315
    // 135 - 480 would be negative, so the grid keeps 6155. waitTop then centres on the kept grid
    // height.
    EXPECT_EQ(l.gridHeight, 6155); // 135 - 420 - 60 < 0
    EXPECT_EQ(l.listHeight, 3200); // 1500 - 465 - 4020 - 315 < 0
    EXPECT_EQ(l.waitTop, (6155.0f - 495) / 2);
    // A position may go negative: the exit button of a very narrow bar.
    ComputeFrameLayout(DetailDesign(), 6000, 10950, 1920, l);
    // mainWidth 6000 - 4440 = 1560. The exit button lands at -1995, and that is kept, because only
    // sizes are checked.
    EXPECT_EQ(l.exitButtonLeft, 1560 - 1305 - 2250);
}

TEST(ComputeFrameLayout, WithoutAStretchedListTheListHeightIsLeftAlone)
{
    FrameLayout l;
    l.listHeight = 123;
    // The default design does not stretch the list, so whatever listHeight held before survives.
    ComputeFrameLayout(FrameDesign(), 18120, 10950, 1920, l);
    EXPECT_EQ(l.listHeight, 123);
}

} // namespace

} // namespace kestrune
