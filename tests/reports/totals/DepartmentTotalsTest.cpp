/*
 * Tests the department totals report from end to end against small SQLite fixtures. First come the
 * tax rate list, the mapping of a line's stored fractional rate to a report column, and the
 * arithmetic of RateSums. A TotalsInput holding the departments, the inclusive period and the
 * rates then goes to ComposeTotalsQueries, which splits the departments into parameterised queries
 * under a bound-value limit. QueryDepartmentTotals runs those queries and returns one
 * DepartmentTotals per department in input order, with one RateSums per rate. TotalsTable turns
 * those into data rows and a closing total row, and a hand-written query per department and rate
 * cross-checks the grouped figures on a generated database.
 */
#include "TotalsFixture.h"

#include "db/Query.h"
#include "db/Schema.h"
#include "reports/totals/DepartmentTotals.h"
#include "support/TsqlCheck.h"
#include "tools/gendb/Generator.h"
#include "support/CaseName.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

namespace kestrune {

namespace {

using namespace totals_fixture;

// Builds an expected rate from decimal text; the parse result is dereferenced unchecked, so only
// text that parses may be passed.
PercentRate percent(const char* text)
{
    return *PercentRate::parse(QString::fromLatin1(text));
}

// Money counted in hundredths: cents(11165) is 111.65, as the table tests show when they print it.
Money cents(qint64 units)
{
    return Money::fromUnits(units);
}

// The March 2025 period most tests use; both days are inclusive, as the single-day test checks.
const QDate kStart(2025, 3, 1);
const QDate kEnd(2025, 3, 31);

TEST(TaxRates, DistinctRatesOtherThanZeroAscendingHeldToFourPlaces)
{
    SqliteFixture db;
    // Mixes an int and a double for the same rate, zero, null, and values that round at four
    // places onto an existing rate (13.00004) or onto zero (0.00004); 9.12345 rounds half away to
    // 9.1235.
    for (const QVariant& rate : {QVariant(13), QVariant(6.0), QVariant(13.0), QVariant(0), QVariant(), QVariant(1.5),
                                 QVariant(13.00004), QVariant(0.00004), QVariant(9.12345)})
        addRate(db, rate);
    const Result<QList<PercentRate>> rates = ReadTaxRates(db.connection());
    ASSERT_TRUE(rates.ok());
    // 13.00004 is 13 at four places: one column, not two; 0.00004 rounds to 0.
    EXPECT_EQ(*rates, (QList<PercentRate>{percent("1.5"), percent("6"), percent("9.1235"), percent("13")}));
}

// A database holding only zero and null rates is a success with an empty list, whereas a missing
// table is a failure.
TEST(TaxRates, NoRateAndAFailedQuery)
{
    SqliteFixture db;
    addRate(db, 0);
    addRate(db, QVariant());
    const Result<QList<PercentRate>> none = ReadTaxRates(db.connection());
    ASSERT_TRUE(none.ok());
    EXPECT_TRUE(none->isEmpty());

    SqliteFixture broken;
    // Dropping the table the rates are read from makes the query fail, and the Result must report
    // it instead of returning an empty list.
    broken.exec(QStringLiteral("DROP TABLE 税控盘收费项目设置"));
    EXPECT_FALSE(ReadTaxRates(broken.connection()).ok());
}

TEST(TaxRates, QueryParsesAsTsqlAndBindsNothing)
{
    // The rate query binds no values, so its text alone must be valid T-SQL.
    const Query q = TaxRateQuery(SqlDialect::sqlServer());
    EXPECT_EQ(countParameterMarkers(q.text), 0);
    EXPECT_EQ(tsqlParseError(q.text), QString()) << q.text.toStdString();
}

TEST(TaxRates, CaptionsUseTheShortestText)
{
    // Captions drop trailing zeros: 13 and not 13.0000, 1.5 and not 1.50.
    EXPECT_EQ(TaxRateCaption(percent("13")), QStringLiteral("13%税率"));
    EXPECT_EQ(TaxRateCaption(percent("1.5")), QStringLiteral("1.5%税率"));
    EXPECT_EQ(TaxRateCaption(percent("9.1235")), QStringLiteral("9.1235%税率"));
}

// A line counts under the set-up rate equal to its own rate times 100, rounded half away
// from zero to four places.
struct RateCase {
    // The stored fraction, e.g. 0.13 for 13 %; it may be a number, numeric text, null or text that
    // is not a number.
    QVariant lineRate;
    int column; // -1: none
};

// Lets gtest print a failing case as its rate and expected column instead of raw bytes.
void PrintTo(const RateCase& c, std::ostream* out)
{
    *out << c.lineRate.toString().toStdString() << ": " << (c.column < 0 ? std::string("no column") : "column " + std::to_string(c.column));
}

class RateColumn : public ::testing::TestWithParam<RateCase> {};

TEST_P(RateColumn, MatchesTheRateExactly)
{
    // Column indexes follow this list: 1 % is 0, 1.5 % is 1, 2 % is 2, 13 % is 3.
    const QList<PercentRate> rates{percent("1"), percent("1.5"), percent("2"), percent("13")};
    // No match comes back as an empty optional, mapped to -1 so it compares with the case's
    // column.
    const std::optional<int> column = RateColumnOf(GetParam().lineRate, rates);
    EXPECT_EQ(column.value_or(-1), GetParam().column) << GetParam().lineRate.toString().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, RateColumn,
                         ::testing::Values(RateCase{0.13, 3}, RateCase{QStringLiteral("0.1300"), 3}, RateCase{0.01, 0},
                                           // 1.5 % is its own column, not 1 % or 2 %.
                                           RateCase{0.015, 1}, RateCase{0.02, 2},
                                           // 1.500049 % is 1.5000; 1.50005 % is 1.5001.
                                           RateCase{0.01500049, 1}, RateCase{0.0150005, -1},
                                           RateCase{0.1299996, 3}, RateCase{0.13001, -1},
                                           RateCase{0, -1}, RateCase{QVariant(), -1}, RateCase{0.06, -1},
                                           RateCase{QStringLiteral("无"), -1}),
                         [](const ::testing::TestParamInfo<RateCase>& info) {
                             // Each test name is built from the case index and its description, so
                             // a failure points to one case.
                             const RateCase& c = info.param;
                             return CaseName(info.index, c.lineRate.toString()
                                                             + (c.column < 0 ? QStringLiteral(" no column")
                                                                             : QStringLiteral(" column %1").arg(c.column)));
                         });

TEST(RateSums, WithoutTaxIsTheDifferenceAndNothingWhenZero)
{
    // WithoutTax is WithTax minus Tax, each missing side counted as zero, and gives nothing
    // whenever the difference is zero: 113.00 − 13.00 = 100.00, 0 − 1.00 = −1.00, −2.50 − (−2.50)
    // gives nothing.
    EXPECT_EQ((RateSums{cents(11300), cents(1300)}.WithoutTax()), cents(10000));
    EXPECT_EQ((RateSums{cents(5000), std::nullopt}.WithoutTax()), cents(5000));
    EXPECT_EQ((RateSums{std::nullopt, cents(100)}.WithoutTax()), cents(-100));
    EXPECT_EQ((RateSums{cents(0), cents(0)}.WithoutTax()), std::nullopt);
    EXPECT_EQ((RateSums{cents(-250), cents(-250)}.WithoutTax()), std::nullopt);
    EXPECT_EQ((RateSums{}.WithoutTax()), std::nullopt);
}

// Departments A, B, C, E and one not checked (D), rates 1.5, 6 and 13, March 2025. Worked
// by hand:
//   A  1.5 %: 101.50/1.50 + 10.15/0.15 (line rate 0.01500049)   = 111.65 / 1.65 / 110.00
//      6 %:   106.00/6.00                                       = 106.00 / 6.00 / 100.00
//      13 %:  113.00/13.00 + 56.50/6.50 (refunded, pre-issued)  = 169.50 / 19.50 / 150.00
//   B  6 %:   20.005 without tax                                =  20.01 / —    /  20.01
//      13 %:  11.30/1.30 (number A1 again, in slip S2)          =  11.30 / 1.30 /  10.00
//   C  13 %:  0.1 + 0.2 − 0.3, taxes −0.1 − 0.2 + 0.3           =   0.00 / 0.00 / —
//   E  nothing.
// Not counted: A's bills of 28 February and 1 April, voided, issued in place of another
// (number or slip), lines at 2 %, 0 %, NULL and 1.50005 %, and D's bill.
class TotalsRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto A = QStringLiteral("A");
        addBill(db, {QStringLiteral("A1"), A, QStringLiteral("2025-03-01 00:00:00")});
        addLine(db, {QStringLiteral("A1"), 113.0, 13.0, 0.13});
        addLine(db, {QStringLiteral("A1"), 106.0, 6.0, 0.06});
        addBill(db, {QStringLiteral("A2"), A, QStringLiteral("2025-03-31 23:59:59")});
        addLine(db, {QStringLiteral("A2"), 101.5, 1.5, 0.015});
        addBill(db, {QStringLiteral("A3"), A, QStringLiteral("2025-04-01 00:00:00")});
        addLine(db, {QStringLiteral("A3"), 999.0, 99.0, 0.13});
        addBill(db, {QStringLiteral("A4"), A, QStringLiteral("2025-02-28 23:59:59")});
        addLine(db, {QStringLiteral("A4"), 888.0, 88.0, 0.13});
        // A5, A6 and A7 each set one of the fifth, sixth or seventh bill fields that keep a bill
        // out of the totals, so their 500, 300 and 200 never appear.
        addBill(db, {QStringLiteral("A5"), A, QStringLiteral("2025-03-10 09:00:00"), QStringLiteral("S1"),
                     QStringLiteral("2025-03-11 00:00:00")});
        addLine(db, {QStringLiteral("A5"), 500.0, 50.0, 0.13});
        addBill(db, {QStringLiteral("A6"), A, QStringLiteral("2025-03-10 09:00:00"), QStringLiteral("S1"), {}, QStringLiteral("X1")});
        addLine(db, {QStringLiteral("A6"), 300.0, 30.0, 0.13});
        addBill(db, {QStringLiteral("A7"), A, QStringLiteral("2025-03-10 09:00:00"), QStringLiteral("S1"), {}, {}, QStringLiteral("S0")});
        addLine(db, {QStringLiteral("A7"), 200.0, 20.0, 0.13});
        // A8 sets the eighth and ninth fields, yet its 56.50 / 6.50 still counts in the 13 %
        // column.
        addBill(db, {QStringLiteral("A8"), A, QStringLiteral("2025-03-12 10:00:00"), QStringLiteral("S1"), {}, {}, {},
                     QStringLiteral("2025-03-20 00:00:00"), 1});
        addLine(db, {QStringLiteral("A8"), 56.5, 6.5, 0.13});
        addBill(db, {QStringLiteral("A9"), A, QStringLiteral("2025-03-15 10:00:00")});
        // Only the 0.01500049 line of A9 counts: 1.500049 % rounds to 1.5000, while 1.50005 %
        // rounds to 1.5001, and 2 %, null and zero have no column.
        addLine(db, {QStringLiteral("A9"), 102.0, 2.0, 0.02});
        addLine(db, {QStringLiteral("A9"), 50.0, 0.0, QVariant()});
        addLine(db, {QStringLiteral("A9"), 40.0, 0.0, 0.0});
        addLine(db, {QStringLiteral("A9"), 10.15, 0.15, 0.01500049});
        addLine(db, {QStringLiteral("A9"), 7.0, 0.07, 0.0150005});

        addBill(db, {QStringLiteral("B1"), QStringLiteral("B"), QStringLiteral("2025-03-05 08:00:00")});
        // With tax null the tax sum stays empty, and 20.005 rounds half away to 20.01.
        addLine(db, {QStringLiteral("B1"), 20.005, QVariant(), 0.06});
        // Reuses number A1 under another department and slip S2; lines join on both number and
        // slip, so this line stays out of A's figures.
        addBill(db, {QStringLiteral("A1"), QStringLiteral("B"), QStringLiteral("2025-03-06 08:00:00"), QStringLiteral("S2")});
        addLine(db, {QStringLiteral("A1"), 11.3, 1.3, 0.13, QStringLiteral("S2")});

        addBill(db, {QStringLiteral("C1"), QStringLiteral("C"), QStringLiteral("2025-03-07 08:00:00")});
        // In doubles 0.1 + 0.2 − 0.3 is not exactly zero, but the expected sums are 0.00 each, and
        // WithoutTax then gives nothing.
        addLine(db, {QStringLiteral("C1"), 0.1, -0.1, 0.13});
        addLine(db, {QStringLiteral("C1"), 0.2, -0.2, 0.13});
        addLine(db, {QStringLiteral("C1"), -0.3, 0.3, 0.13});

        // D has bills but is not among the departments asked for, so its 1000.00 appears nowhere.
        addBill(db, {QStringLiteral("D1"), QStringLiteral("D"), QStringLiteral("2025-03-07 08:00:00")});
        addLine(db, {QStringLiteral("D1"), 1000.0, 100.0, 0.13});

        // E has no bills yet still gets a row; results follow this order.
        input.Departments = {{QStringLiteral("A"), QStringLiteral("东区")},
                             {QStringLiteral("B"), QStringLiteral("西区")},
                             {QStringLiteral("C"), QStringLiteral("零区")},
                             {QStringLiteral("E"), QStringLiteral("空区")}};
        input.StartDate = kStart;
        input.EndDate = kEnd;
        input.Rates = {percent("1.5"), percent("6"), percent("13")};
    }

    SqliteFixture db;
    TotalsInput input;
};

// A column with no matching lines: both sums empty.
const RateSums kNone{};

TEST_F(TotalsRun, SumsEachDepartmentsOwnLinesByRate)
{
    const Result<QList<DepartmentTotals>> totals = QueryDepartmentTotals(db.connection(), input);
    ASSERT_TRUE(totals.ok()) << totals.error().description.toStdString();
    ASSERT_EQ(totals->size(), 4);
    const QList<DepartmentTotals>& t = *totals;
    EXPECT_EQ(t[0].Code, QStringLiteral("A"));
    EXPECT_EQ(t[0].Name, QStringLiteral("东区"));
    // A's 1.5 % column: 101.50 + 10.15 = 111.65 and 1.50 + 0.15 = 1.65.
    EXPECT_EQ(t[0].Rates, (QList<RateSums>{{cents(11165), cents(165)}, {cents(10600), cents(600)}, {cents(16950), cents(1950)}}));
    // B's 6 % tax stays empty because its only line had a null tax.
    EXPECT_EQ(t[1].Rates, (QList<RateSums>{kNone, {cents(2001), std::nullopt}, {cents(1130), cents(130)}}));
    EXPECT_EQ(t[2].Rates, (QList<RateSums>{kNone, kNone, {cents(0), cents(0)}}));
    EXPECT_EQ(t[3].Code, QStringLiteral("E"));
    EXPECT_EQ(t[3].Rates, (QList<RateSums>{kNone, kNone, kNone}));
}

TEST_F(TotalsRun, TheStartAndEndDayAreIncludedAndASingleDayWorks)
{
    // A2 at 23:59:59 on the end day counts, so the end day runs through its last second.
    input.StartDate = QDate(2025, 3, 31);
    input.EndDate = QDate(2025, 3, 31);
    const Result<QList<DepartmentTotals>> totals = QueryDepartmentTotals(db.connection(), input);
    ASSERT_TRUE(totals.ok());
    EXPECT_EQ((*totals)[0].Rates, (QList<RateSums>{{cents(10150), cents(150)}, kNone, kNone}));
    // A3 at midnight on 1 April counts when that is the start day.
    input.StartDate = QDate(2025, 4, 1);
    input.EndDate = QDate(2025, 4, 1);
    const Result<QList<DepartmentTotals>> april = QueryDepartmentTotals(db.connection(), input);
    ASSERT_TRUE(april.ok());
    EXPECT_EQ((*april)[0].Rates, (QList<RateSums>{kNone, kNone, {cents(99900), cents(9900)}}));
}

TEST_F(TotalsRun, ALongDepartmentListIsSplitAndGivesTheSameFigures)
{
    const Result<QList<DepartmentTotals>> whole = QueryDepartmentTotals(db.connection(), input);
    ASSERT_TRUE(whole.ok());

    TotalsInput one = input;
    // Four values per department (its code twice, then start and end) means a limit of 4 gives one
    // query per department.
    one.MaxBoundValues = 4; // one department per query: its code twice and the period
    const QList<Query> queries = ComposeTotalsQueries(SqlDialect::sqlite(), one);
    ASSERT_EQ(queries.size(), 4);
    for (const Query& q : queries)
        EXPECT_EQ(q.values.size(), 4);
    const Result<QList<DepartmentTotals>> split = QueryDepartmentTotals(db.connection(), one);
    ASSERT_TRUE(split.ok());
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ((*split)[k].Rates, (*whole)[k].Rates) << k;

    // 1,000 departments take two full queries of 500 parts each.
    TotalsInput many = input;
    // 4 fixture departments plus 996 empty ones is 1000; at 2000 values a query, 500 departments
    // each, that makes two queries.
    for (int i = 0; i < 996; ++i)
        many.Departments.append({QStringLiteral("Z%1").arg(i), QString()});
    ASSERT_EQ(ComposeTotalsQueries(SqlDialect::sqlite(), many).size(), 2);
    const Result<QList<DepartmentTotals>> all = QueryDepartmentTotals(db.connection(), many);
    ASSERT_TRUE(all.ok()) << all.error().description.toStdString();
    ASSERT_EQ(all->size(), 1000);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ((*all)[k].Rates, (*whole)[k].Rates) << k;
    // The last department, Z995, has no bills, so all three of its columns are empty.
    EXPECT_EQ(all->last().Rates, (QList<RateSums>{kNone, kNone, kNone}));
}

TEST_F(TotalsRun, AFailedQueryFailsTheWholeRun)
{
    // Splits the run into four queries, so the failure must surface even when it comes from one of
    // several.
    input.MaxBoundValues = 4;
    db.connection();
    // Dropping the joined line table makes every totals query fail.
    db.exec(QStringLiteral("DROP TABLE 票据开票数据"));
    const Result<QList<DepartmentTotals>> totals = QueryDepartmentTotals(db.connection(), input);
    ASSERT_FALSE(totals.ok());
    // The failure carries a description, not just a false flag.
    EXPECT_FALSE(totals.error().description.isEmpty());
}

// Two lines of 0.005 with tax 0.005 in the 1.5 % column, stored at the rates given: the
// column's exact sum is 0.010, shown 0.01, and the 合计 row shows 0.01 as well.
struct OneColumnCase {
    const char* name;
    QVariant firstRate;
    QVariant secondRate;
};

void PrintTo(const OneColumnCase& c, std::ostream* out)
{
    *out << c.name;
}

class OneColumnOfTwoLines : public ::testing::TestWithParam<OneColumnCase> {};

// Rounding each line first would give 0.01 + 0.01 = 0.02 for both sums; summing the exact values
// first gives 0.010, so 0.01.
TEST_P(OneColumnOfTwoLines, IsRoundedOnceFromTheExactSum)
{
    SqliteFixture db;
    addBill(db, {QStringLiteral("F1"), QStringLiteral("F"), QStringLiteral("2025-03-05 08:00:00")});
    addLine(db, {QStringLiteral("F1"), 0.005, 0.005, GetParam().firstRate});
    addLine(db, {QStringLiteral("F1"), 0.005, 0.005, GetParam().secondRate});
    TotalsInput input;
    input.Departments = {{QStringLiteral("F"), QStringLiteral("北区")}};
    input.StartDate = kStart;
    input.EndDate = kEnd;
    input.Rates = {percent("1.5"), percent("13")};
    const Result<QList<DepartmentTotals>> totals = QueryDepartmentTotals(db.connection(), input);
    ASSERT_TRUE(totals.ok()) << totals.error().description.toStdString();
    EXPECT_EQ((*totals)[0].Rates, (QList<RateSums>{{cents(1), cents(1)}, kNone}));

    // One department row plus the total row; the total must not re-add rounded row figures.
    const ReportTable t = TotalsTable(input.Rates, *totals);
    ASSERT_EQ(t.rowCount(), 2);
    for (int r = 0; r < 2; ++r) {
        EXPECT_EQ(t.row(r).text(TotalsColumn::withTax(0)), QStringLiteral("0.01")) << r;
        EXPECT_EQ(t.row(r).text(TotalsColumn::tax(0)), QStringLiteral("0.01")) << r;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, OneColumnOfTwoLines,
                         ::testing::Values(OneColumnCase{"TwoStoredRates", 0.015, 0.0150000049},
                                           OneColumnCase{"OneStoredRate", 0.015, 0.015}),
                         [](const ::testing::TestParamInfo<OneColumnCase>& info) { return std::string(info.param.name); });

TEST(TotalsQueries, NoQueryBindsMoreThan2000ValuesAndTheMarkersMatchInBothDialects)
{
    TotalsInput input;
    for (int i = 0; i < 4321; ++i)
        input.Departments.append({QStringLiteral("%1").arg(i), QString()});
    input.StartDate = kStart;
    input.EndDate = kEnd;
    for (SqlDialect dialect : {SqlDialect::sqlServer(), SqlDialect::sqlite()}) {
        const QList<Query> queries = ComposeTotalsQueries(dialect, input);
        // 4321 departments at 500 per query: eight full queries of 2000 values and a ninth with
        // 321 departments, i.e. 1284 values.
        ASSERT_EQ(queries.size(), 9);
        EXPECT_EQ(queries[0].values.size(), 2000);
        EXPECT_EQ(queries[8].values.size(), 4 * 321);
        for (const Query& q : queries)
            EXPECT_EQ(countParameterMarkers(q.text), q.values.size());
        // Each department binds its code, then its code and the period.
        EXPECT_EQ(queries[1].values[0].toString(), QStringLiteral("500"));
        EXPECT_EQ(queries[1].values[1].toString(), QStringLiteral("500"));
        EXPECT_EQ(queries[1].values[4].toString(), QStringLiteral("501"));
    }
    // Three departments fit in one query, whose full text must parse as T-SQL.
    input.Departments.resize(3);
    const QList<Query> small = ComposeTotalsQueries(SqlDialect::sqlServer(), input);
    ASSERT_EQ(small.size(), 1);
    EXPECT_EQ(tsqlParseError(small[0].text), QString()) << small[0].text.toStdString();
    input.Departments.clear();
    // No departments gives no queries rather than one with an empty list.
    EXPECT_TRUE(ComposeTotalsQueries(SqlDialect::sqlServer(), input).isEmpty());
}

TEST(TotalsQueries, ACodeIsNeverPartOfTheText)
{
    TotalsInput input;
    // A code containing quote characters must travel only as a bound value and never be written
    // into the query text.
    input.Departments = {{QStringLiteral("1' Or '1'='1"), QStringLiteral("x")}};
    input.StartDate = kStart;
    input.EndDate = kEnd;
    const Query q = ComposeTotalsQueries(SqlDialect::sqlServer(), input).first();
    EXPECT_FALSE(q.text.contains(QStringLiteral("Or '1'")));
    EXPECT_EQ(q.values.first().toString(), input.Departments.first().Code);
}

// The figures of one query per department and rate, as the report was first specified:
// the day as text between the two days, the line rate equal to the set-up rate's fraction.
RateSums perDepartmentAndRate(Connection& connection, const QString& dept, PercentRate rate, const QDate& start,
                              const QDate& end)
{
    // Uses SQLite's strftime, so it is meant only for the SQLite connection opened below.
    QueryBuilder q(connection.dialect());
    q << QStringLiteral("Select Sum(票据开票数据.金额), Sum(票据开票数据.税额) From 票据 Inner Join 票据开票数据 On "
                        "票据.票据编号 = 票据开票数据.票据编号 And 票据.入库单编号 = 票据开票数据.入库单编号 Where ")
      << QStringLiteral("strftime('%Y%m%d',") << schema::票据::开票日期 << QStringLiteral(") Between ");
    // Days compared as yyyyMMdd text with Between, so both ends are inclusive whatever the time of
    // day.
    q.value(start.toString(QStringLiteral("yyyyMMdd")));
    q << QStringLiteral(" And ");
    q.value(end.toString(QStringLiteral("yyyyMMdd")));
    q << QStringLiteral(" And 票据.被换票入库单编号 Is Null And 票据.被换票票据编号 Is Null And 票据.作废日期 Is Null"
                        " And 票据开票数据.税率 = ");
    // Matches the stored rate exactly against the set-up rate divided by 100, with no four-place
    // rounding.
    q.value(rate.toDouble() / 100.0);
    q << QStringLiteral(" And 票据.开票部门编号 = ");
    q.value(dept);
    ResultSet row(connection, q.build(), kListQueryTimeout);
    RateSums sums;
    // Sum over no rows yields null, which leaves that side of RateSums empty, just as the grouped
    // query reports a column with no lines.
    if (row.next()) {
        if (!row.value(0).isNull())
            sums.WithTax = Money::fromVariant(row.value(0));
        if (!row.value(1).isNull())
            sums.Tax = Money::fromVariant(row.value(1));
    }
    // Records a query failure as a test failure, but still returns whatever sums were read.
    EXPECT_TRUE(row.ok());
    return sums;
}

TEST(TotalsQueries, TheGroupedQueryGivesTheFiguresOfOneQueryPerDepartmentAndRate)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("generated.sqlite"));
    GeneratorOptions options;
    // 4000 bills over 30 charge items give enough spread across rates and departments for the
    // comparison to mean something.
    options.bills = 4000;
    options.chargeItems = 30;
    QString error;
    ASSERT_TRUE(GenerateDatabase(path, options, &error)) << error.toStdString();
    Connection connection;
    ASSERT_TRUE(connection.openSqlite(path).ok());

    const Result<QList<PercentRate>> rates = ReadTaxRates(connection);
    ASSERT_TRUE(rates.ok());
    // Both sizes are checked so the loops below cover several rates and departments.
    ASSERT_GE(rates->size(), 3);
    TotalsInput input;
    input.StartDate = QDate(2025, 2, 10);
    input.EndDate = QDate(2025, 8, 20);
    input.Rates = *rates;
    ResultSet depts(connection, Query{QStringLiteral("Select 职能部门编号 From 职能部门new"), {}}, kListQueryTimeout);
    while (depts.next())
        input.Departments.append({depts.value(0).toString(), QString()});
    ASSERT_GE(input.Departments.size(), 10);

    const Result<QList<DepartmentTotals>> totals = QueryDepartmentTotals(connection, input);
    ASSERT_TRUE(totals.ok());
    int nonEmpty = 0;
    for (int k = 0; k < input.Departments.size(); ++k) {
        for (int i = 0; i < rates->size(); ++i) {
            // Compares each department and rate cell of the grouped run with its own single-cell
            // query.
            const RateSums expected = perDepartmentAndRate(connection, input.Departments[k].Code, (*rates)[i],
                                                           input.StartDate, input.EndDate);
            EXPECT_EQ((*totals)[k].Rates[i], expected) << input.Departments[k].Code.toStdString() << " rate " << i;
            nonEmpty += expected.WithTax ? 1 : 0;
        }
    }
    // Guards against a vacuous pass, where every cell is empty on both sides and so trivially
    // matches.
    EXPECT_GT(nonEmpty, 20);
}

// ---- The table ----

TEST(TotalsTable, HeaderOfTwoRates)
{
    const ReportTable t = TotalsTableHeader({percent("6"), percent("13")});
    // Two fixed columns, three per rate and one trailing hidden column: 2 + 2 × 3 + 1 = 9.
    ASSERT_EQ(t.columnCount(), 9);
    EXPECT_EQ(t.headerRowCount(), 2);
    EXPECT_EQ(t.fixedColumnCount(), 2);
    const QStringList row0{QStringLiteral("序"), QStringLiteral("开票部门"), QStringLiteral("6%税率"), QStringLiteral("6%税率"),
                           QStringLiteral("6%税率"), QStringLiteral("13%税率"), QStringLiteral("13%税率"), QStringLiteral("13%税率"),
                           QString()};
    const QStringList row1{QStringLiteral("序"), QStringLiteral("开票部门"), QStringLiteral("含税金额"), QStringLiteral("税额"),
                           QStringLiteral("不含税金额"), QStringLiteral("含税金额"), QStringLiteral("税额"),
                           QStringLiteral("不含税金额"), QString()};
    const QList<int> widths{500, 3000, 1300, 1300, 1300, 1300, 1300, 1300, 0};
    for (int c = 0; c < 9; ++c) {
        EXPECT_EQ(t.caption(0, c), row0[c]) << c;
        EXPECT_EQ(t.caption(1, c), row1[c]) << c;
        EXPECT_EQ(t.column(c).Width, widths[c]) << c;
        EXPECT_EQ(t.column(c).Hidden, c == 8) << c;
        EXPECT_EQ(t.column(c).Align, GridAlign::General) << c;
        EXPECT_EQ(t.column(c).HeaderAlign, GridAlign::Centre) << c;
        EXPECT_EQ(t.column(c).Export, c >= 2 && c < 8 ? ExportCellKind::Amount : ExportCellKind::Text) << c;
    }
    // The fixed columns and the hidden one span both header rows; each rate caption spans its
    // three money columns.
    EXPECT_EQ(t.headerSpans(), (QList<CellSpan>{{0, 0, 2, 1}, {0, 1, 2, 1}, {0, 2, 1, 3}, {0, 5, 1, 3}, {0, 8, 2, 1}}));
    EXPECT_EQ(t.rowCount(), 0);
}

TEST(TotalsTable, RowsAndTheTotalRow)
{
    const QList<PercentRate> rates{percent("6"), percent("13")};
    const QList<DepartmentTotals> departments{
        {QStringLiteral("A"), QStringLiteral("东 区"), {{cents(10600), cents(600)}, {cents(-11300), cents(-1300)}}},
        {QStringLiteral("B"), QString(), {{cents(0), cents(0)}, {cents(2001), std::nullopt}}},
        {QStringLiteral("C"), QStringLiteral("合计中心"), {kNone, kNone}},
    };
    const ReportTable t = TotalsTable(rates, departments);
    ASSERT_EQ(t.rowCount(), 4);
    // The 13 % totals add the present values only: −113.00 + 20.01 = −92.99 and −100.00 + 20.01 =
    // −79.99; B's blank cells add nothing.
    const QStringList expected[4] = {
        {QStringLiteral("1"), QStringLiteral("东 区"), QStringLiteral("106.00"), QStringLiteral("6.00"), QStringLiteral("100.00"),
         QStringLiteral("-113.00"), QStringLiteral("-13.00"), QStringLiteral("-100.00"), QString()},
        {QStringLiteral("2"), QString(), QStringLiteral("0.00"), QStringLiteral("0.00"), QString(), QStringLiteral("20.01"), QString(),
         QStringLiteral("20.01"), QString()},
        {QStringLiteral("3"), QStringLiteral("合计中心"), QString(), QString(), QString(), QString(), QString(), QString(), QString()},
        {QString(), QStringLiteral("合计"), QStringLiteral("106.00"), QStringLiteral("6.00"), QStringLiteral("100.00"),
         QStringLiteral("-92.99"), QStringLiteral("-13.00"), QStringLiteral("-79.99"), QString()},
    };
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 9; ++c)
            EXPECT_EQ(t.row(r).text(c), expected[r][c]) << r << "," << c;
    }
    EXPECT_EQ(t.row(0).Kind, RowKind::Data);
    EXPECT_EQ(t.row(2).Kind, RowKind::Data);
    EXPECT_EQ(t.row(3).Kind, RowKind::Total);
    // Amount cells carry their exact value; empty ones carry none.
    EXPECT_EQ(t.row(1).cell(2)->Amount, cents(0));
    // A blank cell may have no cell at all or a cell without an amount; either passes.
    EXPECT_FALSE(t.row(1).cell(4) && t.row(1).cell(4)->Amount);
    // The total cell carries the exact sum −13.00 + 0 from the departments' tax values.
    EXPECT_EQ(t.row(3).cell(6)->Amount, cents(-1300));
}

TEST(TotalsTable, TheTotalRowShowsZerosWhenNothingWasFound)
{
    const ReportTable t = TotalsTable({percent("13")}, {{QStringLiteral("A"), QStringLiteral("东区"), {kNone}}});
    ASSERT_EQ(t.rowCount(), 2);
    // With no figures at all, the total row still prints 0.00 in each money column.
    for (int c = 2; c <= 4; ++c)
        EXPECT_EQ(t.row(1).text(c), QStringLiteral("0.00")) << c;
    EXPECT_EQ(t.row(1).text(0), QString());
    // With one rate, column 5 is the hidden trailing column and stays blank.
    EXPECT_EQ(t.row(1).text(5), QString());
}

} // namespace

} // namespace kestrune
