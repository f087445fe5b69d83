/*
 * Checks the query layer on its own: an In list binds one marker per value and an empty list
 * becomes a predicate that matches nothing, each dialect renders a column length its own way, and
 * marker counting and the T-SQL parse check look only at SQL text.
 */
#include "db/Query.h"
#include "db/Schema.h"
#include "support/TsqlCheck.h"

#include <gtest/gtest.h>

namespace kestrune {

namespace {

TEST(QueryBuilder, EmptyListMatchesNothingAndBindsNothing)
{
    QueryBuilder q(SqlDialect::sqlServer());
    q << QStringLiteral("Select 1 From 票据 Where ");
    q.inList(schema::票据::票据编号, {});
    EXPECT_EQ(q.text(), QStringLiteral("Select 1 From 票据 Where 1=0"));
    EXPECT_EQ(q.valueCount(), 0);
}

TEST(QueryBuilder, ListBindsOneMarkerPerValue)
{
    QueryBuilder q(SqlDialect::sqlite());
    // The second value holds quotes and a comment sign, yet the text gets only a marker and the
    // value comes back unchanged.
    q.inList(schema::票据类型::票据类型代号, {QStringLiteral("01"), QStringLiteral("x'); Drop Table 票据;--")});
    EXPECT_EQ(q.text(), QStringLiteral("票据类型.票据类型代号 In (?,?)"));
    ASSERT_EQ(q.valueCount(), 2);
    EXPECT_EQ(q.build().values[1].toString(), QStringLiteral("x'); Drop Table 票据;--"));
}

TEST(SqlDialect, RendersTheConstructsThatDiffer)
{
    const auto sqlite = SqlDialect::sqlite();
    EXPECT_EQ(sqlite.length(QStringLiteral("t.c")), QStringLiteral("length(rtrim(t.c))"));
    const auto server = SqlDialect::sqlServer();
    EXPECT_EQ(server.length(QStringLiteral("t.c")), QStringLiteral("len(t.c)"));
}

TEST(ParameterMarkers, CountsOnlyMarkersOutsideLiterals)
{
    // Markers inside '?', [c?], "?" and 'it''s ?' are skipped, so only a=? and the one after [c?]
    // count: 2.
    EXPECT_EQ(countParameterMarkers(QStringLiteral("a=? And b='?' And [c?]=? And d=\"?\" And e='it''s ?'")), 2);
    EXPECT_EQ(withNamedParameters(QStringLiteral("a=? And b='?' And c=?")), QStringLiteral("a=@p1 And b='?' And c=@p2"));
}

TEST(TsqlCheck, AcceptsTsqlAndRejectsBrokenText)
{
    EXPECT_EQ(tsqlParseError(QStringLiteral("Select 票据.票据编号 From 票据 Where Convert(Char(8),票据.开票日期,112) >= ?")), QString());
    EXPECT_NE(tsqlParseError(QStringLiteral("Select From (Select 1")), QString());
}

} // namespace

} // namespace kestrune
