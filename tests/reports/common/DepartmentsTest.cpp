/*
 * Tests the department list: ReadDepartmentList runs against a SQLite fixture, and
 * DepartmentListQuery is checked in both dialects. The fixture seeds department rows and office
 * rows that point at their department by code. It then reads the list back as each item's display
 * text. Each test seeds rows, reads, and compares the texts, covering order, which rows are left
 * out, line-break cleanup, null names, codes kept as read, and errors.
 */
#include "db/Query.h"
#include "reports/common/Departments.h"
#include "support/SqliteFixture.h"
#include "support/TsqlCheck.h"

#include <gtest/gtest.h>

namespace kestrune {

namespace {

class DepartmentListTest : public ::testing::Test {
protected:
    // A null end date leaves the department active; any end date drops it and all its offices from
    // the list.
    void department(const QString& code, const QVariant& ended = QVariant())
    {
        db.insert(QStringLiteral("职能部门new"), {QStringLiteral("职能部门编号"), QStringLiteral("终止日期")}, {code, ended});
    }
    void office(const QString& code, const QVariant& name, const QString& dept)
    {
        // The office joins its department through the third column; the name may be null.
        db.insert(QStringLiteral("设置管理处"), {QStringLiteral("GYD_DH"), QStringLiteral("GYD_Name"), QStringLiteral("对应部门代号")},
                  {code, name, dept});
    }
    QStringList texts()
    {
        const Result<QList<DepartmentItem>> items = ReadDepartmentList(db.connection());
        // On failure the error is printed and an empty list is returned, so the caller's
        // comparison fails instead of dereferencing an error.
        EXPECT_TRUE(items.ok()) << (items ? std::string() : items.error().description.toStdString());
        QStringList all;
        for (const DepartmentItem& item : items ? *items : QList<DepartmentItem>())
            all << item.text;
        return all;
    }

    SqliteFixture db;
};

TEST_F(DepartmentListTest, OrderedByCodeLengthThenCode)
{
    // These codes make length order differ from plain text order: "10" sorts before "9" as text,
    // but "9" comes first by length, and "01" comes before "10" at equal length because '0' < '1'.
    for (const char16_t* code : {u"100", u"10", u"9", u"2", u"01", u"003"}) {
        department(QString::fromUtf16(code));
        office(QStringLiteral("G") + QString::fromUtf16(code), QStringLiteral("处"), QString::fromUtf16(code));
    }
    EXPECT_EQ(texts(), (QStringList{QStringLiteral("2 处【G2】"), QStringLiteral("9 处【G9】"), QStringLiteral("01 处【G01】"),
                                    QStringLiteral("10 处【G10】"), QStringLiteral("003 处【G003】"),
                                    QStringLiteral("100 处【G100】")}));
}

TEST_F(DepartmentListTest, EndedDepartmentsAndDepartmentsWithoutOfficeAreAbsent)
{
    department(QStringLiteral("1"));
    department(QStringLiteral("2"), QStringLiteral("2023-01-01 00:00:00"));
    department(QStringLiteral("3"));
    office(QStringLiteral("G1"), QStringLiteral("东区"), QStringLiteral("1"));
    office(QStringLiteral("G2"), QStringLiteral("南区"), QStringLiteral("2"));
    // An ended office of an active department is still listed: only the department's end counts.
    db.insert(QStringLiteral("设置管理处"),
              {QStringLiteral("GYD_DH"), QStringLiteral("GYD_Name"), QStringLiteral("对应部门代号"), QStringLiteral("终止日期")},
              {QStringLiteral("G1b"), QStringLiteral("东区二"), QStringLiteral("1"), QStringLiteral("2022-05-01 00:00:00")});
    const QStringList list = texts();
    // Department 2 is ended and department 3 has no office, so only department 1's two offices
    // remain.
    ASSERT_EQ(list.size(), 2);
    EXPECT_TRUE(list.contains(QStringLiteral("1 东区【G1】")));
    EXPECT_TRUE(list.contains(QStringLiteral("1 东区二【G1b】")));
}

TEST_F(DepartmentListTest, CrLfPairsAreRemovedAndLoneBreaksStay)
{
    department(QStringLiteral("1"));
    department(QStringLiteral("2"));
    office(QStringLiteral("G1"), QStringLiteral("东区\r\n管理处\r\n"), QStringLiteral("1"));
    office(QStringLiteral("G2"), QStringLiteral("南区\n管理\r处"), QStringLiteral("2"));
    // Only a "\r\n" pair is removed; a lone "\n" or "\r" is kept in the text.
    EXPECT_EQ(texts(), (QStringList{QStringLiteral("1 东区管理处【G1】"), QStringLiteral("2 南区\n管理\r处【G2】")}));
}

TEST_F(DepartmentListTest, NullOfficeNameReadsAsEmptyAndTheListGoesOn)
{
    department(QStringLiteral("1"));
    department(QStringLiteral("2"));
    department(QStringLiteral("3"));
    office(QStringLiteral("G1"), QStringLiteral("东区"), QStringLiteral("1"));
    office(QStringLiteral("G2"), QVariant(), QStringLiteral("2"));
    office(QStringLiteral("G3"), QStringLiteral("北区"), QStringLiteral("3"));
    EXPECT_EQ(texts(), (QStringList{QStringLiteral("1 东区【G1】"), QStringLiteral("2 【G2】"), QStringLiteral("3 北区【G3】")}));
}

TEST_F(DepartmentListTest, EachEntryKeepsItsCodesAsRead)
{
    department(QStringLiteral("D 7"));
    // The space and the brackets in the codes show they are neither trimmed nor escaped, though
    // the text wraps the office code in the same brackets.
    office(QStringLiteral("G【7】"), QStringLiteral("东【区】"), QStringLiteral("D 7"));
    const Result<QList<DepartmentItem>> items = ReadDepartmentList(db.connection());
    ASSERT_TRUE(items.ok());
    ASSERT_EQ(items->size(), 1);
    EXPECT_EQ(items->at(0).text, QStringLiteral("D 7 东【区】【G【7】】"));
    EXPECT_EQ(items->at(0).deptCode, QStringLiteral("D 7"));
    EXPECT_EQ(items->at(0).officeCode, QStringLiteral("G【7】"));
}

TEST_F(DepartmentListTest, AFailureKeepsNothingBackAndReportsTheError)
{
    // Dropping the office table makes the query fail.
    db.exec(QStringLiteral("Drop Table 设置管理处"));
    const Result<QList<DepartmentItem>> items = ReadDepartmentList(db.connection());
    ASSERT_FALSE(items.ok());
    EXPECT_FALSE(items.error().description.isEmpty());
}

TEST(DepartmentListQuery, ParsesAsTsqlAndBindsNothing)
{
    // Neither dialect binds parameters; only the SQL Server text goes through the T-SQL parser.
    for (SqlDialect dialect : {SqlDialect::sqlServer(), SqlDialect::sqlite()}) {
        const Query q = DepartmentListQuery(dialect);
        EXPECT_EQ(countParameterMarkers(q.text), 0);
        EXPECT_TRUE(q.values.isEmpty());
    }
    EXPECT_EQ(tsqlParseError(DepartmentListQuery(SqlDialect::sqlServer()).text), QString());
}

} // namespace

} // namespace kestrune
