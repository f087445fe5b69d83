#include "db/Connection.h"
#include "db/Schema.h"
#include "support/FakeTdsServer.h"
#include "support/OdbcConnectionString.h"
#include "support/SqliteFixture.h"
#include "support/CaseName.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <iostream>
#include <optional>

namespace kestrune {

namespace {

class HostileSetting : public ::testing::TestWithParam<const char16_t*> {};

// Whatever a setting holds, the composed string has exactly the keys the program put in,
// and each value reads back unchanged the way FreeTDS reads it.
TEST_P(HostileSetting, NeverAddsOrChangesAKey)
{
    const QString hostile = QString::fromUtf16(GetParam());
    const ConnectionSettings settings{hostile + u's', u'u' + hostile, hostile + u'p', hostile + u'd'};
    const Result<QString> text = composeOdbcConnectionString(settings);
    ASSERT_TRUE(text.ok()) << text.error().description.toStdString();
    const auto keys = parseOdbcConnectionString(*text);
    EXPECT_EQ(keys.keys(), (QStringList{QStringLiteral("CLIENTCHARSET"), QStringLiteral("DATABASE"), QStringLiteral("DRIVER"),
                                         QStringLiteral("PORT"), QStringLiteral("PWD"), QStringLiteral("SERVER"), QStringLiteral("UID")}));
    EXPECT_EQ(keys.value(QStringLiteral("DRIVER")), QStringLiteral("FreeTDS"));
    EXPECT_EQ(keys.value(QStringLiteral("SERVER")), hostile + u's');
    EXPECT_EQ(keys.value(QStringLiteral("PORT")), QStringLiteral("1433"));
    EXPECT_EQ(keys.value(QStringLiteral("UID")), u'u' + hostile);
    EXPECT_EQ(keys.value(QStringLiteral("PWD")), hostile + u'p');
    EXPECT_EQ(keys.value(QStringLiteral("DATABASE")), hostile + u'd');
}

INSTANTIATE_TEST_SUITE_P(Values, HostileSetting,
                         ::testing::Values(u"plain", u"a;DRIVER={evil}", u"x=y;UID=sa", u"{braced}", u"}}", u"}", u"p}d",
                                           u"it's \"quoted\"", u"  blanks  ", u"收费数据库", u"", u"a;b=c}}PWD={x}"),
                         [](const ::testing::TestParamInfo<const char16_t*>& info) {
                             return CaseName(info.index, QString::fromUtf16(info.param));
                         });

// A value that holds "};" would end early in FreeTDS's reading; an empty login makes it
// try an integrated login instead. Neither is sent: the error names the setting, and shows
// no value but the server's, as it was read. Nor is an empty server name.
TEST(ConnectionString, AValueTheDriverCannotCarryIsRefusedByName)
{
    const QString bad = QStringLiteral("x};PWD={y");
    const auto uncarriable = [](const char16_t* label) {
        return QStringLiteral("设置中的%1含有“};”（右花括号后紧接分号），数据库驱动无法原样传送，请修改这项设置").arg(QString::fromUtf16(label));
    };
    const struct {
        ConnectionSettings settings;
        QString described;
    } cases[] = {
        {{bad, QStringLiteral("sa"), QStringLiteral("pw"), QStringLiteral("db")}, uncarriable(u"服务器名") + QStringLiteral("（服务器“x};PWD={y”）")},
        {{QStringLiteral("host"), bad, QStringLiteral("pw"), QStringLiteral("db")}, uncarriable(u"用户名")},
        {{QStringLiteral("host"), QStringLiteral("sa"), bad, QStringLiteral("db")}, uncarriable(u"密码")},
        {{QStringLiteral("host"), QStringLiteral("sa"), QStringLiteral("};"), QStringLiteral("db")}, uncarriable(u"密码")},
        {{QStringLiteral("host"), QStringLiteral("sa"), QStringLiteral("pw"), bad}, uncarriable(u"数据库名")},
        {{QStringLiteral("host"), QString(), QStringLiteral("pw"), QStringLiteral("db")},
         QStringLiteral("设置中的用户名为空，数据库驱动不能用空用户名登录 SQL Server")},
        {{QString(), QStringLiteral("sa"), QStringLiteral("pw"), QStringLiteral("db")}, QStringLiteral("设置中没有数据库服务器名（Svr）")},
    };
    for (const auto& [settings, described] : cases) {
        const Result<QString> text = composeOdbcConnectionString(settings);
        ASSERT_FALSE(text.ok()) << described.toStdString();
        EXPECT_EQ(text.error().description.toStdString(), described.toStdString());

        Connection c;
        const Status opened = c.open(settings);
        ASSERT_FALSE(opened.ok());
        EXPECT_EQ(opened.error(), text.error());
        EXPECT_FALSE(c.isOpen());

        // Read from a settings file, the error says which file to edit.
        ConnectionSettings read = settings;
        read.source = QStringLiteral("/home/用户/.config/Vollmark/Vollmark.conf");
        const Status fromFile = c.open(read);
        ASSERT_FALSE(fromFile.ok());
        EXPECT_EQ(fromFile.error().description, described + QStringLiteral("。设置文件：") + read.source);
    }
}

TEST(ConnectionString, AnSqliteSettingWithoutAPathNamesTheSettingsFile)
{
    Connection c;
    const Status opened = c.open({QStringLiteral("sqlite:"), {}, {}, {}, QStringLiteral("/etc/xdg/Vollmark/Vollmark.conf")});
    ASSERT_FALSE(opened.ok());
    EXPECT_EQ(opened.error().description,
              QStringLiteral("没有指定数据库文件（Svr 设置的 sqlite: 之后缺少文件路径）。设置文件：/etc/xdg/Vollmark/Vollmark.conf"));
    EXPECT_FALSE(c.isOpen());
}

TEST(ConnectionString, ServerFormsChooseThePort)
{
    const struct {
        QString server;
        QString host;
        QString port; // empty: no PORT key
    } cases[] = {
        {QStringLiteral("dbhost"), QStringLiteral("dbhost"), QStringLiteral("1433")},
        {QStringLiteral("db.example,1500"), QStringLiteral("db.example"), QStringLiteral("1500")},
        {QStringLiteral("db.example, 1500 "), QStringLiteral("db.example"), QStringLiteral("1500")},
        {QStringLiteral("host\\SQLEXPRESS"), QStringLiteral("host\\SQLEXPRESS"), QString()},
        {QStringLiteral("host\\SQLEXPRESS,1500"), QStringLiteral("host\\SQLEXPRESS"), QStringLiteral("1500")},
        {QStringLiteral("host,name"), QStringLiteral("host,name"), QStringLiteral("1433")},
    };
    for (const auto& [server, host, port] : cases) {
        const Result<QString> text = composeOdbcConnectionString({server, QStringLiteral("sa"), {}, {}});
        ASSERT_TRUE(text.ok());
        const auto keys = parseOdbcConnectionString(*text);
        EXPECT_EQ(keys.value(QStringLiteral("SERVER")), host) << server.toStdString();
        EXPECT_EQ(keys.contains(QStringLiteral("PORT")), !port.isEmpty()) << server.toStdString();
        EXPECT_EQ(keys.value(QStringLiteral("PORT")), port) << server.toStdString();
    }
}

// The real driver stack against a fake server: what the server decodes from the login
// packet is exactly what the settings hold.
struct SentLogin {
    const char16_t* user;
    const char16_t* password;
    const char16_t* database;
};

void PrintTo(const SentLogin& login, std::ostream* out)
{
    *out << '{' << QString::fromUtf16(login.user).toStdString() << " | " << QString::fromUtf16(login.password).toStdString()
         << " | " << QString::fromUtf16(login.database).toStdString() << '}';
}

class LoginThroughTheDriver : public ::testing::TestWithParam<SentLogin> {};

TEST_P(LoginThroughTheDriver, ArrivesExactlyAsSet)
{
    const SentLogin sent = GetParam();
    FakeTdsServer server;
    ASSERT_TRUE(server.isListening());
    const ConnectionSettings settings{QStringLiteral("127.0.0.1,%1").arg(server.port()), QString::fromUtf16(sent.user),
                                      QString::fromUtf16(sent.password), QString::fromUtf16(sent.database)};
    Connection c;
    const Status opened = c.open(settings);
    ASSERT_FALSE(opened.ok()) << "the fake server accepts no login";
    if (!settings.password.isEmpty()) {
        EXPECT_FALSE(opened.error().description.contains(settings.password));
    }
    const QList<TdsLogin> logins = server.logins();
    ASSERT_EQ(logins.size(), 1) << opened.error().description.toStdString();
    EXPECT_EQ(logins[0].user, settings.login);
    EXPECT_EQ(logins[0].password, settings.password);
    EXPECT_EQ(logins[0].database, settings.database);
    EXPECT_EQ(logins[0].port, server.port());
}

INSTANTIATE_TEST_SUITE_P(
    Values, LoginThroughTheDriver,
    ::testing::Values(SentLogin{u"sa", u"p}d", u"收费"}, SentLogin{u"u}x", u"}", u"d}}b"}, SentLogin{u"u}", u"}}", u"}}}"},
                      SentLogin{u"{u", u"{p}", u"{d"}, SentLogin{u"a;DRIVER={evil}", u"x=y;UID=sa", u"db;PWD={x}"},
                      SentLogin{u" sa ", u"  blanks  ", u" 收费 数据库 "}, SentLogin{u"Müller", u"密码é😀", u"数据库"},
                      SentLogin{u"sa", u"", u""}, SentLogin{u"it's", u"\"quoted\"", u"a=b"}, SentLogin{u"ax}", u"p;", u"=d"}),
    [](const ::testing::TestParamInfo<SentLogin>& info) {
        return CaseName(info.index, QString::fromUtf16(info.param.user) + u' ' + QString::fromUtf16(info.param.password) + u' '
                                        + QString::fromUtf16(info.param.database));
    });

TEST(LoginThroughTheDriver, AValueItCannotCarryIsNeverSent)
{
    FakeTdsServer server;
    ASSERT_TRUE(server.isListening());
    Connection c;
    const QString password = QStringLiteral("p};d");
    const Status opened = c.open({QStringLiteral("127.0.0.1,%1").arg(server.port()), QStringLiteral("sa"), password, QStringLiteral("db")});
    ASSERT_FALSE(opened.ok());
    EXPECT_TRUE(opened.error().description.contains(QStringLiteral("密码")));
    EXPECT_FALSE(opened.error().description.contains(password));
    EXPECT_TRUE(server.logins().isEmpty());
}

TEST(LoginThroughTheDriver, ABareHostIsReachedOnPort1433)
{
    FakeTdsServer server(kDefaultSqlServerPort);
    if (!server.isListening())
        GTEST_SKIP() << "port 1433 on 127.0.0.1 is taken; the composed string is tested above";
    Connection c;
    ASSERT_FALSE(c.open({QStringLiteral("127.0.0.1"), QStringLiteral("sa"), QStringLiteral("pw"), QStringLiteral("db")}).ok());
    const QList<TdsLogin> logins = server.logins();
    ASSERT_EQ(logins.size(), 1);
    EXPECT_EQ(logins[0].port, kDefaultSqlServerPort);
    EXPECT_EQ(logins[0].user, QStringLiteral("sa"));
}

TEST(LoginThroughTheDriver, ANamedInstanceIsReachedOnThePortTheBrowserGives)
{
    FakeTdsServer server;
    ASSERT_TRUE(server.isListening());
    FakeSqlBrowser browser(server.port());
    if (!browser.isListening())
        GTEST_SKIP() << "UDP port 1434 on 127.0.0.1 is taken; the composed string is tested above";
    Connection c;
    ASSERT_FALSE(c.open({QStringLiteral("127.0.0.1\\KESTRUNE"), QStringLiteral("sa"), QStringLiteral("pw"), QStringLiteral("db")}).ok());
    EXPECT_EQ(browser.instancesAsked(), QStringList{QStringLiteral("KESTRUNE")});
    const QList<TdsLogin> logins = server.logins();
    ASSERT_EQ(logins.size(), 1);
    EXPECT_EQ(logins[0].port, server.port());
    EXPECT_EQ(logins[0].database, QStringLiteral("db"));
}

TEST(Connection, SqliteIsOpenedReadOnly)
{
    SqliteFixture db;
    db.insert(schema::票据类型::表, {QStringLiteral("票据类型代号"), QStringLiteral("票据类型")}, {QStringLiteral("01"), QStringLiteral("增值税专用发票")});
    Connection& c = db.connection();
    ASSERT_TRUE(c.isOpen());
    EXPECT_EQ(c.dialect(), SqlDialect::sqlite());
    ResultSet rows(c, {QStringLiteral("Select 票据类型.票据类型 From 票据类型"), {}}, kListQueryTimeout);
    ASSERT_TRUE(rows.next());
    EXPECT_EQ(rows.value(0).toString(), QStringLiteral("增值税专用发票"));
    QSqlQuery write(c.database());
    EXPECT_FALSE(write.exec(QStringLiteral("Delete From 票据类型")));
}

TEST(Connection, MissingSqliteFileFailsWithADescription)
{
    Connection c;
    const Status opened = c.open({QStringLiteral("sqlite:/nonexistent/folder/x.sqlite"), {}, {}, {}});
    ASSERT_FALSE(opened.ok());
    EXPECT_FALSE(c.isOpen());
    EXPECT_FALSE(opened.error().description.isEmpty());
}

TEST(Connection, ServerFailureNeverShowsThePassword)
{
    Connection c;
    // An unreachable local port fails at once; whatever the driver says, the password is out.
    const QString password = QStringLiteral("S3cret;pw");
    const Status opened = c.open({QStringLiteral("127.0.0.1,1"), QStringLiteral("sa"), password, QStringLiteral("db")});
    ASSERT_FALSE(opened.ok());
    EXPECT_FALSE(opened.error().description.isEmpty());
    EXPECT_FALSE(opened.error().description.contains(password));
}

TEST(ResultSet, FailedQueryCarriesNumberAndDescription)
{
    SqliteFixture db;
    ResultSet rows(db.connection(), {QStringLiteral("Select x From 不存在的表"), {}}, kListQueryTimeout);
    EXPECT_FALSE(rows.ok());
    EXPECT_FALSE(rows.next());
    EXPECT_FALSE(rows.error().description.isEmpty());
}

TEST(ResultSet, BindsValuesInOrder)
{
    SqliteFixture db;
    db.insert(schema::职能部门new::表, {QStringLiteral("职能部门编号"), QStringLiteral("职能部门名称")}, {QStringLiteral("9"), QStringLiteral("九部")});
    db.insert(schema::职能部门new::表, {QStringLiteral("职能部门编号"), QStringLiteral("职能部门名称")}, {QStringLiteral("10"), QStringLiteral("十部")});
    ResultSet rows(db.connection(), {QStringLiteral("Select 职能部门名称 From 职能部门new Where 职能部门编号=? Or 职能部门编号=?"),
                                     {QStringLiteral("10"), QStringLiteral("'; --")}}, kListQueryTimeout);
    ASSERT_TRUE(rows.next());
    EXPECT_EQ(rows.value(0).toString(), QStringLiteral("十部"));
    EXPECT_FALSE(rows.next());
    EXPECT_TRUE(rows.ok());
}

// A statement that counts to `count` through a recursive common table expression: it
// gives its one row only when all the work is done (about a second per million rows here).
Query countingQuery(qint64 count)
{
    return {QStringLiteral("With Recursive n(i) As (Select 1 Union All Select i+1 From n Where i < ?) Select Count(*) From n"),
            {count}};
}

// Opens a connection to the fake server through the ODBC driver.
void openOnFakeServer(Connection& c, const FakeTdsServer& server)
{
    const Status opened = c.open({QStringLiteral("127.0.0.1,%1").arg(server.port()), QStringLiteral("sa"), QStringLiteral("pw"), QStringLiteral("db")});
    ASSERT_TRUE(opened.ok()) << opened.error().description.toStdString();
}

TEST(QueryTimeout, StopsASqliteStatementThatRunsPastIt)
{
    SqliteFixture db;
    Connection& c = db.connection();
    QElapsedTimer clock;
    clock.start();
    ResultSet rows(c, countingQuery(1'000'000'000), QueryTimeout{1});
    EXPECT_FALSE(rows.next());
    EXPECT_LT(clock.elapsed(), 10'000) << "the statement was not stopped";
    ASSERT_FALSE(rows.ok());
    EXPECT_TRUE(rows.error().description.contains(QStringLiteral("查询超时"))) << rows.error().description.toStdString();

    // The connection goes on serving the next query.
    ResultSet next(c, countingQuery(10), kListQueryTimeout);
    ASSERT_TRUE(next.next()) << next.error().description.toStdString();
    EXPECT_EQ(next.value(0).toLongLong(), 10);
}

TEST(QueryTimeout, StopsAnOdbcStatementWhoseAnswerDoesNotCome)
{
    FakeTdsServer server(0, FakeTdsServer::Logins::Accept);
    ASSERT_TRUE(server.isListening());
    Connection c;
    openOnFakeServer(c, server);
    QElapsedTimer clock;
    clock.start();
    // The fake server never answers this one.
    ResultSet rows(c, {QStringLiteral("WAITFOR DELAY '00:10:00'"), {}}, QueryTimeout{1});
    EXPECT_FALSE(rows.next());
    EXPECT_LT(clock.elapsed(), 10'000) << "the statement was not stopped";
    ASSERT_FALSE(rows.ok());
    EXPECT_TRUE(rows.error().description.startsWith(QStringLiteral("查询超时"))) << rows.error().description.toStdString();
}

// A report query runs without a limit even right after a statement with a short one was
// stopped on the same connection, and that statement's limit stays its own.
TEST(QueryTimeout, AReportQueryWaitsAfterAStatementThatWasStopped)
{
    SqliteFixture db;
    Connection& c = db.connection();
    {
        ResultSet stopped(c, countingQuery(1'000'000'000), QueryTimeout{1});
        EXPECT_FALSE(stopped.next());
        EXPECT_TRUE(stopped.error().description.contains(QStringLiteral("查询超时"))) << stopped.error().description.toStdString();
    }
    // Runs for a few seconds, longer than the statement before was given, and is left to finish.
    QElapsedTimer clock;
    clock.start();
    ResultSet rows(c, countingQuery(15'000'000), kReportQueryTimeout);
    ASSERT_TRUE(rows.next()) << rows.error().description.toStdString();
    EXPECT_EQ(rows.value(0).toLongLong(), 15'000'000);
    EXPECT_TRUE(rows.ok());
    EXPECT_GT(clock.elapsed(), 1'000) << "the statement ran too fast to show that it had no limit";
}

TEST(QueryTimeout, AReportQueryWaitsForALateOdbcAnswerAfterAStatementThatWasStopped)
{
    FakeTdsServer server(0, FakeTdsServer::Logins::Accept);
    ASSERT_TRUE(server.isListening());
    Connection c;
    openOnFakeServer(c, server);
    {
        ResultSet stopped(c, {QStringLiteral("WAITFOR DELAY '00:10:00'"), {}}, QueryTimeout{1});
        EXPECT_FALSE(stopped.next());
        EXPECT_TRUE(stopped.error().description.startsWith(QStringLiteral("查询超时"))) << stopped.error().description.toStdString();
    }
    server.answerLate(QStringLiteral("慢查询"), 2'500);
    QElapsedTimer clock;
    clock.start();
    ResultSet rows(c, {QStringLiteral("Select 1 From 票据 Where 票据.付款人=?"), {QStringLiteral("慢查询")}}, kReportQueryTimeout);
    EXPECT_FALSE(rows.next());
    EXPECT_TRUE(rows.ok()) << rows.error().description.toStdString();
    EXPECT_GE(clock.elapsed(), 2'000) << "the late answer was not waited for";
}

// Every statement tells the watcher the time-out it runs under, its own whatever ran before.
TEST(QueryTimeout, EachStatementRunsUnderItsOwn)
{
    SqliteFixture db;
    Connection& c = db.connection();
    QList<std::pair<QString, int>> seen;
    c.setStatementWatcher([&](const Query& query, QueryTimeout timeout) { seen.append({query.text, timeout.seconds}); });
    ResultSet report(c, {QStringLiteral("Select 1"), {}}, kReportQueryTimeout);
    ResultSet list(c, {QStringLiteral("Select 2"), {}}, kListQueryTimeout);
    ASSERT_TRUE(report.runAgain({QStringLiteral("Select 3"), {}}));
    ResultSet again(c, {QStringLiteral("Select 4"), {}}, kReportQueryTimeout);
    EXPECT_EQ(seen, (QList<std::pair<QString, int>>{
                        {QStringLiteral("Select 1"), 0}, {QStringLiteral("Select 2"), 30}, {QStringLiteral("Select 3"), 0}, {QStringLiteral("Select 4"), 0}}));
}

// The start-up check of the tables is a list query: 30 seconds, even after a report query.
TEST(QueryTimeout, TheCheckOfTheTablesStopsAfterThirtySeconds)
{
    SqliteFixture db;
    Connection& c = db.connection();
    ResultSet report(c, countingQuery(10), kReportQueryTimeout);
    ASSERT_TRUE(report.next());
    QList<int> seen;
    c.setStatementWatcher([&](const Query&, QueryTimeout timeout) { seen.append(timeout.seconds); });
    ASSERT_TRUE(c.checkReportTables().ok());
    EXPECT_EQ(seen, QList<int>{30});
}

// The numbers 1 to `count`, one row each.
Query numbersQuery(qint64 count)
{
    return {QStringLiteral("With Recursive n(i) As (Select 1 Union All Select i+1 From n Where i < ?) Select i From n"),
            {count}};
}

QList<qint64> rest(ResultSet& rows)
{
    QList<qint64> numbers;
    while (rows.next())
        numbers << rows.value(0).toLongLong();
    return numbers;
}

TEST(ResultSet, RunsAgainWithOtherValuesAnotherTextAndItsOwnTimeOut)
{
    SqliteFixture db;
    Connection& c = db.connection();
    ResultSet rows(c, numbersQuery(3), QueryTimeout{1});
    ASSERT_TRUE(rows.next());
    // Run again before the rows are all read: the new values' rows only.
    ASSERT_TRUE(rows.runAgain(numbersQuery(2))) << rows.error().description.toStdString();
    EXPECT_EQ(rest(rows), (QList<qint64>{1, 2}));

    // Another text is prepared in its place; a failure says so and gives no rows.
    EXPECT_FALSE(rows.runAgain({QStringLiteral("Select x From 不存在的表"), {}}));
    EXPECT_FALSE(rows.ok());
    EXPECT_FALSE(rows.next());
    ASSERT_TRUE(rows.runAgain(countingQuery(4))) << rows.error().description.toStdString();
    EXPECT_TRUE(rows.ok());
    EXPECT_EQ(rest(rows), (QList<qint64>{4}));

    // Run again, the statement keeps the time-out it was given.
    QElapsedTimer clock;
    clock.start();
    rows.runAgain(countingQuery(1'000'000'000));
    EXPECT_FALSE(rows.next());
    EXPECT_LT(clock.elapsed(), 10'000) << "the statement was not stopped";
    EXPECT_TRUE(rows.error().description.contains(QStringLiteral("查询超时"))) << rows.error().description.toStdString();
}

TEST(ResultSet, RunsAgainThroughTheOdbcDriverWithTheNewValues)
{
    FakeTdsServer server(0, FakeTdsServer::Logins::Accept);
    ASSERT_TRUE(server.isListening());
    Connection c;
    const Status opened = c.open({QStringLiteral("127.0.0.1,%1").arg(server.port()), QStringLiteral("sa"), QStringLiteral("pw"), QStringLiteral("db")});
    ASSERT_TRUE(opened.ok()) << opened.error().description.toStdString();
    // A bound text arrives as the driver sends it: in UTF-16, or (as a VARCHAR to a server
    // that announced no collation) in the client's UTF-8.
    const auto carries = [](const QByteArray& request, const QString& value) {
        return request.contains(QByteArray(reinterpret_cast<const char*>(value.utf16()), value.size() * 2))
               || request.contains(value.toUtf8());
    };
    const QString text = QStringLiteral("Select 1 From 票据 Where 票据.开票部门编号=?");

    ResultSet rows(c, {text, {QStringLiteral("一月部门")}}, kListQueryTimeout);
    ASSERT_TRUE(rows.ok()) << rows.error().description.toStdString();
    EXPECT_FALSE(rows.next());
    ASSERT_TRUE(rows.runAgain({text, {QStringLiteral("二月部门")}})) << rows.error().description.toStdString();
    EXPECT_FALSE(rows.next());
    EXPECT_TRUE(rows.ok());
    ASSERT_FALSE(server.requests().isEmpty());
    EXPECT_TRUE(carries(server.requests().last(), QStringLiteral("二月部门")));
    EXPECT_FALSE(carries(server.requests().last(), QStringLiteral("一月部门")));

    // A failure on the server is the run's error; the next run goes on.
    server.failStatementsHolding(QStringLiteral("不存在的表"), 208, QStringLiteral("Invalid object name '不存在的表'."));
    EXPECT_FALSE(rows.runAgain({QStringLiteral("Select 1 From 不存在的表 Where 1=?"), {1}}));
    EXPECT_TRUE(rows.error().description.contains(QStringLiteral("Invalid object name"))) << rows.error().description.toStdString();
    EXPECT_TRUE(rows.runAgain({text, {QStringLiteral("三月部门")}})) << rows.error().description.toStdString();
    EXPECT_TRUE(carries(server.requests().last(), QStringLiteral("三月部门")));
}

// ---- Failures after the start: the cause in Chinese first, then the driver's text once ----

// The description names `cause` first and holds `driverText` exactly once.
void expectWorded(const DbError& error, const QString& cause, const QString& driverText)
{
    const std::string text = error.description.toStdString();
    EXPECT_TRUE(error.description.startsWith(cause)) << text;
    EXPECT_EQ(error.description.count(driverText), 1) << text;
}

// The fixture's file with a table t spread over its last pages, with `damage` bytes
// overwritten at `offset` once it is written (a negative offset counts from the end).
QString sqliteFileDamagedAt(SqliteFixture& db, qint64 offset, int damage)
{
    db.exec(QStringLiteral("Create Table t (a); Insert Into t Select randomblob(500) From "
                           "(With Recursive n(i) As (Select 1 Union All Select i+1 From n Where i < 200) Select i From n)"));
    QFile file(db.path());
    EXPECT_TRUE(file.open(QIODevice::ReadWrite));
    file.seek(offset < 0 ? file.size() + offset : offset);
    file.write(QByteArray(damage, char(0xee)));
    return db.path();
}

Query readAll()
{
    return {QStringLiteral("Select Sum(Length(a)) From t"), {}};
}

// Opens the damaged file anew (its table list still reads) and reads t to its end: the
// error that read ends with.
DbError errorReadingAll(const QString& path)
{
    Connection c;
    EXPECT_TRUE(c.openSqlite(path).ok());
    ResultSet rows(c, readAll(), kListQueryTimeout);
    EXPECT_FALSE(rows.next());
    EXPECT_FALSE(rows.ok());
    return rows.error();
}

TEST(ErrorsAfterTheStart, ADamagedSqliteFileSaysSo)
{
    SqliteFixture db;
    // The last pages, which hold t's rows; the table list at the start stays whole.
    const QString path = sqliteFileDamagedAt(db, -8 * 4096, 8 * 4096);
    const DbError error = errorReadingAll(path);
    EXPECT_EQ(error.number & 0xff, 11);
    expectWorded(error, QStringLiteral("数据库文件已损坏（路径“%1”）：").arg(path), QStringLiteral("database disk image is malformed"));
}

TEST(ErrorsAfterTheStart, AFileThatIsNoLongerADatabaseSaysSo)
{
    SqliteFixture db;
    const QString path = sqliteFileDamagedAt(db, 0, 100); // the file's header
    const DbError error = errorReadingAll(path);
    EXPECT_EQ(error.number & 0xff, 26);
    expectWorded(error, QStringLiteral("不是数据库文件（路径“%1”）：").arg(path), QStringLiteral("file is not a database"));
}

// Another program that writes to the file holds its lock longer than the driver waits for
// it (five seconds): the read, and the start-up check of the tables, name the lock.
TEST(ErrorsAfterTheStart, ALockedSqliteFileSaysSo)
{
    SqliteFixture db;
    db.exec(QStringLiteral("Create Table t (a); Insert Into t Values ('x')"));
    Connection c;
    ASSERT_TRUE(c.openSqlite(db.path()).ok());
    db.exec(QStringLiteral("Begin Exclusive"));
    const QString cause = QStringLiteral("数据库文件正被其他程序锁定（路径“%1”）：").arg(db.path());
    {
        ResultSet rows(c, readAll(), kListQueryTimeout);
        EXPECT_FALSE(rows.next());
        ASSERT_FALSE(rows.ok());
        EXPECT_EQ(rows.error().number & 0xff, 5);
        expectWorded(rows.error(), cause, QStringLiteral("database is locked"));
    }
    const Status checked = c.checkReportTables();
    ASSERT_FALSE(checked.ok());
    expectWorded(checked.error(), cause, QStringLiteral("database is locked"));
    db.exec(QStringLiteral("Rollback"));
}

// The description of a failed open with `password` on `server`; empty when it opened.
QString failedOpenText(const QString& server, const QString& password)
{
    Connection c;
    const Status opened = c.open({server, QStringLiteral("sa"), password, QStringLiteral("db")});
    EXPECT_FALSE(opened.ok()) << server.toStdString();
    return opened.ok() ? QString() : opened.error().description;
}

// The driver's words reach the user whole, whatever the password: its letters may stand
// anywhere in them (in "connect", "Server", "exist", the server's address) without being
// starred, since the driver never shows the password itself.
TEST(ErrorsAfterTheStart, TheDriversTextStaysWholeWhateverThePassword)
{
    FakeTdsServer refusing; // closes the connection after the login
    ASSERT_TRUE(refusing.isListening());
    const QString servers[] = {QStringLiteral("127.0.0.1,%1").arg(refusing.port()), QStringLiteral("127.0.0.1,1")};
    for (const QString& server : servers) {
        const QString plain = failedOpenText(server, QStringLiteral("Zq7#Wv"));
        for (const QString& password : {QStringLiteral("on"), QStringLiteral("Server"), QStringLiteral("x"), QStringLiteral("e"),
                                        QStringLiteral("127.0.0.1")}) {
            EXPECT_TRUE(plain.contains(password) || server.contains(password)) << password.toStdString();
            EXPECT_EQ(failedOpenText(server, password).toStdString(), plain.toStdString()) << password.toStdString();
        }
        EXPECT_EQ(failedOpenText(server, QStringLiteral("p;w}d")).toStdString(), plain.toStdString());
    }
}

// Where a password does stand in a message, as the value of a password attribute, exactly
// that value goes; the rest of the message stays as it is.
TEST(ErrorTexts, APasswordValueIsRemovedAndNothingElse)
{
    const struct {
        QString text;
        QString password; // as it was sent; empty: not known
        QString shown;
    } cases[] = {
        {QStringLiteral("Unable to connect: PWD={on};UID={sa}"), QStringLiteral("on"),
         QStringLiteral("Unable to connect: PWD=******;UID={sa}")},
        {QStringLiteral("DRIVER={FreeTDS};pwd={p;w}d};Server=x"), QStringLiteral("p;w}d"),
         QStringLiteral("DRIVER={FreeTDS};pwd=******;Server=x")},
        {QStringLiteral("Password=\"a\"\"b;c\"; next"), QStringLiteral("a\"b;c"), QStringLiteral("Password=******; next")},
        {QStringLiteral("PassWord = 'it''s' x"), QStringLiteral("it's"), QStringLiteral("PassWord = ****** x")},
        {QStringLiteral("password=x;y;z"), QStringLiteral("x;y"), QStringLiteral("password=******;z")},
        // Not known: the value as a connection string holds it.
        {QStringLiteral("PWD=secret;UID=sa PWD={a}b} end"), QString(), QStringLiteral("PWD=******;UID=sa PWD=****** end")},
        {QStringLiteral("Password='x;y'"), QString(), QStringLiteral("Password=******")},
        // A quote inside another value reads as the start of a quoted password that ends
        // inside the real one: the real one still goes whole, and what follows it stays.
        {QStringLiteral("UID={x PWD='};PWD={se'cret};"), QStringLiteral("se'cret"), QStringLiteral("UID={x PWD=******;")},
        {QStringLiteral("UID={x PWD='};PWD={se'cret};"), QString(), QStringLiteral("UID={x PWD=******;")},
        // A braced value not closed before the next ";" ends at the first "}" that a blank
        // follows, else at its first "}", else with the text; the rest of the message stays.
        {QStringLiteral("PWD={p;w UID=sa} Login failed {near} here}."), QStringLiteral("p;w"),
         QStringLiteral("PWD=****** Login failed {near} here}.")},
        {QStringLiteral("PWD={p;w UID=sa} Login failed {near} here}."), QString(),
         QStringLiteral("PWD=****** Login failed {near} here}.")},
        {QStringLiteral("PWD={p;w}x. Next {y}z."), QString(), QStringLiteral("PWD=******x. Next {y}z.")},
        {QStringLiteral("PWD={p;w}x. Next {y}z."), QStringLiteral("p;w}x"), QStringLiteral("PWD=******. Next {y}z.")},
        {QStringLiteral("failed: PWD={p;w UID=sa"), QString(), QStringLiteral("failed: PWD=******")},
        // The password's text elsewhere, or an attribute that only ends in "pwd", stays.
        {QStringLiteral("[SQL Server]Adaptive Server does not exist"), QStringLiteral("Server"),
         QStringLiteral("[SQL Server]Adaptive Server does not exist")},
        {QStringLiteral("OLDPWD=on; newpwd"), QStringLiteral("on"), QStringLiteral("OLDPWD=on; newpwd")},
        {QString(), QStringLiteral("x"), QString()},
    };
    for (const auto& [text, password, shown] : cases)
        EXPECT_EQ(withoutPasswordValues(text, password).toStdString(), shown.toStdString()) << text.toStdString();
}

TEST(ErrorsAfterTheStart, AConnectionLostSaysSo)
{
    auto server = std::make_unique<FakeTdsServer>(0, FakeTdsServer::Logins::Accept);
    ASSERT_TRUE(server->isListening());
    const quint16 port = server->port();
    Connection c;
    const QString password = QStringLiteral("S3cret;pw");
    ASSERT_TRUE(c.open({QStringLiteral("127.0.0.1,%1").arg(port), QStringLiteral("sa"), password, QStringLiteral("db")}).ok());
    {
        ResultSet before(c, {QStringLiteral("Select 1"), {}}, kListQueryTimeout);
        before.next();
        ASSERT_TRUE(before.ok()) << before.error().description.toStdString();
    }
    server.reset(); // the server goes away
    ResultSet rows(c, {QStringLiteral("Select 2"), {}}, kListQueryTimeout);
    rows.next();
    ASSERT_FALSE(rows.ok());
    EXPECT_TRUE(rows.error().description.startsWith(QStringLiteral("与数据库服务器的连接已断开（服务器“127.0.0.1,%1”）：").arg(port)))
        << rows.error().description.toStdString();
    EXPECT_FALSE(rows.error().description.contains(password));
}

TEST(ErrorsAfterTheStart, APermissionDeniedSaysSo)
{
    FakeTdsServer server(0, FakeTdsServer::Logins::Accept);
    ASSERT_TRUE(server.isListening());
    const QString denied = QStringLiteral("The SELECT permission was denied on the object '票据', database 'db', schema 'dbo'.");
    server.failStatementsHolding(QStringLiteral("票据"), 229, denied);
    Connection c;
    ASSERT_TRUE(c.open({QStringLiteral("127.0.0.1,%1").arg(server.port()), QStringLiteral("sa"), QStringLiteral("pw"), QStringLiteral("db")}).ok());
    ResultSet rows(c, {QStringLiteral("Select 票据编号 From 票据"), {}}, kListQueryTimeout);
    rows.next();
    ASSERT_FALSE(rows.ok());
    EXPECT_EQ(rows.error().number, 229);
    expectWorded(rows.error(), QStringLiteral("没有读取数据的权限，数据库服务器拒绝了查询（服务器“127.0.0.1,%1”，数据库“db”）：").arg(server.port()),
                 denied);
}

// ---- Failures to open a connection: the cause in Chinese and the server as it was read ----

// How a connection to SQL Server fails to open, provoked through the real driver stack.
struct OpeningFailure {
    const char* name;
    // The fake server that makes it fail; none: `server` names what fails by itself.
    std::optional<FakeTdsServer::Logins> fake;
    QList<std::pair<int, QString>> refusals; // the errors the fake answers the login with
    QString server;
    QString described; // the whole description; "%1" stands for the server's name
};

void PrintTo(const OpeningFailure& failure, std::ostream* out)
{
    *out << failure.name;
}

class OpeningFailures : public ::testing::TestWithParam<OpeningFailure> {};

// Each kind of failure the driver reports gets its cause in Chinese and the server as the
// settings name it (the database too where it is part of the cause), then the driver's
// own words, each record once; the password never shows.
TEST_P(OpeningFailures, NameTheCauseAndTheServer)
{
    const OpeningFailure& failure = GetParam();
    std::optional<FakeTdsServer> fake;
    QString server = failure.server;
    if (failure.fake) {
        fake.emplace(0, *failure.fake);
        ASSERT_TRUE(fake->isListening());
        for (const auto& [number, message] : failure.refusals)
            fake->refuseLoginsWith(number, message);
        server = QStringLiteral("127.0.0.1,%1").arg(fake->port());
    }
    Connection c;
    const Status opened = c.open({server, QStringLiteral("sa"), QStringLiteral("S3cret;pw"), QStringLiteral("收费")});
    ASSERT_FALSE(opened.ok());
    EXPECT_FALSE(c.isOpen());
    EXPECT_EQ(opened.error().description.toStdString(), failure.described.arg(server).toStdString());
}

const QString kCannotConnect = QStringLiteral("[FreeTDS][SQL Server]Unable to connect to data source");
const QString kUnavailable = QStringLiteral("[FreeTDS][SQL Server]Unable to connect: Adaptive Server is unavailable or does not exist");
const QString kConnectionFailed = QStringLiteral("[FreeTDS][SQL Server]Adaptive Server connection failed");
const QString kEndedEarly = QStringLiteral("数据库服务器在登录完成前断开了连接（服务器“%1”）：") + kCannotConnect
                            + QStringLiteral(" [FreeTDS][SQL Server]Unexpected EOF from the server ") + kConnectionFailed;

INSTANTIATE_TEST_SUITE_P(
    Kinds, OpeningFailures,
    ::testing::Values(
        OpeningFailure{"NothingListens", std::nullopt, {}, QStringLiteral("127.0.0.1,1"),
                       QStringLiteral("无法连接数据库服务器（服务器“%1”）：") + kCannotConnect + u' ' + kUnavailable},
        OpeningFailure{"UnknownHost", std::nullopt, {}, QStringLiteral("no-such-host.invalid"),
                       QStringLiteral("找不到数据库服务器（服务器“%1”）：") + kCannotConnect + u' ' + kUnavailable
                           + QStringLiteral(" [FreeTDS][SQL Server]Unknown host machine name.")},
        OpeningFailure{"ClosedAtOnce", FakeTdsServer::Logins::CloseAtOnce, {}, {},
                       QStringLiteral("未能与数据库服务器建立连接（服务器“%1”）：") + kCannotConnect + u' ' + kConnectionFailed},
        OpeningFailure{"ClosedAfterTheLogin", FakeTdsServer::Logins::Refuse, {}, {}, kEndedEarly},
        OpeningFailure{"EncryptionRequired", FakeTdsServer::Logins::RequireEncryption, {}, {}, kEndedEarly},
        OpeningFailure{"LoginFailed", FakeTdsServer::Logins::Refuse,
                       {{18456, QStringLiteral("Login failed for user 'sa'.")}}, {},
                       QStringLiteral("用户名或密码不对，数据库服务器拒绝了登录（服务器“%1”，数据库“收费”）：") + kCannotConnect
                           + QStringLiteral(" [FreeTDS][SQL Server]Login failed for user 'sa'.")},
        OpeningFailure{"NoSuchDatabase", FakeTdsServer::Logins::Refuse,
                       {{4060, QStringLiteral("Cannot open database \"收费\" requested by the login. The login failed.")},
                        {18456, QStringLiteral("Login failed for user 'sa'.")}},
                       {},
                       QStringLiteral("数据库不存在，或这个用户名无权打开它（服务器“%1”，数据库“收费”）：") + kCannotConnect
                           + QStringLiteral(" [FreeTDS][SQL Server]Cannot open database \"收费\" requested by the login. The login failed."
                                            " [FreeTDS][SQL Server]Login failed for user 'sa'.")},
        OpeningFailure{"LoginDisabled", FakeTdsServer::Logins::Refuse,
                       {{18470, QStringLiteral("Login failed for user 'sa'. Reason: The account is disabled.")}}, {},
                       QStringLiteral("这个用户名已被停用，数据库服务器拒绝了登录（服务器“%1”）：") + kCannotConnect
                           + QStringLiteral(" [FreeTDS][SQL Server]Login failed for user 'sa'. Reason: The account is disabled.")}),
    [](const ::testing::TestParamInfo<OpeningFailure>& info) { return std::string(info.param.name); });

} // namespace

} // namespace kestrune
