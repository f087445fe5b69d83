#pragma once

#include "db/Connection.h"
#include "db/Decimal.h"
#include "db/Result.h"
#include "reports/common/ChargeItem.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace kestrune {

// The queries of the invoice check table and the readers of their results. Every value is
// bound; charge-item names never enter SQL text; every column is qualified with its table.

// A rate of 税控盘收费项目设置 as stored: a percent number (13 means 13 %).
using SetupRate = FixedDecimal<6>;
// Partial sums of amounts as read, before the one rounding to cents of each figure.
using FineAmount = FixedDecimal<6>;

// The bill types of the check, each kind a list of codes in ascending code order. Every
// type of `All` is in exactly one of the three kinds (CheckInvoiceKind), so the invoice
// columns and the handover read the same bills.
struct CheckInvoiceTypes {
    QStringList All; // every type with 定额 = 0 and 类别 '发票'
    QStringList Special;
    QStringList Ordinary;
    QStringList Digital;
};

// The invoice column of the check a bill type's bills stand in, by the type's name (NULL
// reads as empty; compared as stored, no trimming):
// - a name containing "增值税专用发票" is Special, else one containing "增值税普通发票" is
//   Ordinary, else the names "全电发票" and "电子发票" are Electronic;
// - any other name goes by its words: containing "电子" or "全电" it is Electronic, else
//   containing "专用" Special, else Ordinary.
// Never Receipt: the check counts no receipts, and every invoice type has its column.
InvoiceKind CheckInvoiceKind(const QString& typeName);

// The period of a run: months `FirstMonth` to `LastMonth` of `Year`.
struct CheckPeriod {
    int Year = 0;
    int FirstMonth = 1;
    int LastMonth = 1;

    // The six-character key yyyymm of a month of the period.
    QString monthKey(int month) const;
};

Query CheckInvoiceTypesQuery(SqlDialect dialect);
// Reads the type lists; a failure leaves nothing half-read behind.
Result<CheckInvoiceTypes> ReadCheckInvoiceTypes(Connection& connection);

// The charge items set up for an office (税控盘收费项目设置 with setupsfxm), one per code
// however often the set-up names it, ordered by code: its name (the least of them, should
// setupsfxm name the code twice) and its lowest set-up rate (NULL counted 0). The items of
// a period are those of them whose lines the period's reads hold.
Query OfficeItemsQuery(SqlDialect dialect, const QString& officeCode);
// Each row becomes a ChargeItem: the code, the cleaned name ("" for NULL) and the lowest
// set-up rate rounded to two decimals of a percent, kept as a fraction (13 -> 0.13).
Result<ChargeItemList> ReadOfficeItems(Connection& connection, const Query& query);

// One set-up row of an item for the office (nullopt: the row has no rate). Which of an
// item's rows a line stands on is decided by CheckRateRows.
struct SetupRow {
    QString Code;
    std::optional<SetupRate> Rate;
};

// Every set-up row of the office, as many as there are.
Query OfficeSetupQuery(SqlDialect dialect, const QString& officeCode);
Result<QList<SetupRow>> ReadOfficeSetup(Connection& connection, const Query& query);

// The sums of one kind of invoice over some lines: NULL in SQL (no line, or no amount)
// is kept apart from zero, as the check shows a NULL amount as 0.00 but its tax as it is.
struct KindSums {
    std::optional<FineAmount> Amount; // Sum(金额): nothing when no line has an amount
    std::optional<FineAmount> Tax;    // Sum of 税额, NULL counted 0: nothing when no line

    KindSums& operator+=(const KindSums& other);
};

// What one month gathers for one charge item from the department's valid lines of the
// check's bill types. A month's read gives two kinds of rows:
// - lines of bills issued in the month (IssuedInMonth): the sums of each invoice kind, the
//   handover of those collected in the same month, and the open pre-issued amount (bills
//   not collected by the month's end);
// - lines collected in the month of bills issued in an earlier month: their handover and
//   the pre-issued amount collected.
// Bills exchanged internally count as any other bill, on both sides of the check. Each row
// holds the lines of one item code at one line rate (票据开票数据.税率).
struct MonthLineSums {
    QString Month; // yyyymm
    QString Code;
    std::optional<SetupRate> LinePercent; // the lines' own rate as a percent; nothing for NULL
    bool IssuedInMonth = false;
    KindSums Special;
    KindSums Ordinary;
    KindSums Digital;
    std::optional<FineAmount> Handover; // nothing when no line was handed over
    FineAmount Uncollected;             // 当月未收预开 (rows of bills issued in the month)
    FineAmount Collected;               // 当月收预开票 (rows of bills issued earlier)
};

struct MonthLinesInput {
    QString DeptCode;
    int Year = 0;
    int Month = 1;
    CheckInvoiceTypes Types;
};

// The read of one month of the check: the two kinds of rows above, grouped by item code
// and line rate.
// Each part is a range on the stored issue or collection date, so an index of the
// department with that date serves it, and no month is computed from a date. A month per
// query keeps the bound values of the bill-type lists well under a server's limit.
Query MonthLinesQuery(SqlDialect dialect, const MonthLinesInput& input);
// The rows of a month's read, each tagged with `month` (yyyymm).
Result<QList<MonthLineSums>> ReadMonthLines(Connection& connection, const Query& query, const QString& month);
// The same from a read already run (a statement run once per month).
Result<QList<MonthLineSums>> ReadMonthLines(ResultSet& rows, const QString& month);

} // namespace kestrune
