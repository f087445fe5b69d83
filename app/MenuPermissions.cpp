/*
 * Builds the query for one post's granted menu rows in one module, runs it, passes each row to a
 * callback, and formats a database error for display.
 */
#include "app/MenuPermissions.h"

#include "db/RowReader.h"
#include "db/Schema.h"

namespace kestrune {

namespace gp = schema::GroupPrivilege;
namespace post = schema::岗位权限设置;

namespace {

// An empty text is compared as '' (a null QString would be bound as NULL and match nothing).
QString text(const QString& value)
{
    return value.isNull() ? QStringLiteral("") : value;
}

} // namespace

Query MenuPermissionQuery(SqlDialect dialect, const QString& postCode, const QString& moduleKey)
{
    QueryBuilder q(dialect);
    q << QStringLiteral("Select ") << gp::FormName << QStringLiteral(", ") << gp::Popedom;
    q << QStringLiteral(" From ") << post::表 << QStringLiteral(" Inner Join ") << gp::表;
    q << QStringLiteral(" On ") << post::组代号 << QStringLiteral(" = ") << gp::GroupID;
    q << QStringLiteral(" Where ") << post::授权 << QStringLiteral(" = 1");
    q << QStringLiteral(" And ") << post::岗位代号 << QStringLiteral(" = ");
    // Both values go through q.value rather than into the query text, and through text() first, so
    // a null string still matches an empty column.
    q.value(text(postCode));
    q << QStringLiteral(" And ") << gp::Memo << QStringLiteral(" = ");
    q.value(text(moduleKey));
    q << QStringLiteral(" Order By ") << gp::Popedom;
    return q.build();
}

Status ReadMenuPermissions(Connection& connection, const QString& postCode, const QString& moduleKey,
                           const std::function<void(const QString& entry, bool enabled)>& apply)
{
    // Column 0 is the entry name and column 1 its enabled flag, in the select's order; rows reach
    // apply as they are read, so a later row for the same entry is applied after an earlier one.
    return ReadEachRow(connection, MenuPermissionQuery(connection.dialect(), postCode, moduleKey), kListQueryTimeout,
                       [&](const ResultSet& row) { apply(row.value(0).toString(), row.value(1).toBool()); });
}

QString MenuPermissionErrorText(const DbError& error)
{
    return QStringLiteral("错误号：%1\n错误描述：%2").arg(error.number).arg(error.description);
}

} // namespace kestrune
