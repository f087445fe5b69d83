#pragma once

#include "db/Connection.h"
#include "db/Decimal.h"
#include "db/Query.h"
#include "db/Result.h"
#include "reports/common/ReportTable.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace kestrune {

// The invoicing totals by department and tax rate: for each checked department and each
// tax rate set up on the tax-control devices, the amount with tax, the tax and the amount
// without tax of the bills issued in a date range. No widget code here: the window gathers
// the inputs, calls QueryDepartmentTotals and shows TotalsTable.

// A tax rate as set up, in percent, exact to four decimal places (13 is 13 %).
using PercentRate = FixedDecimal<4>;

// The distinct rates other than 0 of 税控盘收费项目设置, ascending.
Query TaxRateQuery(SqlDialect dialect);
// Runs it. Rates equal at four decimal places are one rate, and a rate that rounds to 0 is
// left out, as a rate of 0 is.
Result<QList<PercentRate>> ReadTaxRates(Connection& connection);

// The caption of a rate's column group: the rate's shortest text, "%", "税率" ("13%税率",
// "1.5%税率").
QString TaxRateCaption(PercentRate rate);

// The column of a line rate (a fraction, as 票据开票数据.税率 holds it): the index in
// `rates` of the rate equal to the fraction times 100 rounded half away from zero to four
// decimal places; nothing for NULL or a rate not set up.
std::optional<int> RateColumnOf(const QVariant& lineRate, const QList<PercentRate>& rates);

// A checked department: its code and name as the tree keeps them.
struct CheckedDepartment {
    QString Code;
    QString Name;
};

struct TotalsInput {
    QList<CheckedDepartment> Departments; // in the tree's order; codes distinct
    QDate StartDate;                      // invoicing days, both included
    QDate EndDate;
    QList<PercentRate> Rates;
    // The most values one query may bind; a longer department list is split.
    int MaxBoundValues = 2000;
};

// The sums of one department under one rate; nothing where no line (or no line with a
// value in the column) matched.
struct RateSums {
    std::optional<Money> WithTax; // Sum(票据开票数据.金额)
    std::optional<Money> Tax;     // Sum(票据开票数据.税额)

    // 含税金额 less 税额 (an empty one counts 0); nothing when the difference is 0.
    std::optional<Money> WithoutTax() const;

    friend bool operator==(const RateSums&, const RateSums&) = default;
};

struct DepartmentTotals {
    QString Code;
    QString Name;
    QList<RateSums> Rates; // one per rate of the input, in its order
};

// The queries of a run: for each chunk of departments one query, a Union All of one select
// per department summing the lines of its bills issued in the period (neither voided nor
// issued in place of another bill) by line rate. Each select names its department by the
// very code bound, while the database compares that code with the bills' by its own rules.
// No query binds more than input.MaxBoundValues values (four per department).
QList<Query> ComposeTotalsQueries(SqlDialect dialect, const TotalsInput& input);

// Runs the queries and gives one entry per department, in the input's order. The sums of
// all stored rates that fall in one column are added to six places and the cell is rounded
// to cents once. A failure of any query fails the whole run: nothing partial is returned.
Result<QList<DepartmentTotals>> QueryDepartmentTotals(Connection& connection, const TotalsInput& input);

// Columns of the totals table for n rates: 序, 开票部门, three per rate, a hidden last one.
namespace TotalsColumn {
enum : int { Serial = 0, Department = 1, FirstRate = 2 };
inline int withTax(int rate) { return FirstRate + 3 * rate; }
inline int tax(int rate) { return FirstRate + 3 * rate + 1; }
inline int withoutTax(int rate) { return FirstRate + 3 * rate + 2; }
inline int count(int rates) { return 3 * rates + 3; }
} // namespace TotalsColumn

// The table with its two header rows and no body: 序 and 开票部门 (frozen), then per rate
// its caption over 含税金额, 税额 and 不含税金额, then an empty hidden column.
ReportTable TotalsTableHeader(const QList<PercentRate>& rates);

// The header and one row per department (serial from 1, name, the rate cells: empty where
// nothing matched, 不含税金额 empty when 0), then the 合计 row (RowKind::Total) with the
// column sums, "0.00" where nothing was summed.
ReportTable TotalsTable(const QList<PercentRate>& rates, const QList<DepartmentTotals>& departments);

} // namespace kestrune
