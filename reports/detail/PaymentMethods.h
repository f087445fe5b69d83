#pragma once

#include "db/Connection.h"
#include "db/Query.h"

#include <QString>
#include <QStringList>

namespace kestrune {

// The payment methods of 收款方式列表, in the order the database returns them; NULL names
// are skipped. The reports that close with one row per payment method list them in this
// order.
Query ComposePaymentMethodQuery();
Result<QStringList> LoadPaymentMethods(Connection& connection);

// The listed method a parking bill's 收款方式 counts under: parking bills record WeChat
// payments as "微信", which 收款方式列表 names "微信支付"; every other method counts under
// its own name.
QString ParkingListedPaymentMethod(const QString& billMethod);

} // namespace kestrune
