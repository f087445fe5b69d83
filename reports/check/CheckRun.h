#pragma once

#include "db/Connection.h"
#include "db/Result.h"
#include "reports/check/CheckQueries.h"
#include "reports/check/CheckTable.h"
#include "reports/common/ReportTable.h"

namespace kestrune {

// What a check run reads: the period's charge items and what its month rows are made from.
struct CheckData {
    ChargeItemList Items;         // the office's items of the lines read, in item order
    QList<SetupRow> Setup;        // the office's set-up rows
    QList<MonthLineSums> Lines;   // each month's lines, by item
};

// Reads the office's items and set-up rows, then the lines month by month; the period's
// items are the office's items of the lines read (valid bills of the check's types issued
// in the period's months or collected in them) that stand on a rate row (CheckRateRows).
// The first failure ends the reading and is returned.
Result<CheckData> ReadCheckData(Connection& connection, const QString& deptCode, const QString& officeCode,
                                const CheckPeriod& period, const CheckInvoiceTypes& types);

// The whole check table of a run: the header for its items and every month's rows, 小计
// rows with their differences and the 合计 row.
ReportTable BuildCheckTable(const CheckData& data, const CheckPeriod& period);

} // namespace kestrune
