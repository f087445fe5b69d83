// The VAT invoicing detail on a generated charging database of 1,000,000 invoice lines and
// 40 charge items: the run for one department over a quarter (internal-exchange list,
// detail query, rows, totals and payment-method rows) against the plain scan of the same
// lines (one Sum over the same joins and filters). Prints both times (best of several runs)
// and their ratio, for the ordinary run and for the maintenance-fund run.
//
// Usage: bench_vat_detail [database path]
// Without a file at the path the database is generated there first and reused afterwards.
// The database's statistics are gathered once (ANALYZE), as a SQL Server database keeps
// them: without them SQLite guesses that one department has a handful of bills.

#include "bench/support/BenchDatabase.h"
#include "db/Connection.h"
#include "db/Query.h"
#include "db/Schema.h"
#include "reports/common/InvoiceTypes.h"
#include "reports/detail/DetailDates.h"
#include "reports/detail/VatDetail.h"
#include "tools/gendb/Generator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <cstdio>
#include <limits>

using namespace kestrune;

namespace {

namespace 行 = schema::票据开票数据;

const QString kDatabase = QStringLiteral("/tmp/kestrune-bench-vat-1m-lines-40-items.sqlite");
const QString kDeptCode = QStringLiteral("8"); // the department with the most bills
const QDate kFirstDay(2025, 4, 1);
const QDate kLastDay(2025, 6, 30);
constexpr int kTimedRuns = 5;

struct Timing {
    double bestMs = std::numeric_limits<double>::max();
    qsizetype rows = 0;
    bool failed = false;
};

template <typename Run>
Timing timeBest(Run run)
{
    Timing timing;
    run(timing); // warms the page cache
    for (int i = 0; i < kTimedRuns; ++i) {
        QElapsedTimer clock;
        clock.start();
        run(timing);
        timing.bestMs = std::min(timing.bestMs, double(clock.nsecsElapsed()) / 1e6);
    }
    return timing;
}

// The department's lines of the quarter as the detail query reads them, summed once.
Query plainScan(SqlDialect dialect, const VatDetailInput& in)
{
    QStringList codes;
    for (const ChargeItem& item : in.Items)
        codes << item.Code;
    QueryBuilder q(dialect);
    q << QStringLiteral("Select Sum(") << 行::金额 << QStringLiteral(") From ") << 行::表;
    q << QStringLiteral(" Inner Join 票据 On 票据开票数据.入库单编号=票据.入库单编号 And 票据开票数据.票据编号=票据.票据编号");
    q << QStringLiteral(" Inner Join 票据入库单 On 票据开票数据.入库单编号=票据入库单.入库单编号");
    q << QStringLiteral(" Inner Join 票据类型 On 票据入库单.票据类型编号=票据类型.票据类型代号 Where ");
    DATECOND(q, in.StartDate, in.EndDate);
    q << QStringLiteral(" And ");
    q.inList(行::收费项目代号, codes);
    q << QStringLiteral(" And ") << schema::票据::开票部门编号 << QStringLiteral("=");
    q.value(in.DeptCode);
    q << QStringLiteral(" And ");
    q.inList(schema::票据类型::票据类型代号, in.InvoiceTypes);
    return q.build();
}

// The report's inputs: the items the department's bills of the quarter carry (as the
// extraction finds them), the accepted bill types, 30 % for the property company.
bool gatherInput(Connection& db, VatDetailInput& in)
{
    in.DeptCode = kDeptCode;
    in.StartDate = kFirstDay;
    in.EndDate = kLastDay;
    {
        ResultSet types(db, Query{QStringLiteral("Select 票据类型.票据类型代号 From 票据类型 Where 票据类型.定额=0 "
                                                 "Order By 票据类型.票据类型代号"),
                                  {}});
        while (types.next())
            in.InvoiceTypes << types.value(0).toString();
        if (!types.ok())
            return false;
    }
    ResultSet items(db, Query{QStringLiteral("Select setupsfxm.dh,setupsfxm.XM,setupsfxm.收费类别 From setupsfxm "
                                             "Where setupsfxm.dh In (Select Distinct 票据开票数据.收费项目代号 From "
                                             "票据开票数据 Inner Join 票据 On 票据开票数据.入库单编号=票据.入库单编号 And "
                                             "票据开票数据.票据编号=票据.票据编号 Where 票据.开票部门编号=?) "
                                             "Order By setupsfxm.dh"),
                              {kDeptCode}});
    while (items.next()) {
        ChargeItem item;
        item.Code = items.value(0).toString();
        item.Name = CleanItemName(items.value(1).toString());
        item.Category = items.value(2).toString();
        if (IsParkingItem(item))
            in.PropertyShares.insert(item.Code, Rate::fromUnits(Rate::scale() * 3 / 10));
        in.Items << item;
    }
    return items.ok() && !in.Items.isEmpty();
}

void print(const char* what, const Timing& run, const Timing& scan)
{
    std::printf("%-26s %9.1f ms  (%lld rows)   plain scan %9.1f ms   ratio %.2f%s\n", what, run.bestMs,
                static_cast<long long>(run.rows), scan.bestMs, run.bestMs / scan.bestMs,
                run.failed || scan.failed ? "   FAILED" : "");
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    Connection db;
    if (!OpenBenchDatabase(db, {BenchDatabasePath(argc, argv, kDatabase), {.lines = 1000000, .chargeItems = 40}}))
        return 1;
    VatDetailInput in;
    if (!gatherInput(db, in)) {
        std::fprintf(stderr, "no charge items for department %s\n", qPrintable(kDeptCode));
        return 1;
    }
    std::printf("department %s, %s to %s: %lld charge items (%lld parking), %lld bill types\n",
                qPrintable(in.DeptCode), qPrintable(in.StartDate.toString(Qt::ISODate)),
                qPrintable(in.EndDate.toString(Qt::ISODate)), static_cast<long long>(in.Items.size()),
                static_cast<long long>(in.PropertyShares.size()), static_cast<long long>(in.InvoiceTypes.size()));

    const Query scanQuery = plainScan(db.dialect(), in);
    const Timing scan = timeBest([&](Timing& t) {
        ResultSet sum(db, scanQuery);
        while (sum.next())
            (void)sum.value(0);
        t.failed = !sum.ok();
    });
    const Timing detail = timeBest([&](Timing& t) {
        const Result<VatDetailResult> result = QueryDetailRows(db, in);
        t.rows = result ? result->Rows.size() : 0;
        t.failed = !result.ok();
    });
    const Timing byBatch = timeBest([&](Timing& t) {
        const Result<VatDetailResult> result = QueryDetailRowsByBatch(db, in);
        t.rows = result ? result->Rows.size() : 0;
        t.failed = !result.ok();
    });
    // The detail query alone, its rows read but not built.
    const Query detailQuery = ComposeDetailQuery(db.dialect(), in);
    const Timing queryOnly = timeBest([&](Timing& t) {
        ResultSet rows(db, detailQuery);
        t.rows = 0;
        while (rows.next())
            ++t.rows;
        t.failed = !rows.ok();
    });
    print("VAT detail", detail, scan);
    print("  its detail query alone", queryOnly, scan);
    print("VAT detail (maintenance)", byBatch, scan);
    return detail.failed || byBatch.failed || scan.failed ? 1 : 0;
}
