// Measures the pre-issued VAT invoice detail and the parking-fee detail on one generated
// database (1,000,000 invoice lines, 40 charge items): each report's run for one department
// over a quarter, with the items and bill types its window extracts, (query plus rows) against the plain scan of the same lines (one SUM over the
// same joins and filters, with the same range tests on the days, so that it reads only the
// period), and a one-month run against the quarter's (it reads a third of the lines). Each
// repetition times the two back to back (alternating which goes first); the ratios are the
// medians of the per-repetition ratios. Prints both grand totals (the report's from its
// "合  计" row) as a check that the run and the scan read the same lines.
//
// Growth: each run reads the department's bills of the period through the index on
// (department, issue day) or (department, collection day): linear in the period's lines.
//
// Usage: bench_preissued_parking [database path]
// The database is generated at the path when no file is there, and reused afterwards.

#include "bench/support/BenchDatabase.h"
#include "bench/support/Interleaved.h"
#include "bench/support/ReportBench.h"
#include "db/Connection.h"
#include "reports/detail/ParkingDetail.h"
#include "reports/detail/PreIssuedDetail.h"
#include "tools/gendb/Generator.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>

using namespace kestrune;

namespace {

constexpr qint64 kLines = 1000000;
constexpr int kChargeItems = 40;
constexpr int kRepeats = 7;
const QString kDefaultPath = QStringLiteral("/tmp/kestrune-bench-1m-lines-40-items.sqlite");
const QString kDepartment = QStringLiteral("8");
const QDate kStart(2025, 4, 1);
const QDate kEnd(2025, 6, 30);

// The report's grand total: the Total of its "合  计" row (none without rows).
template <class Row>
Money grandTotal(const QList<Row>& rows)
{
    const auto total = std::find_if(rows.begin(), rows.end(), [](const Row& row) { return row.Kind == RowKind::Total; });
    return total == rows.end() ? Money() : total->Total;
}

// The report's grand total equals the lines' total (net plus tax of every line read), which
// the output shows as a check that both read the same lines.
void printTotals(qsizetype rows, Money reportTotal, Money scanTotal)
{
    std::printf("  %lld rows; total %s, lines %s\n", static_cast<long long>(rows), qPrintable(reportTotal.toString()),
                qPrintable(scanTotal.toString()));
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    Connection db;
    const BenchDatabase database{BenchDatabasePath(argc, argv, kDefaultPath), {.lines = kLines, .chargeItems = kChargeItems}, false};
    if (!OpenBenchDatabase(db, database))
        return 1;

    PreIssuedInputs pre;
    ParkingInputs parking;
    if (!GatherPreIssuedInputs(db, kDepartment, kStart, kEnd, pre, parking)) {
        std::fprintf(stderr, "no pre-issued or no parking items for department %s\n", qPrintable(kDepartment));
        return 1;
    }
    std::printf("department %s, %s to %s, %lld items (%lld parking), %lld bill types\n", qPrintable(kDepartment),
                qPrintable(kStart.toString(Qt::ISODate)), qPrintable(kEnd.toString(Qt::ISODate)),
                static_cast<long long>(pre.Items.size()), static_cast<long long>(parking.Items.size()),
                static_cast<long long>(pre.InvoiceTypes.size()));

    bool failed = false;
    qsizetype preRows = 0;
    Money preTotal;
    const auto runPre = [&](const PreIssuedInputs& in) {
        const Result<QList<PreIssuedRow>> result = QueryPreIssuedRows(db, in);
        if (!result) {
            std::fprintf(stderr, "pre-issued run failed: %s\n", qPrintable(result.error().description));
            return false;
        }
        preRows = result->size();
        preTotal = grandTotal(*result);
        return true;
    };
    Money preLines;
    const Query preScan = PreIssuedPlainScan(db.dialect(), pre);
    Interleaved c = CompareInterleaved([&] { return runPre(pre); }, [&] { return ReadSum(db, preScan, &preLines); }, kRepeats);
    PrintRatio("pre-issued detail, quarter", "plain scan", c);
    printTotals(preRows, preTotal, preLines);
    failed = failed || c.failed;
    PreIssuedInputs preMonth = pre;
    preMonth.End = kStart.addMonths(1).addDays(-1);
    c = CompareInterleaved([&] { return runPre(preMonth); }, [&] { return runPre(pre); }, kRepeats);
    PrintRatio("pre-issued detail, one month", "quarter", c, "<= 0.5");
    failed = failed || c.failed;

    qsizetype parkingRows = 0;
    Money parkingTotal;
    const auto runParking = [&](const ParkingInputs& in) {
        const Result<QList<ParkingRow>> result = QueryParkingRows(db, in);
        if (!result) {
            std::fprintf(stderr, "parking run failed: %s\n", qPrintable(result.error().description));
            return false;
        }
        parkingRows = result->size();
        parkingTotal = grandTotal(*result);
        return true;
    };
    Money parkingLines;
    const Query parkScan = ParkingPlainScan(db.dialect(), parking);
    c = CompareInterleaved([&] { return runParking(parking); }, [&] { return ReadSum(db, parkScan, &parkingLines); },
                           kRepeats);
    PrintRatio("parking-fee detail, quarter", "plain scan", c);
    printTotals(parkingRows, parkingTotal, parkingLines);
    failed = failed || c.failed;
    ParkingInputs parkingMonth = parking;
    parkingMonth.End = kStart.addMonths(1).addDays(-1);
    c = CompareInterleaved([&] { return runParking(parkingMonth); }, [&] { return runParking(parking); }, kRepeats);
    PrintRatio("parking-fee detail, one month", "quarter", c, "<= 0.5");
    failed = failed || c.failed;
    return failed ? 1 : 0;
}
