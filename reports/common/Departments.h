#pragma once

#include "db/Connection.h"

#include <QList>
#include <QString>

namespace kestrune {

// One entry of a department list: its text "department code + ' ' + office name【office
// code】" and the two codes as read, kept with the entry so that a code with a blank or a
// name with "【" cannot be misread from the text.
struct DepartmentItem {
    QString text;
    QString deptCode;
    QString officeCode;
    QString officeName; // as shown: CR LF pairs removed
};

// The active departments (no end date) with their management offices, ordered by the
// length of the department code, then by the code ("9" before "10").
Query DepartmentListQuery(SqlDialect dialect);

// Reads the department list. Office names lose every CR LF pair; a NULL name or code reads
// as empty. A failure returns its error and no entry.
Result<QList<DepartmentItem>> ReadDepartmentList(Connection& connection);

// The title of a report for an office: "【" + office name + "】" + report name.
QString OfficeReportTitle(const QString& officeName, const QString& reportName);
// The department as reports name it in their information lines: "code name", the item's
// text before "【".
QString DepartmentLabel(const QString& deptCode, const QString& officeName);

} // namespace kestrune
