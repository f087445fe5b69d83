#pragma once

#include "reports/detail/DetailRows.h"

#include <QList>

class ReportGrid;
class TextWidthPort;

// The page display of the three detail reports: each function replaces the body rows of a
// grid that holds its two header rows by page `page` of `rows` (report row k is rows[k-1];
// the page's first row is (page - 1) * pageSize + 1), writes each row's report position
// in column 0, and lays the row out for its report. `itemColumnCount` is the window's
// mItemColumnCount. The grid is hidden while the page is written and shown again on every
// way out. Return the number of rows written.

// Payer rows wider than their column are raised to this height, so the text wraps onto
// two lines.
constexpr int kTallPayerRowTwips = 600;

// VAT invoicing detail: bill and totals rows, then payment-method rows (no amounts).
// A payer text wider than the 付款人 column (measured in the grid's font) raises its row.
int WriteDetailPage(ReportGrid& grid, const QList<DetailRow>& rows, int page, int pageSize, int itemColumnCount,
    const TextWidthPort& widths);

// Pre-issued VAT invoice detail: every row written alike; the same payer rule.
int WritePreIssuedPage(ReportGrid& grid, const QList<PreIssuedRow>& rows, int page, int pageSize, int itemColumnCount,
    const TextWidthPort& widths);

// Parking-fee detail: bill rows put their number range under 纸质或全电票 or 电子发票号
// by medium; summary rows show their label, the method's name at the right of the last
// charge-item column, and the total.
int WriteParkingPage(ReportGrid& grid, const QList<ParkingRow>& rows, int page, int pageSize, int itemColumnCount);
