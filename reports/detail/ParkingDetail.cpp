/*
 * Builds and runs the parking-fee detail. One query returns every report-item line of the
 * department's qualifying bills. Its ordering keeps each bill's lines together and puts bills that
 * share a slip and collection time next to each other. QueryParkingRows passes those lines through
 * ItemLineSums and turns each bill that has an amount into a new row or merges it into the
 * previous row. It then loads the payment-method list and hands the bill rows to
 * AppendParkingSummaryRows.
 */
#include "reports/detail/ParkingDetail.h"

#include "db/RowReader.h"
#include "db/Schema.h"
#include "reports/detail/PaymentMethods.h"
#include "reports/detail/RowTotals.h"

namespace kestrune {

namespace {

namespace 票 = schema::票据;
namespace 行 = schema::票据开票数据;

const QString kTotalsLabel = QStringLiteral("合计");
const QString kFirstMethodLabel = QStringLiteral("其中");

ItemColumnPlan planOf(const ParkingInputs& in)
{
    return ItemColumnPlan{in.Items, in.Shares, true};
}

} // namespace

Query ComposeParkingQuery(SqlDialect dialect, const ParkingInputs& inputs)
{
    QueryBuilder q(dialect);
    q << QStringLiteral("Select ") << 票::票据编号 << QStringLiteral(",") << 票::入库单编号 << QStringLiteral(",")
      << 票::收款日期 << QStringLiteral(",") << 票::收款方式 << QStringLiteral(",") << 票::交易订单号 << QStringLiteral(",")
      << 票::ID << QStringLiteral(",") << 行::收费项目代号 << QStringLiteral(",") << 行::金额 << QStringLiteral(",")
      << 行::税额;
    AppendLinesWithBills(q, false);
    // No bill-type condition applies; the slip join keeps bills whose slip is on record.
    q << QStringLiteral(" Where ") << 票::开票部门编号 << QStringLiteral("=");
    q.value(inputs.DeptCode);
    q << QStringLiteral(" And ");
    AppendDayRange(q, 票::收款日期, inputs.Start, inputs.End);
    q << QStringLiteral(" And ") << 票::作废日期 << QStringLiteral(" Is Null And ") << 票::内换日期
      << QStringLiteral(" Is Null And ");
    q.inList(行::收费项目代号, ItemCodes(inputs.Items));
    // Bill identity goes last because readLine starts a new bill whenever 票据.ID changes, so bills
    // that tie on every earlier key must not have their lines interleaved.
    q << QStringLiteral(" Order By ") << 票::收款日期 << QStringLiteral(",") << 票::入库单编号 << QStringLiteral(",")
      << 票::票据编号 << QStringLiteral(",") << 票::金额 << QStringLiteral(",") << 票::ID;
    return q.build();
}

void AppendParkingSummaryRows(QList<ParkingRow>& rows, const QStringList& methods)
{
    ParkingRow totals;
    totals.Kind = RowKind::Total;
    totals.NumberRange = kTotalsLabel;
    QList<Money> noAmounts; // the totals row shows the grand total only
    // With zero item columns the totals row gets no per-column amounts, only the sum of the bill
    // rows' totals. Both this sum and MethodTotals run before anything is appended, so no summary
    // row is counted.
    SumRowAmounts(rows, 0, noAmounts, totals.Total);

    QList<ParkingRow> methodRows;
    for (const auto& [method, sum] :
         MethodTotals(rows, methods, [](const ParkingRow& row) { return ListedPaymentMethod(row.PayMethod); })) {
        ParkingRow row;
        row.Kind = RowKind::PaymentMethod;
        // Only the first method row carries the label. For example, three methods with non-zero
        // sums are labelled 其中, empty and empty.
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
    ItemLineSums sums(planOf(inputs));
    const int columnCount = sums.columnCount();
    QList<ParkingRow> rows;

    {
        // The bill whose lines are being read, and what its first line said of it.
        struct Bill {
            qint64 id = 0;
            QString number;
            QString slip;
            QVariant collectedAt;
            QString payMethod;
            bool electronic = false;
        };
        std::optional<Bill> bill;
        QString firstNo;
        QString rowSlip;
        QVariant rowTime;
        // A bill with an amount of some item joins the row of its slip and collection time,
        // or starts the next one; its amounts are rounded before they are added.
        const auto closeBill = [&] {
            if (!bill || !sums.hasAmount())
                return;
            // A new row starts when none exists yet, or when the slip or collection time differs
            // from the current row's. Bills without any amount return early, so they never start a
            // row or break a run. Example: bills A1 and A2 on slip S at the same time, with 5 and
            // 3 in column 0, give one row labelled "A1 - A2" with 8 in that column and a total of
            // 8.
            if (rows.isEmpty() || bill->slip != rowSlip || bill->collectedAt != rowTime) {
                ParkingRow row;
                row.Amounts = QList<Money>(columnCount);
                row.PayMethod = bill->payMethod;
                row.NumberRange = bill->number;
                rows.append(row);
                firstNo = bill->number;
                rowSlip = bill->slip;
                rowTime = bill->collectedAt;
            } else {
                rows.last().NumberRange = firstNo + QStringLiteral(" - ") + bill->number;
            }
            ParkingRow& row = rows.last();
            // The medium comes from the latest bill joined. Total is rebuilt from every column so
            // that it covers all bills merged into the row.
            row.Medium = bill->electronic ? BillMedium::Electronic : BillMedium::Paper;
            const QList<Money> amounts = sums.amounts();
            row.Total = Money();
            for (int j = 0; j < columnCount; ++j) {
                row.Amounts[j] += amounts[j];
                row.Total += row.Amounts[j];
            }
        };
        const auto readLine = [&](const ResultSet& lines) {
            const qint64 id = lines.value(ParkingColumn::BillId).toLongLong();
            if (!bill || id != bill->id) {
                // The previous bill is closed before sums is cleared, since closeBill reads its
                // accumulated amounts.
                closeBill();
                sums.clear();
                // A bill's first line supplies its header fields. The method is trimmed of blanks,
                // and a non-null transaction order number marks the bill electronic.
                bill = Bill{id, lines.value(ParkingColumn::BillNo).toString(), lines.value(ParkingColumn::SlipNo).toString(),
                            lines.value(ParkingColumn::CollectedAt), TrimmedBlanks(lines.value(ParkingColumn::PayMethod).toString()),
                            !lines.value(ParkingColumn::OrderNo).isNull()};
            }
            sums.addLine(lines.value(ParkingColumn::ItemCode).toString(), lines.value(ParkingColumn::LineAmount),
                         lines.value(ParkingColumn::LineTax));
        };
        const Status read =
            ReadEachRow(connection, ComposeParkingQuery(connection.dialect(), inputs), kReportQueryTimeout, readLine);
        if (!read)
            return read.error();
        // Flushes the last bill, which no later change of id would close.
        closeBill();
    }
    // With no bill rows, the payment-method query is skipped and no summary rows are added.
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
