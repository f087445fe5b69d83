#include "reports/detail/PaymentMethods.h"

#include <gtest/gtest.h>

namespace kestrune {

namespace {

// Parking bills record WeChat payments as "微信"; the parking report counts them under the
// listed "微信支付". Every other name, a longer one starting with "微信" included, stays.
TEST(PaymentMethods, ParkingBillsCountWeChatUnderItsListedName)
{
    const QList<std::pair<QString, QString>> cases = {
        {QStringLiteral("微信"), QStringLiteral("微信支付")},
        {QStringLiteral("微信支付"), QStringLiteral("微信支付")},
        {QStringLiteral("微信扫码"), QStringLiteral("微信扫码")},
        {QStringLiteral("现金"), QStringLiteral("现金")},
        {QString(), QString()},
    };
    for (const auto& [bill, listed] : cases)
        EXPECT_EQ(ParkingListedPaymentMethod(bill).toStdString(), listed.toStdString()) << bill.toStdString();
}

} // namespace

} // namespace kestrune
