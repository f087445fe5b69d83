#include "reports/detail/ItemColumns.h"

#include "db/Connection.h"
#include "db/Schema.h"
#include "support/ChargeItems.h"
#include "support/SqliteFixture.h"

#include <gtest/gtest.h>

namespace kestrune {

namespace {

// A parking item's property share is bound as the exact decimal text of its fraction (a
// third of a share is 0.333333, never the double nearest to it); the other values are the
// item codes, one per conditional sum.
TEST(ItemColumns, PropertySharesAreBoundAsExactDecimalText)
{
    const ChargeItemList items = {MakeChargeItem(QStringLiteral("'01'"), QStringLiteral("物业费"), QStringLiteral("物业")),
                                  MakeChargeItem(QStringLiteral("'07'"), QStringLiteral("车位费"), QStringLiteral("停车"))};
    const PropertyShares shares = {{QStringLiteral("'07'"), Rate::parse(u"0.333333").value()}};
    for (ShareForm form : {ShareForm::OnSum, ShareForm::OnLine}) {
        QueryBuilder q(SqlDialect::sqlServer());
        AppendItemSums(q, ItemColumnPlan{items, shares, form});
        const Query query = q.build();
        // 物业费: N, T; 车位费: N, W (its code, then the share), T.
        const QVariantList expected = {QStringLiteral("'01'"), QStringLiteral("'01'"), QStringLiteral("'07'"),
                                       QStringLiteral("'07'"), QStringLiteral("0.333333"), QStringLiteral("'07'")};
        ASSERT_EQ(query.values, expected);
        EXPECT_EQ(query.values[4].typeId(), QMetaType::QString);
        EXPECT_TRUE(query.text.contains(QStringLiteral(" As N2,"))) << query.text.toStdString();
        EXPECT_TRUE(query.text.contains(QStringLiteral(" As W2,"))) << query.text.toStdString();
        EXPECT_FALSE(query.text.contains(QStringLiteral("W1")));
    }
}

// SQLite gets the sums as filtered aggregates, SQL Server as CASE expressions; both forms,
// run on the same lines, give the same sums: NULL for a bill without a line of the item or
// whose lines of it carry no value, the factor applied per line.
TEST(ItemColumns, ConditionalSumsAgreeInBothForms)
{
    namespace 行 = schema::票据开票数据;
    SqliteFixture db;
    const QStringList columns = {schema::bare(行::票据编号), schema::bare(行::收费项目代号), schema::bare(行::金额),
                                 schema::bare(行::税额)};
    db.insert(schema::bare(行::表), columns, {QStringLiteral("A"), QStringLiteral("01"), 100.25, 6.0});
    db.insert(schema::bare(行::表), columns, {QStringLiteral("A"), QStringLiteral("01"), 20.5, QVariant()});
    db.insert(schema::bare(行::表), columns, {QStringLiteral("A"), QStringLiteral("02"), 8.0, QVariant()});
    db.insert(schema::bare(行::表), columns, {QStringLiteral("B"), QStringLiteral("02"), 3.0, 1.5});

    struct Case {
        QString value;
        QVariant factor;
        QVariantList expectedA, expectedB; // item 01, item 02
    };
    const QList<Case> cases = {
        {行::金额, {}, {120.75, 8.0}, {QVariant(), 3.0}},
        {行::税额, {}, {6.0, QVariant()}, {QVariant(), 1.5}},
        {行::金额, QStringLiteral("0.5"), {60.375, 4.0}, {QVariant(), 1.5}},
    };
    for (const Case& c : cases) {
        for (const SqlDialect dialect : {SqlDialect::sqlite(), SqlDialect::sqlServer()}) {
            QueryBuilder q(dialect);
            q << QStringLiteral("Select ") << 行::票据编号;
            AppendConditionalSum(q, QStringLiteral("01"), c.value, c.factor);
            AppendConditionalSum(q, QStringLiteral("02"), c.value, c.factor);
            q << QStringLiteral(" From ") << 行::表 << QStringLiteral(" Group By ") << 行::票据编号
              << QStringLiteral(" Order By ") << 行::票据编号;
            ResultSet rows(db.connection(), q.build());
            for (const QVariantList& expected : {c.expectedA, c.expectedB}) {
                ASSERT_TRUE(rows.next()) << rows.error().description.toStdString();
                for (int k = 0; k < 2; ++k) {
                    const QVariant got = rows.value(k + 1);
                    SCOPED_TRACE(q.text().toStdString());
                    EXPECT_EQ(got.isNull(), expected[k].isNull()) << k;
                    if (!expected[k].isNull()) {
                        EXPECT_DOUBLE_EQ(got.toDouble(), expected[k].toDouble()) << k;
                    }
                }
            }
            EXPECT_FALSE(rows.next());
        }
    }
}

TEST(ItemColumns, AnyItemMatchedNamesEachItemsNetColumn)
{
    QueryBuilder q(SqlDialect::sqlite());
    AppendAnyItemMatched(q, 3);
    EXPECT_EQ(q.text(), QStringLiteral("(B.N1 Is Not Null Or B.N2 Is Not Null Or B.N3 Is Not Null)"));
    QueryBuilder none(SqlDialect::sqlite());
    AppendAnyItemMatched(none, 0);
    EXPECT_EQ(none.text(), QStringLiteral("1=0"));
}

} // namespace

} // namespace kestrune
