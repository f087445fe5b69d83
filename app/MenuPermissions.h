#pragma once

#include "db/Connection.h"
#include "db/Query.h"

#include <QString>

#include <functional>

namespace kestrune {

// The menu entries an operator's post may use in one module: rows of 岗位权限设置 (granted
// groups of a post) joined with GroupPrivilege (entry name and whether it is enabled),
// ordered by Popedom so that a granting row comes after a denying one.
Query MenuPermissionQuery(SqlDialect dialect, const QString& postCode, const QString& moduleKey);

// Runs the query and hands each row, in order, to `apply` (entry name, enabled) as it is
// read. A failure returns its error; the rows before it have been handed on already.
Status ReadMenuPermissions(Connection& connection, const QString& postCode, const QString& moduleKey,
                           const std::function<void(const QString& entry, bool enabled)>& apply);

// "错误号：" number, a line break, "错误描述：" description.
QString MenuPermissionErrorText(const DbError& error);

} // namespace kestrune
