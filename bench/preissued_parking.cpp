// Measures the pre-issued VAT invoice detail and the parking-fee detail on one generated
// database (1,000,000 invoice lines, 40 charge items): each report's run for one department
// over a quarter (query plus rows) against the plain scan of the same lines (one SUM over the
// same joins and filters). Prints the times, their ratios and both grand totals.
//
// Usage: bench_preissued_parking [database path]
// The database is generated at the path when no file is there, and reused afterwards.

#include "bench/support/BenchDatabase.h"
#include "db/Connection.h"
#include "db/Query.h"
#include "db/Schema.h"
#include "reports/detail/ParkingDetail.h"
#include "reports/detail/PreIssuedDetail.h"
#include "tools/gendb/Generator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace kestrune;

namespace {

namespace 票 = schema::票据;
namespace 行 = schema::票据开票数据;
namespace 单 = schema::票据入库单;
namespace 类型 = schema::票据类型;

constexpr qint64 kLines = 1000000;
constexpr int kChargeItems = 40;
constexpr int kRepeats = 5;
const QString kDefaultPath = QStringLiteral("/tmp/kestrune-bench-1m-lines-40-items.sqlite");
const QString kDepartment = QStringLiteral("8");
const QDate kStart(2025, 4, 1);
const QDate kEnd(2025, 6, 30);

// Every charge item of the database in code order (the benchmark's column groups).
ChargeItemList loadItems(Connection& db)
{
    QueryBuilder q(db.dialect());
    q << QStringLiteral("Select ") << schema::setupsfxm::dh << QStringLiteral(",") << schema::setupsfxm::XM
      << QStringLiteral(",") << schema::setupsfxm::税率 << QStringLiteral(",") << schema::setupsfxm::收费类别
      << QStringLiteral(" From ") << schema::setupsfxm::表 << QStringLiteral(" Order By ") << schema::setupsfxm::dh;
    ChargeItemList items;
    ResultSet rows(db, q.build());
    while (rows.next()) {
        ChargeItem item;
        item.Code = rows.value(0).toString();
        item.Name = CleanItemName(rows.value(1).toString());
        item.TaxRate = Rate::fromVariant(rows.value(2)).rounded(2);
        item.Category = rows.value(3).toString();
        item.TaxColumnName = item.Name.isEmpty() ? QString() : item.Name + QStringLiteral("税额");
        items << item;
    }
    return items;
}

QStringList loadInvoiceTypes(Connection& db)
{
    QueryBuilder q(db.dialect());
    q << QStringLiteral("Select ") << 类型::票据类型代号 << QStringLiteral(" From ") << 类型::表 << QStringLiteral(" Where ")
      << 类型::定额 << QStringLiteral("=0 Order By ") << 类型::票据类型代号;
    QStringList codes;
    ResultSet rows(db, q.build());
    while (rows.next())
        codes << rows.value(0).toString();
    return codes;
}

QStringList codesOf(const ChargeItemList& items)
{
    QStringList codes;
    for (const ChargeItem& item : items)
        codes << item.Code;
    return codes;
}

// The lines the pre-issued report reads, summed once.
Query preIssuedScan(SqlDialect dialect, const PreIssuedInputs& in)
{
    QueryBuilder q(dialect);
    q << QStringLiteral("Select Sum(") << 行::金额 << QStringLiteral(") From ") << 行::表 << QStringLiteral(" Inner Join ")
      << 票::表 << QStringLiteral(" On ") << 行::入库单编号 << QStringLiteral("=") << 票::入库单编号 << QStringLiteral(" And ")
      << 行::票据编号 << QStringLiteral("=") << 票::票据编号 << QStringLiteral(" Inner Join ") << 单::表 << QStringLiteral(" On ")
      << 行::入库单编号 << QStringLiteral("=") << 单::入库单编号 << QStringLiteral(" Inner Join ") << 类型::表
      << QStringLiteral(" On ") << 单::票据类型编号 << QStringLiteral("=") << 类型::票据类型代号 << QStringLiteral(" Where ")
      << 票::作废日期 << QStringLiteral(" Is Null And ") << 票::内换日期 << QStringLiteral(" Is Null And ");
    AppendDayRange(q, 票::开票日期, in.Start, in.End);
    q << QStringLiteral(" And (");
    q.dayOf(票::收款日期) << QStringLiteral(">");
    q.day(in.End);
    q << QStringLiteral(" Or ") << 票::收款日期 << QStringLiteral(" Is Null) And ");
    q.inList(行::收费项目代号, codesOf(in.Items));
    q << QStringLiteral(" And ") << 票::开票部门编号 << QStringLiteral("=");
    q.value(in.DeptCode);
    q << QStringLiteral(" And ");
    q.inList(类型::票据类型代号, in.InvoiceTypes);
    return q.build();
}

// The lines the parking report reads, summed once.
Query parkingScan(SqlDialect dialect, const ParkingInputs& in)
{
    QueryBuilder q(dialect);
    q << QStringLiteral("Select Sum(") << 行::金额 << QStringLiteral(") From ") << 行::表 << QStringLiteral(" Inner Join ")
      << 票::表 << QStringLiteral(" On ") << 行::入库单编号 << QStringLiteral("=") << 票::入库单编号 << QStringLiteral(" And ")
      << 行::票据编号 << QStringLiteral("=") << 票::票据编号 << QStringLiteral(" Inner Join ") << 单::表 << QStringLiteral(" On ")
      << 行::入库单编号 << QStringLiteral("=") << 单::入库单编号 << QStringLiteral(" Where ") << 票::作废日期
      << QStringLiteral(" Is Null And ") << 票::内换日期 << QStringLiteral(" Is Null And ");
    AppendDayRange(q, 票::收款日期, in.Start, in.End);
    q << QStringLiteral(" And ");
    q.inList(行::收费项目代号, codesOf(in.Items));
    q << QStringLiteral(" And ") << 票::开票部门编号 << QStringLiteral("=");
    q.value(in.DeptCode);
    return q.build();
}

// The median of `kRepeats` timed calls, after one untimed call that warms the caches.
double medianMs(const std::function<void()>& run)
{
    run();
    std::vector<double> times;
    for (int i = 0; i < kRepeats; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Times the scan; `sum` receives the lines' total.
double scanMs(Connection& db, const Query& query, Money* sum)
{
    return medianMs([&] {
        ResultSet rows(db, query);
        while (rows.next())
            *sum = Money::fromVariant(rows.value(0));
        if (!rows.ok())
            std::fprintf(stderr, "scan failed: %s\n", qPrintable(rows.error().description));
    });
}

// The report's grand total equals the lines' total (net plus tax of every line read), which
// the output shows as a check that both read the same lines.
void report(const char* name, double runMs, double scan, qsizetype rows, Money reportTotal, Money scanTotal)
{
    std::printf("%-20s run %8.1f ms  plain scan %8.1f ms  ratio %5.2f  (%lld rows; total %s, lines %s)\n", name, runMs,
                scan, runMs / scan, static_cast<long long>(rows), qPrintable(reportTotal.toString()),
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

    const ChargeItemList items = loadItems(db);
    PreIssuedInputs pre{kDepartment, kStart, kEnd, loadInvoiceTypes(db), items, {}};
    ParkingInputs parking{kDepartment, kStart, kEnd, {}, {}};
    for (const ChargeItem& item : items) {
        if (!IsParkingItem(item))
            continue;
        parking.Items << item;
        parking.Shares.insert(item.Code, Rate::parse(u"0.3").value());
        pre.Shares.insert(item.Code, Rate::parse(u"0.3").value());
    }
    std::printf("department %s, %s to %s, %lld items (%lld parking), %lld bill types\n", qPrintable(kDepartment),
                qPrintable(kStart.toString(Qt::ISODate)), qPrintable(kEnd.toString(Qt::ISODate)),
                static_cast<long long>(items.size()), static_cast<long long>(parking.Items.size()),
                static_cast<long long>(pre.InvoiceTypes.size()));

    qsizetype preRows = 0;
    Money preTotal;
    bool failed = false;
    const double preRun = medianMs([&] {
        const Result<QList<PreIssuedRow>> result = QueryPreIssuedRows(db, pre);
        if (!result) {
            std::fprintf(stderr, "pre-issued run failed: %s\n", qPrintable(result.error().description));
            failed = true;
            return;
        }
        preRows = result->size();
        preTotal = result->isEmpty() ? Money() : result->last().Total; // "合  计"
    });
    Money preLines;
    const double preScanMs = scanMs(db, preIssuedScan(db.dialect(), pre), &preLines);
    report("pre-issued detail", preRun, preScanMs, preRows, preTotal, preLines);

    qsizetype parkingRows = 0;
    Money parkingTotal;
    const double parkingRun = medianMs([&] {
        const Result<QList<ParkingRow>> result = QueryParkingRows(db, parking);
        if (!result) {
            std::fprintf(stderr, "parking run failed: %s\n", qPrintable(result.error().description));
            failed = true;
            return;
        }
        parkingRows = result->size();
        for (const ParkingRow& row : *result) {
            if (row.NumberRange == QStringLiteral("合计"))
                parkingTotal = row.Total;
        }
    });
    Money parkingLines;
    const double parkingScanMs = scanMs(db, parkingScan(db.dialect(), parking), &parkingLines);
    report("parking-fee detail", parkingRun, parkingScanMs, parkingRows, parkingTotal, parkingLines);
    return failed ? 1 : 0;
}
