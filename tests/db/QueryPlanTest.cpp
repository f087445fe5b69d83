#include "db/Query.h"
#include "reports/check/CheckQueries.h"
#include "reports/detail/ChargeItemQueries.h"
#include "reports/detail/ParkingDetail.h"
#include "reports/detail/PreIssuedDetail.h"
#include "reports/detail/VatDetail.h"
#include "reports/summary/PreInvoiceDetail.h"
#include "reports/summary/PreInvoiceSummary.h"
#include "reports/totals/DepartmentTotals.h"
#include "support/ChargeItems.h"
#include "support/DetailInputs.h"
#include "support/SqliteFixture.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>

namespace kestrune {

namespace {

// The plans SQLite makes for the reports' real queries on a database of data/schema.sql:
// a department's bills of a period are found through an index of the department with the
// date the period tests, never by reading all of the department's bills (or all bills);
// the bills that name a bill of the run in an internal exchange through the filtered index
// of the exchanged bills, by the number they name; a bill found from another row is looked
// up by its key. Checked without statistics (a
// database opened as it came) and after ANALYZE (a maintained one).

const QDate kFirst(2024, 3, 1);
const QDate kLast(2024, 3, 31);
const QString kDept = QStringLiteral("D1");
const QString kOffice = QStringLiteral("O1");

// Four departments (one office each) with 1,500 bills each, spread over three years, two
// lines per bill; a third never collected; a few replacing an earlier bill or exchanged.
void fillCompany(SqliteFixture& db)
{
    db.exec(QStringLiteral(
        "Insert Into 票据类型 (票据类型代号, 票据类型, 定额, 类别) Values ('01', '增值税专用发票', 0, '发票'), "
        "('02', '增值税普通发票', 0, '发票'), ('03', '全电发票', 0, '发票');"
        "Insert Into 票据入库单 (入库单编号, 票据类型编号) Values ('S0', '01'), ('S1', '02'), ('S2', '03'), ('S3', '01'), "
        "('S4', '02'), ('S5', '03');"
        "Insert Into setupsfxm (dh, XM, 税率, 收费类别, 显示名称) Values ('I0', '物业费', 0.06, '物业', 'I0'), "
        "('I1', '水费', 0.09, '水电', 'I1'), ('I2', '电费', 0.13, '水电', 'I2'), ('P1', '停车费', 0.09, '停车收费', 'P1');"
        "Insert Into 设置管理处 (GYD_DH, GYD_Name, 对应部门代号) Values ('O0', '一处', 'D0'), ('O1', '二处', 'D1'), "
        "('O2', '三处', 'D2'), ('O3', '四处', 'D3');"
        "Insert Into 税控盘收费项目设置 (DH, 管理处, 税率) Values ('I0', 'O1', 6), ('I1', 'O1', 9), ('P1', 'O1', 9);"
        "With Recursive n(i) As (Select 0 Union All Select i + 1 From n Where i < 5999) "
        "Insert Into 票据 (票据编号, 入库单编号, 开票部门编号, 开票日期, 收款日期, 预开, 被换票票据编号, 被换票入库单编号, "
        "内换日期, 内换票据编号, 对应调换票据入库单, 金额, 收款方式) "
        "Select 'B' || i, 'S' || (i % 6), 'D' || (i % 4), Date('2022-01-01', '+' || (i / 4 % 1095) || ' days') || ' 10:00:00', "
        "Case When i % 3 = 0 Then Null Else Date('2022-01-01', '+' || (i / 4 % 1095 + i % 40) || ' days') || ' 16:00:00' End, "
        "i % 3 = 0, Case When i % 50 = 7 Then 'B' || (i - 4) End, Case When i % 50 = 7 Then 'S' || ((i - 4) % 6) End, "
        "Case When i % 97 = 0 Then Date('2022-01-01', '+' || (i / 4 % 1095) || ' days') End, "
        "Case When i % 97 = 0 Then 'B' || i End, Case When i % 97 = 0 Then 'S' || (i % 6) End, 100, '现金' From n;"
        "Insert Into 票据开票数据 (票据编号, 入库单编号, 票据id, 收费项目代号, 金额, 税额, 税率) "
        "Select 票据编号, 入库单编号, ID, 'I' || (ID % 3), 60, 3.4, 0.06 From 票据 Union All "
        "Select 票据编号, 入库单编号, ID, 'P1', 40, 3.3, 0.09 From 票据;"));
}

ChargeItemList items()
{
    return {MakeChargeItem(QStringLiteral("I0"), QStringLiteral("物业费"), QStringLiteral("物业")),
            MakeChargeItem(QStringLiteral("I1"), QStringLiteral("水费"), QStringLiteral("水电")),
            MakeChargeItem(QStringLiteral("P1"), QStringLiteral("停车费"), QStringLiteral("停车收费"))};
}

const QStringList kTypes = {QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03")};

MonthLinesInput checkInput()
{
    MonthLinesInput in;
    in.DeptCode = kDept;
    in.Year = 2024;
    in.Month = 3;
    in.Types.All = kTypes;
    in.Types.Special = {QStringLiteral("01")};
    in.Types.Ordinary = {QStringLiteral("02")};
    in.Types.Digital = {QStringLiteral("03")};
    return in;
}

TotalsInput totalsInput()
{
    TotalsInput in;
    for (int d = 0; d < 4; ++d)
        in.Departments.append({QStringLiteral("D%1").arg(d), QStringLiteral("部门%1").arg(d)});
    in.StartDate = kFirst;
    in.EndDate = kLast;
    return in;
}

// How a query must reach 票据.
enum class BillAccess {
    DepartmentAndDate, // by department and period; a bill found from another row by its key
    // As DepartmentAndDate, and for the bills read, the bills an internal exchange names
    // them in (any department, any day), by the number named through the filtered index of
    // the exchanged bills: a search per bill read, never a read of all exchanged bills.
    DepartmentAndDateNamedByExchange,
    Key, // by the bill key only
};

struct PlanCase {
    const char* what;
    std::function<QList<Query>()> compose; // SQLite form, real bound values
    BillAccess access;
    QStringList rangeColumns; // DepartmentAndDate…: the date columns the period tests
};

const QString kIssued = QStringLiteral("开票日期");
const QString kCollected = QStringLiteral("收款日期");

std::vector<PlanCase> planCases()
{
    const SqlDialect d = SqlDialect::sqlite();
    const auto one = [](Query q) { return QList<Query>{q}; };
    const VatDetailInput vat = VatInputFor(kDept, kFirst, kLast, kTypes, items());
    const PreIssuedInputs preIssued = PreIssuedInputFor(kDept, kFirst, kLast, kTypes, items());
    const ParkingInputs parking = ParkingInputFor(kDept, kFirst, kLast, {items().last()});
    return {
        {"VAT detail", [=] { return one(ComposeDetailQuery(d, vat)); }, BillAccess::DepartmentAndDateNamedByExchange,
         {kIssued, kCollected}},
        {"VAT charge items", [=] { return one(VatChargeItemQuery(d, kDept, kFirst, kLast)); },
         BillAccess::DepartmentAndDate, {kIssued, kCollected}},
        {"pre-issued detail", [=] { return one(ComposePreIssuedQuery(d, preIssued)); },
         BillAccess::DepartmentAndDate, {kIssued}},
        {"pre-issued charge items", [=] { return one(PreIssuedChargeItemQuery(d, kDept, kFirst, kLast, kTypes)); },
         BillAccess::DepartmentAndDate, {kIssued}},
        {"pre-issued replaced bills",
         [=] {
             // Every 50th bill of any department: a few of D1's among many of others.
             QList<BillKey> keys;
             for (int i = 3; i < 6000; i += 50)
                 keys.append({QStringLiteral("B%1").arg(i), QStringLiteral("S%1").arg(i % 6)});
             return one(ComposeReplacedInvoiceCodesQuery(kDept, keys));
         },
         BillAccess::Key, {}},
        {"parking detail", [=] { return one(ComposeParkingQuery(d, parking)); }, BillAccess::DepartmentAndDate,
         {kCollected}},
        {"parking charge items", [=] { return one(ParkingChargeItemQuery(d, kDept, kFirst, kLast)); },
         BillAccess::DepartmentAndDate, {kCollected}},
        {"check month lines", [=] { return one(MonthLinesQuery(d, checkInput())); }, BillAccess::DepartmentAndDate,
         {kIssued, kCollected}},
        {"summary", [=] { return one(SummaryQuery(d, kOffice, kFirst, kLast)); }, BillAccess::DepartmentAndDate,
         {kIssued}},
        {"summary detail",
         [=] { return one(DetailQuery(d, DetailInput{kOffice, QStringLiteral("I0"), kFirst, kLast})); },
         BillAccess::DepartmentAndDate, {kIssued}},
        {"summary detail of an office", [=] { return one(DetailQuery(d, DetailInput{kOffice, std::nullopt, kFirst, kLast})); },
         BillAccess::DepartmentAndDate, {kIssued}},
        {"department totals", [=] { return ComposeTotalsQueries(d, totalsInput()); }, BillAccess::DepartmentAndDate,
         {kIssued}},
    };
}

QStringList planOf(Connection& connection, const Query& query)
{
    ResultSet rows(connection, Query{QStringLiteral("Explain Query Plan ") + query.text, query.values}, kListQueryTimeout);
    QStringList lines;
    while (rows.next())
        lines << rows.value(3).toString();
    if (!rows.ok())
        ADD_FAILURE() << rows.error().description.toStdString();
    return lines;
}

// The names the query gives 票据 beside its own: "From 票据 As 换出票据" makes the plan
// read "SEARCH 换出票据 ...".
QStringList billAliasesOf(const Query& query)
{
    static const QRegularExpression alias(QStringLiteral("(?:From|Join) 票据 As (\\S+)"),
                                          QRegularExpression::CaseInsensitiveOption);
    QStringList aliases;
    for (const QRegularExpressionMatch& m : alias.globalMatch(query.text))
        aliases << m.captured(1);
    return aliases;
}

// A plan line that reads 票据 itself, under its name or an alias (not 票据开票数据 or
// another table named after it); `table` is the name it reads it under.
bool readsBills(const QString& line, const QStringList& aliases, QString* table)
{
    static const QRegularExpression read(QStringLiteral("^(?:SCAN|SEARCH) (\\S+)( |$)"));
    const QRegularExpressionMatch m = read.match(line);
    if (!m.hasMatch() || (m.captured(1) != QStringLiteral("票据") && !aliases.contains(m.captured(1))))
        return false;
    *table = m.captured(1);
    return true;
}

// "SEARCH 票据 USING [COVERING ]INDEX <i> (开票部门编号=? AND <date>>? AND <date><?)": the
// department's bills of the period through an index of the department with that date.
QString rangeColumnOf(const QString& line)
{
    static const QRegularExpression range(
        QStringLiteral("^SEARCH 票据 USING (COVERING )?INDEX \\S+ \\(开票部门编号=\\? AND (开票日期|收款日期)>\\? AND \\2<\\?\\)$"));
    const QRegularExpressionMatch m = range.match(line);
    return m.hasMatch() ? m.captured(2) : QString();
}

// "SEARCH <t> USING COVERING INDEX 票据_内换_对方 (内换票据编号=?[ AND 对应调换票据入库单=?])",
// with " LEFT-JOIN" after it in a left join: the exchanged bills that name one number,
// through the filtered index on the number named.
bool isNamedByExchangeLookup(const QString& line, const QString& table)
{
    static const QRegularExpression lookup(QStringLiteral(
        "^SEARCH \\S+ USING COVERING INDEX 票据_内换_对方 \\(内换票据编号=\\?( AND 对应调换票据入库单=\\?)?\\)( LEFT-JOIN)?$"));
    return line.startsWith(QStringLiteral("SEARCH ") + table + u' ') && lookup.match(line).hasMatch();
}

bool isKeyLookup(const QString& line)
{
    return line.startsWith(QStringLiteral("SEARCH 票据 USING INDEX 票据_编号 (票据编号=? AND 入库单编号=?)"))
           || line == QStringLiteral("SEARCH 票据 USING INTEGER PRIMARY KEY (rowid=?)");
}

void checkPlans(SqliteFixture& db, const char* statistics)
{
    for (const PlanCase& c : planCases()) {
        for (const Query& query : c.compose()) {
            const QStringList plan = planOf(db.connection(), query);
            const std::string shown = (QStringLiteral("\n") + plan.join(u'\n')).toStdString();
            SCOPED_TRACE(std::string(c.what) + ", " + statistics + ":" + shown);
            const QStringList aliases = billAliasesOf(query);
            QStringList rangesUsed;
            int billReads = 0;
            int exchangeLookups = 0;
            for (const QString& line : plan) {
                // A full read of the invoice lines would cost as much as a full read of the bills.
                EXPECT_FALSE(line.startsWith(QStringLiteral("SCAN 票据开票数据"))) << line.toStdString();
                QString table;
                if (!readsBills(line, aliases, &table))
                    continue;
                ++billReads;
                switch (c.access) {
                case BillAccess::DepartmentAndDate:
                case BillAccess::DepartmentAndDateNamedByExchange: {
                    const QString column = rangeColumnOf(line);
                    const bool exchangeLookup = c.access == BillAccess::DepartmentAndDateNamedByExchange
                                                && isNamedByExchangeLookup(line, table);
                    EXPECT_TRUE(!column.isEmpty() || isKeyLookup(line) || exchangeLookup) << line.toStdString();
                    if (!column.isEmpty())
                        rangesUsed << column;
                    if (exchangeLookup)
                        ++exchangeLookups;
                    break;
                }
                case BillAccess::Key:
                    EXPECT_TRUE(isKeyLookup(line)) << line.toStdString();
                    break;
                }
            }
            EXPECT_GT(billReads, 0);
            if (c.access == BillAccess::DepartmentAndDateNamedByExchange) {
                EXPECT_GT(exchangeLookups, 0) << "no look-up of the exchanges that name a bill";
            }
            for (const QString& column : c.rangeColumns)
                EXPECT_TRUE(rangesUsed.contains(column)) << "no range on " << column.toStdString();
        }
    }
}

TEST(QueryPlans, EveryReportReadsItsPeriodThroughTheDepartmentAndDateIndexes)
{
    SqliteFixture db;
    fillCompany(db);
    checkPlans(db, "without statistics");
}

TEST(QueryPlans, EveryReportKeepsItsPlansWithStatistics)
{
    SqliteFixture db;
    fillCompany(db);
    db.exec(QStringLiteral("ANALYZE"));
    {
        ResultSet stats(db.connection(), Query{QStringLiteral("Select Count(*) From sqlite_stat1 Where tbl = '票据'"), {}}, kListQueryTimeout);
        ASSERT_TRUE(stats.next());
        ASSERT_GT(stats.value(0).toInt(), 0);
    }
    checkPlans(db, "with statistics");
}

} // namespace

} // namespace kestrune
