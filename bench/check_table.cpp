// The invoice check table on a generated charging database of 1,000,000 invoice lines and
// 40 charge items: the whole run for the department with the most bills over the twelve
// months of 2025 (bill-type lists, the office's items and set-up rates, per month the lines
// issued in it and the lines collected in it of bills issued earlier, the table) against
//  - the plain scan of the same lines (one Sum over the lines the check covers: the
//    department's valid lines of the check's bill types issued or collected in the period,
//    read at once with the Or of the two date ranges), and
//  - the report as first laid out: per month one query with a sub-query per invoice kind
//    and one per charge item, each grouped by the set-up rate and left-joined to the list
//    of set-up rates, then per month one query for the money collected from earlier
//    months' invoices and one for the invoices not collected in their month; every month
//    compared as yyyymm text (goal: the run 10 times faster);
//  - a one-month run against a one-quarter run (goal: at most half its time).
// Each repetition times them back to back, alternating which goes first; the medians of the
// per-repetition ratios are printed (the machine is shared and noisy). Runs over 3, 6 and 12
// months show how the cost grows with the period.
//
// Usage: bench_check_table [database path]
// Without a file at the path the database is generated there first and reused afterwards;
// its statistics are gathered once (ANALYZE), as a SQL Server database keeps them.

#include "bench/support/BenchDatabase.h"
#include "bench/support/DateText.h"
#include "bench/support/Interleaved.h"
#include "bench/support/ReportBench.h"
#include "db/Connection.h"
#include "db/Query.h"
#include "db/Schema.h"
#include "reports/check/CheckQueries.h"
#include "reports/check/CheckRun.h"
#include "tools/gendb/Generator.h"

#include <QCoreApplication>

#include <cstdio>

using namespace kestrune;

namespace {

namespace 票 = schema::票据;
namespace 行 = schema::票据开票数据;

const QString kDatabase = QStringLiteral("/tmp/kestrune-bench-check-1m-lines-40-items-v2.sqlite");
const QString kDeptCode = QStringLiteral("8"); // the department with the most bills
constexpr int kYear = 2025;
constexpr int kRepetitions = 7;
constexpr int kShapeRepetitions = 3;

using Inputs = CheckBenchInput;

// The month query as first laid out, every value bound.
Query subQueryShape(SqlDialect dialect, const Inputs& in, const QString& month)
{
    const QString issue = bench::monthText(dialect, 票::开票日期);
    const QString collect = bench::monthText(dialect, 票::收款日期);
    const QString lines = QStringLiteral(
        " From 票据开票数据 Inner Join 票据 On 票据开票数据.入库单编号=票据.入库单编号 And 票据开票数据.票据编号=票据.票据编号"
        " Inner Join 票据入库单 On 票据开票数据.入库单编号=票据入库单.入库单编号 Inner Join 票据类型 On"
        " 票据入库单.票据类型编号=票据类型.票据类型代号 Inner Join 税控盘收费项目设置 On"
        " 票据开票数据.收费项目代号=税控盘收费项目设置.DH Where ");
    QueryBuilder q(dialect);
    const auto common = [&] {
        q << QStringLiteral(" And 票据.作废日期 Is Null And 票据.开票部门编号=");
        q.value(kDeptCode);
        q << QStringLiteral(" And 税控盘收费项目设置.管理处=");
        q.value(in.officeCode);
    };
    q << QStringLiteral("Select Distinct Case When A.税率 Is Null Then 100 Else A.税率 End As S税率, A1.专用发票, A1.专发税额,"
                        " A2.普通发票, A2.普发税额, A3.全电发票, A3.全电税额");
    for (int i = 0; i < in.items.size(); ++i) {
        if (in.items[i].TaxRate.isZero())
            q << QStringLiteral(", Case When (A.税率 Is Not Null And A.税率>0) Then 0 Else B%1.X%1 End As X%1").arg(i + 1);
        else
            q << QStringLiteral(", B%1.X%1").arg(i + 1);
    }
    q << QStringLiteral(" From 税控盘收费项目设置 A");
    const QStringList* kinds[3] = {&in.types.Special, &in.types.Ordinary, &in.types.Digital};
    const char* names[3][2] = {{"专用发票", "专发税额"}, {"普通发票", "普发税额"}, {"全电发票", "全电税额"}};
    for (int k = 0; k < 3; ++k) {
        q << QStringLiteral(" Left Join (Select Sum(票据开票数据.金额) As %1, Sum(Case When 票据开票数据.税额 Is Null Then 0"
                            " Else 票据开票数据.税额 End) As %2, 税控盘收费项目设置.税率")
                 .arg(QString::fromUtf8(names[k][0]), QString::fromUtf8(names[k][1]))
          << lines << issue << QStringLiteral("=");
        q.value(month);
        q << QStringLiteral(" And ");
        q.inList(行::收费项目代号, in.codes);
        common();
        q << QStringLiteral(" And ");
        q.inList(QStringLiteral("票据类型.票据类型代号"), *kinds[k]);
        q << QStringLiteral(" Group By 税控盘收费项目设置.税率) A%1 On A.税率=A%1.税率").arg(k + 1);
    }
    for (int i = 0; i < in.items.size(); ++i) {
        q << QStringLiteral(" Left Join (Select Sum(票据开票数据.金额) As X%1, 税控盘收费项目设置.税率").arg(i + 1) << lines
          << QStringLiteral("((") << issue << QStringLiteral("=");
        q.value(month);
        q << QStringLiteral(" And ") << collect << QStringLiteral("=");
        q.value(month);
        q << QStringLiteral(") Or (") << collect << QStringLiteral("=");
        q.value(month);
        q << QStringLiteral(" And ") << issue << QStringLiteral("<") << collect << QStringLiteral(")) And 票据开票数据.收费项目代号=");
        q.value(in.items[i].Code);
        common();
        q << QStringLiteral(" And 票据.收款日期 Is Not Null And ");
        q.inList(QStringLiteral("票据类型.票据类型代号"), in.types.All);
        q << QStringLiteral(" Group By 税控盘收费项目设置.税率) B%1 On (A.税率=B%1.税率").arg(i + 1);
        if (in.items[i].TaxRate.isZero())
            q << QStringLiteral(" Or B%1.税率 Is Null").arg(i + 1);
        q << QStringLiteral(")");
    }
    q << QStringLiteral(" Where (A1.专用发票 Is Not Null Or A2.普通发票 Is Not Null Or A3.全电发票 Is Not Null) Order By S税率");
    return q.build();
}

// The two pre-issued amounts of one month as first laid out: the money collected in the
// month for invoices of earlier months, and the invoices of the month not collected in it.
QList<Query> preIssuedShape(SqlDialect dialect, const Inputs& in, const QString& month)
{
    const QString issue = bench::monthText(dialect, 票::开票日期);
    const QString collect = bench::monthText(dialect, 票::收款日期);
    QList<Query> queries;
    for (const bool collected : {true, false}) {
        QueryBuilder q(dialect);
        q << QStringLiteral("Select Sum(票据开票数据.金额) From 票据开票数据 Inner Join 票据 On 票据开票数据.入库单编号=票据.入库单编号"
                            " And 票据开票数据.票据编号=票据.票据编号 Inner Join 票据入库单 On 票据开票数据.入库单编号=票据入库单.入库单编号"
                            " Inner Join 票据类型 On 票据入库单.票据类型编号=票据类型.票据类型代号 Where ");
        if (collected) {
            q << collect << QStringLiteral("=");
            q.value(month);
            q << QStringLiteral(" And ") << issue << QStringLiteral("<") << collect
              << QStringLiteral(" And 票据.作废日期 Is Null And 票据.收款日期 Is Not Null");
        } else {
            q << issue << QStringLiteral("=");
            q.value(month);
            q << QStringLiteral(" And (票据.收款日期 Is Null Or ") << collect << QStringLiteral(">") << issue
              << QStringLiteral(") And 票据.作废日期 Is Null");
        }
        q << QStringLiteral(" And ");
        q.inList(行::收费项目代号, in.codes);
        q << QStringLiteral(" And 票据.开票部门编号=");
        q.value(kDeptCode);
        q << QStringLiteral(" And ");
        q.inList(QStringLiteral("票据类型.票据类型代号"), in.types.All);
        q << QStringLiteral(" And 票据.内换日期 Is Null");
        queries << q.build();
    }
    return queries;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    Connection db;
    if (!OpenBenchDatabase(db, {BenchDatabasePath(argc, argv, kDatabase), {.lines = 1000000, .chargeItems = 40}}))
        return 1;
    Inputs in;
    if (!GatherCheckInput(db, kDeptCode, kYear, in)) {
        std::fprintf(stderr, "no charge items for department %s\n", qPrintable(kDeptCode));
        return 1;
    }
    std::printf("department %s, office %s, %d: %lld charge items, %lld bill types\n", qPrintable(kDeptCode),
                qPrintable(in.officeCode), kYear, static_cast<long long>(in.items.size()),
                static_cast<long long>(in.types.All.size()));

    bool failed = false;
    int rows = 0;
    for (int lastMonth : {3, 6, 12}) {
        const CheckPeriod period{kYear, 1, lastMonth};
        const Query scan = CheckPlainScan(db.dialect(), in, period);
        const Interleaved c = CompareInterleaved([&] { return RunCheckTable(db, in, period, &rows); },
                                                 [&] { return ReadAll(db, scan); }, kRepetitions);
        const QByteArray what = QStringLiteral("check table, %1 months").arg(lastMonth).toLatin1();
        PrintRatio(what.constData(), "plain scan", c);
        std::printf("  %d rows\n", rows);
        failed = failed || c.failed;
    }

    Interleaved c = CompareInterleaved([&] { return RunCheckTable(db, in, CheckPeriod{kYear, 4, 4}, &rows); },
                                       [&] { return RunCheckTable(db, in, CheckPeriod{kYear, 4, 6}, &rows); }, kRepetitions);
    PrintRatio("check table, one month", "quarter", c, "<= 0.5");
    failed = failed || c.failed;

    c = CompareInterleaved([&] { return RunCheckTable(db, in, CheckPeriod{kYear, 1, 12}, &rows); },
                           [&] {
                               bool ok = true;
                               for (int m = 1; m <= 12; ++m) {
                                   const QString month = CheckPeriod{kYear, 1, 12}.monthKey(m);
                                   ok = ReadAll(db, subQueryShape(db.dialect(), in, month)) && ok;
                                   for (const Query& q : preIssuedShape(db.dialect(), in, month))
                                       ok = ReadAll(db, q) && ok;
                               }
                               return ok;
                           },
                           kShapeRepetitions);
    PrintSpeedUp("check table, 12 months", "first layout", c, ">= 10");
    failed = failed || c.failed;
    std::printf("growth: the run reads each month's issued lines once and the lines collected from earlier months\n"
                "once more (linear in the period's lines), grouping each month by item and line rate; the first layout\n"
                "reads the department's lines once per month and per item (months x (5 + items) reads).\n");
    return failed ? 1 : 0;
}
