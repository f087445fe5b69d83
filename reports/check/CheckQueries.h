#pragma once

#include "db/Connection.h"
#include "db/Decimal.h"
#include "db/Result.h"
#include "reports/common/ChargeItem.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The queries of the invoice check table and the readers of their results. Every value is
// bound; charge-item names never enter SQL text; every column is qualified with its table.

// A rate of 税控盘收费项目设置 as stored: a percent number (13 means 13 %).
using SetupRate = FixedDecimal<6>;
// Partial sums of amounts as read, before the one rounding to cents of each figure.
using FineAmount = FixedDecimal<6>;

// The bill types of the check, each kind a list of codes in ascending code order.
struct CheckInvoiceTypes {
    QStringList All;      // every type with 定额 = 0 and 类别 '发票'
    QStringList Special;  // the name contains "增值税专用发票"
    QStringList Ordinary; // the name contains "增值税普通发票"
    QStringList Digital;  // the name is "全电发票" or "电子发票"
};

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

// The charge items set up for an office: one per distinct code, set-up rate, name,
// category and display name of its set-up rows (税控盘收费项目设置 with setupsfxm), ordered
// by code, then by rate. The items of a period are those of them invoiced in it.
Query OfficeItemsQuery(SqlDialect dialect, const QString& officeCode);
// Each row becomes a ChargeItem: the code, the cleaned name ("" for NULL) and the set-up
// rate rounded to two decimals of a percent, kept as a fraction (13 -> 0.13; NULL -> 0).
Result<ChargeItemList> ReadOfficeItems(Connection& connection, const Query& query);

// One set-up row of an item for the office: a line of the item counts once at this row's
// rate for every such row (nullopt: the row has no rate).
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

// The department's lines of one item, grouped by the issue month and the collection month
// of their bills.
struct PeriodLineGroup {
    QString IssueMonth;   // yyyymm; empty for a bill without an issue date
    QString CollectMonth; // yyyymm; empty while not collected
    QString Code;
    KindSums Special;
    KindSums Ordinary;
    KindSums Digital;
    FineAmount Amount;          // every line, for the handover
    FineAmount NotExchanged;    // the lines of bills not internally exchanged (pre-issued)
};

struct PeriodLinesInput {
    QString DeptCode;
    CheckPeriod Period;
    CheckInvoiceTypes Types;
};

// The one read of the lines the check needs: the department's valid lines of the check's
// bill types whose bill was issued or collected in the period, grouped by issue month,
// collection month and item code, with the sums of each invoice kind, of all lines and of
// the lines of bills not exchanged internally. Which codes are the period's items follows
// from the groups (those issued in the period), so the lines are read once for both.
Query PeriodLinesQuery(SqlDialect dialect, const PeriodLinesInput& input);
Result<QList<PeriodLineGroup>> ReadPeriodLines(Connection& connection, const Query& query);
