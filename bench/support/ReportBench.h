#pragma once

#include "db/Connection.h"
#include "db/Decimal.h"
#include "db/Query.h"
#include "reports/check/CheckQueries.h"
#include "reports/detail/ParkingDetail.h"
#include "reports/detail/PreIssuedDetail.h"
#include "reports/detail/VatDetail.h"
#include "reports/summary/PreInvoiceSummary.h"
#include "reports/totals/DepartmentTotals.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace kestrune {

// What the report benchmarks share: each report's inputs as its window would gather them
// on a generated database, its whole run, and its plain scan, the floor it is measured
// against: one Sum over the lines the run reads, with the same joins, filters and range
// tests on the days, so that it reads only the lines of the period.

// Reads every row of `query` with the program's reader; false (with the reason on stderr)
// when it fails. `rows` receives their number.
bool ReadAll(Connection& db, const Query& query, qsizetype* rows = nullptr);
// Reads the one value of a Sum; false (with the reason on stderr) when it fails.
bool ReadSum(Connection& db, const Query& query, Money* sum);

// The inputs are gathered with the queries the windows run: the bill types, the charge
// items of the period (the extraction), the department list. A failure is said on stderr.

// ---- VAT invoicing detail ----
// The items of the department's bills in the period, the accepted bill types, 30 % for the
// property company of each parking item; false when there is no item or a query fails.
bool GatherVatInput(Connection& db, const QString& deptCode, const QDate& first, const QDate& last, VatDetailInput& in);
Query VatPlainScan(SqlDialect dialect, const VatDetailInput& in);

// ---- Pre-issued VAT invoice detail and parking-fee detail ----
// Each report's items of the department and period and the accepted bill types; 30 % for
// the property company of each parking item. False when either report has no item or a
// query fails.
bool GatherPreIssuedInputs(Connection& db, const QString& deptCode, const QDate& first, const QDate& last,
                           PreIssuedInputs& pre, ParkingInputs& parking);
Query PreIssuedPlainScan(SqlDialect dialect, const PreIssuedInputs& in);
Query ParkingPlainScan(SqlDialect dialect, const ParkingInputs& in);

// ---- Invoice check table ----
struct CheckBenchInput {
    QString deptCode;
    QString officeCode; // of the department's first entry in the department list
    CheckInvoiceTypes types;
    ChargeItemList items; // of the whole year
    QStringList codes;    // of the items, each once
};
bool GatherCheckInput(Connection& db, const QString& deptCode, int year, CheckBenchInput& in);
// The whole run of 开始统计 after the filter checks; `rows` receives the table's rows.
bool RunCheckTable(Connection& db, const CheckBenchInput& in, const CheckPeriod& period, int* rows);
// The lines the run reads: the department's valid lines of the check's bill types issued or
// collected in the period.
Query CheckPlainScan(SqlDialect dialect, const CheckBenchInput& in, const CheckPeriod& period);

// ---- Totals by department and tax rate ----
// The departments of the tree (all of them, or the one of `deptCode` when given), checked;
// the rates as the window loads them.
bool GatherTotalsInput(Connection& db, const QString& deptCode, const QDate& first, const QDate& last, TotalsInput& in);
// The grouped query and the report table.
bool RunTotals(Connection& db, const TotalsInput& in);
Query TotalsPlainScan(SqlDialect dialect, const TotalsInput& in);

// ---- Pre-issued invoice summary ----
// Every office ticked, or those of the department `deptCode` when given.
bool GatherSummaryInput(Connection& db, const QString& deptCode, const QDate& first, const QDate& last, SummaryInput& in);
// The open lines of the period of the input's offices, counted and summed once.
Query SummaryPlainScan(SqlDialect dialect, const SummaryInput& in);
// The width of a text as the benchmarks measure it (no font needed).
double BenchTextWidth(const QString& text);

} // namespace kestrune
