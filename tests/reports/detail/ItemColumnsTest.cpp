#include "reports/detail/ItemColumns.h"

#include "support/ChargeItems.h"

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
