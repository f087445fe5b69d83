#pragma once

#include "support/SqliteFixture.h"

#include <QString>
#include <QVariant>

namespace kestrune {

// Rows of the charging database for the totals tests, with every column the totals read.
namespace totals_fixture {

struct Bill {
    QString number;
    QString dept;
    QString issued;             // 开票日期, "yyyy-MM-dd HH:mm:ss"
    QString slip = QStringLiteral("S1");
    QVariant voided = {};       // 作废日期
    QVariant replacedNumber = {}; // 被换票票据编号
    QVariant replacedSlip = {};   // 被换票入库单编号
    QVariant refunded = {};     // 退票日期
    QVariant preIssued = 0;     // 预开
};

struct Line {
    QString number;
    QVariant amount;            // 金额
    QVariant tax;               // 税额
    QVariant rate;              // 税率, a fraction
    QString slip = QStringLiteral("S1");
};

inline void addBill(SqliteFixture& db, const Bill& b)
{
    db.insert(QStringLiteral("票据"),
              {QStringLiteral("票据编号"), QStringLiteral("入库单编号"), QStringLiteral("开票部门编号"), QStringLiteral("开票日期"),
               QStringLiteral("作废日期"), QStringLiteral("被换票票据编号"), QStringLiteral("被换票入库单编号"),
               QStringLiteral("退票日期"), QStringLiteral("预开")},
              {b.number, b.slip, b.dept, b.issued, b.voided, b.replacedNumber, b.replacedSlip, b.refunded, b.preIssued});
}

inline void addLine(SqliteFixture& db, const Line& l)
{
    db.insert(QStringLiteral("票据开票数据"),
              {QStringLiteral("票据编号"), QStringLiteral("入库单编号"), QStringLiteral("金额"), QStringLiteral("税额"), QStringLiteral("税率")},
              {l.number, l.slip, l.amount, l.tax, l.rate});
}

// A rate row of the tax-control set-up (percent; NULL allowed).
inline void addRate(SqliteFixture& db, const QVariant& percent)
{
    db.insert(QStringLiteral("税控盘收费项目设置"), {QStringLiteral("DH"), QStringLiteral("管理处"), QStringLiteral("税率")},
              {QStringLiteral("01"), QStringLiteral("G1"), percent});
}

inline void addDepartment(SqliteFixture& db, const QString& code, const QString& name, const QVariant& parent = {})
{
    db.insert(QStringLiteral("职能部门new"), {QStringLiteral("职能部门编号"), QStringLiteral("职能部门名称")}, {code, name});
    if (!parent.isNull())
        db.insert(QStringLiteral("上级部门new"), {QStringLiteral("职能部门编号"), QStringLiteral("上级部门编号")}, {code, parent});
}

} // namespace totals_fixture

} // namespace kestrune
