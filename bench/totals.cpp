// The invoicing totals by department and tax rate on a generated charging database of
// 1,000,000 invoice lines: a run over the whole year 2025 with every department of the tree
// checked (the grouped query and the report table) against
//   - the plain scan of the same lines: one Sum over the same joins and filters, and
//   - one query per department and rate, each testing the issue day as text, as the report
//     was first laid out.
// Each repetition times the run and its anchor back to back; the ratio printed is the
// median of the per-repetition ratios (the machine is shared and noisy).
//
// The run reads the checked departments' lines of the period once, through the index on
// (开票部门编号, 开票日期): its cost grows with the lines of the period (shown by the
// quarter, half-year and year runs), not with the number of rates. The per-department and
// per-rate queries cost k × n passes, each over every bill of its department.
//
// Usage: bench_totals [database path]
// Without a file at the path the database is generated there first and reused afterwards.

#include "bench/support/BenchDatabase.h"
#include "db/Connection.h"
#include "db/Query.h"
#include "db/Schema.h"
#include "reports/totals/DepartmentTotals.h"
#include "reports/totals/DepartmentTree.h"
#include "tools/gendb/Generator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace kestrune;

namespace {

namespace 票 = schema::票据;
namespace 行 = schema::票据开票数据;

const QString kDatabase = QStringLiteral("/tmp/kestrune-bench-vat-1m-lines-40-items.sqlite");
constexpr int kRepetitions = 7;
constexpr int kSlowRepetitions = 3;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

template <typename Work>
double milliseconds(Work work)
{
    QElapsedTimer clock;
    clock.start();
    work();
    return double(clock.nsecsElapsed()) / 1e6;
}

// The same lines as the run reads, summed once.
Query plainScan(SqlDialect dialect, const TotalsInput& in)
{
    QStringList codes;
    for (const CheckedDepartment& d : in.Departments)
        codes << d.Code;
    QueryBuilder q(dialect);
    q << QStringLiteral("Select Sum(") << 行::金额 << QStringLiteral("), Sum(") << 行::税额 << QStringLiteral(") From ") << 票::表
      << QStringLiteral(" Inner Join ") << 行::表 << QStringLiteral(" On ") << 票::票据编号 << QStringLiteral(" = ") << 行::票据编号
      << QStringLiteral(" And ") << 票::入库单编号 << QStringLiteral(" = ") << 行::入库单编号 << QStringLiteral(" Where ");
    q.dayRange(票::开票日期, in.StartDate, in.EndDate);
    q << QStringLiteral(" And ") << 票::被换票入库单编号 << QStringLiteral(" Is Null And ") << 票::被换票票据编号
      << QStringLiteral(" Is Null And ") << 票::作废日期 << QStringLiteral(" Is Null And ");
    q.inList(票::开票部门编号, codes);
    return q.build();
}

// One department and one rate: the day as text between the two days, the line rate equal
// to the set-up rate divided by 100 and rounded to two places.
Query perDepartmentAndRate(SqlDialect dialect, const QString& dept, PercentRate rate, const TotalsInput& in)
{
    QueryBuilder q(dialect);
    q << QStringLiteral("Select Sum(") << 行::金额 << QStringLiteral("), Sum(") << 行::税额 << QStringLiteral(") From ") << 票::表
      << QStringLiteral(" Inner Join ") << 行::表 << QStringLiteral(" On ") << 票::票据编号 << QStringLiteral(" = ") << 行::票据编号
      << QStringLiteral(" And ") << 票::入库单编号 << QStringLiteral(" = ") << 行::入库单编号 << QStringLiteral(" Where ");
    q.dayOf(票::开票日期) << QStringLiteral(" Between ");
    q.day(in.StartDate);
    q << QStringLiteral(" And ");
    q.day(in.EndDate);
    q << QStringLiteral(" And ") << 票::被换票入库单编号 << QStringLiteral(" Is Null And ") << 票::被换票票据编号
      << QStringLiteral(" Is Null And ") << 票::作废日期 << QStringLiteral(" Is Null And ") << 行::税率 << QStringLiteral(" = ");
    q.value(PercentRate::fromUnits(rate.units() / 100).rounded(2).toDouble());
    q << QStringLiteral(" And ") << 票::开票部门编号 << QStringLiteral(" = ");
    q.value(dept);
    return q.build();
}

bool readAll(Connection& db, const Query& query, qsizetype* rows = nullptr)
{
    ResultSet result(db, query);
    qsizetype n = 0;
    while (result.next())
        ++n;
    if (rows)
        *rows = n;
    return result.ok();
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    Connection db;
    const BenchDatabase database{BenchDatabasePath(argc, argv, kDatabase), {.lines = 1000000, .chargeItems = 40}, false};
    if (!OpenBenchDatabase(db, database))
        return 1;

    // Every department of the tree, checked; the rates as the window loads them.
    const Result<QList<DeptRecord>> records = ReadDepartmentRecords(db);
    const Result<QList<PercentRate>> rates = ReadTaxRates(db);
    if (!records || !rates || rates->isEmpty()) {
        std::fprintf(stderr, "no departments or no rates\n");
        return 1;
    }
    TotalsInput year;
    for (const DeptNode& node : BuildDepartmentTree(*records))
        year.Departments.append({node.Code, node.Name});
    year.Rates = *rates;
    year.StartDate = QDate(2025, 1, 1);
    year.EndDate = QDate(2025, 12, 31);
    qsizetype yearLines = 0;
    {
        QueryBuilder count(db.dialect());
        count << QStringLiteral("Select Count(*) From ") << 票::表 << QStringLiteral(" Inner Join ") << 行::表
              << QStringLiteral(" On ") << 票::票据编号 << QStringLiteral(" = ") << 行::票据编号 << QStringLiteral(" And ")
              << 票::入库单编号 << QStringLiteral(" = ") << 行::入库单编号 << QStringLiteral(" Where ");
        count.dayRange(票::开票日期, year.StartDate, year.EndDate);
        ResultSet n(db, count.build());
        if (n.next())
            yearLines = n.value(0).toLongLong();
    }
    std::printf("%lld departments, %lld rates, %s to %s: %lld invoice lines issued\n",
                static_cast<long long>(year.Departments.size()), static_cast<long long>(year.Rates.size()),
                qPrintable(year.StartDate.toString(Qt::ISODate)), qPrintable(year.EndDate.toString(Qt::ISODate)),
                static_cast<long long>(yearLines));

    bool failed = false;
    const auto runReport = [&](const TotalsInput& in) {
        const Result<QList<DepartmentTotals>> totals = QueryDepartmentTotals(db, in);
        failed = failed || !totals;
        if (totals)
            (void)TotalsTable(in.Rates, *totals).rowCount();
    };

    // The run against the plain scan, back to back.
    const Query scan = plainScan(db.dialect(), year);
    runReport(year); // warms the page cache
    failed = failed || !readAll(db, scan);
    std::vector<double> runMs, scanMs, ratios;
    for (int i = 0; i < kRepetitions; ++i) {
        runMs.push_back(milliseconds([&] { runReport(year); }));
        scanMs.push_back(milliseconds([&] { failed = failed || !readAll(db, scan); }));
        ratios.push_back(runMs.back() / scanMs.back());
    }
    std::printf("year run        %9.1f ms   plain scan %9.1f ms   ratio %.2f (median of %d; goal <= 2)\n", median(runMs),
                median(scanMs), median(ratios), kRepetitions);
    {
        const QList<Query> grouped = ComposeTotalsQueries(db.dialect(), year);
        std::vector<double> queryMs, queryRatios;
        for (int i = 0; i < kRepetitions; ++i) {
            queryMs.push_back(milliseconds([&] {
                for (const Query& q : grouped)
                    failed = failed || !readAll(db, q);
            }));
            queryRatios.push_back(queryMs.back() / milliseconds([&] { failed = failed || !readAll(db, scan); }));
        }
        std::printf("  its query alone %7.1f ms   ratio %.2f\n", median(queryMs), median(queryRatios));
    }

    // The run against one query per department and rate, back to back.
    std::vector<double> oldMs, oldRatios;
    const qsizetype oldQueries = year.Departments.size() * year.Rates.size();
    for (int i = 0; i < kSlowRepetitions; ++i) {
        const double run = milliseconds([&] { runReport(year); });
        oldMs.push_back(milliseconds([&] {
            for (const CheckedDepartment& d : year.Departments) {
                for (PercentRate rate : year.Rates)
                    failed = failed || !readAll(db, perDepartmentAndRate(db.dialect(), d.Code, rate, year));
            }
        }));
        oldRatios.push_back(oldMs.back() / run);
    }
    std::printf("%lld queries, one per department and rate %9.1f ms   %.1f times the run (median of %d)\n",
                static_cast<long long>(oldQueries), median(oldMs), median(oldRatios), kSlowRepetitions);

    // How the run grows with the period.
    for (const int months : {3, 6, 12}) {
        TotalsInput in = year;
        in.EndDate = year.StartDate.addMonths(months).addDays(-1);
        runReport(in);
        std::vector<double> ms;
        for (int i = 0; i < kRepetitions; ++i)
            ms.push_back(milliseconds([&] { runReport(in); }));
        std::printf("run over %2d months %9.1f ms\n", months, median(ms));
    }
    if (failed)
        std::printf("FAILED\n");
    return failed ? 1 : 0;
}
