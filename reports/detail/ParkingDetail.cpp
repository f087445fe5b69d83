#include "reports/detail/ParkingDetail.h"

#include "db/Schema.h"
#include "reports/detail/SummaryRows.h"
#include "reports/detail/VatDetail.h"

namespace kestrune {

namespace {

namespace 票 = schema::票据;
namespace 单 = schema::票据入库单;

const QString kTotalsLabel = QStringLiteral("合计");
const QString kFirstMethodLabel = QStringLiteral("其中");
const QString kPaperMedium = QStringLiteral("纸质或全电票");
const QString kElectronicMedium = QStringLiteral("电子");

ItemColumnPlan planOf(const ParkingInputs& in)
{
    return ItemColumnPlan{in.Items, in.Shares, ShareForm::OnLine, true};
}

// Blanks (U+0020) removed at both ends; NULL reads as empty.
QString trimmedBlanks(const QVariant& value)
{
    const QString text = value.isNull() ? QString() : value.toString();
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == u' ')
        ++begin;
    while (end > begin && text[end - 1] == u' ')
        --end;
    return text.mid(begin, end - begin);
}

// A bill row's method as the method rows compare it.
QString methodForTotals(const QString& payMethod)
{
    return payMethod == QStringLiteral("微信") ? QStringLiteral("微信支付") : payMethod;
}

} // namespace

Query ComposeParkingQuery(SqlDialect dialect, const ParkingInputs& inputs)
{
    const ItemColumnPlan plan = planOf(inputs);
    QueryBuilder q(dialect);
    q << QStringLiteral("Select ") << 票::票据编号 << QStringLiteral(",") << 票::入库单编号 << QStringLiteral(",")
      << 票::收款日期 << QStringLiteral(",") << 票::收款方式 << QStringLiteral(",") << 票::交易订单号;
    AppendItemResultColumns(q, plan);
    q << QStringLiteral(" From ") << 票::表 << QStringLiteral(" Inner Join ") << 单::表 << QStringLiteral(" On ")
      << 票::入库单编号 << QStringLiteral("=") << 单::入库单编号;
    // The void test acts through the item table only; no bill-type condition applies.
    AppendItemTableJoin(q, plan, inputs.DeptCode, QString(),
                        [&inputs](QueryBuilder& lines) { AppendDayRange(lines, 票::收款日期, inputs.Start, inputs.End); });
    AppendBillConditions(q, plan, inputs.DeptCode);
    q << QStringLiteral(" And ");
    AppendDayRange(q, 票::收款日期, inputs.Start, inputs.End);
    q << QStringLiteral(" Order By ") << 票::收款日期 << QStringLiteral(",") << 票::入库单编号 << QStringLiteral(",")
      << 票::票据编号 << QStringLiteral(",") << 票::金额;
    return q.build();
}

void AppendParkingSummaryRows(QList<ParkingRow>& rows, const QStringList& methods)
{
    ParkingRow totals;
    totals.NumberRange = kTotalsLabel;
    QList<Money> noAmounts; // the totals row shows the grand total only
    SumRowAmounts(rows, 0, noAmounts, totals.Total);

    QList<ParkingRow> methodRows;
    for (const auto& [method, sum] :
         MethodTotals(rows, methods, [](const ParkingRow& row) { return methodForTotals(row.PayMethod); })) {
        ParkingRow row;
        row.NumberRange = methodRows.isEmpty() ? kFirstMethodLabel : QString();
        row.PayMethod = method;
        row.Total = sum;
        methodRows.append(row);
    }
    rows.append(totals);
    rows.append(methodRows);
}

Result<QList<ParkingRow>> QueryParkingRows(Connection& connection, const ParkingInputs& inputs)
{
    const ItemColumnPlan plan = planOf(inputs);
    const int columnCount = plan.columnCount();
    QList<ParkingRow> rows;

    connection.setCommandTimeout(0);
    {
        ResultSet bills(connection, ComposeParkingQuery(connection.dialect(), inputs));
        QString firstNo;
        QString previousSlip;
        QVariant previousTime;
        while (bills.next()) {
            const QString slip = bills.value(ParkingColumn::SlipNo).toString();
            const QVariant time = bills.value(ParkingColumn::CollectedAt);
            const QString billNo = bills.value(ParkingColumn::BillNo).toString();
            if (rows.isEmpty() || slip != previousSlip || time != previousTime) {
                ParkingRow row;
                row.Amounts = QList<Money>(columnCount);
                row.PayMethod = trimmedBlanks(bills.value(ParkingColumn::PayMethod));
                row.NumberRange = billNo;
                rows.append(row);
                firstNo = billNo;
                previousSlip = slip;
                previousTime = time;
            } else {
                rows.last().NumberRange = firstNo + QStringLiteral(" - ") + billNo;
            }
            ParkingRow& row = rows.last();
            row.Medium = bills.value(ParkingColumn::OrderNo).isNull() ? kPaperMedium : kElectronicMedium;
            const QList<Money> amounts = ReadItemAmounts(bills, ParkingColumn::FirstItem, plan);
            row.Total = Money();
            for (int j = 0; j < columnCount; ++j) {
                row.Amounts[j] += amounts.value(j);
                row.Total += row.Amounts[j];
            }
        }
        if (!bills.ok())
            return bills.error();
    }
    if (rows.isEmpty())
        return rows;

    // 收款方式列表 in the database's order, NULL names skipped.
    const Result<QStringList> methods = LoadPaymentMethods(connection);
    if (!methods)
        return methods.error();
    AppendParkingSummaryRows(rows, *methods);
    return rows;
}

} // namespace kestrune
