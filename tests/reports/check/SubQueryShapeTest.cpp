#include "reports/check/CheckQueries.h"
#include "reports/check/CheckRun.h"
#include "reports/check/CheckTable.h"

#include "CheckFixture.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <gtest/gtest.h>

namespace kestrune {

// The month rows of the check run against the older shape of the same
// report: one query per month, with one sub-query per invoice kind and one per charge item,
// each grouped by the set-up rate and left-joined to the list of set-up rates. On the
// fixture (void bills, rate 100, an item without a rate, an item of rate 0, internal
// exchange, bills collected before they were issued, other departments and offices) every
// rate row that shape returns must show the same figures. (Where an item is set up more
// than once for the office that shape counts its lines at every set-up rate; the check
// counts each line once: CheckRowsTest works those cases out by hand.)

namespace {

const QString kLines = QStringLiteral(
    "From 票据开票数据 Inner Join 票据 On 票据开票数据.入库单编号=票据.入库单编号 And 票据开票数据.票据编号=票据.票据编号 "
    "Inner Join 票据入库单 On 票据开票数据.入库单编号=票据入库单.入库单编号 "
    "Inner Join 票据类型 On 票据入库单.票据类型编号=票据类型.票据类型代号 "
    "Inner Join 税控盘收费项目设置 On 票据开票数据.收费项目代号=税控盘收费项目设置.DH ");

QString quoted(const QStringList& codes)
{
    QStringList q;
    for (const QString& c : codes)
        q << u'\'' + c + u'\'';
    return q.join(u',');
}

// The month query of the sub-query shape, in SQLite's words, for department 10 and office G1.
QString subQueryShape(const QString& month, const ChargeItemList& items, const CheckInvoiceTypes& types)
{
    QStringList codes;
    for (const ChargeItem& item : items)
        codes << item.Code;
    const QString issue = QStringLiteral("strftime('%Y%m',票据.开票日期)");
    const QString collect = QStringLiteral("strftime('%Y%m',票据.收款日期)");
    const QString common = QStringLiteral(" And 票据.作废日期 Is Null And 票据.开票部门编号='10' And 税控盘收费项目设置.管理处='G1' ");
    const auto invoices = [&](const QString& name, const QString& amount, const QString& tax, const QStringList& list) {
        return QStringLiteral("Left Join (Select Sum(票据开票数据.金额) As %1, Sum(Case When 票据开票数据.税额 Is Null Then 0 "
                              "Else 票据开票数据.税额 End) As %2, 税控盘收费项目设置.税率 %3 Where %4='%5' And "
                              "票据开票数据.收费项目代号 In (%6) %7 And 票据类型.票据类型代号 In (%8) Group By "
                              "税控盘收费项目设置.税率) %9 On A.税率=%9.税率 ")
            .arg(amount, tax, kLines, issue, month, quoted(codes), common, quoted(list), name);
    };
    QString select = QStringLiteral("Select Distinct Case When A.税率 Is Null Then 100 Else A.税率 End As S税率, A1.专用发票, "
                                    "A1.专发税额, A2.普通发票, A2.普发税额, A3.全电发票, A3.全电税额");
    QString from = QStringLiteral(" From 税控盘收费项目设置 A ") + invoices(QStringLiteral("A1"), QStringLiteral("专用发票"),
                                                                         QStringLiteral("专发税额"), types.Special)
                 + invoices(QStringLiteral("A2"), QStringLiteral("普通发票"), QStringLiteral("普发税额"), types.Ordinary)
                 + invoices(QStringLiteral("A3"), QStringLiteral("全电发票"), QStringLiteral("全电税额"), types.Digital);
    for (int i = 0; i < items.size(); ++i) {
        const QString b = QStringLiteral("B%1").arg(i + 1);
        const QString alias = QStringLiteral("X%1").arg(i + 1);
        const bool zeroRate = items[i].TaxRate.isZero();
        select += zeroRate ? QStringLiteral(", Case When (A.税率 Is Not Null And A.税率>0) Then 0 Else %1.%2 End As %2").arg(b, alias)
                           : QStringLiteral(", %1.%2").arg(b, alias);
        from += QStringLiteral("Left Join (Select Sum(票据开票数据.金额) As %1, 税控盘收费项目设置.税率 %2 Where ((%3='%4' And "
                               "%5='%4') Or (%5='%4' And %3<%5)) And 票据开票数据.收费项目代号='%6' %7 And 票据.收款日期 Is Not "
                               "Null And 票据类型.票据类型代号 In (%8) Group By 税控盘收费项目设置.税率) %9 On (A.税率=%9.税率%10) ")
                    .arg(alias, kLines, issue, month, collect, items[i].Code, common, quoted(types.All), b,
                         zeroRate ? QStringLiteral(" Or %1.税率 Is Null").arg(b) : QString());
    }
    return select + from
         + QStringLiteral("Where (A1.专用发票 Is Not Null Or A2.普通发票 Is Not Null Or A3.全电发票 Is Not Null) Order By S税率");
}

QString money(const QVariant& value)
{
    return value.isNull() ? QStringLiteral("0.00") : Money::fromVariant(value).toString();
}

QString net(const QVariant& amount, const QVariant& tax)
{
    if (amount.isNull())
        return QStringLiteral("0.00");
    const FineAmount n = FineAmount::fromVariant(amount) - FineAmount::fromVariant(tax);
    return Money::fromUnits(FineAmount::roundedDivision(n.units(), 10000)).toString();
}

TEST(SubQueryShape, EveryRateRowItReturnsShowsTheSameFigures)
{
    SqliteFixture db;
    FillCheckDatabase(db);
    Connection& connection = db.connection();
    const CheckInvoiceTypes types = *ReadCheckInvoiceTypes(connection);
    const CheckPeriod period{2024, 3, 5};
    const Result<CheckData> data = ReadCheckData(connection, QStringLiteral("10"), QStringLiteral("G1"), period, types);
    ASSERT_TRUE(data.ok());
    const ChargeItemList& items = data->Items;
    ASSERT_EQ(items.size(), 4); // 006, set up at 100, counts nowhere
    const ReportTable table = BuildCheckTable(*data, period);

    QStringList shapeRows;
    for (int m = period.FirstMonth; m <= period.LastMonth; ++m) {
        const QString month = period.monthKey(m);
        QSqlQuery query(connection.database());
        ASSERT_TRUE(query.exec(subQueryShape(month, items, types))) << query.lastError().text().toStdString();
        while (query.next()) {
            const QString rate = SetupRate::fromVariant(query.value(0)).toPlainString();
            if (rate == QStringLiteral("100"))
                continue; // never shown
            QStringList expected{month, rate};
            for (int k = 0; k < 3; ++k) {
                expected << net(query.value(1 + 2 * k), query.value(2 + 2 * k)) << money(query.value(2 + 2 * k));
            }
            for (int i = 0; i < items.size(); ++i)
                expected << money(query.value(7 + i));
            shapeRows << month + u'/' + rate;

            // The row of the same month and rate in the table.
            bool found = false;
            for (int r = 0; r < table.rowCount() && !found; ++r) {
                const TableRow row = table.row(r);
                if (row.Kind != RowKind::Data || row.text(1) != month || row.text(2) != rate)
                    continue;
                found = true;
                QStringList shown;
                for (int c = 1; c <= 8 + items.size(); ++c)
                    shown << row.text(c);
                EXPECT_EQ(shown, expected) << month.toStdString() << " rate " << rate.toStdString();
            }
            EXPECT_TRUE(found) << month.toStdString() << " rate " << rate.toStdString();
        }
    }
    // That shape drops March's rate-0 row: the lines of 水费 (set up without a rate), whose
    // invoice it counts nowhere. The table keeps it (checked by hand in CheckRowsTest).
    EXPECT_EQ(shapeRows, QString::fromUtf8("202403/6|202403/9|202404/6|202404/9|202405/0|202405/6").split(u'|'));
    QStringList tableRows;
    for (int r = 0; r < table.rowCount(); ++r) {
        if (table.row(r).Kind == RowKind::Data)
            tableRows << table.row(r).text(1) + u'/' + table.row(r).text(2);
    }
    EXPECT_EQ(tableRows, QString::fromUtf8("202403/0|202403/6|202403/9|202404/6|202404/9|202405/0|202405/6").split(u'|'));
}

} // namespace

} // namespace kestrune
