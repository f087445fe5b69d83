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

// Appends the date condition of the VAT invoicing detail: the bill was issued between the
// two days, or collected between them after an earlier issue day (days compared as yyyymmdd
// text, both ends inclusive). The two days are bound as parameters; the condition is
// enclosed in parentheses.
void DATECOND(QueryBuilder& query, const QDate& start, const QDate& end);
