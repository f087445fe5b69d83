#include "db/Connection.h"
#include "db/Schema.h"
#include "support/SqliteFixture.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

namespace kestrune {

namespace {

class HostileSetting : public ::testing::TestWithParam<const char16_t*> {};

// Whatever a setting holds, the composed string has exactly the keys the program put in,
// and each value reads back unchanged.
TEST_P(HostileSetting, NeverAddsOrChangesAKey)
{
    const QString hostile = QString::fromUtf16(GetParam());
    const ConnectionSettings settings{hostile, hostile + u'u', hostile + u'p', hostile + u'd'};
    const auto keys = parseOdbcConnectionString(composeOdbcConnectionString(settings));
    EXPECT_EQ(keys.keys(), (QStringList{QStringLiteral("CLIENTCHARSET"), QStringLiteral("DATABASE"), QStringLiteral("DRIVER"),
                                         QStringLiteral("PWD"), QStringLiteral("SERVER"), QStringLiteral("UID")}));
    EXPECT_EQ(keys.value(QStringLiteral("DRIVER")), QStringLiteral("FreeTDS"));
    EXPECT_EQ(keys.value(QStringLiteral("SERVER")), hostile);
    EXPECT_EQ(keys.value(QStringLiteral("UID")), hostile + u'u');
    EXPECT_EQ(keys.value(QStringLiteral("PWD")), hostile + u'p');
    EXPECT_EQ(keys.value(QStringLiteral("DATABASE")), hostile + u'd');
}

INSTANTIATE_TEST_SUITE_P(Values, HostileSetting,
                         ::testing::Values(u"plain", u"a;DRIVER={evil}", u"x=y;UID=sa", u"{braced}", u"}}", u"}",
                                           u"it's \"quoted\"", u"  blanks  ", u"收费数据库", u"", u"a;b=c}};PWD={x}"));

TEST(ConnectionString, HostWithPortGetsAPortKey)
{
    const auto keys = parseOdbcConnectionString(composeOdbcConnectionString({QStringLiteral("db.example,1433"), {}, {}, {}}));
    EXPECT_EQ(keys.value(QStringLiteral("SERVER")), QStringLiteral("db.example"));
    EXPECT_EQ(keys.value(QStringLiteral("PORT")), QStringLiteral("1433"));
    const auto instance = parseOdbcConnectionString(composeOdbcConnectionString({QStringLiteral("host\\SQLEXPRESS"), {}, {}, {}}));
    EXPECT_EQ(instance.value(QStringLiteral("SERVER")), QStringLiteral("host\\SQLEXPRESS"));
    EXPECT_FALSE(instance.contains(QStringLiteral("PORT")));
}

TEST(Connection, SqliteIsOpenedReadOnly)
{
    SqliteFixture db;
    db.insert(schema::票据类型::表, {QStringLiteral("票据类型代号"), QStringLiteral("票据类型")}, {QStringLiteral("01"), QStringLiteral("增值税专用发票")});
    Connection& c = db.connection();
    ASSERT_TRUE(c.isOpen());
    EXPECT_EQ(c.dialect(), SqlDialect::sqlite());
    ResultSet rows(c, {QStringLiteral("Select 票据类型.票据类型 From 票据类型"), {}});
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
    ResultSet rows(db.connection(), {QStringLiteral("Select x From 不存在的表"), {}});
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
                                     {QStringLiteral("10"), QStringLiteral("'; --")}});
    ASSERT_TRUE(rows.next());
    EXPECT_EQ(rows.value(0).toString(), QStringLiteral("十部"));
    EXPECT_FALSE(rows.next());
    EXPECT_TRUE(rows.ok());
}

} // namespace

} // namespace kestrune
