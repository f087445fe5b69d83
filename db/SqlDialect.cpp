/*
 * Wraps an SQL text expression in the dialect's length function, ignoring trailing blanks.
 */
#include "db/SqlDialect.h"

namespace kestrune {

QString SqlDialect::length(const QString& expression) const
{
    // SQLite needs rtrim to match SQL Server's len, e.g. "name" becomes "length(rtrim(name))".
    return isSqlServer() ? QStringLiteral("len(%1)").arg(expression)
                         : QStringLiteral("length(rtrim(%1))").arg(expression);
}

} // namespace kestrune
