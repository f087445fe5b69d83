/*
 * Builds and reads the department list. One query joins each management office to its active
 * department, and each row read becomes an entry whose text is the department label followed by
 * the office code in 【】. Report titles frame the office name in the same brackets, so list entries
 * and titles share one form.
 */
#include "reports/common/Departments.h"

#include "db/RowReader.h"
#include "db/Schema.h"

namespace kestrune {

namespace {

const QString kOpen = QStringLiteral("【");
const QString kClose = QStringLiteral("】");

} // namespace

Query DepartmentListQuery(SqlDialect dialect)
{
    namespace 部门 = schema::职能部门new;
    namespace 管理处 = schema::设置管理处;
    QueryBuilder q(dialect);
    // The reader takes columns by position (0 department code, 1 office code, 2 office name), so
    // this select order must stay in step with it.
    q << QStringLiteral("Select ") << 部门::职能部门编号 << QStringLiteral(", ") << 管理处::GYD_DH << QStringLiteral(", ")
      << 管理处::GYD_Name << QStringLiteral(" From ") << 管理处::表 << QStringLiteral(" Inner Join ") << 部门::表
      << QStringLiteral(" On ") << 管理处::对应部门代号 << QStringLiteral(" = ") << 部门::职能部门编号
      << QStringLiteral(" Where ") << 部门::终止日期 << QStringLiteral(" Is Null Order By ")
      << dialect.length(部门::职能部门编号) << QStringLiteral(", ") << 部门::职能部门编号;
    return q.build();
}

Result<QList<DepartmentItem>> ReadDepartmentList(Connection& connection)
{
    return ReadRows<DepartmentItem>(connection, DepartmentListQuery(connection.dialect()), kListQueryTimeout,
                                    [](const ResultSet& row) {
                                        DepartmentItem item;
                                        item.deptCode = row.value(0).toString();
                                        item.officeCode = row.value(1).toString();
                                        // Only CR LF pairs are removed; a lone CR or LF stays in
                                        // the name.
                                        item.officeName = row.value(2).toString().remove(QStringLiteral("\r\n"));
                                        item.text = DepartmentLabel(item.deptCode, item.officeName) + kOpen
                                                    + item.officeCode + kClose;
                                        return item;
                                    });
}

QString OfficeReportTitle(const QString& officeName, const QString& reportName)
{
    return kOpen + officeName + kClose + reportName;
}

QString DepartmentLabel(const QString& deptCode, const QString& officeName)
{
    return deptCode + u' ' + officeName;
}

} // namespace kestrune
