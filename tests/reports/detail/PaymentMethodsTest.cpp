#include "reports/detail/PaymentMethods.h"

#include <gtest/gtest.h>

namespace kestrune {

namespace {

// Bills record WeChat payments as "微信"; the reports count them under the listed "微信支付".
// Blanks around a method are ignored, blanks inside it and other white space are not.
// Every other name, a longer one starting with "微信" included, stays.
TEST(PaymentMethods, BillsCountUnderTheirListedNameWithoutBlanksAndWeChatAsItsListedName)
{
    const QList<std::pair<QString, QString>> cases = {
        {QStringLiteral("微信"), QStringLiteral("微信支付")},
        {QStringLiteral("  微信 "), QStringLiteral("微信支付")},
        {QStringLiteral("微信支付"), QStringLiteral("微信支付")},
        {QStringLiteral("微信扫码"), QStringLiteral("微信扫码")},
        {QStringLiteral("现金"), QStringLiteral("现金")},
        {QStringLiteral(" 现金 "), QStringLiteral("现金")},
        {QStringLiteral("现 金"), QStringLiteral("现 金")},
        {QStringLiteral("\t现金"), QStringLiteral("\t现金")},
        {QStringLiteral("   "), QString()},
        {QString(), QString()},
    };
    for (const auto& [bill, listed] : cases)
        EXPECT_EQ(ListedPaymentMethod(bill).toStdString(), listed.toStdString()) << bill.toStdString();
}

} // namespace

} // namespace kestrune
