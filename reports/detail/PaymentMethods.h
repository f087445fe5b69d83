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

// The text with its blanks (U+0020) at both ends removed.
QString TrimmedBlanks(const QString& text);

// The listed method a bill's 收款方式 counts under in the payment-method rows of the VAT
// and parking-fee details: the method without the blanks around it, and "微信", as bills
// record WeChat payments, as "微信支付", the name 收款方式列表 gives it. Every other method
// counts under its own name; a method that names no listed entry counts under none.
QString ListedPaymentMethod(const QString& billMethod);

} // namespace kestrune
