// How every report's cost grows with the database: each report run for one department (the
// one with the most bills) over one quarter on generated databases of 100,000, 1,000,000
// and 3,000,000 invoice lines (40 charge items, the same two years of bills), each once
// with its statistics (ANALYZE, as a SQL Server database keeps them) and once without.
// The department's share of the lines and the quarter's share of the days are the same in
// every size, so a report whose cost grows linearly with the lines it reads costs the same
// per million lines of the database at every size. Prints, per report, the milliseconds per
// million lines at each size and their spread around the mean (goal: within ±25 %, with and
// without statistics), and the ratio to the plain scan of the same lines.
//
// The sizes are timed side by side, not one after the other: each repetition runs the report
// and its plain scan on every size, in a rotating order, so that a change of the shared
// machine's load touches all three sizes alike. The figures are the medians of as many
// repetitions as take about three seconds (at least 5).
//
// Usage: bench_growth [folder]
// The databases are written into the folder (by default the build folder's bench-data) the
// first time and reused afterwards; they are written again when the generator or the
// schema is newer than they are. The copy without statistics is made from the one with.

#include "bench/support/BenchArguments.h"
#include "bench/support/BenchDatabase.h"
#include "bench/support/Interleaved.h"
#include "bench/support/ReportBench.h"
#include "db/Connection.h"
#include "reports/check/CheckQueries.h"
#include "reports/detail/ParkingDetail.h"
#include "reports/detail/PreIssuedDetail.h"
#include "reports/detail/VatDetail.h"
#include "reports/summary/PreInvoiceSummary.h"
#include "reports/totals/DepartmentTotals.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <vector>

using namespace kestrune;

namespace {

const QString kDeptCode = QStringLiteral("8"); // the department with the most bills
const QDate kFirstDay(2025, 4, 1);
const QDate kLastDay(2025, 6, 30);
constexpr qint64 kSizes[] = {100000, 1000000, 3000000};
// Each report's figures rest on about this much timing: at 100,000 lines a run takes a
// millisecond or two, and a few repetitions would let one busy moment move the median.
constexpr double kTimedMs = 3000;
constexpr int kMinRepetitions = 5;
constexpr int kMaxRepetitions = 101;

struct Measured {
    double msPerMillion = 0;
    double ratio = 0; // to the plain scan
};

QString sizeName(qint64 lines)
{
    return lines >= 1000000 ? QStringLiteral("%1M").arg(lines / 1000000) : QStringLiteral("%1k").arg(lines / 1000);
}

// Copies `from` to `to` without its statistics, unless `to` is newer than `from`.
bool copyWithoutStatistics(const QString& from, const QString& to)
{
    if (QFileInfo::exists(to) && QFileInfo(to).lastModified() >= QFileInfo(from).lastModified())
        return true;
    std::printf("copying %s without its statistics ...\n", qPrintable(to));
    std::fflush(stdout);
    QFile::remove(to);
    if (!QFile::copy(from, to))
        return false;
    return OnSqliteFile(to, [](QSqlQuery& query) {
        bool ok = true;
        for (const QString& table : {QStringLiteral("sqlite_stat1"), QStringLiteral("sqlite_stat4")}) {
            if (query.exec(QStringLiteral("Select Count(*) From sqlite_master Where name='%1'").arg(table)) && query.next()
                && query.value(0).toInt() > 0)
                ok = query.exec(QStringLiteral("Delete From %1").arg(table)) && ok;
        }
        return ok;
    });
}

// One database of the comparison, with every report's inputs as its window would gather them.
struct SizedDatabase {
    qint64 lines = 0;
    Connection db;
    VatDetailInput vat;
    PreIssuedInputs pre;
    ParkingInputs parking;
    CheckBenchInput check;
    TotalsInput totals;
    SummaryInput summary;
    ReportTable summaryTable = SummaryTableHeader(BenchTextWidth);
    int checkRows = 0;
    Money sum;

    struct Report {
        const char* name;
        std::function<bool()> run;
        Query scan;
    };
    std::vector<Report> reports;
};

// Opens the database at `path` and gathers the inputs; nothing (with the reason on stderr)
// when it cannot.
std::unique_ptr<SizedDatabase> openSized(const QString& path, qint64 lines)
{
    auto s = std::make_unique<SizedDatabase>();
    s->lines = lines;
    if (const Status opened = s->db.openSqlite(path); !opened) {
        std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(path), qPrintable(opened.error().description));
        return nullptr;
    }
    SizedDatabase* d = s.get();
    Connection& db = d->db;
    if (!GatherVatInput(db, kDeptCode, kFirstDay, kLastDay, d->vat) || !GatherCheckInput(db, kDeptCode, kFirstDay.year(), d->check)
        || !GatherTotalsInput(db, kDeptCode, kFirstDay, kLastDay, d->totals)
        || !GatherSummaryInput(db, kDeptCode, kFirstDay, kLastDay, d->summary)
        || !GatherPreIssuedInputs(db, kDeptCode, kFirstDay, kLastDay, d->pre, d->parking)) {
        std::fprintf(stderr, "%s: the inputs of department %s cannot be read\n", qPrintable(path), qPrintable(kDeptCode));
        return nullptr;
    }
    const CheckPeriod quarter{kFirstDay.year(), kFirstDay.month(), kLastDay.month()};
    d->reports = {
        {"VAT detail", [d] { return QueryVatDetailRows(d->db, d->vat).ok(); }, VatPlainScan(db.dialect(), d->vat)},
        {"pre-issued detail", [d] { return QueryPreIssuedRows(d->db, d->pre).ok(); }, PreIssuedPlainScan(db.dialect(), d->pre)},
        {"parking-fee detail", [d] { return QueryParkingRows(d->db, d->parking).ok(); },
         ParkingPlainScan(db.dialect(), d->parking)},
        {"check table", [d, quarter] { return RunCheckTable(d->db, d->check, quarter, &d->checkRows); },
         CheckPlainScan(db.dialect(), d->check, quarter)},
        {"pre-issued summary", [d] { return FillPreInvoiceSummary(d->db, d->summary, BenchTextWidth, d->summaryTable).ok(); },
         SummaryPlainScan(db.dialect(), d->summary)},
        {"totals", [d] { return RunTotals(d->db, d->totals); }, TotalsPlainScan(db.dialect(), d->totals)},
    };
    return s;
}

// Report `r` on every size, side by side: per size, the median milliseconds per million
// lines and the median ratio to the plain scan.
bool measureSideBySide(const std::vector<std::unique_ptr<SizedDatabase>>& sizes, std::size_t r, bool statistics,
                       std::map<QString, std::vector<Measured>>& out)
{
    bool failed = false;
    const auto run = [&](SizedDatabase& s) { return TimeMs(s.reports[r].run, &failed); };
    const auto scan = [&](SizedDatabase& s) {
        return TimeMs([&] { return ReadSum(s.db, s.reports[r].scan, &s.sum); }, &failed);
    };
    double roundMs = 0; // one untimed round warms the caches and sets the number of repetitions
    for (const auto& s : sizes)
        roundMs += run(*s) + scan(*s);
    const int repetitions = std::clamp(int(kTimedMs / std::max(roundMs, 0.01)), kMinRepetitions, kMaxRepetitions);

    const std::size_t n = sizes.size();
    std::vector<std::vector<double>> reportMs(n), scanMs(n), ratios(n);
    for (int k = 0; k < repetitions; ++k) {
        for (std::size_t step = 0; step < n; ++step) {
            const std::size_t i = (step + std::size_t(k)) % n;
            double report = 0;
            double anchor = 0;
            if (k % 2 == 0) {
                report = run(*sizes[i]);
                anchor = scan(*sizes[i]);
            } else {
                anchor = scan(*sizes[i]);
                report = run(*sizes[i]);
            }
            reportMs[i].push_back(report);
            scanMs[i].push_back(anchor);
            ratios[i].push_back(anchor > 0 ? report / anchor : 0);
        }
    }
    const char* name = sizes.front()->reports[r].name;
    for (std::size_t i = 0; i < n; ++i) {
        const double ms = Median(reportMs[i]);
        const double ratio = Median(ratios[i]);
        std::printf("  %-20s %4s lines%-10s %9.1f ms   plain scan %8.1f ms   ratio %.2f (median of %d)%s\n", name,
                    qPrintable(sizeName(sizes[i]->lines)), statistics ? "" : ", no stats", ms, Median(scanMs[i]), ratio,
                    repetitions, failed ? "   FAILED" : "");
        out[QString::fromUtf8(name)].push_back({ms / (double(sizes[i]->lines) / 1e6), ratio});
    }
    std::fflush(stdout);
    return !failed;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = BenchArguments(argc, argv, "[folder]");
    const QString folder = arguments.isEmpty() ? QStringLiteral(KESTRUNE_BENCH_DATA_DIR) : arguments.first();
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot make the folder %s\n", qPrintable(folder));
        return 1;
    }

    // Every size written (and copied without its statistics) first.
    for (const qint64 lines : kSizes) {
        const QString path = QDir(folder).filePath(QStringLiteral("growth-%1-lines.sqlite").arg(lines));
        const QString bare = QDir(folder).filePath(QStringLiteral("growth-%1-lines-nostat.sqlite").arg(lines));
        {
            Connection db; // writes the database and gathers its statistics where needed
            if (!OpenBenchDatabase(db, {path, {.lines = lines, .chargeItems = 40}}))
                return 1;
        }
        if (!copyWithoutStatistics(path, bare)) {
            std::fprintf(stderr, "cannot copy %s without its statistics\n", qPrintable(path));
            return 1;
        }
    }

    // [statistics][report][size]
    std::map<QString, std::vector<Measured>> results[2];
    bool failed = false;
    for (const bool statistics : {true, false}) {
        std::vector<std::unique_ptr<SizedDatabase>> sizes;
        for (const qint64 lines : kSizes) {
            const QString file = statistics ? QStringLiteral("growth-%1-lines.sqlite")
                                            : QStringLiteral("growth-%1-lines-nostat.sqlite");
            std::unique_ptr<SizedDatabase> s = openSized(QDir(folder).filePath(file.arg(lines)), lines);
            if (!s)
                return 1;
            sizes.push_back(std::move(s));
        }
        for (std::size_t r = 0; r < sizes.front()->reports.size(); ++r)
            failed = !measureSideBySide(sizes, r, statistics, results[statistics ? 1 : 0]) || failed;
    }

    std::printf("\nms per million lines of the database, department %s, %s to %s (goal: spread within 25 %%)\n",
                qPrintable(kDeptCode), qPrintable(kFirstDay.toString(Qt::ISODate)), qPrintable(kLastDay.toString(Qt::ISODate)));
    std::printf("%-20s %-14s", "report", "statistics");
    for (const qint64 lines : kSizes)
        std::printf(" %10s", qPrintable(sizeName(lines)));
    std::printf(" %8s   %s\n", "spread", "ratio to the plain scan");
    for (const int statistics : {1, 0}) {
        for (const auto& [name, sizes] : results[statistics]) {
            double mean = 0;
            for (const Measured& m : sizes)
                mean += m.msPerMillion / double(sizes.size());
            double spread = 0;
            for (const Measured& m : sizes)
                spread = std::max(spread, std::abs(m.msPerMillion / mean - 1));
            std::printf("%-20s %-14s", qPrintable(name), statistics ? "with" : "without");
            for (const Measured& m : sizes)
                std::printf(" %10.1f", m.msPerMillion);
            std::printf(" %7.0f%%  ", spread * 100);
            for (const Measured& m : sizes)
                std::printf(" %6.2f", m.ratio);
            std::printf("\n");
        }
    }
    if (failed)
        std::printf("FAILED\n");
    return failed ? 1 : 0;
}
