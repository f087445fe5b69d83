#pragma once

#include "db/Connection.h"

#include <QDate>
#include <QStringList>

// The bill types whose bills the detail reports count: every type whose 定额 is 0, in
// ascending order of its code.
Query InvoiceTypeCodesQuery(SqlDialect dialect);

// Reads the bill-type codes (a NULL code reads as empty). On a failure returns false with
// `error` set and leaves `codes` empty.
bool ReadInvoiceTypeCodes(Connection& connection, QStringList* codes, DbError* error);
