#pragma once

#include "db/Connection.h"
#include "reports/common/ChargeItem.h"

#include <QDate>
#include <QStringList>

namespace kestrune {

// The charge-item queries of the three detail reports: the items on a department's bills of
// a period, one row per item (code, rate, name, category, display name), ordered by code.
// Every value is bound; the result is read by position.

// VAT invoicing detail: bills that meet DATECOND, voided bills included.
Query VatChargeItemQuery(SqlDialect dialect, const QString& deptCode, const QDate& start, const QDate& end);

// Pre-issued detail: bills issued in the period, not collected by its end day, neither
// voided nor refunded, of an accepted bill type (an empty list matches nothing).
Query PreIssuedChargeItemQuery(SqlDialect dialect, const QString& deptCode, const QDate& start, const QDate& end,
                               const QStringList& invoiceTypes);

// Parking-fee detail: parking items (category containing "停车") of the bills the report
// lists: collected in the period, whenever issued, and neither voided nor internally
// exchanged. A bill issued in the period but collected after it adds no item.
Query ParkingChargeItemQuery(SqlDialect dialect, const QString& deptCode, const QDate& start, const QDate& end);

// Runs an item query. Each row becomes a ChargeItem: NULL code, name and category read as
// empty text, a NULL rate as 0; the name is cleaned and the rate rounded to two decimals.
// A failure returns its error and no item.
Result<ChargeItemList> ReadChargeItems(Connection& connection, const Query& query);

// True when an item's (cleaned) name is exactly "维修资金" or "维修基金".
bool IncludesMaintenanceFund(const ChargeItemList& items);

} // namespace kestrune
