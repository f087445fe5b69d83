#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace kestrune {

// Paging arithmetic of the detail report windows. Pages and rows are counted from 1.

// Pages needed for `rows` rows at `pageSize` rows a page: rows / pageSize rounded up;
// 0 when there are no rows (or the page size is not positive).
int ComputePageCount(int rows, int pageSize);

// "第 01 页 共 03 页": page and count with at least two digits each.
QString PageLabelText(int page, int count);
// The label before the first run and after a run that found nothing.
QString EmptyPageLabelText();

// Rows a page holds: the grid's height over its first header row's height, less one,
// rounded to the nearest whole number with halves to even (20.5 -> 20, 21.5 -> 22), at
// least 1. With a header row height of 0 (or less) the previous page size stays.
int ComputePageSize(double gridHeightTwips, int headerRowHeightTwips, int previous);

// Rounds to the nearest whole number, halves to the even neighbour.
double RoundHalfEven(double value);

// The page the go-to box asks for: the number the text starts with (blanks ignored),
// rounded halves to even, when it is above 0, at most `pageCount` and rounds to at least 1;
// nothing otherwise (the box is then cleared). "2" -> 2, " 2abc" -> 2, "1.5" -> 2,
// "2.5" -> 2; "0.4", "0", "-1", "abc", "" and any number above the count -> nothing.
std::optional<int> ReadGoToPage(QStringView text, int pageCount);

// The paging state of a report window: rows of the last run, page size and page shown.
// The page count always follows the rows and the page size, so a resize that changes the
// page size recomputes it and keeps the page shown in range: no page is empty and no row
// unreachable. Whether a report is shown depends on its rows, not on the grid's row count.
class PagingState {
public:
    int pageSize() const { return mPageSize; }
    int pageCount() const { return ComputePageCount(mRows, mPageSize); }
    int currentPage() const { return mCurrentPage; }
    int rowCount() const { return mRows; }
    // A report is on view: the last run found rows and no header rebuild dropped them.
    bool hasReport() const { return mRows > 0; }

    // Sets the page size (at least 1); true when it changed while a report is on view, so
    // the window shows the current page again with the new cut and label.
    bool setPageSize(int pageSize);
    // A run found `rows` rows (0 for none): page 1 of them is the page to show.
    void setRows(int rows);
    // No report on view (before the first run, after a header rebuild); the page size stays.
    void clear();

    // The arrows: each returns the page to show (the same page again at either end); they
    // change nothing and return nothing while no report is on view.
    std::optional<int> firstPage();
    std::optional<int> previousPage();
    std::optional<int> nextPage();
    std::optional<int> lastPage();
    // The go-to box on Enter: the page to show, or nothing (clear the box) when the text
    // asks for no page of the report. With no report on view it returns nothing and
    // `ignored` is set, meaning the box keeps its text.
    std::optional<int> goToPage(QStringView text, bool* ignored = nullptr);

    // Report position (1-based) of the first row of the current page.
    int firstRowOfPage() const { return (mCurrentPage - 1) * mPageSize + 1; }
    // The page label for the state: "第 00 页 共 00 页" while no report is on view.
    QString labelText() const;

private:
    int mPageSize = 1;
    int mRows = 0;
    int mCurrentPage = 1;
};

} // namespace kestrune
