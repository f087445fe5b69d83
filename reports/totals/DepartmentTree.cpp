#include "reports/totals/DepartmentTree.h"

#include "db/RowReader.h"
#include "db/Schema.h"

#include <QHash>
#include <QSet>

namespace kestrune {

Query DepartmentTreeQuery(SqlDialect dialect)
{
    namespace 部门 = schema::职能部门new;
    namespace 上级 = schema::上级部门new;
    QueryBuilder q(dialect);
    q << QStringLiteral("Select ") << 部门::职能部门编号 << QStringLiteral(", ") << 部门::职能部门名称 << QStringLiteral(", ")
      << 上级::上级部门编号 << QStringLiteral(" From ") << 部门::表 << QStringLiteral(" Left Outer Join ") << 上级::表
      << QStringLiteral(" On ") << 部门::职能部门编号 << QStringLiteral(" = ") << 上级::职能部门编号 << QStringLiteral(" And ")
      << 上级::终止日期 << QStringLiteral(" Is Null Where ") << 部门::终止日期 << QStringLiteral(" Is Null Order By ")
      << dialect.length(部门::职能部门编号) << QStringLiteral(", ") << 部门::职能部门编号;
    return q.build();
}

Result<QList<DeptRecord>> ReadDepartmentRecords(Connection& connection)
{
    return ReadRows<DeptRecord>(connection, DepartmentTreeQuery(connection.dialect()), kListQueryTimeout,
                                [](const ResultSet& row) {
                                    DeptRecord record;
                                    record.Code = row.value(0).toString();
                                    record.Name = row.value(1).toString().remove(QStringLiteral("\r\n"));
                                    record.ParentCode = row.value(2).toString();
                                    return record;
                                });
}

QList<DeptNode> BuildDepartmentTree(const QList<DeptRecord>& records)
{
    // The records below each parent code, in record order, and the codes listed at all.
    QHash<QString, QList<int>> below;
    QSet<QString> listed;
    for (int i = 0; i < records.size(); ++i) {
        if (!records[i].ParentCode.isEmpty())
            below[records[i].ParentCode].append(i);
        listed.insert(records[i].Code);
    }

    QList<DeptNode> nodes;
    QSet<QString> placed;
    static const QList<int> none;

    // Adds the department of `record` at the top level, then everything below it, in
    // pre-order. A department already placed is skipped together with what hangs below it
    // there (it has its subtree where it was placed first).
    const auto addTopLevel = [&](int record) {
        struct Frame {
            int node;
            const QList<int>* children;
            qsizetype next;
        };
        const auto childrenOf = [&](const QString& code) {
            const auto found = below.constFind(code);
            return found == below.constEnd() ? &none : &found.value();
        };
        const DeptRecord& top = records[record];
        nodes.append({top.Code, top.Name, -1, 0});
        placed.insert(top.Code);
        QList<Frame> stack{{int(nodes.size()) - 1, childrenOf(top.Code), 0}};
        while (!stack.isEmpty()) {
            Frame& frame = stack.last();
            if (frame.next >= frame.children->size()) {
                stack.removeLast();
                continue;
            }
            const DeptRecord& child = records[(*frame.children)[frame.next++]];
            if (placed.contains(child.Code))
                continue;
            const int parent = frame.node;
            nodes.append({child.Code, child.Name, parent, nodes[parent].Depth + 1});
            placed.insert(child.Code);
            stack.append({int(nodes.size()) - 1, childrenOf(child.Code), 0});
        }
    };

    // The departments without a parent, then those whose parent is not listed, then what
    // is left: departments in rings of parent links and the departments below them.
    const auto withoutParent = [&](const DeptRecord& r) { return r.ParentCode.isEmpty(); };
    const auto parentNotListed = [&](const DeptRecord& r) { return !listed.contains(r.ParentCode); };
    const auto any = [](const DeptRecord&) { return true; };
    const auto addAll = [&](const auto& isRoot) {
        for (int i = 0; i < records.size(); ++i) {
            if (!placed.contains(records[i].Code) && isRoot(records[i]))
                addTopLevel(i);
        }
    };
    addAll(withoutParent);
    addAll(parentNotListed);
    addAll(any);
    return nodes;
}

} // namespace kestrune
