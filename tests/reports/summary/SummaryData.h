#pragma once

#include "support/SqliteFixture.h"

#include <QString>
#include <QVariant>

namespace kestrune {

// The charging data of the pre-issued summary tests, period 2024-03-01 to 2024-03-31.
//
// Offices (all active but G9): G1 "第一 管理处" (department 10), G2 "西区管理处" (20), G3
// named "小计" (30), G9 ended. Charge items: 001 物业费, 002 水费（含二次供水加压费用）, 003
// without a name; 009 is billed but has no set-up row.
//
// Bills that count (issued in March, not collected by its end):
//   G1  id 1  S1/0001  03-01 00:00, pre-issued, open      001  106.00 tax 6.00  摘要 202401,202402,202403
//   G1  id 2  S1/0002  03-31 23:59, collected 04-01      001   10.005 tax 0.565 (10.01 / 0.57 / 9.44)
//   G1  id 13 S1/0003  03-02, pre-issued, open            002   50.00 tax NULL
//   G1  id 10 S1/0010  03-10, pre-issued, open            009   77.00 tax 7.00 (no set-up row)
//   G2  id 11 S2/0011  03-05, pre-issued, open            001  100.00 tax 6.00, 001 -100.00 tax -6.00,
//                                                          003  NULL
//   G3  id 12 00123/0012 03-20, collected 05-01           002   30.00 tax 30.00
// Bills of G1 that do not count (one 001 line each): collected on the end day (3), open but
// not pre-issued (4), issued the day before (5) or after (6) the period, voided (7),
// refunded (8), internally exchanged (9).
//
// Summary of G1, G2, G3 (grid rows): 1 "1" 第一 管理处 物业费 116.01 6.57 109.44;
// 2 "2" 水费… 50.00 0.00 50.00; 3 "3" (item 009, no name) 77.00 7.00 70.00; 4 "3" 小计 243.01
// 13.57 229.44; 5 "5" 西区管理处 物业费 (empty); 6 "6" 西区管理处 (no name, empty); 7 "6"
// 西区管理处 name only; 8 "7" 小计 0.00 0.00 0.00; 9 "9" 小计 水费… 30.00 30.00 (empty);
// 10 "9" 小计 30.00 30.00 0.00; 11 "10" 合计 273.01 43.57 229.44.
namespace summary_data {

inline const QString kLongItem = QStringLiteral("水费（含二次供水加压费用）");

struct Bill {
    int id = 0;
    QString slip;
    QString number;
    QString dept;
    QString issued;
    QVariant collected;
    int preIssued = 0;
    QVariant voided;
    QVariant refunded;
    QVariant exchanged;
    QVariant payer;
    QVariant collector;
    QVariant issuer;
};

// A bill of office department `dept`, issued at `issued` (ISO text).
inline Bill makeBill(int id, const QString& slip, const QString& number, const QString& dept, const QString& issued,
                     const QVariant& collected = {}, int preIssued = 0)
{
    Bill b;
    b.id = id;
    b.slip = slip;
    b.number = number;
    b.dept = dept;
    b.issued = issued;
    b.collected = collected;
    b.preIssued = preIssued;
    return b;
}

inline void insertBill(SqliteFixture& db, const Bill& b)
{
    db.insert(QStringLiteral("票据"),
              {QStringLiteral("ID"), QStringLiteral("入库单编号"), QStringLiteral("票据编号"), QStringLiteral("开票部门编号"),
               QStringLiteral("开票日期"), QStringLiteral("收款日期"), QStringLiteral("预开"), QStringLiteral("作废日期"),
               QStringLiteral("退票日期"), QStringLiteral("内换日期"), QStringLiteral("付款人"), QStringLiteral("收款人"),
               QStringLiteral("开票人")},
              {b.id, b.slip, b.number, b.dept, b.issued, b.collected, b.preIssued, b.voided, b.refunded, b.exchanged,
               b.payer, b.collector, b.issuer});
}

inline void insertLine(SqliteFixture& db, const Bill& b, const QString& item, const QVariant& amount,
                       const QVariant& tax, const QVariant& itemText = {}, const QVariant& periods = {})
{
    db.insert(QStringLiteral("票据开票数据"),
              {QStringLiteral("票据id"), QStringLiteral("入库单编号"), QStringLiteral("票据编号"), QStringLiteral("收费项目代号"),
               QStringLiteral("金额"), QStringLiteral("税额"), QStringLiteral("项目"), QStringLiteral("摘要")},
              {b.id, b.slip, b.number, item, amount, tax, itemText, periods});
}

// A row of office `code` under department `dept`, ended on `ended` (NULL: active).
inline void insertOfficeRow(SqliteFixture& db, const QString& code, const QString& name, const QString& dept,
                            const QVariant& ended = {})
{
    db.insert(QStringLiteral("设置管理处"),
              {QStringLiteral("GYD_DH"), QStringLiteral("GYD_Name"), QStringLiteral("对应部门代号"), QStringLiteral("终止日期")},
              {code, name, dept, ended});
}

inline void insertOffice(SqliteFixture& db, const QString& code, const QString& name, const QString& dept,
                         const QString& deptName, const QVariant& ended = {})
{
    db.insert(QStringLiteral("职能部门new"), {QStringLiteral("职能部门编号"), QStringLiteral("职能部门名称")}, {dept, deptName});
    insertOfficeRow(db, code, name, dept, ended);
}

// The charging database keys no office code: 设置管理处 rebuilt with its rows and without
// the key, so that an office can have a row per department it has belonged to.
inline void dropOfficeKey(SqliteFixture& db)
{
    db.exec(QStringLiteral("CREATE TABLE 设置管理处_旧 AS SELECT * FROM 设置管理处;"
                           "DROP TABLE 设置管理处;"
                           "CREATE TABLE 设置管理处 (GYD_DH TEXT, GYD_Name TEXT, 对应部门代号 TEXT, 终止日期 TEXT);"
                           "INSERT INTO 设置管理处 SELECT * FROM 设置管理处_旧;"
                           "DROP TABLE 设置管理处_旧"));
}

inline void fill(SqliteFixture& db)
{
    insertOffice(db, QStringLiteral("G1"), QStringLiteral("第一 管理处"), QStringLiteral("10"), QStringLiteral("东区部"));
    insertOffice(db, QStringLiteral("G2"), QStringLiteral("西区管理处"), QStringLiteral("20"), QStringLiteral("西区部"));
    insertOffice(db, QStringLiteral("G3"), QStringLiteral("小计"), QStringLiteral("30"), QStringLiteral("北区部"));
    insertOffice(db, QStringLiteral("G9"), QStringLiteral("旧管理处"), QStringLiteral("90"), QStringLiteral("旧部"),
                 QStringLiteral("2020-01-01 00:00:00"));
    for (const auto& [code, name] : {std::pair{QStringLiteral("001"), QVariant(QStringLiteral("物业费"))},
                                     std::pair{QStringLiteral("002"), QVariant(kLongItem)},
                                     std::pair{QStringLiteral("003"), QVariant()}})
        db.insert(QStringLiteral("setupsfxm"), {QStringLiteral("dh"), QStringLiteral("XM")}, {code, name});

    const QString g1 = QStringLiteral("10");
    Bill b1 = makeBill(1, QStringLiteral("S1"), QStringLiteral("0001"), g1, QStringLiteral("2024-03-01 00:00:00"), QVariant(), 1);
    b1.payer = QStringLiteral("张三");
    b1.issuer = QStringLiteral("李四");
    insertBill(db, b1);
    insertLine(db, b1, QStringLiteral("001"), 106.0, 6.0, QStringLiteral("物业费"), QStringLiteral("202401,202402,202403"));

    Bill b2 = makeBill(2, QStringLiteral("S1"), QStringLiteral("0002"), g1, QStringLiteral("2024-03-31 23:59:00"),
            QStringLiteral("2024-04-01 08:00:00"));
    b2.payer = QStringLiteral("王五");
    b2.collector = QStringLiteral("赵六");
    b2.issuer = QStringLiteral("李四");
    insertBill(db, b2);
    insertLine(db, b2, QStringLiteral("001"), 10.005, 0.565, QStringLiteral("物业费"));

    Bill b13 = makeBill(13, QStringLiteral("S1"), QStringLiteral("0003"), g1, QStringLiteral("2024-03-02 09:00:00"), QVariant(), 1);
    insertBill(db, b13);
    insertLine(db, b13, QStringLiteral("002"), 50.0, QVariant(), QStringLiteral("水费"), QStringLiteral("202402,"));

    Bill b10 = makeBill(10, QStringLiteral("S1"), QStringLiteral("0010"), g1, QStringLiteral("2024-03-10 09:00:00"), QVariant(), 1);
    insertBill(db, b10);
    insertLine(db, b10, QStringLiteral("009"), 77.0, 7.0, QStringLiteral("杂费"));

    // G1's bills that do not count.
    const QString mid = QStringLiteral("2024-03-15 10:00:00");
    const QString later = QStringLiteral("2024-03-16 10:00:00");
    QList<Bill> excluded = {
        makeBill(3, QStringLiteral("S1"), QStringLiteral("0103"), g1, mid, QStringLiteral("2024-03-31 12:00:00")),
        makeBill(4, QStringLiteral("S1"), QStringLiteral("0104"), g1, mid, QVariant(), 0),
        makeBill(5, QStringLiteral("S1"), QStringLiteral("0105"), g1, QStringLiteral("2024-02-29 23:59:59"), QVariant(), 1),
        makeBill(6, QStringLiteral("S1"), QStringLiteral("0106"), g1, QStringLiteral("2024-04-01 00:00:00"), QVariant(), 1),
        makeBill(7, QStringLiteral("S1"), QStringLiteral("0107"), g1, mid, QVariant(), 1),
        makeBill(8, QStringLiteral("S1"), QStringLiteral("0108"), g1, mid, QVariant(), 1),
        makeBill(9, QStringLiteral("S1"), QStringLiteral("0109"), g1, mid, QVariant(), 1),
    };
    excluded[4].voided = later;
    excluded[5].refunded = later;
    excluded[6].exchanged = later;
    for (const Bill& b : excluded) {
        insertBill(db, b);
        insertLine(db, b, QStringLiteral("001"), 1000.0 + b.id, 0.0);
    }

    Bill b11 = makeBill(11, QStringLiteral("S2"), QStringLiteral("0011"), QStringLiteral("20"), QStringLiteral("2024-03-05 09:00:00"), QVariant(), 1);
    insertBill(db, b11);
    insertLine(db, b11, QStringLiteral("001"), 100.0, 6.0);
    insertLine(db, b11, QStringLiteral("001"), -100.0, -6.0);
    insertLine(db, b11, QStringLiteral("003"), QVariant(), QVariant());

    Bill b12 = makeBill(12, QStringLiteral("00123"), QStringLiteral("0012"), QStringLiteral("30"), QStringLiteral("2024-03-20 09:00:00"),
             QStringLiteral("2024-05-01 09:00:00"));
    insertBill(db, b12);
    insertLine(db, b12, QStringLiteral("002"), 30.0, 30.0, QStringLiteral("水费"));
}

} // namespace summary_data

} // namespace kestrune
