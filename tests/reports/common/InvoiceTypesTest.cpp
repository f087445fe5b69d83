/*
 * Checks three things about reading invoice type codes. ReadInvoiceTypeCodes returns the codes of
 * types whose 定额 flag is 0, sorted by code. A failed query comes back as an error with a
 * description. The query built for SQL Server binds one value per marker and parses as T-SQL.
 */
#include "db/Query.h"
#include "db/Schema.h"
#include "reports/common/InvoiceTypes.h"
#include "support/SqliteFixture.h"
#include "support/TsqlCheck.h"

#include <gtest/gtest.h>

namespace kestrune {

namespace {

TEST(InvoiceTypeCodes, TypesWithoutFixedAmountInCodeOrder)
{
    SqliteFixture db;
    const QStringList columns{QStringLiteral("票据类型代号"), QStringLiteral("票据类型"), QStringLiteral("定额")};
    db.insert(QStringLiteral("票据类型"), columns, {QStringLiteral("07"), QStringLiteral("电子发票"), 0});
    // This row has 定额 set to 1, so code 02 must not appear in the result.
    db.insert(QStringLiteral("票据类型"), columns, {QStringLiteral("02"), QStringLiteral("定额收据"), 1});
    db.insert(QStringLiteral("票据类型"), columns, {QStringLiteral("01"), QStringLiteral("专用发票"), 0});
    db.insert(QStringLiteral("票据类型"), columns, {QStringLiteral("10"), QStringLiteral("收据"), 0});
    db.insert(QStringLiteral("票据类型"), columns, {QVariant(), QStringLiteral("无代号"), 0});
    const Result<QStringList> codes = ReadInvoiceTypeCodes(db.connection());
    ASSERT_TRUE(codes.ok()) << codes.error().description.toStdString();
    // A NULL code sorts first and enters as an empty code.
    EXPECT_EQ(*codes, (QStringList{QString(), QStringLiteral("01"), QStringLiteral("07"), QStringLiteral("10")}));
}

TEST(InvoiceTypeCodes, AFailureReturnsItsError)
{
    SqliteFixture db;
    // Dropping the table makes the query itself fail inside the database, which is what reaches
    // the error path.
    db.exec(QStringLiteral("Drop Table 票据类型"));
    const Result<QStringList> codes = ReadInvoiceTypeCodes(db.connection());
    ASSERT_FALSE(codes.ok());
    EXPECT_FALSE(codes.error().description.isEmpty());
}

TEST(InvoiceTypeCodes, QueryBindsItsValueAndParsesAsTsql)
{
    const Query q = InvoiceTypeCodesQuery(SqlDialect::sqlServer());
    // The marker count and the bound value count must match, one value per marker.
    EXPECT_EQ(countParameterMarkers(q.text), q.values.size());
    EXPECT_EQ(tsqlParseError(q.text), QString());
}

} // namespace

} // namespace kestrune
