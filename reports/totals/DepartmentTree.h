#pragma once

#include "db/Connection.h"
#include "db/Query.h"
#include "db/Result.h"

#include <QList>
#include <QString>

namespace kestrune {

// The tree of active departments the totals window offers for checking. Reading the rows
// and arranging them into nodes is done here, without widgets; the window only shows the
// nodes.

// One department row as read: a department with two active parent links comes back twice.
struct DeptRecord {
    QString Code;       // 职能部门new.职能部门编号
    QString Name;       // 职能部门名称 without CR LF pairs; empty when NULL
    QString ParentCode; // 上级部门new.上级部门编号; empty when NULL (or no active link)

    friend bool operator==(const DeptRecord&, const DeptRecord&) = default;
};

// The active departments with their active parent links, ordered by the length of the code,
// then by the code. The end date of a link is tested in the join's condition, so a
// department whose links have all ended comes back once, without a parent.
Query DepartmentTreeQuery(SqlDialect dialect);

// Runs the query. On a failure nothing of what was read is kept.
Result<QList<DeptRecord>> ReadDepartmentRecords(Connection& connection);

// One node of the tree. The nodes of a tree are listed in pre-order (a department, every
// department below it, then its next sibling), which is the order the run reports them in.
struct DeptNode {
    QString Code;
    QString Name;
    int Parent = -1; // index of the parent node; -1 at the top level
    int Depth = 0;   // 0 at the top level

    bool isTopLevel() const { return Parent < 0; }
    // The text the tree shows: the code, one blank, the name.
    QString text() const { return Code + QLatin1Char(' ') + Name; }

    friend bool operator==(const DeptNode&, const DeptNode&) = default;
};

// Arranges the records into a tree, each department exactly once:
// - the departments without a parent are the top level, in record order; below each, the
//   records whose parent code equals its code exactly (case and blanks count), in record
//   order, each followed by its own subtree;
// - a department already in the tree (reached again through a second active parent) is
//   skipped there, and the building goes on with the next record;
// - departments that no top-level department reaches are added at the top level after the
//   others: first those whose parent code names no listed department, then those of
//   parent rings (each ring is entered at its first department in record order).
QList<DeptNode> BuildDepartmentTree(const QList<DeptRecord>& records);

} // namespace kestrune
