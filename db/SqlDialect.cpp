#include "db/SqlDialect.h"

namespace kestrune {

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
