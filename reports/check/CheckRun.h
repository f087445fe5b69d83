#pragma once

#include "db/Connection.h"
#include "db/Result.h"
#include "reports/check/CheckQueries.h"
#include "reports/check/CheckTable.h"
#include "reports/common/ReportTable.h"

// The inputs of one check run after its charge items have been extracted.
struct CheckRunInput {
    QString DeptCode;
    QString OfficeCode;
    CheckPeriod Period;
    ChargeItemList Items;
    CheckInvoiceTypes Types;
};

// Reads the office's set-up rows of the items and the period's lines, and computes the
// months of the check. The first failure ends the run and is returned.
Result<QList<MonthFigures>> QueryMonthFigures(Connection& connection, const CheckRunInput& input);

// The whole check table of a run: the header for the items and every month's rows, 小计
// rows with their differences and the 合计 row; or the failure of a query.
Result<ReportTable> RunCheckTable(Connection& connection, const CheckRunInput& input);
