/*
 * Checks report paging in two layers. ComputePageCount and ComputePageSize do the arithmetic, and
 * PageLabelText and ReadGoToPage handle what is shown and typed. PagingState keeps rows, page size
 * and current page together. Its moves return the page to draw, or a value testing false when
 * there is none. setPageSize tells whether a redraw is needed, and clear or setRows(0) leaves no
 * report.
 */
#include "reports/common/Paging.h"

#include <gtest/gtest.h>

namespace kestrune {

namespace {

TEST(PagingTest, PageCountRoundsUp)
{
    struct Case {
        int rows, pageSize, pages;
    };
    // The page count is rows over page size, rounded up: 45 rows at 20 a page is 2.25, so 3 pages.
    // Zero rows or a zero page size give 0 pages.
    const Case cases[] = {
        {1, 20, 1}, {20, 20, 1}, {21, 20, 2}, {45, 20, 3}, {60, 20, 3}, {7, 1, 7}, {0, 20, 0}, {5, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComputePageCount(c.rows, c.pageSize), c.pages) << c.rows << " / " << c.pageSize;
}

TEST(PagingTest, LabelHasAtLeastTwoDigits)
{
    EXPECT_EQ(PageLabelText(1, 3), QStringLiteral("第 01 页 共 03 页"));
    EXPECT_EQ(PageLabelText(12, 123), QStringLiteral("第 12 页 共 123 页"));
    EXPECT_EQ(EmptyPageLabelText(), QStringLiteral("第 00 页 共 00 页"));
}

TEST(PagingTest, PageSizeRoundsHalvesToEvenAndStaysPositive)
{
    struct Case {
        double gridHeight;
        int headerHeight, previous, expected;
    };
    // Each case gives the grid height, the height of one header row, the size in use and the size
    // expected.
    const Case cases[] = {
        {6000, 300, 5, 19},  // 20 - 1
        {6150, 300, 5, 20},  // 20.5 - 1 = 19.5 -> 20
        {6450, 300, 5, 20},  // 21.5 - 1 = 20.5 -> 20
        {6750, 300, 5, 22},  // 22.5 - 1 = 21.5 -> 22
        {6100, 300, 5, 19},  // 19.33
        {300, 300, 5, 1},    // 0 -> at least 1
        {-500, 300, 5, 1},   // a grid squeezed below nothing
        {6000, 0, 7, 7},     // no header height: keep the previous size
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComputePageSize(c.gridHeight, c.headerHeight, c.previous), c.expected) << c.gridHeight;
}

TEST(PagingTest, GoToBoxReadsTheLeadingNumber)
{
    struct Case {
        const char16_t* text;
        std::optional<int> page;
    };
    // The leading number is rounded half to even (1.5 and 2.5 both give 2) and kept only within 1
    // to 3. So 0.5 rounds to 0 and is refused, and so is a number too large for an int.
    const Case cases[] = {
        {u"2", 2}, {u" 2abc", 2}, {u"1.5", 2}, {u"2.5", 2}, {u"3", 3}, {u"2.6", 3}, {u" 1 ", 1},
        {u"0.4", std::nullopt}, {u"0.5", std::nullopt}, {u"0", std::nullopt}, {u"-1", std::nullopt},
        {u"4", std::nullopt}, {u"3.2", std::nullopt}, {u"abc", std::nullopt}, {u"", std::nullopt},
        {u"99999999999999999999", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadGoToPage(QStringView(c.text), 3), c.page) << QString::fromUtf16(c.text).toStdString();
}

TEST(PagingTest, ArrowsStayWithinTheReport)
{
    PagingState paging;
    paging.setPageSize(20);
    paging.setRows(45);
    EXPECT_EQ(paging.pageCount(), 3);
    EXPECT_EQ(paging.previousPage(), 1); // at the first page the same page is drawn again
    EXPECT_EQ(paging.nextPage(), 2);
    EXPECT_EQ(paging.lastPage(), 3);
    EXPECT_EQ(paging.nextPage(), 3);
    // Page 3 of 20-row pages starts at row (3 - 1) * 20 + 1 = 41.
    EXPECT_EQ(paging.firstRowOfPage(), 41);
    EXPECT_EQ(paging.labelText(), QStringLiteral("第 03 页 共 03 页"));
    EXPECT_EQ(paging.firstPage(), 1);
}

TEST(PagingTest, NothingPagesWithoutAReport)
{
    PagingState paging;
    paging.setPageSize(20);
    EXPECT_FALSE(paging.nextPage());
    EXPECT_FALSE(paging.lastPage());
    bool ignored = false;
    // With no report the entry is ignored rather than refused, and the out flag says so.
    EXPECT_FALSE(paging.goToPage(u"1", &ignored));
    EXPECT_TRUE(ignored);
    EXPECT_EQ(paging.labelText(), EmptyPageLabelText());

    paging.setRows(45);
    paging.lastPage();
    paging.clear(); // a new extraction rebuilt the header
    EXPECT_FALSE(paging.previousPage());
    EXPECT_EQ(paging.labelText(), EmptyPageLabelText());

    paging.setRows(0); // a run that found nothing
    EXPECT_FALSE(paging.hasReport());
}

TEST(PagingTest, GoToKeepsOrLeavesThePage)
{
    PagingState paging;
    paging.setPageSize(20);
    paging.setRows(45);
    bool ignored = true;
    EXPECT_EQ(paging.goToPage(u"2", &ignored), 2);
    EXPECT_FALSE(ignored);
    EXPECT_FALSE(paging.goToPage(u"4", &ignored));
    // Page 4 of 3 is refused, not ignored, so the flag stays false.
    EXPECT_FALSE(ignored);
    EXPECT_EQ(paging.currentPage(), 2); // a refused entry leaves the page shown
}

TEST(PagingTest, PageCountFollowsAResize)
{
    PagingState paging;
    paging.setPageSize(20);
    paging.setRows(45);
    paging.lastPage();
    // Taller window: 30 rows a page leaves two pages; page 3 would be empty.
    EXPECT_TRUE(paging.setPageSize(30));
    EXPECT_EQ(paging.pageCount(), 2);
    // Page 3 no longer exists, so the current page drops to the new last page, 2, whose first row
    // is (2 - 1) * 30 + 1 = 31.
    EXPECT_EQ(paging.currentPage(), 2);
    EXPECT_EQ(paging.firstRowOfPage(), 31);
    // Smaller window: every row stays reachable.
    EXPECT_TRUE(paging.setPageSize(10));
    EXPECT_EQ(paging.pageCount(), 5);
    EXPECT_EQ(paging.lastPage(), 5);
    EXPECT_EQ(paging.firstRowOfPage(), 41);
    EXPECT_FALSE(paging.setPageSize(10)); // unchanged: nothing to redraw
    paging.clear();
    EXPECT_FALSE(paging.setPageSize(20)); // no report on view: nothing to redraw
    EXPECT_EQ(paging.pageSize(), 20);
}

} // namespace

} // namespace kestrune
