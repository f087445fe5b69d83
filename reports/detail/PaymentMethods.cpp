/*
 * Reads the payment-method names in database order and normalizes a bill's recorded method so that
 * it can be matched against those names.
 */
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
        // NULL names are dropped, so the list can be shorter than the table.
        if (!name.isNull())
            methods << name.toString();
    });
    if (!read)
        return read.error();
    return methods;
}

QString TrimmedBlanks(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Only U+0020 is stripped; tabs and other whitespace stay, unlike with QString::trimmed.
    while (begin < end && text[begin] == u' ')
        ++begin;
    while (end > begin && text[end - 1] == u' ')
        --end;
    return text.mid(begin, end - begin);
}

QString ListedPaymentMethod(const QString& billMethod)
{
    const QString method = TrimmedBlanks(billMethod);
    // The comparison is exact after trimming, so any other spelling counts under itself.
    return method == QStringLiteral("微信") ? QStringLiteral("微信支付") : method;
}

} // namespace kestrune
