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
// Each repetition times the report and its plain scan back to back (alternating which goes
// first); the times are the medians.
//
// Usage: bench_growth [folder]
// The databases are written into the folder (by default the build folder's bench-data) the
// first time and reused afterwards; they are written again when the generator or the
// schema is newer than they are. The copy without statistics is made from the one with.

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
#include <vector>

using namespace kestrune;

namespace {

const QString kDeptCode = QStringLiteral("8"); // the department with the most bills
const QDate kFirstDay(2025, 4, 1);
const QDate kLastDay(2025, 6, 30);
constexpr qint64 kSizes[] = {100000, 1000000, 3000000};
constexpr int kRepetitions = 5;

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

// Every report's run and plain scan on one database, per million of its lines.
bool measure(const QString& path, bool statistics, qint64 lines, std::map<QString, Measured>& out)
{
    Connection db;
    if (const Status opened = db.openSqlite(path); !opened) {
        std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(path), qPrintable(opened.error().description));
        return false;
    }
    VatDetailInput vat;
    PreIssuedInputs pre;
    ParkingInputs parking;
    CheckBenchInput check;
    TotalsInput totals;
    SummaryInput summary;
    if (!GatherVatInput(db, kDeptCode, kFirstDay, kLastDay, vat) || !GatherCheckInput(db, kDeptCode, kFirstDay.year(), check)
        || !GatherTotalsInput(db, kDeptCode, kFirstDay, kLastDay, totals)
        || !GatherSummaryInput(db, kDeptCode, kFirstDay, kLastDay, summary)) {
        std::fprintf(stderr, "%s: the inputs of department %s cannot be read\n", qPrintable(path), qPrintable(kDeptCode));
        return false;
    }
    GatherPreIssuedInputs(db, kDeptCode, kFirstDay, kLastDay, pre, parking);
    const CheckPeriod quarter{kFirstDay.year(), kFirstDay.month(), kLastDay.month()};
    ReportTable summaryTable = SummaryTableHeader(BenchTextWidth);
    int checkRows = 0;
    Money sum;

    const struct {
        const char* name;
        std::function<bool()> run;
        Query scan;
    } reports[] = {
        {"VAT detail", [&] { return QueryDetailRows(db, vat).ok(); }, VatPlainScan(db.dialect(), vat)},
        {"pre-issued detail", [&] { return QueryPreIssuedRows(db, pre).ok(); }, PreIssuedPlainScan(db.dialect(), pre)},
        {"parking-fee detail", [&] { return QueryParkingRows(db, parking).ok(); }, ParkingPlainScan(db.dialect(), parking)},
        {"check table", [&] { return RunCheckTable(db, check, quarter, &checkRows); }, CheckPlainScan(db.dialect(), check, quarter)},
        {"pre-issued summary", [&] { return RunPreInvoiceSummary(db, summary, BenchTextWidth, summaryTable).ok(); },
         SummaryPlainScan(db.dialect(), summary)},
        {"totals", [&] { return RunTotals(db, totals); }, TotalsPlainScan(db.dialect(), totals)},
    };
    bool ok = true;
    for (const auto& report : reports) {
        const Interleaved c = CompareInterleaved(report.run, [&] { return ReadSum(db, report.scan, &sum); }, kRepetitions);
        const QByteArray what = QStringLiteral("  %1, %2 lines%3")
                                    .arg(QString::fromUtf8(report.name), sizeName(lines),
                                         statistics ? QString() : QStringLiteral(", no stats"))
                                    .toUtf8();
        PrintRatio(what.constData(), "plain scan", c);
        out[QString::fromUtf8(report.name)] = {c.reportMs / (double(lines) / 1e6), c.ratio};
        ok = ok && !c.failed;
    }
    return ok;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(KESTRUNE_BENCH_DATA_DIR);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot make the folder %s\n", qPrintable(folder));
        return 1;
    }

    // [statistics][report][size]
    std::map<QString, std::vector<Measured>> results[2];
    bool failed = false;
    for (const qint64 lines : kSizes) {
        const QString path = QDir(folder).filePath(QStringLiteral("growth-%1-lines.sqlite").arg(lines));
        const QString bare = QDir(folder).filePath(QStringLiteral("growth-%1-lines-nostat.sqlite").arg(lines));
        const BenchDatabase database{path, {.lines = lines, .chargeItems = 40}};
        {
            Connection db; // writes the database and gathers its statistics where needed
            if (!OpenBenchDatabase(db, database))
                return 1;
        }
        if (!copyWithoutStatistics(path, bare)) {
            std::fprintf(stderr, "cannot copy %s without its statistics\n", qPrintable(path));
            return 1;
        }
        for (const bool statistics : {true, false}) {
            std::map<QString, Measured> measured;
            failed = !measure(statistics ? path : bare, statistics, lines, measured) || failed;
            for (const auto& [name, m] : measured)
                results[statistics ? 1 : 0][name].push_back(m);
        }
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
