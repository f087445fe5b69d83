// The pre-issued invoice summary on a generated charging database of 1,000,000 invoice
// lines and 40 charge items:
//  - the summary run over the whole year 2025 with every office ticked (one grouped query
//    per office, rows, subtotals, total, column fitting), against a plain scan of the same
//    lines (one Sum over the same joins and filters for all offices);
//  - the drill-down of the largest office 小计 row (every line of that office, with its
//    periods condensed), against a plain read of the same lines (its query, every value).
// Both grow linearly with the open lines of the period: the summary costs one read of the
// ticked offices' rows, then one grouped query per office over the bills of the departments
// its rows name in the period (the index on issuing department and issue day) plus one row
// per office and item; the detail one query and one row per line.
// Against the summary as first laid out (the same query per office, the days compared as
// yyyymmdd text, so that every bill of the office's department is read whatever the
// period) the goal is a speed-up of 10; a one-month summary against a one-quarter one
// (goal: at most half its time).
// Each repetition times the report and its anchor back to back, alternating which goes
// first; the median of the per-repetition ratios is printed with the median times.
//
// Usage: bench_preissued_summary [database path]
// Without a file at the path the database is generated there first and reused afterwards
// (the same file as bench_vat_detail's). Its statistics are gathered once (ANALYZE).

#include "bench/support/BenchDatabase.h"
#include "bench/support/DateText.h"
#include "bench/support/Interleaved.h"
#include "bench/support/ReportBench.h"
#include "db/Connection.h"
#include "db/Query.h"
#include "db/RowReader.h"
#include "db/Schema.h"
#include "reports/summary/PreInvoiceDetail.h"
#include "reports/summary/PreInvoiceSummary.h"
#include "tools/gendb/Generator.h"

#include <QCoreApplication>

#include <cstdio>
#include <functional>

using namespace kestrune;

namespace {

namespace 票 = schema::票据;

const QString kDatabase = QStringLiteral("/tmp/kestrune-bench-vat-1m-lines-40-items.sqlite");
const QDate kFirstDay(2025, 1, 1);
const QDate kLastDay(2025, 12, 31);
constexpr int kRepetitions = 7;

// Times `report` against `anchor` (see Interleaved.h) and prints the ratio, or the speed-up
// over the anchor; false when a run failed.
bool compare(const char* what, const std::function<void()>& report, const std::function<void()>& anchor,
             const char* anchorName, const char* goal = nullptr, bool speedUp = false)
{
    const Interleaved c = CompareInterleavedSteps(report, anchor, kRepetitions);
    (speedUp ? PrintSpeedUp : PrintRatio)(what, anchorName, c, goal);
    return !c.failed;
}

// The summary query of one office as first laid out: the days compared as yyyymmdd text.
Query firstSummaryQuery(SqlDialect dialect, const QString& officeCode, const QDate& start, const QDate& end)
{
    QueryBuilder q(dialect);
    q << QStringLiteral("Select 设置管理处.GYD_DH,设置管理处.GYD_Name,SetupSFXM.DH,SetupSFXM.XM,Sum(票据开票数据.金额) As JE,"
                        "Sum(Case When 票据开票数据.税额 Is Null Then 票据开票数据.金额 Else 票据开票数据.金额-票据开票数据.税额 End) As SR"
                        " From 票据 Inner Join 票据开票数据 On 票据.ID=票据开票数据.票据id Inner Join 设置管理处 On"
                        " 票据.开票部门编号=设置管理处.对应部门代号 Inner Join SetupSFXM On 票据开票数据.收费项目代号=SetupSFXM.DH"
                        " Where 设置管理处.GYD_DH=");
    q.value(officeCode);
    q << QStringLiteral(" And ");
    bench::dayOf(q, 票::开票日期) << QStringLiteral(" Between ");
    bench::day(q, start) << QStringLiteral(" And ");
    bench::day(q, end) << QStringLiteral(" And (");
    bench::dayOf(q, 票::收款日期) << QStringLiteral(">");
    bench::day(q, end) << QStringLiteral(" Or (票据.收款日期 Is Null And 票据.预开=1)) And 票据.退票日期 Is Null And 票据.作废日期 Is Null"
                                 " And 票据.内换日期 Is Null Group By 设置管理处.GYD_DH,设置管理处.GYD_Name,SetupSFXM.DH,SetupSFXM.XM"
                                 " Order By SetupSFXM.DH");
    return q.build();
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    Connection db;
    if (!OpenBenchDatabase(db, {BenchDatabasePath(argc, argv, kDatabase), {.lines = 1000000, .chargeItems = 40}}))
        return 1;
    SummaryInput in;
    if (!GatherSummaryInput(db, QString(), kFirstDay, kLastDay, in)) {
        std::fprintf(stderr, "no offices\n");
        return 1;
    }
    const TextMeasure measure = BenchTextWidth;

    bool failed = false;
    ReportTable summary = SummaryTableHeader(measure);
    const Query scanQuery = SummaryPlainScan(db.dialect(), in);
    qint64 scannedLines = 0;
    failed = !compare(
        "summary, every office, one year",
        [&] { failed = !FillPreInvoiceSummary(db, in, measure, summary).ok() || failed; },
        [&] {
            const Status read = ReadEachRow(db, scanQuery, kReportQueryTimeout,
                                            [&](const ResultSet& sum) { scannedLines = sum.value(0).toLongLong(); });
            failed = !read || failed;
        }, "plain scan") || failed;
    std::printf("  %d offices, %d summary rows over %lld lines\n", int(in.offices.size()), summary.rowCount(),
                static_cast<long long>(scannedLines));

    // The largest office subtotal by amount.
    int largest = -1;
    for (int i = 0; i < summary.rowCount(); ++i) {
        const TableRow row = summary.row(i);
        if (row.Kind != RowKind::Subtotal)
            continue;
        if (largest < 0 || summary.row(largest).cell(summary_column::Amount)->Amount < row.cell(summary_column::Amount)->Amount)
            largest = i;
    }
    if (largest < 0) {
        std::fprintf(stderr, "no subtotal rows\n");
        return 1;
    }
    const QString officeCode = summary.row(largest).Keys.value(summary_key::OfficeCode);
    const DetailInput detailIn{officeCode, std::nullopt, kFirstDay, kLastDay};
    ReportTable detail = DetailTableHeader(measure);
    // The detail's own query, every value read, no row built.
    const Query readQuery = DetailQuery(db.dialect(), detailIn);
    qint64 readLines = 0;
    failed = !compare(
        "detail of the largest office 小计",
        [&] { failed = !FillPreInvoiceDetail(db, detailIn, measure, detail).ok() || failed; },
        [&] {
            readLines = 0;
            const Status read = ReadEachRow(db, readQuery, kReportQueryTimeout, [&](const ResultSet& line) {
                for (int c = 0; c < 11; ++c)
                    (void)line.value(c);
                ++readLines;
            });
            failed = !read || failed;
        }, "its query read") || failed;
    std::printf("  office %s: %d detail rows, %lld lines read\n", qPrintable(officeCode), detail.rowCount(),
                static_cast<long long>(readLines));

    // Against the first layout, and a month against a quarter.
    ReportTable other = SummaryTableHeader(measure);
    SummaryInput quarter{in.offices, QDate(2025, 4, 1), QDate(2025, 6, 30)};
    SummaryInput month{in.offices, QDate(2025, 4, 1), QDate(2025, 4, 30)};
    for (const SummaryInput* period : {&in, &quarter}) {
        failed = !compare(
            period == &in ? "summary, every office, one year" : "summary, every office, quarter",
            [&] { failed = !FillPreInvoiceSummary(db, *period, measure, other).ok() || failed; },
            [&] {
                for (const SummaryOffice& office : period->offices) {
                    const Status read = ReadEachRow(db, firstSummaryQuery(db.dialect(), office.code, period->start, period->end),
                                                    kReportQueryTimeout, [](const ResultSet& row) { (void)row.value(4); });
                    failed = !read || failed;
                }
            },
            "first layout", ">= 10", true) || failed;
    }
    failed = !compare(
        "summary, every office, one month",
        [&] { failed = !FillPreInvoiceSummary(db, month, measure, other).ok() || failed; },
        [&] { failed = !FillPreInvoiceSummary(db, quarter, measure, other).ok() || failed; }, "quarter", "<= 0.5")
        || failed;
    if (failed)
        std::printf("FAILED\n");
    return failed ? 1 : 0;
}
