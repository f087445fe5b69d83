/*
 * Paging arithmetic and PagingState. Page counts round up, while page sizes and go-to requests
 * round halves to even, and the state keeps the current page between 1 and the page count. Each
 * arrow and go-to call returns the page to show and changes nothing without rows, so the window
 * redraws from the returned page.
 */
#include "reports/common/Paging.h"

#include "reports/common/LeadingNumber.h"

#include <cmath>
#include <limits>

namespace kestrune {

int ComputePageCount(int rows, int pageSize)
{
    if (rows <= 0 || pageSize <= 0)
        return 0;
    return rows / pageSize + (rows % pageSize != 0 ? 1 : 0);
}

QString PageLabelText(int page, int count)
{
    return QStringLiteral("第 %1 页 共 %2 页").arg(page, 2, 10, QLatin1Char('0')).arg(count, 2, 10, QLatin1Char('0'));
}

QString EmptyPageLabelText()
{
    return QStringLiteral("第 00 页 共 00 页");
}

double RoundHalfEven(double value)
{
    const double floor = std::floor(value);
    const double fraction = value - floor;
    if (fraction > 0.5)
        return floor + 1;
    if (fraction < 0.5)
        return floor;
    // On an exact half the even neighbour wins: 2.5 gives 2 and 3.5 gives 4; for -0.5 the floor is
    // -1, which is odd, so the result is 0.
    return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1;
}

int ComputePageSize(double gridHeightTwips, int headerRowHeightTwips, int previous)
{
    if (headerRowHeightTwips <= 0)
        return previous;
    // The height is narrowed to float before dividing; 600 twips over a 25-twip row gives 24, less
    // 1, so 23 rows.
    const double rows = RoundHalfEven(double(float(gridHeightTwips)) / headerRowHeightTwips - 1.0);
    // The negated test also sends NaN to 1.
    if (!(rows >= 1.0))
        return 1;
    return rows > double(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max() : int(rows);
}

std::optional<int> ReadGoToPage(QStringView text, int pageCount)
{
    const double value = LeadingNumberValue(text);
    // The count bound is checked before rounding, so with 2 pages "2.4" is refused even though it
    // would round to 2; "0.5" passes here but rounds to 0 and is refused below.
    if (!(value > 0.0) || value > double(pageCount))
        return std::nullopt;
    const double page = RoundHalfEven(value);
    if (page < 1.0)
        return std::nullopt;
    return int(page);
}

bool PagingState::setPageSize(int pageSize)
{
    pageSize = qMax(1, pageSize);
    if (pageSize == mPageSize)
        return false;
    mPageSize = pageSize;
    if (!hasReport())
        return false;
    // A larger page size can shrink the count below the current page: 50 rows at 10 a page on page
    // 5, resized to 20, show page 3.
    mCurrentPage = qBound(1, mCurrentPage, pageCount());
    return true;
}

void PagingState::setRows(int rows)
{
    mRows = qMax(0, rows);
    mCurrentPage = 1;
}

void PagingState::clear()
{
    mRows = 0;
    mCurrentPage = 1;
}

std::optional<int> PagingState::firstPage()
{
    if (!hasReport())
        return std::nullopt;
    mCurrentPage = 1;
    return mCurrentPage;
}

std::optional<int> PagingState::previousPage()
{
    if (!hasReport())
        return std::nullopt;
    mCurrentPage = qMax(1, mCurrentPage - 1);
    return mCurrentPage;
}

std::optional<int> PagingState::nextPage()
{
    if (!hasReport())
        return std::nullopt;
    mCurrentPage = qMin(pageCount(), mCurrentPage + 1);
    return mCurrentPage;
}

std::optional<int> PagingState::lastPage()
{
    if (!hasReport())
        return std::nullopt;
    mCurrentPage = pageCount();
    return mCurrentPage;
}

std::optional<int> PagingState::goToPage(QStringView text, bool* ignored)
{
    // ignored is set before the early return so the caller can tell "no report" from a page that
    // ReadGoToPage refused.
    if (ignored)
        *ignored = !hasReport();
    if (!hasReport())
        return std::nullopt;
    const std::optional<int> page = ReadGoToPage(text, pageCount());
    if (page)
        mCurrentPage = *page;
    return page;
}

QString PagingState::labelText() const
{
    return hasReport() ? PageLabelText(mCurrentPage, pageCount()) : EmptyPageLabelText();
}

} // namespace kestrune
