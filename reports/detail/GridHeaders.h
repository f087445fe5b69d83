#pragma once

#include "reports/common/ChargeItem.h"
#include "reports/detail/SplitRatios.h"
#include "reports/common/TwoRowHeader.h"

#include <QList>
#include <QString>

namespace kestrune {

// The three detail report windows, whose grids share one header scheme.
enum class DetailWindowKind {
    Vat,       // VAT invoicing detail
    PreIssued, // pre-issued VAT invoice detail
    Parking,   // parking-fee detail
};

// What a report grid's header looks like: its columns left to right (two caption rows,
// width, alignment), the frozen leading columns, and where the charge-item columns are.
struct HeaderPlan {
    QList<HeaderColumn> Columns;
    int FixedCols = 0;        // frozen leading columns
    int FirstItemColumn = 0;  // grid column of the first charge-item column
    int ItemColumnCount = 0;  // charge-item columns (the window's mItemColumnCount)
};

// The load-time header of a window: leading and trailing columns, no charge item.
HeaderPlan InitGridHeaderPlan(DetailWindowKind kind);

// The full header: the leading columns, one column group per item of `items` (parking
// groups show the developer's and property company's percentages found in `ratios` by
// item code, as typed; empty when no row carries the code), then the trailing columns.
// In the parking window every item is drawn as a parking group. Each item's columns form
// a header group of their own (numbered from 0 in item order).
HeaderPlan BuildGridHeaderPlan(DetailWindowKind kind, const ChargeItemList& items, const QList<SplitRatioRow>& ratios);

// A tax rate as its header caption shows it: the percentage without trailing zeros,
// computed exactly (0.07 -> "7", 0.065 -> "6.5", 0 -> "0").
QString TaxRatePercentText(Rate rate);

} // namespace kestrune
