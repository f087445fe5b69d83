#include "reports/common/InvoiceTypes.h"

#include "db/Schema.h"

Query InvoiceTypeCodesQuery(SqlDialect dialect)
{
    namespace 类型 = schema::票据类型;
    QueryBuilder q(dialect);
    q << QStringLiteral("Select ") << 类型::票据类型代号 << QStringLiteral(" From ") << 类型::表
      << QStringLiteral(" Where ") << 类型::定额 << QStringLiteral(" = ");
    q.value(0);
    q << QStringLiteral(" Order By ") << 类型::票据类型代号;
    return q.build();
}

bool ReadInvoiceTypeCodes(Connection& connection, QStringList* codes, DbError* error)
{
    QStringList read;
    ResultSet rows(connection, InvoiceTypeCodesQuery(connection.dialect()));
    while (rows.next())
        read.append(rows.value(0).toString());
    if (!rows.ok()) {
        *error = rows.error();
        codes->clear();
        return false;
    }
    *codes = read;
    return true;
}

void DATECOND(QueryBuilder& q, const QDate& start, const QDate& end)
{
    namespace 票据 = schema::票据;
    q << QStringLiteral("((");
    q.dayOf(票据::开票日期) << QStringLiteral(" Between ");
    q.day(start) << QStringLiteral(" And ");
    q.day(end) << QStringLiteral(") Or (");
    q.dayOf(票据::收款日期) << QStringLiteral(" Between ");
    q.day(start) << QStringLiteral(" And ");
    q.day(end) << QStringLiteral(" And ");
    q.dayOf(票据::开票日期) << QStringLiteral(" < ");
    q.dayOf(票据::收款日期) << QStringLiteral("))");
}
