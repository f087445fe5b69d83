// The invoicing totals by department and tax rate on a generated charging database of
// 1,000,000 invoice lines: a run over the whole year 2025 with every department of the tree
// checked (the grouped query and the report table) against
//   - the plain scan of the same lines: one Sum over the same joins and filters, and
//   - one query per department and rate, each testing the issue day as text, as the report
//     was first laid out (goal: the run 10 times faster),
// and a one-month run against a one-quarter run (goal: at most half its time).
// Each repetition times the run and its anchor back to back, alternating which goes first;
// the ratio printed is the median of the per-repetition ratios (the machine is shared and
// noisy).
//
// The run reads the checked departments' lines of the period once, through the index on
// (开票部门编号, 开票日期): its cost grows with the lines of the period (shown by the
// quarter, half-year and year runs), not with the number of rates. The per-department and
// per-rate queries cost k × n passes, each over every bill of its department.
//
// Usage: bench_totals [database path]
// Without a file at the path the database is generated there first and reused afterwards.

#include "bench/support/BenchDatabase.h"
#include "bench/support/DateText.h"
#include "bench/support/Interleaved.h"
#include "bench/support/ReportBench.h"
#include "db/Connection.h"
#include "db/Query.h"
#include "db/RowReader.h"
#include "db/Schema.h"
#include "reports/totals/DepartmentTotals.h"
#include "tools/gendb/Generator.h"

#include <QCoreApplication>

#include <cstdio>

using namespace kestrune;

namespace {

namespace 票 = schema::票据;
namespace 行 = schema::票据开票数据;

const QString kDatabase = QStringLiteral("/tmp/kestrune-bench-vat-1m-lines-40-items.sqlite");
constexpr int kRepetitions = 7;
constexpr int kSlowRepetitions = 3;

// One department and one rate: the day as text between the two days, the line rate equal
// to the set-up rate divided by 100 and rounded to two places.
Query perDepartmentAndRate(SqlDialect dialect, const QString& dept, PercentRate rate, const TotalsInput& in)
{
    QueryBuilder q(dialect);
    q << QStringLiteral("Select Sum(") << 行::金额 << QStringLiteral("), Sum(") << 行::税额 << QStringLiteral(") From ") << 票::表
      << QStringLiteral(" Inner Join ") << 行::表 << QStringLiteral(" On ") << 票::票据编号 << QStringLiteral(" = ") << 行::票据编号
      << QStringLiteral(" And ") << 票::入库单编号 << QStringLiteral(" = ") << 行::入库单编号 << QStringLiteral(" Where ");
    bench::dayOf(q, 票::开票日期) << QStringLiteral(" Between ");
    bench::day(q, in.StartDate);
    q << QStringLiteral(" And ");
    bench::day(q, in.EndDate);
    q << QStringLiteral(" And ") << 票::被换票入库单编号 << QStringLiteral(" Is Null And ") << 票::被换票票据编号
      << QStringLiteral(" Is Null And ") << 票::作废日期 << QStringLiteral(" Is Null And ") << 行::税率 << QStringLiteral(" = ");
    q.value(PercentRate::fromUnits(rate.units() / 100).rounded(2).toDouble());
    q << QStringLiteral(" And ") << 票::开票部门编号 << QStringLiteral(" = ");
    q.value(dept);
    return q.build();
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
    TotalsInput year;
    if (!GatherTotalsInput(db, QString(), QDate(2025, 1, 1), QDate(2025, 12, 31), year)) {
        std::fprintf(stderr, "no departments or no rates\n");
        return 1;
    }
    qsizetype yearLines = 0;
    {
        QueryBuilder count(db.dialect());
        count << QStringLiteral("Select Count(*) From ") << 票::表 << QStringLiteral(" Inner Join ") << 行::表
              << QStringLiteral(" On ") << 票::票据编号 << QStringLiteral(" = ") << 行::票据编号 << QStringLiteral(" And ")
              << 票::入库单编号 << QStringLiteral(" = ") << 行::入库单编号 << QStringLiteral(" Where ");
        count.dayRange(票::开票日期, year.StartDate, year.EndDate);
        const Status read = ReadEachRow(db, count.build(), kReportQueryTimeout,
                                        [&yearLines](const ResultSet& n) { yearLines = n.value(0).toLongLong(); });
        if (!read) {
            std::fprintf(stderr, "the lines cannot be counted: %s\n", qPrintable(read.error().description));
            return 1;
        }
    }
    std::printf("%lld departments, %lld rates, %s to %s: %lld invoice lines issued\n",
                static_cast<long long>(year.Departments.size()), static_cast<long long>(year.Rates.size()),
                qPrintable(year.StartDate.toString(Qt::ISODate)), qPrintable(year.EndDate.toString(Qt::ISODate)),
                static_cast<long long>(yearLines));

    bool failed = false;
    const auto runReport = [&](const TotalsInput& in) { return RunTotals(db, in); };

    // The run against the plain scan, back to back.
    const Query scan = TotalsPlainScan(db.dialect(), year);
    Interleaved c = CompareInterleaved([&] { return runReport(year); }, [&] { return ReadAll(db, scan); }, kRepetitions);
    PrintRatio("totals, year", "plain scan", c, "<= 2");
    failed = failed || c.failed;
    const QList<Query> grouped = ComposeTotalsQueries(db.dialect(), year);
    c = CompareInterleaved(
        [&] {
            bool ok = true;
            for (const Query& q : grouped)
                ok = ReadAll(db, q) && ok;
            return ok;
        },
        [&] { return ReadAll(db, scan); }, kRepetitions);
    PrintRatio("  its query alone", "plain scan", c);
    failed = failed || c.failed;

    // The run against one query per department and rate, back to back.
    const qsizetype oldQueries = year.Departments.size() * year.Rates.size();
    c = CompareInterleaved([&] { return runReport(year); },
                           [&] {
                               bool ok = true;
                               for (const CheckedDepartment& d : year.Departments) {
                                   for (PercentRate rate : year.Rates)
                                       ok = ReadAll(db, perDepartmentAndRate(db.dialect(), d.Code, rate, year)) && ok;
                               }
                               return ok;
                           },
                           kSlowRepetitions);
    PrintSpeedUp("totals, year", "first layout", c, ">= 10");
    std::printf("  first layout: %lld queries, one per department and rate\n", static_cast<long long>(oldQueries));
    failed = failed || c.failed;

    // How the run grows with the period.
    for (const int months : {3, 6, 12}) {
        TotalsInput in = year;
        in.EndDate = year.StartDate.addMonths(months).addDays(-1);
        const Query periodScan = TotalsPlainScan(db.dialect(), in);
        c = CompareInterleaved([&] { return runReport(in); }, [&] { return ReadAll(db, periodScan); }, kRepetitions);
        const QByteArray what = QStringLiteral("totals, %1 months").arg(months).toLatin1();
        PrintRatio(what.constData(), "plain scan", c);
        failed = failed || c.failed;
    }
    TotalsInput quarter = year;
    quarter.StartDate = QDate(2025, 4, 1);
    quarter.EndDate = QDate(2025, 6, 30);
    TotalsInput month = quarter;
    month.EndDate = QDate(2025, 4, 30);
    c = CompareInterleaved([&] { return runReport(month); }, [&] { return runReport(quarter); }, kRepetitions);
    PrintRatio("totals, one month", "quarter", c, "<= 0.5");
    failed = failed || c.failed;
    if (failed)
        std::printf("FAILED\n");
    return failed ? 1 : 0;
}
