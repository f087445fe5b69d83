/*
 * Builds the inputs and the plain-scan anchor queries for the report benchmarks. Each Gather
 * function reads the lists a report needs (bill types, charge items, departments, offices, rates)
 * into its input. It returns false when a read fails or a list it depends on comes back empty.
 * Each PlainScan function builds one aggregate query with a report's department, period and item
 * filters, as the anchor that report is timed against. ReadAll and ReadSum run such queries with
 * the report timeout and print any failure on stderr.
 */
#include "bench/support/ReportBench.h"

#include "db/RowReader.h"
#include "db/Schema.h"
#include "reports/check/CheckRun.h"
#include "reports/common/Departments.h"
#include "reports/common/InvoiceTypes.h"
#include "reports/detail/ChargeItemQueries.h"
#include "reports/detail/ItemColumns.h"
#include "reports/totals/DepartmentTree.h"

#include <algorithm>
#include <cstdio>

namespace kestrune {

namespace {

namespace 票 = schema::票据;
namespace 行 = schema::票据开票数据;
namespace 单 = schema::票据入库单;
namespace 类型 = schema::票据类型;
namespace 处 = schema::设置管理处;

// "Select Sum(金额) From 票据开票数据" joined to its bill and stock-in slip, "Where ".
void appendLineSum(QueryBuilder& q)
{
    // A line is joined to its bill on both the stock-in slip number and the bill number, so the
    // pair is the bill's key. The slip join brings in the bill type that the VAT and pre-issued
    // scans join on.
    q << QStringLiteral("Select Sum(") << 行::金额 << QStringLiteral(") From ") << 行::表 << QStringLiteral(" Inner Join ")
      << 票::表 << QStringLiteral(" On ") << 行::入库单编号 << QStringLiteral("=") << 票::入库单编号 << QStringLiteral(" And ")
      << 行::票据编号 << QStringLiteral("=") << 票::票据编号 << QStringLiteral(" Inner Join ") << 单::表 << QStringLiteral(" On ")
      << 行::入库单编号 << QStringLiteral("=") << 单::入库单编号;
}

Rate propertyShare()
{
    // Three tenths of whatever the rate scale is: with a scale of 10000 this gives 3000 units.
    return Rate::fromUnits(Rate::scale() * 3 / 10);
}

// True when `outcome` succeeded; otherwise says on stderr what failed and why.
template <class Outcome>
bool succeeded(const char* what, const Outcome& outcome)
{
    // Works for any outcome that converts to bool and carries error().description, so both Status
    // and Result values pass through it.
    if (!outcome)
        std::fprintf(stderr, "%s failed: %s\n", what, qPrintable(outcome.error().description));
    return bool(outcome);
}

} // namespace

bool ReadAll(Connection& db, const Query& query, qsizetype* rows)
{
    qsizetype n = 0;
    // Counts rows without reading their values; *rows is written whether or not the read
    // succeeded.
    const Status read = ReadEachRow(db, query, kReportQueryTimeout, [&n](const ResultSet&) { ++n; });
    if (rows)
        *rows = n;
    return succeeded("read", read);
}

bool ReadSum(Connection& db, const Query& query, Money* sum)
{
    // The callback overwrites *sum on each row, so a query with several rows leaves the last one,
    // and a query with no row leaves *sum as it was.
    return succeeded("scan", ReadEachRow(db, query, kReportQueryTimeout,
                                         [sum](const ResultSet& row) { *sum = Money::fromVariant(row.value(0)); }));
}

bool GatherVatInput(Connection& db, const QString& deptCode, const QDate& first, const QDate& last, VatDetailInput& in)
{
    const Result<QStringList> types = ReadInvoiceTypeCodes(db);
    // Both reads run before either is checked, and && reports only the first failure it meets.
    const Result<ChargeItemList> items = ReadChargeItems(db, VatChargeItemQuery(db.dialect(), deptCode, first, last));
    if (!succeeded("bill types", types) || !succeeded("charge items", items))
        return false;
    in.DeptCode = deptCode;
    in.StartDate = first;
    in.EndDate = last;
    in.InvoiceTypes = *types;
    in.Items = *items;
    for (const ChargeItem& item : in.Items) {
        // Only parking items get a property share, each the same three tenths.
        if (IsParkingItem(item))
            in.PropertyShares.insert(item.Code, propertyShare());
    }
    // The input is filled in even when this returns false because no charge item was found.
    return !in.Items.isEmpty();
}

Query VatPlainScan(SqlDialect dialect, const VatDetailInput& in)
{
    QueryBuilder q(dialect);
    appendLineSum(q);
    q << QStringLiteral(" Inner Join ") << 类型::表 << QStringLiteral(" On ") << 单::票据类型编号 << QStringLiteral("=")
      << 类型::票据类型代号 << QStringLiteral(" Where ") << 票::开票部门编号 << QStringLiteral("=");
    q.value(in.DeptCode);
    // Issued in the period, or collected in it after an earlier issue day: issued before the
    // first day, since one issued in the period is in already and one issued after the last
    // day was not collected in it.
    q << QStringLiteral(" And (");
    q.dayRange(票::开票日期, in.StartDate, in.EndDate);
    q << QStringLiteral(" Or (");
    q.dayRange(票::收款日期, in.StartDate, in.EndDate);
    // The issue day must be strictly before the start of the first day, so a bill issued on the
    // first day is counted once, through the first range.
    q << QStringLiteral(" And ") << 票::开票日期 << QStringLiteral(" < ");
    q.dayStart(in.StartDate);
    q << QStringLiteral(")) And ");
    q.inList(行::收费项目代号, ItemCodes(in.Items));
    q << QStringLiteral(" And ");
    q.inList(类型::票据类型代号, in.InvoiceTypes);
    return q.build();
}

bool GatherPreIssuedInputs(Connection& db, const QString& deptCode, const QDate& first, const QDate& last,
                           PreIssuedInputs& pre, ParkingInputs& parking)
{
    const Result<QStringList> types = ReadInvoiceTypeCodes(db);
    if (!succeeded("bill types", types))
        return false;
    const Result<ChargeItemList> preItems =
        ReadChargeItems(db, PreIssuedChargeItemQuery(db.dialect(), deptCode, first, last, *types));
    const Result<ChargeItemList> parkingItems = ReadChargeItems(db, ParkingChargeItemQuery(db.dialect(), deptCode, first, last));
    if (!succeeded("pre-issued items", preItems) || !succeeded("parking items", parkingItems))
        return false;
    // The trailing {} leaves the shares empty; they are filled just below.
    pre = PreIssuedInputs{deptCode, first, last, *types, *preItems, {}};
    parking = ParkingInputs{deptCode, first, last, *parkingItems, {}};
    for (const ChargeItem& item : pre.Items) {
        if (IsParkingItem(item))
            pre.Shares.insert(item.Code, propertyShare());
    }
    // Unlike the pre-issued list, every parking item gets the share here, with no IsParkingItem
    // test.
    for (const ChargeItem& item : parking.Items)
        parking.Shares.insert(item.Code, propertyShare());
    return !pre.Items.isEmpty() && !parking.Items.isEmpty();
}

Query PreIssuedPlainScan(SqlDialect dialect, const PreIssuedInputs& in)
{
    QueryBuilder q(dialect);
    appendLineSum(q);
    q << QStringLiteral(" Inner Join ") << 类型::表 << QStringLiteral(" On ") << 单::票据类型编号 << QStringLiteral("=")
      << 类型::票据类型代号 << QStringLiteral(" Where ") << 票::作废日期 << QStringLiteral(" Is Null And ") << 票::退票日期
      << QStringLiteral(" Is Null And ") << 票::内换日期 << QStringLiteral(" Is Null And ");
    AppendDayRange(q, 票::开票日期, in.Start, in.End);
    q << QStringLiteral(" And (") << 票::收款日期 << QStringLiteral(">=");
    // Not collected by the end of the period: for a period ending 2025-06-30 the bound is the
    // start of 2025-07-01, and an uncollected bill also passes.
    q.dayStart(in.End.addDays(1));
    q << QStringLiteral(" Or ") << 票::收款日期 << QStringLiteral(" Is Null) And ");
    q.inList(行::收费项目代号, ItemCodes(in.Items));
    q << QStringLiteral(" And ") << 票::开票部门编号 << QStringLiteral("=");
    q.value(in.DeptCode);
    q << QStringLiteral(" And ");
    q.inList(类型::票据类型代号, in.InvoiceTypes);
    return q.build();
}

Query ParkingPlainScan(SqlDialect dialect, const ParkingInputs& in)
{
    QueryBuilder q(dialect);
    appendLineSum(q);
    // The parking scan has no bill-type join and no 退票日期 test, and it takes its period from the
    // collection day rather than the issue day.
    q << QStringLiteral(" Where ") << 票::作废日期 << QStringLiteral(" Is Null And ") << 票::内换日期
      << QStringLiteral(" Is Null And ");
    AppendDayRange(q, 票::收款日期, in.Start, in.End);
    q << QStringLiteral(" And ");
    q.inList(行::收费项目代号, ItemCodes(in.Items));
    q << QStringLiteral(" And ") << 票::开票部门编号 << QStringLiteral("=");
    q.value(in.DeptCode);
    return q.build();
}

bool GatherCheckInput(Connection& db, const QString& deptCode, int year, CheckBenchInput& in)
{
    in.deptCode = deptCode;
    const Result<QList<DepartmentItem>> departments = ReadDepartmentList(db);
    if (!succeeded("department list", departments))
        return false;
    const auto entry = std::find_if(departments->begin(), departments->end(),
                                    [&deptCode](const DepartmentItem& item) { return item.deptCode == deptCode; });
    // An unknown department makes the input fail without a message, as does empty check data
    // below, unlike the reads passed to succeeded.
    if (entry == departments->end())
        return false;
    in.officeCode = entry->officeCode;
    const Result<CheckInvoiceTypes> types = ReadCheckInvoiceTypes(db);
    if (!succeeded("bill types", types))
        return false;
    in.types = *types;
    const Result<CheckData> data = ReadCheckData(db, deptCode, in.officeCode, CheckPeriod{year, 1, 12}, in.types);
    if (!data || data->Items.isEmpty())
        return false;
    in.items = data->Items;
    for (const ChargeItem& item : in.items) {
        // Keeps each item code once, in first-seen order, even when several items share a code.
        if (!in.codes.contains(item.Code))
            in.codes << item.Code;
    }
    return true;
}

bool RunCheckTable(Connection& db, const CheckBenchInput& in, const CheckPeriod& period, int* rows)
{
    // The bill types are read again on each run rather than taken from in.types, so that read is
    // part of what a benchmark times.
    const Result<CheckInvoiceTypes> types = ReadCheckInvoiceTypes(db);
    if (!types)
        return false;
    const Result<CheckData> data = ReadCheckData(db, in.deptCode, in.officeCode, period, *types);
    if (!data)
        return false;
    *rows = BuildCheckTable(*data, period).rowCount();
    return true;
}

Query CheckPlainScan(SqlDialect dialect, const CheckBenchInput& in, const CheckPeriod& period)
{
    QueryBuilder q(dialect);
    appendLineSum(q);
    q << QStringLiteral(" Where ") << 票::开票部门编号 << QStringLiteral("=");
    q.value(in.deptCode);
    q << QStringLiteral(" And ") << 票::作废日期 << QStringLiteral(" Is Null And ");
    q.inList(单::票据类型编号, in.types.All);
    q << QStringLiteral(" And (");
    // Both month ranges lie within one year, so a period cannot cross a year end.
    q.monthRange(票::开票日期, period.Year, period.FirstMonth, period.Year, period.LastMonth);
    q << QStringLiteral(" Or ");
    q.monthRange(票::收款日期, period.Year, period.FirstMonth, period.Year, period.LastMonth);
    q << QStringLiteral(")");
    return q.build();
}

bool GatherTotalsInput(Connection& db, const QString& deptCode, const QDate& first, const QDate& last, TotalsInput& in)
{
    const Result<QList<DeptRecord>> records = ReadDepartmentRecords(db);
    const Result<QList<PercentRate>> rates = ReadTaxRates(db);
    if (!records || !rates || rates->isEmpty())
        return false;
    // An empty deptCode takes every node of the tree, otherwise only the matching node.
    // Departments is appended to and not cleared, so an unknown code leaves it empty when it
    // started empty, and the call returns false.
    for (const DeptNode& node : BuildDepartmentTree(*records)) {
        if (deptCode.isEmpty() || node.Code == deptCode)
            in.Departments.append({node.Code, node.Name});
    }
    in.Rates = *rates;
    in.StartDate = first;
    in.EndDate = last;
    return !in.Departments.isEmpty();
}

bool RunTotals(Connection& db, const TotalsInput& in)
{
    const Result<QList<DepartmentTotals>> totals = QueryDepartmentTotals(db, in);
    // The table is built only so that its cost is timed; the row count is thrown away.
    if (totals)
        (void)TotalsTable(in.Rates, *totals).rowCount();
    return totals.ok();
}

Query TotalsPlainScan(SqlDialect dialect, const TotalsInput& in)
{
    QStringList codes;
    for (const CheckedDepartment& d : in.Departments)
        codes << d.Code;
    QueryBuilder q(dialect);
    // Unlike appendLineSum, this scan starts from the bill, joins its lines on the same number
    // pair with no slip join, and sums the tax as well.
    q << QStringLiteral("Select Sum(") << 行::金额 << QStringLiteral("), Sum(") << 行::税额 << QStringLiteral(") From ") << 票::表
      << QStringLiteral(" Inner Join ") << 行::表 << QStringLiteral(" On ") << 票::票据编号 << QStringLiteral(" = ") << 行::票据编号
      << QStringLiteral(" And ") << 票::入库单编号 << QStringLiteral(" = ") << 行::入库单编号 << QStringLiteral(" Where ");
    q.dayRange(票::开票日期, in.StartDate, in.EndDate);
    q << QStringLiteral(" And ") << 票::被换票入库单编号 << QStringLiteral(" Is Null And ") << 票::被换票票据编号
      << QStringLiteral(" Is Null And ") << 票::作废日期 << QStringLiteral(" Is Null And ");
    q.inList(票::开票部门编号, codes);
    return q.build();
}

bool GatherSummaryInput(Connection& db, const QString& deptCode, const QDate& first, const QDate& last, SummaryInput& in)
{
    const Result<QList<OfficeEntry>> offices = ReadOfficeList(db);
    if (!offices)
        return false;
    in.start = first;
    in.end = last;
    for (const OfficeEntry& office : *offices) {
        // An empty deptCode takes every office, otherwise only offices whose department is
        // deptCode. Offices are appended, and the list is not cleared first.
        if (deptCode.isEmpty() || office.deptCode == deptCode)
            in.offices.append({office.code, office.name});
    }
    return !in.offices.isEmpty();
}

Query SummaryPlainScan(SqlDialect dialect, const SummaryInput& in)
{
    QStringList officeCodes;
    for (const SummaryOffice& office : in.offices)
        officeCodes << office.code;
    QueryBuilder q(dialect);
    // Count(*) comes first, as the summary benchmark prints value(0) as the number of lines
    // scanned.
    q << QStringLiteral("Select Count(*),Sum(") << 行::金额 << QStringLiteral(")");
    AppendOfficeLines(q);
    q << QStringLiteral(" Where ");
    // All offices go into one In list, while the report runs one query per office.
    q.inList(处::GYD_DH, officeCodes);
    q << QStringLiteral(" And ");
    AppendOpenAtEnd(q, in.start, in.end);
    return q.build();
}

double BenchTextWidth(const QString& text)
{
    // A fixed 100 per character, so column fitting depends only on text length and not on a font:
    // 小计 measures 200.
    return 100.0 * double(text.size());
}

} // namespace kestrune
