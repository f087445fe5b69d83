// The pre-issued invoice summary on a generated charging database of 1,000,000 invoice
// lines and 40 charge items:
//  - the summary run over the whole year 2025 with every office ticked (one grouped query
//    per office, rows, subtotals, total, column fitting), against a plain scan of the same
//    lines (one Sum over the same joins and filters for all offices);
//  - the drill-down of the largest office 小计 row (every line of that office, with its
//    periods condensed), against a plain read of the same lines (its query, every value).
// Both grow linearly with the open lines of the period: the summary costs one grouped query
// per office over the bills of the office's department in the period (the index on issuing
// department and issue day) plus one row per office and item; the detail one query and one
// row per line.
// Each repetition times the report and its anchor back to back; the median of the
// per-repetition ratios is printed with the median times.
//
// Usage: bench_preissued_summary [database path]
// Without a file at the path the database is generated there first and reused afterwards
// (the same file as bench_vat_detail's). Its statistics are gathered once (ANALYZE).

#include "bench/support/BenchDatabase.h"
#include "db/Connection.h"
#include "db/Query.h"
#include "db/Schema.h"
#include "reports/summary/PreInvoiceDetail.h"
#include "reports/summary/PreInvoiceSummary.h"
#include "tools/gendb/Generator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace kestrune;

namespace {

namespace 票 = schema::票据;
namespace 行 = schema::票据开票数据;
namespace 处 = schema::设置管理处;

const QString kDatabase = QStringLiteral("/tmp/kestrune-bench-vat-1m-lines-40-items.sqlite");
const QDate kFirstDay(2025, 1, 1);
const QDate kLastDay(2025, 12, 31);
constexpr int kRepetitions = 7;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double timeMs(const std::function<void()>& step)
{
    QElapsedTimer clock;
    clock.start();
    step();
    return double(clock.nsecsElapsed()) / 1e6;
}

// Times `report` and `anchor` back to back in each repetition (after one warm-up of each)
// and prints the median times and the median of the ratios.
void compare(const char* what, const std::function<void()>& report, const std::function<void()>& anchor)
{
    report();
    anchor();
    std::vector<double> reportMs, anchorMs, ratios;
    for (int i = 0; i < kRepetitions; ++i) {
        reportMs.push_back(timeMs(report));
        anchorMs.push_back(timeMs(anchor));
        ratios.push_back(reportMs.back() / anchorMs.back());
    }
    std::printf("%-34s %9.1f ms   anchor %9.1f ms   median ratio %.2f\n", what, median(reportMs), median(anchorMs),
                median(ratios));
}

// The open lines of the year of the given offices.
void appendOpenLines(QueryBuilder& q, const QStringList& officeCodes)
{
    AppendOfficeLines(q);
    q << QStringLiteral(" Where ");
    q.inList(处::GYD_DH, officeCodes);
    q << QStringLiteral(" And ");
    AppendOpenAtEnd(q, kFirstDay, kLastDay);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    Connection db;
    if (!OpenBenchDatabase(db, {BenchDatabasePath(argc, argv, kDatabase), {.lines = 1000000, .chargeItems = 40}}))
        return 1;
    const Result<QList<OfficeEntry>> offices = ReadOfficeList(db);
    if (!offices || offices->isEmpty()) {
        std::fprintf(stderr, "no offices\n");
        return 1;
    }
    SummaryInput in{{}, kFirstDay, kLastDay};
    QStringList officeCodes;
    for (const OfficeEntry& office : *offices) {
        in.offices.append({office.code, office.name});
        officeCodes << office.code;
    }
    const TextMeasure measure = [](const QString& text) { return 100.0 * double(text.size()); };

    bool failed = false;
    ReportTable summary = SummaryTableHeader(measure);
    QueryBuilder scan(db.dialect());
    scan << QStringLiteral("Select Count(*),Sum(") << 行::金额 << QStringLiteral(")");
    appendOpenLines(scan, officeCodes);
    const Query scanQuery = scan.build();
    qint64 scannedLines = 0;
    compare(
        "summary, every office, one year",
        [&] { failed = !RunPreInvoiceSummary(db, in, measure, summary).ok() || failed; },
        [&] {
            ResultSet sum(db, scanQuery);
            while (sum.next())
                scannedLines = sum.value(0).toLongLong();
            failed = !sum.ok() || failed;
        });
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
    compare(
        "detail of the largest office 小计",
        [&] { failed = !FillPreInvoiceDetail(db, detailIn, measure, detail).ok() || failed; },
        [&] {
            ResultSet lines(db, readQuery);
            readLines = 0;
            while (lines.next()) {
                for (int c = 0; c < 11; ++c)
                    (void)lines.value(c);
                ++readLines;
            }
            failed = !lines.ok() || failed;
        });
    std::printf("  office %s: %d detail rows, %lld lines read\n", qPrintable(officeCode), detail.rowCount(),
                static_cast<long long>(readLines));
    if (failed)
        std::printf("FAILED\n");
    return failed ? 1 : 0;
}
