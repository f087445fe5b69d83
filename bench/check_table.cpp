// The invoice check table on a generated charging database of 1,000,000 invoice lines and
// 40 charge items: the whole run for the department with the most bills over the twelve
// months of 2025 (bill-type lists, the office's items and set-up rates, per month the lines
// issued in it and the lines collected in it of bills issued earlier, the table) against
//  - the plain scan of the same lines (one Sum over the lines the check covers: the
//    department's valid lines of the check's bill types issued or collected in the period,
//    read at once with the Or of the two date ranges), and
//  - the older shape of the report: per month one query with a sub-query per invoice kind
//    and one per charge item, each grouped by the set-up rate and left-joined to the list
//    of set-up rates.
// Each repetition times them back to back; the medians of the per-repetition ratios are
// printed (the machine is shared and noisy). Runs over 3, 6 and 12 months show how the cost
// grows with the period.
//
// Usage: bench_check_table [database path]
// Without a file at the path the database is generated there first and reused afterwards;
// its statistics are gathered once (ANALYZE), as a SQL Server database keeps them.

#include "bench/support/BenchDatabase.h"
#include "db/Connection.h"
#include "db/Query.h"
#include "db/Schema.h"
#include "reports/check/CheckQueries.h"
#include "reports/check/CheckRun.h"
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
namespace 单 = schema::票据入库单;
namespace 设置 = schema::税控盘收费项目设置;

const QString kDatabase = QStringLiteral("/tmp/kestrune-bench-check-1m-lines-40-items-v2.sqlite");
const QString kDeptCode = QStringLiteral("8"); // the department with the most bills
constexpr int kYear = 2025;
constexpr int kRepetitions = 5;
constexpr int kShapeRepetitions = 3;

struct Inputs {
    QString officeCode;
    CheckInvoiceTypes types;
    ChargeItemList items;
    QStringList codes; // of the items, each once
};

double milliseconds(const std::function<bool()>& work, bool* failed)
{
    QElapsedTimer clock;
    clock.start();
    if (!work())
        *failed = true;
    return double(clock.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The whole run of 开始统计 after the filter checks.
bool runCheck(Connection& db, const QString& officeCode, int lastMonth, int* rows)
{
    const Result<CheckInvoiceTypes> types = ReadCheckInvoiceTypes(db);
    if (!types)
        return false;
    const CheckPeriod period{kYear, 1, lastMonth};
    const Result<CheckData> data = ReadCheckData(db, kDeptCode, officeCode, period, *types);
    if (!data)
        return false;
    *rows = BuildCheckTable(*data, period).rowCount();
    return true;
}

// The lines the run reads (the department's valid lines of the check's bill types issued
// or collected in the period), summed once.
Query plainScan(SqlDialect dialect, const Inputs& in, int lastMonth)
{
    QueryBuilder q(dialect);
    q << QStringLiteral("Select Sum(") << 行::金额 << QStringLiteral(") From ") << 行::表 << QStringLiteral(" Inner Join ")
      << 票::表 << QStringLiteral(" On ") << 行::入库单编号 << QStringLiteral("=") << 票::入库单编号 << QStringLiteral(" And ")
      << 行::票据编号 << QStringLiteral("=") << 票::票据编号 << QStringLiteral(" Inner Join ") << 单::表 << QStringLiteral(" On ")
      << 行::入库单编号 << QStringLiteral("=") << 单::入库单编号 << QStringLiteral(" Where ") << 票::开票部门编号
      << QStringLiteral("=");
    q.value(kDeptCode);
    q << QStringLiteral(" And ") << 票::作废日期 << QStringLiteral(" Is Null And ");
    q.inList(单::票据类型编号, in.types.All);
    q << QStringLiteral(" And (");
    q.monthRange(票::开票日期, kYear, 1, kYear, lastMonth);
    q << QStringLiteral(" Or ");
    q.monthRange(票::收款日期, kYear, 1, kYear, lastMonth);
    q << QStringLiteral(")");
    return q.build();
}

// The older shape: the query of one month, every value bound.
Query subQueryShape(SqlDialect dialect, const Inputs& in, const QString& month)
{
    const QString issue = dialect.monthText(票::开票日期);
    const QString collect = dialect.monthText(票::收款日期);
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

bool readAll(Connection& db, const Query& query)
{
    ResultSet rows(db, query);
    while (rows.next()) {
    }
    return rows.ok();
}

bool gatherInputs(Connection& db, Inputs& in)
{
    ResultSet office(db, Query{QStringLiteral("Select 设置管理处.GYD_DH From 设置管理处 Where 设置管理处.对应部门代号=? "
                                              "Order By 设置管理处.GYD_DH"),
                               {kDeptCode}});
    if (!office.next())
        return false;
    in.officeCode = office.value(0).toString();
    const Result<CheckInvoiceTypes> types = ReadCheckInvoiceTypes(db);
    if (!types)
        return false;
    in.types = *types;
    const Result<CheckData> data = ReadCheckData(db, kDeptCode, in.officeCode, CheckPeriod{kYear, 1, 12}, in.types);
    if (!data || data->Items.isEmpty())
        return false;
    in.items = data->Items;
    for (const ChargeItem& item : in.items) {
        if (!in.codes.contains(item.Code))
            in.codes << item.Code;
    }
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    Connection db;
    if (!OpenBenchDatabase(db, {BenchDatabasePath(argc, argv, kDatabase), {.lines = 1000000, .chargeItems = 40}}))
        return 1;
    Inputs in;
    if (!gatherInputs(db, in)) {
        std::fprintf(stderr, "no charge items for department %s\n", qPrintable(kDeptCode));
        return 1;
    }
    std::printf("department %s, office %s, %d: %lld charge items, %lld bill types\n", qPrintable(kDeptCode),
                qPrintable(in.officeCode), kYear, static_cast<long long>(in.items.size()),
                static_cast<long long>(in.types.All.size()));

    bool failed = false;
    int rows = 0;
    runCheck(db, in.officeCode, 12, &rows); // warms the page cache
    for (int lastMonth : {3, 6, 12}) {
        const Query scan = plainScan(db.dialect(), in, lastMonth);
        std::vector<double> runTimes, scanTimes, ratios;
        for (int r = 0; r < kRepetitions; ++r) {
            const double run = milliseconds([&] { return runCheck(db, in.officeCode, lastMonth, &rows); }, &failed);
            const double plain = milliseconds([&] { return readAll(db, scan); }, &failed);
            runTimes.push_back(run);
            scanTimes.push_back(plain);
            ratios.push_back(run / plain);
        }
        std::printf("%2d months: run %9.1f ms (%d rows)   plain scan %9.1f ms   run / scan %.2f (median of %d)\n", lastMonth,
                    median(runTimes), rows, median(scanTimes), median(ratios), kRepetitions);
        std::fflush(stdout);
    }

    std::vector<double> runTimes, shapeTimes, ratios;
    for (int r = 0; r < kShapeRepetitions; ++r) {
        const double run = milliseconds([&] { return runCheck(db, in.officeCode, 12, &rows); }, &failed);
        const double shape = milliseconds(
            [&] {
                bool ok = true;
                for (int m = 1; m <= 12; ++m)
                    ok = readAll(db, subQueryShape(db.dialect(), in, CheckPeriod{kYear, 1, 12}.monthKey(m))) && ok;
                return ok;
            },
            &failed);
        runTimes.push_back(run);
        shapeTimes.push_back(shape);
        ratios.push_back(shape / run);
    }
    std::printf("12 months: run %9.1f ms   per-item sub-query shape %9.1f ms   shape / run %.1f (median of %d)\n",
                median(runTimes), median(shapeTimes), median(ratios), kShapeRepetitions);
    std::printf("growth: the run reads each month's issued lines once and the lines collected from earlier months\n"
                "once more (linear in the period's lines), grouping each month by item alone; the sub-query shape\n"
                "reads the department's lines once per month and per item (months x (3 + items) reads).\n");
    return failed ? 1 : 0;
}
