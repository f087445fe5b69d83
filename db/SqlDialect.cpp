#include "db/SqlDialect.h"

namespace kestrune {

QString SqlDialect::dayText(const QString& column) const
{
    return isSqlServer() ? QStringLiteral("Convert(Char(8),%1,112)").arg(column)
                         : QStringLiteral("strftime('%Y%m%d',%1)").arg(column);
}

QString SqlDialect::monthText(const QString& column) const
{
    return isSqlServer() ? QStringLiteral("Convert(Char(6),%1,112)").arg(column)
                         : QStringLiteral("strftime('%Y%m',%1)").arg(column);
}

QString SqlDialect::length(const QString& expression) const
{
    return isSqlServer() ? QStringLiteral("len(%1)").arg(expression)
                         : QStringLiteral("length(rtrim(%1))").arg(expression);
}

QString SqlDialect::concat(const QString& left, const QString& right) const
{
    return isSqlServer() ? QStringLiteral("(%1+%2)").arg(left, right)
                         : QStringLiteral("(%1||%2)").arg(left, right);
}

} // namespace kestrune
