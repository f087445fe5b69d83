#include "db/Query.h"
#include "reports/totals/DepartmentTree.h"
#include "support/SqliteFixture.h"
#include "support/TsqlCheck.h"
#include "support/CaseName.h"

#include <QVariant>

#include <gtest/gtest.h>

#include <ostream>

namespace kestrune {

namespace {

const QVariant kNull = QVariant();
const QString kEnded = QStringLiteral("2024-06-30 00:00:00");

// A department row and its parent links, as the charging application keeps them.
struct Dept {
    QString code;
    QVariant name;
    QVariant ended; // 职能部门new.终止日期
};
struct Link {
    QString code;
    QVariant parent;
    QVariant ended; // 上级部门new.终止日期
};

void insert(SqliteFixture& db, const QList<Dept>& depts, const QList<Link>& links)
{
    for (const Dept& d : depts)
        db.insert(QStringLiteral("职能部门new"), {QStringLiteral("职能部门编号"), QStringLiteral("职能部门名称"), QStringLiteral("终止日期")},
                  {d.code, d.name, d.ended});
    for (const Link& l : links)
        db.insert(QStringLiteral("上级部门new"), {QStringLiteral("职能部门编号"), QStringLiteral("上级部门编号"), QStringLiteral("终止日期")},
                  {l.code, l.parent, l.ended});
}

// A tree as "code@depth" in index order: {"1@0", "2@1"} is 1 with 2 below it.
QStringList shape(const QList<DeptNode>& nodes)
{
    QStringList out;
    for (const DeptNode& n : nodes)
        out << QStringLiteral("%1@%2").arg(n.Code).arg(n.Depth);
    return out;
}

QList<DeptNode> treeOf(SqliteFixture& db)
{
    Result<QList<DeptRecord>> records = ReadDepartmentRecords(db.connection());
    EXPECT_TRUE(records.ok());
    return records ? BuildDepartmentTree(*records) : QList<DeptNode>();
}

QList<DeptRecord> records(std::initializer_list<std::pair<const char16_t*, const char16_t*>> codeAndParent)
{
    QList<DeptRecord> out;
    for (const auto& [code, parent] : codeAndParent)
        out.append({QString::fromUtf16(code), QStringLiteral("部门"), QString::fromUtf16(parent)});
    return out;
}

TEST(DepartmentTreeQuery, ComposesForBothDialectsWithoutValuesAndParsesAsTsql)
{
    for (SqlDialect dialect : {SqlDialect::sqlServer(), SqlDialect::sqlite()}) {
        const Query q = DepartmentTreeQuery(dialect);
        EXPECT_EQ(countParameterMarkers(q.text), 0);
        EXPECT_TRUE(q.values.isEmpty());
    }
    const Query tsql = DepartmentTreeQuery(SqlDialect::sqlServer());
    EXPECT_TRUE(tsql.text.contains(QStringLiteral("len(职能部门new.职能部门编号)")));
    EXPECT_EQ(tsqlParseError(tsql.text), QString()) << tsql.text.toStdString();
}

TEST(DepartmentTree, NoActiveDepartmentGivesAnEmptyTree)
{
    SqliteFixture db;
    insert(db, {{QStringLiteral("1"), QStringLiteral("总部"), kEnded}}, {});
    EXPECT_TRUE(treeOf(db).isEmpty());
}

TEST(DepartmentTree, ShorterCodesComeFirstAndChildrenFollowTheirParentInPreOrder)
{
    SqliteFixture db;
    insert(db,
           {{QStringLiteral("10"), QStringLiteral("十"), kNull},
            {QStringLiteral("2"), QStringLiteral("二"), kNull},
            {QStringLiteral("21"), QStringLiteral("二一"), kNull},
            {QStringLiteral("3"), QStringLiteral("三"), kNull},
            {QStringLiteral("211"), QStringLiteral("二一一"), kNull},
            {QStringLiteral("22"), QStringLiteral("二二"), kNull}},
           {{QStringLiteral("21"), QStringLiteral("2"), kNull},
            {QStringLiteral("22"), QStringLiteral("2"), kNull},
            {QStringLiteral("211"), QStringLiteral("21"), kNull},
            {QStringLiteral("3"), QStringLiteral(""), kNull}});
    const QList<DeptNode> nodes = treeOf(db);
    // 2 before 10; 3 has an empty parent code, so it is a top-level department too.
    EXPECT_EQ(shape(nodes), (QStringList{QStringLiteral("2@0"), QStringLiteral("21@1"), QStringLiteral("211@2"),
                                         QStringLiteral("22@1"), QStringLiteral("3@0"), QStringLiteral("10@0")}));
    EXPECT_EQ(nodes[2].Parent, 1);
    EXPECT_EQ(nodes[3].Parent, 0);
    EXPECT_EQ(nodes[1].text(), QStringLiteral("21 二一"));
}

TEST(DepartmentTree, EndedLinksAreIgnoredAndADepartmentWhoseLinksAllEndedIsTopLevelWithItsSubtree)
{
    SqliteFixture db;
    insert(db,
           {{QStringLiteral("1"), QStringLiteral("总部"), kNull},
            {QStringLiteral("2"), QStringLiteral("南区"), kNull},
            {QStringLiteral("3"), QStringLiteral("东区"), kNull},
            {QStringLiteral("4"), QStringLiteral("东区一部"), kNull},
            {QStringLiteral("5"), QStringLiteral("南区一部"), kNull}},
           {// 3 moved from 2 to 1: one ended link, one active link.
            {QStringLiteral("3"), QStringLiteral("2"), kEnded},
            {QStringLiteral("3"), QStringLiteral("1"), kNull},
            {QStringLiteral("4"), QStringLiteral("3"), kNull},
            // 2's only link has ended: it stands at the top level, with 5 below it.
            {QStringLiteral("2"), QStringLiteral("1"), kEnded},
            {QStringLiteral("5"), QStringLiteral("2"), kNull}});
    const QList<DeptNode> nodes = treeOf(db);
    EXPECT_EQ(shape(nodes), (QStringList{QStringLiteral("1@0"), QStringLiteral("3@1"), QStringLiteral("4@2"),
                                         QStringLiteral("2@0"), QStringLiteral("5@1")}));
}

TEST(DepartmentTree, NamesLoseCrLfPairsOnlyAndANullNameIsEmpty)
{
    SqliteFixture db;
    insert(db,
           {{QStringLiteral("1"), QStringLiteral("滨江\r\n华府\r中心\n"), kNull},
            {QStringLiteral("2"), kNull, kNull},
            {QStringLiteral("3"), QStringLiteral("东 区"), kNull}},
           {});
    const QList<DeptNode> nodes = treeOf(db);
    ASSERT_EQ(nodes.size(), 3);
    EXPECT_EQ(nodes[0].Name, QStringLiteral("滨江华府\r中心\n"));
    EXPECT_EQ(nodes[1].Name, QString());
    EXPECT_EQ(nodes[1].text(), QStringLiteral("2 "));
    EXPECT_EQ(nodes[2].text(), QStringLiteral("3 东 区"));
}

TEST(DepartmentTree, AFailedQueryKeepsNothing)
{
    SqliteFixture db;
    insert(db, {{QStringLiteral("1"), QStringLiteral("总部"), kNull}}, {});
    db.exec(QStringLiteral("DROP TABLE 上级部门new"));
    const Result<QList<DeptRecord>> records = ReadDepartmentRecords(db.connection());
    ASSERT_FALSE(records.ok());
    EXPECT_FALSE(records.error().description.isEmpty());
}

// Building from records: every department appears exactly once, whatever the links.
struct TreeCase {
    const char* what;
    QList<DeptRecord> records;
    QStringList expected;
};

void PrintTo(const TreeCase& c, std::ostream* out)
{
    *out << c.what;
}

class DepartmentTreeBuild : public ::testing::TestWithParam<TreeCase> {};

TEST_P(DepartmentTreeBuild, PlacesEveryDepartmentOnce)
{
    EXPECT_EQ(shape(BuildDepartmentTree(GetParam().records)), GetParam().expected) << GetParam().what;
}

QStringList nodes(std::initializer_list<const char16_t*> texts)
{
    QStringList out;
    for (const char16_t* t : texts)
        out << QString::fromUtf16(t);
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DepartmentTreeBuild,
    ::testing::Values(
        TreeCase{"a single department", records({{u"1", u""}}), nodes({u"1@0"})},
        // 3 has two active parents, 1 and 2. It is reached first below 2 and skipped when
        // 1's own children come to it; 2's other child 6 and 1's later children 4 and 5
        // are still built.
        TreeCase{"two active parents",
                 records({{u"1", u""}, {u"2", u"1"}, {u"3", u"1"}, {u"3", u"2"}, {u"4", u"1"}, {u"5", u"1"}, {u"6", u"2"}}),
                 nodes({u"1@0", u"2@1", u"3@2", u"6@2", u"4@1", u"5@1"})},
        // A department under two top-level departments stays with the first one.
        TreeCase{"two active top-level parents",
                 records({{u"1", u""}, {u"2", u""}, {u"3", u"2"}, {u"3", u"1"}, {u"4", u"3"}}),
                 nodes({u"1@0", u"3@1", u"4@2", u"2@0"})},
        // 7's parent is not a listed department: a top-level department after the others,
        // with 8 below it even though 8 comes first in record order.
        TreeCase{"parent not listed", records({{u"1", u""}, {u"8", u"7"}, {u"7", u"99"}, {u"2", u"1"}}),
                 nodes({u"1@0", u"2@1", u"7@0", u"8@1"})},
        // 4 and 5 name each other as parent, 6 hangs below 5: entered at 4, after the
        // unlisted-parent departments.
        TreeCase{"a ring of parent links",
                 records({{u"1", u""}, {u"4", u"5"}, {u"5", u"4"}, {u"6", u"5"}, {u"9", u"x"}}),
                 nodes({u"1@0", u"9@0", u"4@0", u"5@1", u"6@2"})},
        TreeCase{"its own parent", records({{u"3", u"3"}, {u"1", u""}}), nodes({u"1@0", u"3@0"})},
        // Parent codes match exactly: "1 " and "a" name no listed department.
        TreeCase{"exact parent codes", records({{u"1", u""}, {u"A", u""}, {u"2", u"1 "}, {u"3", u"a"}, {u"4", u"1"}}),
                 nodes({u"1@0", u"4@1", u"A@0", u"2@0", u"3@0"})}),
    [](const ::testing::TestParamInfo<TreeCase>& info) { return CaseName(info.index, info.param.what); });

TEST(DepartmentTree, DeepChainsAreBuiltWithoutRecursion)
{
    QList<DeptRecord> chain;
    chain.append({QStringLiteral("d0"), QString(), QString()});
    for (int i = 1; i < 20000; ++i)
        chain.append({QStringLiteral("d%1").arg(i), QString(), QStringLiteral("d%1").arg(i - 1)});
    const QList<DeptNode> nodes = BuildDepartmentTree(chain);
    ASSERT_EQ(nodes.size(), 20000);
    EXPECT_EQ(nodes.last().Depth, 19999);
    EXPECT_EQ(nodes.last().Parent, 19998);
}

} // namespace

} // namespace kestrune
