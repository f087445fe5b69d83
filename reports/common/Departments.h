#pragma once

#include "db/Connection.h"

#include <QList>
#include <QString>

namespace kestrune {

// Selector items read "code name【extra】". The parsers cut at the first blank, "【" and "】".
// A text without the blank or the brackets they cut at gives: ItemCode the whole text,
// ItemName the text after the blank (empty without one), ItemExtra empty, ItemLabel the
// whole text.
QString ItemCode(const QString& text);   // before the first blank
QString ItemName(const QString& text);   // after the first blank, before the next "【"
QString ItemExtra(const QString& text);  // between the first "【" and the next "】"
QString ItemLabel(const QString& text);  // before the first "【"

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

// The title of a report for a department-list item: "【" + ItemName + "】" + report name.
QString BuildReportTitle(const QString& itemText, const QString& reportName);
// The title of a report for an office: "【" + office name + "】" + report name.
QString OfficeReportTitle(const QString& officeName, const QString& reportName);
// The department as reports name it in their information lines: "code name", the item's
// text before "【".
QString DepartmentLabel(const QString& deptCode, const QString& officeName);

} // namespace kestrune
