/*
 * Builds the query for the codes of bill types whose 定额 is 0 and reads column 0 of each row as a
 * code.
 */
#include "reports/common/InvoiceTypes.h"

#include "db/RowReader.h"
#include "db/Schema.h"

namespace kestrune {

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

Result<QStringList> ReadInvoiceTypeCodes(Connection& connection)
{
    // The list keeps the row order the query's Order By gives, ascending by code.
    return ReadRows<QString>(connection, InvoiceTypeCodesQuery(connection.dialect()), kListQueryTimeout,
                             [](const ResultSet& row) { return row.value(0).toString(); });
}

} // namespace kestrune
