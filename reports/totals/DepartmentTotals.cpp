#include "reports/totals/DepartmentTotals.h"

#include "db/RowReader.h"
#include "db/Schema.h"

#include <QHash>

#include <algorithm>

namespace kestrune {

namespace {

namespace 票 = schema::票据;
namespace 行 = schema::票据开票数据;
namespace 税控 = schema::税控盘收费项目设置;

// Values each department binds: its code (selected and tested) and the period's two ends.
// A query of 2,000 values thus has 500 parts, as many as SQLite allows in one compound select.
constexpr int kValuesPerDepartment = 4;

// One select per department of [first, first + count), joined by Union All: the lines of the
// department's bills issued in the period, summed by line rate. Each part reads one
// department's bills through the index on (开票部门编号, 开票日期) and groups only them.
Query composeChunk(SqlDialect dialect, const TotalsInput& in, qsizetype first, qsizetype count)
{
    QueryBuilder q(dialect);
    for (qsizetype k = 0; k < count; ++k) {
        const QString& code = in.Departments[first + k].Code;
        q << (k == 0 ? QStringLiteral("Select ") : QStringLiteral(" Union All Select "));
        q.value(code);
        q << QStringLiteral(" As Code, ") << 行::税率 << QStringLiteral(", Sum(") << 行::金额 << QStringLiteral("), Sum(")
          << 行::税额 << QStringLiteral(") From ") << 票::表 << QStringLiteral(" Inner Join ") << 行::表 << QStringLiteral(" On ")
          << 票::票据编号 << QStringLiteral(" = ") << 行::票据编号 << QStringLiteral(" And ") << 票::入库单编号
          << QStringLiteral(" = ") << 行::入库单编号 << QStringLiteral(" Where ") << 票::开票部门编号 << QStringLiteral(" = ");
        q.value(code);
        q << QStringLiteral(" And ");
        q.dayRange(票::开票日期, in.StartDate, in.EndDate);
        // Voided bills and bills issued in place of another one do not count.
        q << QStringLiteral(" And ") << 票::被换票入库单编号 << QStringLiteral(" Is Null And ") << 票::被换票票据编号
          << QStringLiteral(" Is Null And ") << 票::作废日期 << QStringLiteral(" Is Null Group By ") << 行::税率;
    }
    return q.build();
}

// A group's sum as the database gives it, kept to six places, so that the sums of the stored
// rates of one column add up exactly before the cell is rounded.
using ExactAmount = FixedDecimal<6>;

struct ExactSums {
    std::optional<ExactAmount> WithTax;
    std::optional<ExactAmount> Tax;
};

std::optional<Money> toCents(const std::optional<ExactAmount>& sum)
{
    if (!sum)
        return std::nullopt;
    return Money::fromUnits(ExactAmount::roundedDivision(sum->units(), ExactAmount::scale() / Money::scale()));
}

TableColumn column(const QString& title, const QString& caption, int width, bool single, int group)
{
    TableColumn c;
    c.Captions = {title, caption};
    c.Width = width;
    c.Single = single;
    c.Group = group;
    return c;
}

} // namespace

Query TaxRateQuery(SqlDialect dialect)
{
    QueryBuilder q(dialect);
    q << QStringLiteral("Select Distinct ") << 税控::税率 << QStringLiteral(" From ") << 税控::表 << QStringLiteral(" Where ")
      << 税控::税率 << QStringLiteral(" <> 0 Order By ") << 税控::税率;
    return q.build();
}

Result<QList<PercentRate>> ReadTaxRates(Connection& connection)
{
    QList<PercentRate> rates;
    const Status read = ReadEachRow(connection, TaxRateQuery(connection.dialect()), kListQueryTimeout,
                                    [&](const ResultSet& row) {
                                        // Ascending in the database, so rates equal once rounded follow each other.
                                        const PercentRate rate = PercentRate::fromVariant(row.value(0));
                                        if (!rate.isZero() && (rates.isEmpty() || rates.last() != rate))
                                            rates.append(rate);
                                    });
    if (!read)
        return read.error();
    return rates;
}

QString TaxRateCaption(PercentRate rate)
{
    return rate.toPlainString() + QStringLiteral("%税率");
}

std::optional<int> RateColumnOf(const QVariant& lineRate, const QList<PercentRate>& rates)
{
    if (lineRate.isNull())
        return std::nullopt;
    // A fraction held to six decimal places is the percent held to four: the same units.
    static_assert(Rate::places == PercentRate::places + 2);
    const PercentRate percent = PercentRate::fromUnits(Rate::fromVariant(lineRate).units());
    const auto found = std::find(rates.begin(), rates.end(), percent);
    if (found == rates.end())
        return std::nullopt;
    return int(found - rates.begin());
}

std::optional<Money> RateSums::WithoutTax() const
{
    const Money difference = WithTax.value_or(Money()) - Tax.value_or(Money());
    if (difference.isZero())
        return std::nullopt;
    return difference;
}

QList<Query> ComposeTotalsQueries(SqlDialect dialect, const TotalsInput& input)
{
    const qsizetype perQuery = std::max(input.MaxBoundValues / kValuesPerDepartment, 1);
    QList<Query> queries;
    for (qsizetype first = 0; first < input.Departments.size(); first += perQuery)
        queries.append(composeChunk(dialect, input, first, std::min(perQuery, input.Departments.size() - first)));
    return queries;
}

Result<QList<DepartmentTotals>> QueryDepartmentTotals(Connection& connection, const TotalsInput& input)
{
    QList<DepartmentTotals> totals;
    QHash<QString, int> indexOf;
    for (const CheckedDepartment& d : input.Departments) {
        indexOf.insert(d.Code, int(totals.size()));
        totals.append({d.Code, d.Name, QList<RateSums>(input.Rates.size())});
    }
    // Several stored rates can fall in one column (0.015 and 0.0150000049 are both 1.5 %):
    // their groups' sums are added exactly and each cell is rounded to cents once, at the end.
    QList<QList<ExactSums>> exact(totals.size(), QList<ExactSums>(input.Rates.size()));
    const auto add = [](std::optional<ExactAmount>& sum, const QVariant& value) {
        if (!value.isNull())
            sum = sum.value_or(ExactAmount()) + ExactAmount::fromVariant(value);
    };
    for (const Query& query : ComposeTotalsQueries(connection.dialect(), input)) {
        const Status read = ReadEachRow(connection, query, kReportQueryTimeout, [&](const ResultSet& row) {
            const auto department = indexOf.constFind(row.value(0).toString());
            const std::optional<int> rate = RateColumnOf(row.value(1), input.Rates);
            if (department == indexOf.constEnd() || !rate)
                return;
            ExactSums& sums = exact[*department][*rate];
            add(sums.WithTax, row.value(2));
            add(sums.Tax, row.value(3));
        });
        if (!read)
            return read.error();
    }
    for (qsizetype k = 0; k < totals.size(); ++k) {
        for (qsizetype i = 0; i < input.Rates.size(); ++i) {
            totals[k].Rates[i].WithTax = toCents(exact[k][i].WithTax);
            totals[k].Rates[i].Tax = toCents(exact[k][i].Tax);
        }
    }
    return totals;
}

ReportTable TotalsTableHeader(const QList<PercentRate>& rates)
{
    ReportTable table;
    table.setHeaderRowCount(2);
    table.setFixedColumnCount(2);
    table.appendColumn(column(QStringLiteral("序"), QStringLiteral("序"), 500, true, -1));
    table.appendColumn(column(QStringLiteral("开票部门"), QStringLiteral("开票部门"), 3000, true, -1));
    static const QString captions[3] = {QStringLiteral("含税金额"), QStringLiteral("税额"), QStringLiteral("不含税金额")};
    for (int i = 0; i < rates.size(); ++i) {
        for (const QString& caption : captions) {
            TableColumn amount = column(TaxRateCaption(rates[i]), caption, 1300, false, i);
            amount.Export = ExportCellKind::Amount;
            table.appendColumn(amount);
        }
    }
    TableColumn last = column(QString(), QString(), 0, true, -1);
    last.Hidden = true;
    table.appendColumn(last);
    return table;
}

ReportTable TotalsTable(const QList<PercentRate>& rates, const QList<DepartmentTotals>& departments)
{
    ReportTable table = TotalsTableHeader(rates);
    const int n = int(rates.size());
    QList<Money> sums(3 * n);
    for (int k = 0; k < departments.size(); ++k) {
        const DepartmentTotals& d = departments[k];
        TableRow row;
        // The two frozen columns show their body cells as data cells do: numbers to the
        // right, text to the left.
        row.set(TotalsColumn::Serial, QString::number(k + 1)).Align = GridAlign::General;
        row.set(TotalsColumn::Department, d.Name).Align = GridAlign::General;
        for (int i = 0; i < n; ++i) {
            const RateSums sumsOfRate = d.Rates.value(i);
            const std::optional<Money> cells[3] = {sumsOfRate.WithTax, sumsOfRate.Tax, sumsOfRate.WithoutTax()};
            for (int j = 0; j < 3; ++j) {
                if (!cells[j])
                    continue;
                row.setAmount(TotalsColumn::withTax(i) + j, *cells[j]);
                sums[3 * i + j] += *cells[j];
            }
        }
        table.appendRow(std::move(row));
    }
    TableRow total;
    total.Kind = RowKind::Total;
    total.set(TotalsColumn::Department, QStringLiteral("合计")).Align = GridAlign::General;
    for (int c = 0; c < 3 * n; ++c)
        total.setAmount(TotalsColumn::FirstRate + c, sums[c]);
    table.appendRow(std::move(total));
    return table;
}

} // namespace kestrune
