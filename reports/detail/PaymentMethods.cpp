#include "reports/detail/PaymentMethods.h"

#include "db/RowReader.h"
#include "db/Schema.h"

namespace kestrune {

Query ComposePaymentMethodQuery()
{
    QueryBuilder q(SqlDialect::sqlServer());
    q << QStringLiteral("Select ") << schema::收款方式列表::收款方式 << QStringLiteral(" From ") << schema::收款方式列表::表;
    return q.build();
}

Result<QStringList> LoadPaymentMethods(Connection& connection)
{
    QStringList methods;
    const Status read = ReadEachRow(connection, ComposePaymentMethodQuery(), kReportQueryTimeout, [&](const ResultSet& rs) {
        const QVariant name = rs.value(0);
        if (!name.isNull())
            methods << name.toString();
    });
    if (!read)
        return read.error();
    return methods;
}

QString ParkingListedPaymentMethod(const QString& billMethod)
{
    return billMethod == QStringLiteral("微信") ? QStringLiteral("微信支付") : billMethod;
}

} // namespace kestrune
