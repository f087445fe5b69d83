// The VAT invoicing detail on a generated charging database of 1,000,000 invoice lines and
// 40 charge items, for the department with the most bills:
//  - the run over a quarter (detail query with its join of the exchanges that name each
//    bill, rows, totals and payment-method rows), and its maintenance-fund variant, against
//    the plain scan of the same lines: one Sum over the same joins and filters, with the
//    same range tests on the issue and collection days, so that it reads only the lines of
//    the period (goal: at most 3);
//  - the run against the query as the report was first laid out: the internal-exchange
//    query of the period and the detail query with one grouped derived table per charge
//    item, every day compared as yyyymmdd text, run on the same database (goal: the run 10
//    times faster);
//  - a one-month run against a one-quarter run (it reads a third of the lines; goal: at
//    most 0.5);
//  - the run on a copy of the database with ten times as many exchanged bills outside the
//    period against the run on the database itself (goal: at most 1.10): whether a bill is
//    exchanged costs what the run's bills need, not what every exchange ever made costs.
// Each repetition times the two back to back (alternating which goes first); the ratios
// printed are the medians of the per-repetition ratios.
//
// Growth: the run reads the department's bills of the period through the index on
// (department, issue day) and those collected in it through the one on (department,
// collection day), one row per line of the report's items, sorted once: linear in the lines
// of the period (and n log n in their sort), whatever the database's size. Each bill looks
// up the exchanges that name it in the filtered index of the exchanged bills, by the number
// they name (with statistics, before its lines are read; without them SQLite may do it per
// line): one search whose depth grows with the logarithm of the number of exchanged bills,
// so ten times as many exchanges outside the period add at most a level to each search. The
// first layout costs one pass over the department's lines per charge item, whatever the
// period.
//
// Usage: bench_vat_detail [database path]
// Without a file at the path the database is generated there first and reused afterwards;
// the copy with more exchanges is written beside it (its path with "-exchanges" added) when
// it is missing or older than the database.
// The database's statistics are gathered once (ANALYZE), as a SQL Server database keeps
// them: without them SQLite guesses that one department has a handful of bills.

#include "bench/support/BenchDatabase.h"
#include "bench/support/DateText.h"
#include "bench/support/Interleaved.h"
#include "bench/support/ReportBench.h"
#include "db/Connection.h"
#include "db/Query.h"
#include "db/Schema.h"
#include "reports/common/InvoiceTypes.h"
#include "reports/detail/VatDetail.h"
#include "tools/gendb/Generator.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

#include <cstdio>
#include <vector>

using namespace kestrune;

namespace {

namespace 票 = schema::票据;

const QString kDatabase = QStringLiteral("/tmp/kestrune-bench-vat-1m-lines-40-items.sqlite");
const QString kDeptCode = QStringLiteral("8"); // the department with the most bills
const QDate kFirstDay(2025, 4, 1);
const QDate kLastDay(2025, 6, 30);
constexpr int kRepetitions = 7;
constexpr int kShapeRepetitions = 3;

// The period test as first laid out: days compared as yyyymmdd text.
void appendTextPeriod(QueryBuilder& q, const QDate& start, const QDate& end)
{
    q << QStringLiteral("((");
    bench::dayOf(q, 票::开票日期) << QStringLiteral(" Between ");
    bench::day(q, start) << QStringLiteral(" And ");
    bench::day(q, end) << QStringLiteral(") Or (");
    bench::dayOf(q, 票::收款日期) << QStringLiteral(" Between ");
    bench::day(q, start) << QStringLiteral(" And ");
    bench::day(q, end) << QStringLiteral(" And ");
    bench::dayOf(q, 票::开票日期) << QStringLiteral(" < ");
    bench::dayOf(q, 票::收款日期) << QStringLiteral("))");
}

// The internal-exchange query as first laid out.
Query firstExchangeQuery(SqlDialect dialect, const VatDetailInput& in)
{
    QueryBuilder q(dialect);
    q << QStringLiteral("Select 票据.内换票据编号 From 票据 Where 票据.内换日期 Is Not Null And 票据.内换票据编号 Is Not Null And ");
    appendTextPeriod(q, in.StartDate, in.EndDate);
    return q.build();
}

// The detail query as first laid out: per charge item a derived table of the item's lines,
// grouped by bill number, left-joined to the bills; ordinary bills and replacement bills
// (whose item values are zero) joined by Union All.
Query firstDetailQuery(SqlDialect dialect, const VatDetailInput& in)
{
    QueryBuilder q(dialect);
    const QString net = QStringLiteral("Sum(票据开票数据.金额-(Case When 票据开票数据.税额 Is Null Then 0 Else 票据开票数据.税额 End))");
    for (const bool replacing : {false, true}) {
        if (replacing)
            q << QStringLiteral(" Union All ");
        q << QStringLiteral("Select 票据.票据编号,票据类型.票据类型,票据.开票日期,票据.收款日期,票据.作废日期,票据.金额,"
                            "票据.收款方式,票据.付款人,票据.地址,票据.被换票票据编号");
        for (int i = 0; i < in.Items.size(); ++i) {
            const QString b = QStringLiteral("B%1.").arg(i + 1);
            if (IsParkingItem(in.Items[i]))
                q << QStringLiteral(",") << b << QStringLiteral("KFS,") << b << QStringLiteral("WY,") << b << QStringLiteral("税额");
            else
                q << QStringLiteral(",") << b << QStringLiteral("SR,") << b << QStringLiteral("税额");
        }
        q << QStringLiteral(" From 票据 Inner Join 票据入库单 On 票据.入库单编号=票据入库单.入库单编号 Inner Join 票据类型 On "
                            "票据入库单.票据类型编号=票据类型.票据类型代号");
        for (int i = 0; i < in.Items.size(); ++i) {
            const ChargeItem& item = in.Items[i];
            q << QStringLiteral(" Left Join (Select ");
            if (IsParkingItem(item)) {
                if (replacing) {
                    q << QStringLiteral("Sum(票据开票数据.金额-票据开票数据.金额) As WY,Sum(票据开票数据.金额-票据开票数据.金额) As KFS,"
                                        "Sum(票据开票数据.金额-票据开票数据.金额) As 税额");
                } else {
                    q << net << QStringLiteral("*");
                    q.value(in.PropertyShares.value(item.Code).toDouble());
                    q << QStringLiteral(" As WY,") << net << QStringLiteral(" As KFS,Sum(票据开票数据.税额) As 税额");
                }
            } else if (replacing) {
                q << QStringLiteral("Sum(票据开票数据.金额-票据开票数据.金额) As SR,Sum(票据开票数据.金额-票据开票数据.金额) As 税额");
            } else {
                q << net << QStringLiteral(" As SR,Sum(票据开票数据.税额) As 税额");
            }
            q << QStringLiteral(",票据开票数据.票据编号 From 票据开票数据 Inner Join 票据 On 票据开票数据.入库单编号=票据.入库单编号 "
                                "And 票据开票数据.票据编号=票据.票据编号 Inner Join 票据入库单 On 票据开票数据.入库单编号=票据入库单.入库单编号 "
                                "Inner Join 票据类型 On 票据入库单.票据类型编号=票据类型.票据类型代号 Where ");
            appendTextPeriod(q, in.StartDate, in.EndDate);
            q << QStringLiteral(" And 票据开票数据.收费项目代号=");
            q.value(item.Code);
            q << QStringLiteral(" And 票据.开票部门编号=");
            q.value(in.DeptCode);
            q << QStringLiteral(" And ");
            q.inList(QStringLiteral("票据类型.票据类型代号"), in.InvoiceTypes);
            q << QStringLiteral(" Group By 票据开票数据.票据编号) B%1 On 票据.票据编号=B%1.票据编号").arg(i + 1);
        }
        q << QStringLiteral(" Where 票据.开票部门编号=");
        q.value(in.DeptCode);
        q << QStringLiteral(" And ");
        q.inList(QStringLiteral("票据类型.票据类型代号"), in.InvoiceTypes);
        q << QStringLiteral(" And (");
        for (int i = 0; i < in.Items.size(); ++i) {
            q << (i ? QStringLiteral(" Or ") : QString())
              << QStringLiteral("B%1.%2 Is Not Null").arg(i + 1).arg(IsParkingItem(in.Items[i]) ? QStringLiteral("KFS") : QStringLiteral("SR"));
        }
        q << QStringLiteral(") And ");
        appendTextPeriod(q, in.StartDate, in.EndDate);
        q << QStringLiteral(" And 票据.被换票票据编号 Is ") << (replacing ? QStringLiteral("Not Null") : QStringLiteral("Null"));
    }
    q << QStringLiteral(" Order By 3,1");
    return q.build();
}

// The bills whose period test fails (neither issued in the period nor collected in it after
// an earlier issue), days bound as ISO texts: first day, day after the last, first day.
const QString kOutsideThePeriod = QStringLiteral(
    "Not ((开票日期 >= ? And 开票日期 < ?) Or (收款日期 >= ? And 收款日期 < ? And 开票日期 < ?))");

void bindPeriod(QSqlQuery& query, const QDate& first, const QDate& last)
{
    const QString start = first.toString(Qt::ISODate);
    const QString after = last.addDays(1).toString(Qt::ISODate);
    for (const QString& day : {start, after, start, after, start})
        query.addBindValue(day);
}

// The exchanged bills outside the period in the database at `path`, or -1.
long long exchangesOutside(const QString& path, const QDate& first, const QDate& last)
{
    long long count = -1;
    OnSqliteFile(path, [&](QSqlQuery& query) {
        query.prepare(QStringLiteral("Select Count(*) From 票据 Where 内换日期 Is Not Null And ") + kOutsideThePeriod);
        bindPeriod(query, first, last);
        if (!query.exec() || !query.next())
            return false;
        count = query.value(0).toLongLong();
        return true;
    });
    return count;
}

// Writes `copy`, the database at `base` with ten times as many exchanged bills outside the
// period: nine times as many again, taken evenly from the bills outside the period that
// took part in no exchange, exchanged in pairs that name each other (number and slip) on
// their issue day, as the generator exchanges bills. Their statistics are gathered again.
bool writeCopyWithMoreExchanges(const QString& base, const QString& copy, const QDate& first, const QDate& last)
{
    if (QFileInfo::exists(copy) && QFileInfo(copy).lastModified() >= QFileInfo(base).lastModified())
        return true;
    std::printf("writing %s (ten times the exchanged bills outside the period) ...\n", qPrintable(copy));
    std::fflush(stdout);
    QFile::remove(copy);
    if (!QFile::copy(base, copy)) {
        std::fprintf(stderr, "cannot copy %s to %s\n", qPrintable(base), qPrintable(copy));
        return false;
    }
    const long long outside = exchangesOutside(copy, first, last);
    const bool written = outside >= 0 && OnSqliteFile(copy, [&](QSqlQuery& query) {
        struct Bill {
            qint64 id;
            QString number;
            QString slip;
            QString issued;
        };
        std::vector<Bill> free;
        query.prepare(QStringLiteral("Select ID, 票据编号, 入库单编号, 开票日期 From 票据 Where 内换日期 Is Null And ")
                      + kOutsideThePeriod + QStringLiteral(" Order By ID"));
        bindPeriod(query, first, last);
        if (!query.exec())
            return false;
        while (query.next())
            free.push_back({query.value(0).toLongLong(), query.value(1).toString(), query.value(2).toString(),
                            query.value(3).toString()});
        query.finish();
        const size_t wanted = static_cast<size_t>(outside) * 9 / 2 * 2;
        if (free.size() < wanted)
            return false;
        const size_t step = wanted > 0 ? free.size() / wanted : 1;
        if (!query.exec(QStringLiteral("Begin")))
            return false;
        query.prepare(QStringLiteral("Update 票据 Set 内换日期 = ?, 内换票据编号 = ?, 对应调换票据入库单 = ? Where ID = ?"));
        const auto exchange = [&](const Bill& bill, const Bill& other) {
            query.addBindValue(bill.issued);
            query.addBindValue(other.number);
            query.addBindValue(other.slip);
            query.addBindValue(bill.id);
            return query.exec();
        };
        for (size_t k = 0; k + 1 < wanted; k += 2) {
            const Bill& a = free[k * step];
            const Bill& b = free[(k + 1) * step];
            if (!exchange(a, b) || !exchange(b, a))
                return false;
        }
        return query.exec(QStringLiteral("Commit")) && query.exec(QStringLiteral("ANALYZE"));
    });
    if (!written) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(copy));
        QFile::remove(copy);
    }
    return written;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    Connection db;
    const QString path = BenchDatabasePath(argc, argv, kDatabase);
    if (!OpenBenchDatabase(db, {path, {.lines = 1000000, .chargeItems = 40}}))
        return 1;
    VatDetailInput in;
    if (!GatherVatInput(db, kDeptCode, kFirstDay, kLastDay, in)) {
        std::fprintf(stderr, "no charge items for department %s\n", qPrintable(kDeptCode));
        return 1;
    }
    std::printf("department %s, %s to %s: %lld charge items (%lld parking), %lld bill types\n",
                qPrintable(in.DeptCode), qPrintable(in.StartDate.toString(Qt::ISODate)),
                qPrintable(in.EndDate.toString(Qt::ISODate)), static_cast<long long>(in.Items.size()),
                static_cast<long long>(in.PropertyShares.size()), static_cast<long long>(in.InvoiceTypes.size()));

    bool failed = false;
    qsizetype rows = 0;
    const auto runOn = [&](Connection& connection, const VatDetailInput& input) {
        const Result<VatDetailResult> result = QueryVatDetailRows(connection, input);
        rows = result ? result->Rows.size() : 0;
        return result.ok();
    };
    const auto run = [&](const VatDetailInput& input) { return runOn(db, input); };
    const Query scanQuery = VatPlainScan(db.dialect(), in);
    const auto scan = [&] { return ReadAll(db, scanQuery); };

    Interleaved c = CompareInterleaved([&] { return run(in); }, scan, kRepetitions);
    PrintRatio("VAT detail, quarter", "plain scan", c, "<= 3");
    std::printf("  %lld report rows\n", static_cast<long long>(rows));
    failed = failed || c.failed;

    const Query detailQuery = ComposeDetailQuery(db.dialect(), in);
    c = CompareInterleaved([&] { return ReadAll(db, detailQuery); }, scan, kRepetitions);
    PrintRatio("  its detail query alone", "plain scan", c);
    failed = failed || c.failed;

    c = CompareInterleaved([&] { return QueryVatDetailRowsByBatch(db, in).ok(); }, scan, kRepetitions);
    PrintRatio("VAT detail (maintenance), quarter", "plain scan", c);
    failed = failed || c.failed;

    const Query exchanges = firstExchangeQuery(db.dialect(), in);
    const Query firstDetail = firstDetailQuery(db.dialect(), in);
    qsizetype firstRows = 0;
    c = CompareInterleaved([&] { return run(in); },
                           [&] { return ReadAll(db, exchanges) && ReadAll(db, firstDetail, &firstRows); },
                           kShapeRepetitions);
    PrintSpeedUp("VAT detail, quarter", "first layout", c, ">= 10");
    std::printf("  first layout: %lld bill rows from one derived table per item\n", static_cast<long long>(firstRows));
    failed = failed || c.failed;

    VatDetailInput month = in;
    month.EndDate = in.StartDate.addMonths(1).addDays(-1);
    c = CompareInterleaved([&] { return run(month); }, [&] { return run(in); }, kRepetitions);
    PrintRatio("VAT detail, one month", "quarter", c, "<= 0.5");
    failed = failed || c.failed;

    const QString copy = path + QStringLiteral("-exchanges");
    Connection many;
    if (!writeCopyWithMoreExchanges(path, copy, in.StartDate, in.EndDate) || !many.openSqlite(copy)) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(copy));
        return 1;
    }
    qsizetype manyRows = 0;
    c = CompareInterleaved(
        [&] {
            const bool ok = runOn(many, in);
            manyRows = rows;
            return ok;
        },
        [&] { return run(in); }, kRepetitions);
    PrintRatio("VAT detail, 10x exchanges outside", "as it is", c, "<= 1.10");
    std::printf("  exchanged bills outside the period: %lld, in the copy %lld; report rows %lld and %lld\n",
                exchangesOutside(path, in.StartDate, in.EndDate), exchangesOutside(copy, in.StartDate, in.EndDate),
                static_cast<long long>(rows), static_cast<long long>(manyRows));
    failed = failed || c.failed || manyRows != rows;
    return failed ? 1 : 0;
}
