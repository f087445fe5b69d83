/*
 * Tests the demo-database generator from outside. GeneratedDatabase writes a database with
 * GenerateDatabase into its own temporary directory, reopens it through Connection, and answers
 * SQL counts about it. The GeneratedContent suite builds one 2000-bill, seed-7 database once and
 * shares it among tests that only read it. Those tests check that the database has every schema
 * table and planner statistics, holds each case listed in kFeatures, and breaks none of the rules
 * in kInvariants. The remaining tests build their own databases to check seed determinism, option
 * handling, rejection without leftover files, and that the kestrune-gendb command writes
 * byte-identical output.
 */
#include "db/Connection.h"
#include "db/Decimal.h"
#include "tools/gendb/Generator.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace kestrune {

namespace {

// A generated database opened read-only, as the program opens it.
class GeneratedDatabase {
public:
    // Failures in generating or opening are recorded with EXPECT rather than ASSERT, so the object
    // is still built and the test goes on to its own checks. `generated` and `result` keep the
    // outcome for callers to inspect.
    explicit GeneratedDatabase(const GeneratorOptions& options, const QString& name = QStringLiteral("gen.sqlite"))
    {
        mPath = mDir.filePath(name);
        QString error;
        // On success, result receives the bill and line counts that the tests compare with the
        // tables' own counts.
        generated = GenerateDatabase(mPath, options, &error, &result);
        EXPECT_TRUE(generated) << error.toStdString();
        // Opening happens after GenerateDatabase has returned, that is after the finished file was
        // renamed into place.
        const Status opened = mConnection.openSqlite(mPath);
        // The error description is only read when the status reports a failure.
        EXPECT_TRUE(opened.ok()) << (opened ? std::string() : opened.error().description.toStdString());
    }

    QString path() const { return mPath; }
    Connection& connection() { return mConnection; }

    // Runs sql with no bound values and returns the first column of the first row. With no row it
    // returns an invalid QVariant, which count turns into 0.
    QVariant scalar(const QString& sql)
    {
        ResultSet rows(mConnection, {sql, {}}, kListQueryTimeout);
        EXPECT_TRUE(rows.ok()) << sql.toStdString() << ": " << rows.error().description.toStdString();
        return rows.next() ? rows.value(0) : QVariant();
    }
    qint64 count(const QString& sql) { return scalar(sql).toLongLong(); }

    // Names come back sorted, which gives contentHash a fixed table order.
    QStringList tables()
    {
        QStringList names;
        // The schema's tables; SQLite's own (the statistics in sqlite_stat1) are not among them.
        ResultSet rows(mConnection, {QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                                    "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name"),
                                     {}}, kListQueryTimeout);
        while (rows.next())
            names << rows.value(0).toString();
        return names;
    }

    // A digest of every row of every table, in row order.
    QByteArray contentHash()
    {
        // Hashes each table's name, then each of its rows in rowid order with every value as text.
        // Two databases therefore agree only when their tables, row order and values agree. Values
        // whose text forms match, such as the integer 1 and the text "1", hash alike.
        QCryptographicHash hash(QCryptographicHash::Sha256);
        for (const QString& table : tables()) {
            hash.addData(table.toUtf8());
            ResultSet rows(mConnection, {QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table), {}}, kListQueryTimeout);
            EXPECT_TRUE(rows.ok());
            while (rows.next()) {
                for (int c = 0; c < rows.columnCount(); ++c) {
                    const QVariant v = rows.value(c);
                    // NULL gets its own marker and every other value a different leading byte, so
                    // a NULL, the text NULL and an empty text all hash differently.
                    hash.addData(v.isNull() ? QByteArrayLiteral("\x01NULL") : "\x02" + v.toString().toUtf8());
                }
                // The row separator keeps values from sliding between rows: rows (a, b) then (c)
                // hash differently from (a) then (b, c).
                hash.addData(QByteArrayLiteral("\n"));
            }
        }
        return hash.result();
    }

    bool generated = false;
    GeneratorResult result;

private:
    // Declared before mConnection, so it is destroyed after it: the connection is closed before
    // the directory and its file are removed.
    QTemporaryDir mDir;
    QString mPath;
    Connection mConnection;
};

// Seed 7 is the shared suite's seed; the tests that compare seeds pass their own. Every other
// field keeps GeneratorOptions' defaults.
GeneratorOptions smallOptions(quint32 seed = 7)
{
    GeneratorOptions options;
    options.bills = 2000;
    options.seed = seed;
    return options;
}

// One small database shared by the tests that only read it.
class GeneratedContent : public ::testing::Test {
protected:
    // Runs once before the suite's first test, so every GeneratedContent test reads the same
    // database and none of them may write to it.
    static void SetUpTestSuite() { sDb = std::make_unique<GeneratedDatabase>(smallOptions()); }
    // Released after the last test, so the temporary directory is removed before the program ends.
    static void TearDownTestSuite() { sDb.reset(); }
    static std::unique_ptr<GeneratedDatabase> sDb;
};
std::unique_ptr<GeneratedDatabase> GeneratedContent::sDb;

TEST(Generator, SameOptionsGiveTheSameRowsAndAnotherSeedOthers)
{
    // Three full generations: the two with seed 11 must hash equal, and seed 12 must differ
    // somewhere in its rows.
    GeneratedDatabase first(smallOptions(11));
    GeneratedDatabase second(smallOptions(11));
    GeneratedDatabase other(smallOptions(12));
    EXPECT_EQ(first.contentHash(), second.contentHash());
    EXPECT_NE(first.contentHash(), other.contentHash());
    // In bills mode result.bills counts the bills actually written, which must be the requested
    // 2000.
    EXPECT_EQ(first.result.bills, 2000);
    EXPECT_EQ(first.count(QStringLiteral("SELECT count(*) FROM 票据")), 2000);
    // The line total is drawn at random, so it is checked against what the generator reported
    // rather than against a fixed number.
    EXPECT_EQ(first.count(QStringLiteral("SELECT count(*) FROM 票据开票数据")), first.result.lines);
}

TEST_F(GeneratedContent, EveryTableOfTheSchemaHasRows)
{
    const QStringList tables = sDb->tables();
    // Every table the schema declares is there.
    for (const QString& line : GeneratorSchemaText().split(u'\n')) {
        // Takes the third space-separated word of each line beginning with CREATE TABLE as the
        // table name. This expects the schema to write each table head in that form on its own
        // line.
        if (line.startsWith(QStringLiteral("CREATE TABLE "))) {
            EXPECT_TRUE(tables.contains(line.section(u' ', 2, 2))) << line.toStdString();
        }
    }
    // Exactly 20, so a table created outside the schema text fails here too.
    EXPECT_EQ(tables.size(), 20);
    for (const QString& table : tables)
        EXPECT_GT(sDb->count(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table)), 0) << table.toStdString();
}

// The generator ends with ANALYZE, as a maintained database has statistics: the planner
// then knows a department's bills and the bill key for what they are.
TEST_F(GeneratedContent, HasThePlannersStatistics)
{
    // Each named index of 票据 must have exactly one row in sqlite_stat1, which is filled by the
    // ANALYZE that ends generation.
    for (const char16_t* index : {u"票据_部门_开票", u"票据_部门_收款", u"票据_编号"}) {
        EXPECT_EQ(sDb->count(QStringLiteral("SELECT count(*) FROM sqlite_stat1 WHERE tbl = '票据' AND idx = '%1'")
                                 .arg(QString::fromUtf16(index))),
                  1)
            << QString::fromUtf16(index).toStdString();
    }
}

// One case a demo database must contain: `what` names it in failure messages, `sql` counts its
// rows.
struct FeatureCase {
    const char* what;
    const char16_t* sql; // a count that must be above 0
};

// What the reports must meet in a demo database.
const FeatureCase kFeatures[] = {
    {"voided bills", u"SELECT count(*) FROM 票据 WHERE 作废日期 IS NOT NULL"},
    {"refunded bills", u"SELECT count(*) FROM 票据 WHERE 退票日期 IS NOT NULL"},
    {"negative bills", u"SELECT count(*) FROM 票据 WHERE 金额 < 0"},
    {"internally exchanged pairs pointing at each other",
     u"SELECT count(*) FROM 票据 a JOIN 票据 b ON b.票据编号 = a.内换票据编号 AND b.入库单编号 = a.对应调换票据入库单 "
     u"WHERE a.内换日期 IS NOT NULL AND b.内换日期 IS NOT NULL AND b.内换票据编号 = a.票据编号 AND b.对应调换票据入库单 = a.入库单编号"},
    {"replacement bills referring to an existing bill",
     u"SELECT count(*) FROM 票据 r JOIN 票据 o ON o.票据编号 = r.被换票票据编号 AND o.入库单编号 = r.被换票入库单编号"},
    {"negative replacement bills", u"SELECT count(*) FROM 票据 WHERE 被换票票据编号 IS NOT NULL AND 金额 < 0"},
    {"fully digital bills replacing a bill whose invoice code is 01",
     u"SELECT count(*) FROM 票据 r JOIN 票据 o ON o.票据编号 = r.被换票票据编号 AND o.入库单编号 = r.被换票入库单编号 "
     u"JOIN 票据入库单 s ON s.入库单编号 = r.入库单编号 JOIN 票据类型 t ON t.票据类型代号 = s.票据类型编号 "
     u"WHERE t.票据类型 = '全电发票' AND o.发票代码 = '01'"},
    {"pre-issued bills never collected", u"SELECT count(*) FROM 票据 WHERE 预开 = 1 AND 收款日期 IS NULL"},
    {"pre-issued bills collected on a later day", u"SELECT count(*) FROM 票据 WHERE 预开 = 1 AND date(收款日期) > date(开票日期)"},
    {"ordinary bills collected on a later day", u"SELECT count(*) FROM 票据 WHERE 预开 = 0 AND date(收款日期) > date(开票日期)"},
    {"lines of parking items",
     u"SELECT count(*) FROM 票据开票数据 l JOIN setupsfxm i ON i.dh = l.收费项目代号 WHERE i.收费类别 LIKE '%停车%'"},
    {"lines of the maintenance fund", u"SELECT count(*) FROM 票据开票数据 l JOIN setupsfxm i ON i.dh = l.收费项目代号 WHERE i.XM = '维修资金'"},
    {"an item named with half-width brackets", u"SELECT count(*) FROM setupsfxm WHERE instr(XM, '(') > 0 AND instr(XM, ')') > 0"},
    {"an item named with full-width brackets", u"SELECT count(*) FROM setupsfxm WHERE instr(XM, '（') > 0 AND instr(XM, '）') > 0"},
    {"an item named with a percent sign", u"SELECT count(*) FROM setupsfxm WHERE instr(XM, '%') > 0"},
    {"an item without a tax rate", u"SELECT count(*) FROM setupsfxm WHERE 税率 IS NULL"},
    {"lines without tax", u"SELECT count(*) FROM 票据开票数据 WHERE 税额 IS NULL"},
    {"payers with a CR LF", u"SELECT count(*) FROM 票据 WHERE instr(付款人, char(13, 10)) > 0"},
    {"bills without address", u"SELECT count(*) FROM 票据 WHERE 地址 IS NULL"},
    {"two bills of one department sharing a number in two slips",
     u"SELECT count(*) FROM 票据 a JOIN 票据 b ON b.票据编号 = a.票据编号 AND b.开票部门编号 = a.开票部门编号 AND b.入库单编号 <> a.入库单编号"},
    {"an ended department", u"SELECT count(*) FROM 职能部门new WHERE 终止日期 IS NOT NULL"},
    {"an ended parent link", u"SELECT count(*) FROM 上级部门new WHERE 终止日期 IS NOT NULL"},
    {"an office without a name", u"SELECT count(*) FROM 设置管理处 WHERE GYD_Name IS NULL"},
    {"a department with two offices", u"SELECT count(*) FROM (SELECT 对应部门代号 FROM 设置管理处 GROUP BY 对应部门代号 HAVING count(*) > 1)"},
    {"departments 9 and 10", u"SELECT count(*) = 2 FROM 职能部门new WHERE 职能部门编号 IN ('9', '10')"},
    {"bills of a fixed-amount type",
     u"SELECT count(*) FROM 票据 b JOIN 票据入库单 s ON s.入库单编号 = b.入库单编号 JOIN 票据类型 t ON t.票据类型代号 = s.票据类型编号 WHERE t.定额 = 1"},
    {"receipts of category 收据",
     u"SELECT count(*) FROM 票据 b JOIN 票据入库单 s ON s.入库单编号 = b.入库单编号 JOIN 票据类型 t ON t.票据类型代号 = s.票据类型编号 "
     u"WHERE t.票据类型 = '收据' AND t.类别 = '收据'"},
    {"invoice code 01", u"SELECT count(*) FROM 票据 WHERE 发票代码 = '01'"},
    {"payment method with blanks", u"SELECT count(*) FROM 票据 WHERE 收款方式 = ' 现金 '"},
    {"payment method missing from the list",
     u"SELECT count(*) FROM 票据 WHERE 收款方式 = '微信' AND NOT EXISTS (SELECT 1 FROM 收款方式列表 WHERE 收款方式 = '微信')"},
    {"transaction numbers", u"SELECT count(*) FROM 票据 WHERE 交易订单号 IS NOT NULL"},
    {"bills with one line and with six lines",
     u"SELECT count(DISTINCT n) = 2 FROM (SELECT count(*) AS n FROM 票据开票数据 GROUP BY 票据id) WHERE n IN (1, 6)"},
};

TEST_F(GeneratedContent, HoldsEveryCaseTheReportsMeet)
{
    // Some queries return a comparison, such as count(*) = 2, which SQLite yields as 1 or 0. For
    // those, a result above 0 means the comparison held.
    for (const FeatureCase& c : kFeatures)
        EXPECT_GT(sDb->count(QString::fromUtf16(c.sql)), 0) << c.what;
}

TEST_F(GeneratedContent, HoldsBillsOfEveryKind)
{
    // instr matches the word anywhere in the type name, so 专用发票 is met by both 增值税专用发票 and
    // 增值税电子专用发票.
    for (const char16_t* word : {u"专用发票", u"普通发票", u"电子发票", u"全电发票", u"收据"}) {
        EXPECT_GT(sDb->count(QStringLiteral("SELECT count(*) FROM 票据 b JOIN 票据入库单 s ON s.入库单编号 = b.入库单编号 "
                                            "JOIN 票据类型 t ON t.票据类型代号 = s.票据类型编号 WHERE instr(t.票据类型, '%1') > 0")
                                 .arg(QString::fromUtf16(word))),
                  0)
            << QString::fromUtf16(word).toStdString();
    }
}

TEST_F(GeneratedContent, TaxRatesCoverEveryRate)
{
    QStringList rates;
    // The tax-control table keeps rates as whole percents, so this list expects 6 where setupsfxm
    // holds 0.06.
    ResultSet rows(sDb->connection(), {QStringLiteral("SELECT DISTINCT 税率 FROM 税控盘收费项目设置 ORDER BY 税率"), {}}, kListQueryTimeout);
    while (rows.next())
        rates << rows.value(0).toString();
    EXPECT_EQ(rates, (QStringList{QStringLiteral("0"), QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("6"),
                                  QStringLiteral("9"), QStringLiteral("13")}));
    // The same six rates again, this time as fractions in setupsfxm; an item without a rate is
    // left out by the IN list.
    EXPECT_EQ(sDb->count(QStringLiteral("SELECT count(DISTINCT 税率) FROM setupsfxm WHERE 税率 IN (0, 0.03, 0.05, 0.06, 0.09, 0.13)")), 6);
}

// Like FeatureCase, but each query counts rows that break one rule, so the count must be exactly
// 0.
struct InvariantCase {
    const char* what;
    const char16_t* sql; // a count that must be 0
};

// What holds in the charging application's own data, and so in every generated database.
const InvariantCase kInvariants[] = {
    {"replacement bills whose replaced bill is missing",
     u"SELECT count(*) FROM 票据 r WHERE r.被换票票据编号 IS NOT NULL AND NOT EXISTS "
     u"(SELECT 1 FROM 票据 o WHERE o.票据编号 = r.被换票票据编号 AND o.入库单编号 = r.被换票入库单编号 AND o.开票日期 <= r.开票日期)"},
    {"exchanged bills without their partner",
     u"SELECT count(*) FROM 票据 a WHERE a.内换日期 IS NOT NULL AND NOT EXISTS (SELECT 1 FROM 票据 b WHERE "
     u"b.票据编号 = a.内换票据编号 AND b.入库单编号 = a.对应调换票据入库单 AND b.内换票据编号 = a.票据编号)"},
    {"lines that do not match their bill",
     u"SELECT count(*) FROM 票据开票数据 l LEFT JOIN 票据 b ON b.ID = l.票据id "
     u"WHERE b.ID IS NULL OR b.票据编号 <> l.票据编号 OR b.入库单编号 <> l.入库单编号"},
    {"bills whose amount is not the sum of their lines",
     u"SELECT count(*) FROM 票据 b WHERE abs(b.金额 - (SELECT sum(l.金额) FROM 票据开票数据 l WHERE l.票据id = b.ID)) > 0.001"},
    {"bills without lines or with more than six",
     u"SELECT count(*) FROM 票据 b WHERE (SELECT count(*) FROM 票据开票数据 l WHERE l.票据id = b.ID) NOT BETWEEN 1 AND 6"},
    {"bills of a slip that does not exist", u"SELECT count(*) FROM 票据 b LEFT JOIN 票据入库单 s USING (入库单编号) WHERE s.票据类型编号 IS NULL"},
    {"lines of an unknown item", u"SELECT count(*) FROM 票据开票数据 l LEFT JOIN setupsfxm i ON i.dh = l.收费项目代号 WHERE i.dh IS NULL"},
    {"bills of a department without office",
     u"SELECT count(*) FROM 票据 b WHERE NOT EXISTS (SELECT 1 FROM 设置管理处 o WHERE o.对应部门代号 = b.开票部门编号)"},
    {"bills of the ended department issued after its end",
     u"SELECT count(*) FROM 票据 b JOIN 职能部门new d ON d.职能部门编号 = b.开票部门编号 WHERE b.开票日期 >= d.终止日期"},
    {"bills collected before they were issued", u"SELECT count(*) FROM 票据 WHERE 收款日期 < 开票日期"},
    {"a listed department whose office has no name",
     u"SELECT count(*) FROM 设置管理处 o JOIN 职能部门new d ON d.职能部门编号 = o.对应部门代号 WHERE d.终止日期 IS NULL AND o.GYD_Name IS NULL"},
    {"a dated text in another form",
     u"SELECT count(*) FROM 票据 WHERE 开票日期 NOT GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]'"},
};

TEST_F(GeneratedContent, KeepsTheChargingDatasRules)
{
    // Runs every rule against the shared database and names each broken one in its failure
    // message.
    for (const InvariantCase& c : kInvariants)
        EXPECT_EQ(sDb->count(QString::fromUtf16(c.sql)), 0) << c.what;
}

// A line's tax is its amount × rate / (1 + rate) to the cent: within half a cent of the
// exact quotient.
TEST_F(GeneratedContent, LineTaxIsTheTaxIncludedInTheAmount)
{
    // Only lines with both a tax and a rate can be checked. Lines of an item without a rate, and
    // lines whose tax was left NULL, are skipped.
    ResultSet rows(sDb->connection(),
                   {QStringLiteral("SELECT 金额, 税额, 税率 FROM 票据开票数据 WHERE 税额 IS NOT NULL AND 税率 IS NOT NULL"), {}}, kListQueryTimeout);
    int checked = 0;
    while (rows.next()) {
        const qint64 cents = Money::fromVariant(rows.value(0)).units();
        const qint64 tax = Money::fromVariant(rows.value(1)).units();
        const qint64 percent = Rate::fromVariant(rows.value(2)).units() / 10000; // 0.06 -> 6
        // error / (100 + percent) is the stored tax minus the exact quotient, in cents. Take
        // 100.00 at 6%: the exact tax is 10000 × 6 / 106 ≈ 566.04, the stored tax is 566, and
        // error = 566 × 106 − 60000 = −4.
        const qint64 error = tax * (100 + percent) - cents * percent;          // in 1/(100 + rate) cents
        // Half a cent in these units is (100 + percent) / 2; doubling both sides keeps the check
        // in integers. In the example, 2 × 4 = 8 ≤ 106 passes.
        ASSERT_LE(2 * std::abs(error), 100 + percent) << cents << " " << tax << " " << percent;
        ++checked;
    }
    // Guards against a query that matches almost nothing: at about 3.18 lines per bill, 2000 bills
    // give some 6000 lines.
    EXPECT_GT(checked, 1000);
}

TEST(Generator, LinesOptionGivesExactlyThatManyLines)
{
    GeneratorOptions options;
    options.lines = 1237;
    // With lines above 0, bills plays no part: generation runs until exactly that many lines are
    // written, capping the last bill's line count.
    options.bills = 5; // ignored
    GeneratedDatabase db(options);
    EXPECT_EQ(db.result.lines, 1237);
    EXPECT_EQ(db.count(QStringLiteral("SELECT count(*) FROM 票据开票数据")), 1237);
    EXPECT_EQ(db.count(QStringLiteral("SELECT count(*) FROM 票据")), db.result.bills);
    // 1237 lines at an average of 3.18 per bill come to about 389 bills. The real number is drawn,
    // so only a lower bound is checked.
    EXPECT_GT(db.result.bills, 300);
}

TEST(Generator, HonoursItemCountAndPeriod)
{
    GeneratorOptions options;
    options.bills = 300;
    options.chargeItems = 40;
    options.firstDay = QDate(2023, 5, 1);
    // May 2023 has 31 days, and 300 bills are spread by i × 31 / 300. That puts nine or ten bills
    // on each day, so all 31 dates appear.
    options.lastDay = QDate(2023, 5, 31);
    GeneratedDatabase db(options);
    EXPECT_EQ(db.count(QStringLiteral("SELECT count(*) FROM setupsfxm")), 40);
    // 40 items exceed the 25 fixed ones, so the last 15 are numbered 其他收费01 to 其他收费15, and all
    // names must differ.
    EXPECT_EQ(db.count(QStringLiteral("SELECT count(DISTINCT XM) FROM setupsfxm")), 40);
    // Issue dates are text in the yyyy-MM-dd hh:mm:ss form, so anything on 31 May sorts below
    // 2023-06-01.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT min(开票日期) >= '2023-05-01' AND max(开票日期) < '2023-06-01' FROM 票据")).toInt(), 1);
    EXPECT_EQ(db.count(QStringLiteral("SELECT count(DISTINCT date(开票日期)) FROM 票据")), 31);

    options.chargeItems = 3;
    GeneratedDatabase few(options);
    EXPECT_EQ(few.count(QStringLiteral("SELECT count(*) FROM setupsfxm")), 3);
    // With only three items, every line must still name one of them.
    EXPECT_EQ(few.count(QStringLiteral("SELECT count(*) FROM 票据开票数据 WHERE 收费项目代号 NOT IN (SELECT dh FROM setupsfxm)")), 0);
}

// Four option sets, each invalid in one way. None may write anything into the directory.
TEST(Generator, RefusesBadOptionsAndWritesNothing)
{
    struct Case {
        const char* what;
        GeneratorOptions options;
    };
    GeneratorOptions noItems;
    noItems.chargeItems = 0;
    GeneratorOptions reversed;
    reversed.firstDay = QDate(2026, 1, 2);
    reversed.lastDay = QDate(2026, 1, 1);
    GeneratorOptions negative;
    negative.bills = -1;
    GeneratorOptions invalidDay;
    invalidDay.firstDay = QDate();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bad.sqlite"));
    for (const Case& c : {Case{"no items", noItems}, Case{"reversed period", reversed}, Case{"negative count", negative},
                          Case{"invalid day", invalidDay}}) {
        QString error;
        // Each case must be refused by GenerateDatabase with an error text, and by
        // ValidateGeneratorOptions on its own.
        EXPECT_FALSE(GenerateDatabase(path, c.options, &error)) << c.what;
        EXPECT_FALSE(error.isEmpty()) << c.what;
        EXPECT_FALSE(ValidateGeneratorOptions(c.options).isEmpty()) << c.what;
    }
    // Validation runs before the .part file is touched, so no case leaves any file behind, not
    // even a partial one.
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST(Generator, AFailedWriteLeavesTheTargetAsItWas)
{
    QTemporaryDir dir;
    QString error;
    // SQLite does not create missing folders, so opening the .part file fails and the failure
    // comes back as error text.
    EXPECT_FALSE(GenerateDatabase(dir.filePath(QStringLiteral("missing/folder/db.sqlite")), smallOptions(), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST(Generator, ReplacesAnExistingFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("db.sqlite"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // A file that is not an SQLite database: generation must replace it, not open it.
        old.write("not a database");
    }
    GeneratorOptions options;
    options.bills = 10;
    QString error;
    ASSERT_TRUE(GenerateDatabase(path, options, &error)) << error.toStdString();
    Connection connection;
    ASSERT_TRUE(connection.openSqlite(path).ok());
    ResultSet rows(connection, {QStringLiteral("SELECT count(*) FROM 票据"), {}}, kListQueryTimeout);
    ASSERT_TRUE(rows.next());
    EXPECT_EQ(rows.value(0).toInt(), 10);
    // Only the final name remains, because the .part file was renamed onto it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("db.sqlite")});
}

// The command writes what the library writes for the same options.
TEST(GeneratorCommand, WritesTheLibrarysDatabase)
{
    // The command is looked up under KESTRUNE_BINARY_DIR, which the build has to define.
    const QString program = QStringLiteral(KESTRUNE_BINARY_DIR "/kestrune-gendb");
    ASSERT_TRUE(QFile::exists(program));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cli.sqlite"));
    QProcess process;
    process.start(program, {QStringLiteral("--out"), path, QStringLiteral("--bills"), QStringLiteral("150"), QStringLiteral("--items"),
                            QStringLiteral("30"), QStringLiteral("--seed"), QStringLiteral("99")});
    // Allows up to 60 seconds for the command to finish.
    ASSERT_TRUE(process.waitForFinished(60000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();

    GeneratorOptions options;
    options.bills = 150;
    options.chargeItems = 30;
    options.seed = 99;
    // The library writes the same options into another file. Equal sizes and equal bytes mean the
    // command passed bills, items and seed through unchanged and set nothing else differently.
    GeneratedDatabase expected(options);
    EXPECT_EQ(QFile(path).size(), QFile(expected.path()).size());
    QFile a(path), b(expected.path());
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_TRUE(a.readAll() == b.readAll());
}

TEST(GeneratorCommand, RejectsAMissingOutputOrABadCount)
{
    const QString program = QStringLiteral(KESTRUNE_BINARY_DIR "/kestrune-gendb");
    QTemporaryDir dir;
    // Three bad calls: no --out, a non-numeric --bills, and --items 0, which validation refuses.
    for (const QStringList& arguments : {QStringList{QStringLiteral("--bills"), QStringLiteral("10")},
                                         QStringList{QStringLiteral("--out"), dir.filePath(QStringLiteral("x.sqlite")),
                                                     QStringLiteral("--bills"), QStringLiteral("ten")},
                                         QStringList{QStringLiteral("--out"), dir.filePath(QStringLiteral("x.sqlite")),
                                                     QStringLiteral("--items"), QStringLiteral("0")}}) {
        QProcess process;
        process.start(program, arguments);
        ASSERT_TRUE(process.waitForFinished(60000));
        // Exit code 2 is expected for each of them.
        EXPECT_EQ(process.exitCode(), 2) << arguments.join(u' ').toStdString();
    }
    // None of the calls may leave a file behind.
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

} // namespace

} // namespace kestrune
