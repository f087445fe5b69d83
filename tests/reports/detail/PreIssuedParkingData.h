#pragma once

#include "db/Decimal.h"
#include "support/SqliteFixture.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <initializer_list>

namespace kestrune {

// Small builders for the bills of the pre-issued and parking-fee fixtures. Dates are ISO
// date-time text as the charging database's SQLite form keeps them; a default QVariant is NULL.
namespace preissued_parking_data {

struct Bill {
    QString number{};
    QString slip{};
    QString dept = QStringLiteral("D1");
    QVariant issued{};
    QVariant collected{};
    QVariant voided{};
    QVariant exchanged{}; // 内换日期
    QVariant refunded{};  // 退票日期
    QVariant replacedNo{};
    QVariant replacedSlip{};
    QVariant payMethod{};
    QVariant payer{};
    QVariant address{};
    QVariant orderNo{};   // 交易订单号
    QVariant invoiceCode{};
    double amount = 0;  // 票据.金额
};

struct Line {
    QString number;
    QString slip;
    QString item;
    QVariant amount;
    QVariant tax;
};

inline void insertBill(SqliteFixture& db, const Bill& b)
{
    db.insert(QStringLiteral("票据"),
              {QStringLiteral("票据编号"), QStringLiteral("入库单编号"), QStringLiteral("开票部门编号"),
               QStringLiteral("开票日期"), QStringLiteral("收款日期"), QStringLiteral("作废日期"), QStringLiteral("内换日期"),
               QStringLiteral("退票日期"), QStringLiteral("被换票票据编号"), QStringLiteral("被换票入库单编号"), QStringLiteral("收款方式"),
               QStringLiteral("付款人"), QStringLiteral("地址"), QStringLiteral("交易订单号"), QStringLiteral("发票代码"),
               QStringLiteral("金额")},
              {b.number, b.slip, b.dept, b.issued, b.collected, b.voided, b.exchanged, b.refunded, b.replacedNo, b.replacedSlip,
               b.payMethod, b.payer, b.address, b.orderNo, b.invoiceCode, b.amount});
}

inline void insertLine(SqliteFixture& db, const Line& l)
{
    db.insert(QStringLiteral("票据开票数据"),
              {QStringLiteral("票据编号"), QStringLiteral("入库单编号"), QStringLiteral("收费项目代号"),
               QStringLiteral("金额"), QStringLiteral("税额")},
              {l.number, l.slip, l.item, l.amount, l.tax});
}

inline void insertSlip(SqliteFixture& db, const QString& slip, const QString& type)
{
    db.insert(QStringLiteral("票据入库单"), {QStringLiteral("入库单编号"), QStringLiteral("票据类型编号")}, {slip, type});
}

inline void insertType(SqliteFixture& db, const QString& code, const QString& name)
{
    db.insert(QStringLiteral("票据类型"), {QStringLiteral("票据类型代号"), QStringLiteral("票据类型"), QStringLiteral("定额")},
              {code, name, 0});
}

// UTF-8 texts as a list: the expected cells of a row, written short in tables of rows.
inline QStringList L(std::initializer_list<const char*> list)
{
    QStringList out;
    for (const char* s : list)
        out << QString::fromUtf8(s);
    return out;
}

inline QStringList texts(const QList<Money>& amounts)
{
    QStringList out;
    for (const Money& m : amounts)
        out << m.toString();
    return out;
}

} // namespace preissued_parking_data

} // namespace kestrune
