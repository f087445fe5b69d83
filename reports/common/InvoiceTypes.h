#pragma once

#include "db/Connection.h"

#include <QDate>
#include <QStringList>

namespace kestrune {

// The bill types whose bills the detail reports count: every type whose 定额 is 0, in
// ascending order of its code.
Query InvoiceTypeCodesQuery(SqlDialect dialect);

// Reads the bill-type codes (a NULL code reads as empty), or the failure's error.
Result<QStringList> ReadInvoiceTypeCodes(Connection& connection);

} // namespace kestrune
