#include "reports/detail/PreIssuedDetail.h"

#include "db/RowReader.h"
#include "db/Schema.h"
#include "reports/common/Days.h"
#include "reports/detail/RowTotals.h"
#include "reports/detail/VatDetail.h"

namespace kestrune {

namespace {

namespace 票 = schema::票据;
namespace 行 = schema::票据开票数据;
namespace 类型 = schema::票据类型;

const QString kTotalsLabel = QStringLiteral("合  计");
const QString kSpecialInvoiceCode = QStringLiteral("01");

// "<issued on S to E> And (收款日期 >= <day after E> Or 收款日期 Is Null)": issued in the
// range and not collected by its end day.
void appendIssuedAndOpen(QueryBuilder& q, const PreIssuedInputs& in)
{
    AppendDayRange(q, 票::开票日期, in.Start, in.End);
    q << QStringLiteral(" And (") << 票::收款日期 << QStringLiteral(">=");
    q.dayStart(in.End.addDays(1));
    q << QStringLiteral(" Or ") << 票::收款日期 << QStringLiteral(" Is Null)");
}

ItemColumnPlan planOf(const PreIssuedInputs& in)
{
    return ItemColumnPlan{in.Items, in.Shares, false};
}

// Where a bill's number stands, by its type name.
enum class Placement { Special, Ordinary, ByReplacedBill, Neither };

Placement placementOf(const QString& typeName, bool replacesAnother)
{
    if (typeName.contains(QStringLiteral("专用发票")))
        return Placement::Special;
    if (typeName.contains(QStringLiteral("普通发票")))
        return Placement::Ordinary;
    if (typeName.contains(QStringLiteral("全电发票")))
        return replacesAnother ? Placement::ByReplacedBill : Placement::Ordinary;
    return Placement::Neither;
}

// A fully digital invoice whose column the replaced bill decides; looked up once the main
// result has been read, so that no two result sets are open on the connection at once.
struct PendingLookup {
    qsizetype row;
    QString billNo;
    QString replacedBillNo;
    QString replacedSlipNo;
};

// A bill's row from the first of its lines: the issue day, its number in the column its
// type gives it, its status and the payer. A fully digital invoice that replaced
// another bill gets its column later, from `lookup`.
PreIssuedRow startBillRow(const ResultSet& lines, std::optional<PendingLookup>& lookup)
{
    PreIssuedRow row;
    lookup.reset();
    row.DateText = ReadDayText(lines.value(PreIssuedColumn::IssueDate));
    const QString billNo = lines.value(PreIssuedColumn::BillNo).toString();
    const QVariant replaced = lines.value(PreIssuedColumn::ReplacedBillNo);
    switch (placementOf(lines.value(PreIssuedColumn::TypeName).toString(), !replaced.isNull())) {
    case Placement::Special:
        row.SpecialNo = billNo;
        break;
    case Placement::Ordinary:
        row.OrdinaryNo = billNo;
        break;
    case Placement::ByReplacedBill:
        lookup = PendingLookup{0, billNo, replaced.toString(), lines.value(PreIssuedColumn::ReplacedSlipNo).toString()};
        break;
    case Placement::Neither:
        break;
    }
    row.Status = BillStatus::PreIssued;
    row.Payer = DetailPayerText(lines.value(PreIssuedColumn::Payer), lines.value(PreIssuedColumn::Address),
                                PayerForm::Classified);
    return row;
}

// Reads the report's lines bill by bill into `rows` (a bill with an amount on some line),
// with the look-ups its fully digital invoices need.
Status readBillRows(Connection& connection, const PreIssuedInputs& inputs, ItemLineSums& sums, QList<PreIssuedRow>& rows,
                    QList<PendingLookup>& lookups)
{
    // The bill whose lines are being read; it becomes a row once they are all read, if one
    // of them had an amount.
    PreIssuedRow row;
    std::optional<PendingLookup> lookup;
    std::optional<qint64> openBill; // its 票据.ID
    const auto closeBill = [&] {
        if (!openBill || !sums.hasAmount())
            return;
        row.Amounts = sums.amounts();
        for (const Money& amount : std::as_const(row.Amounts))
            row.Total += amount;
        if (lookup) {
            lookup->row = rows.size();
            lookups.append(*lookup);
        }
        rows.append(row);
    };
    const auto readLine = [&](const ResultSet& lines) {
        const qint64 id = lines.value(PreIssuedColumn::BillId).toLongLong();
        if (id != openBill) {
            closeBill();
            openBill = id;
            sums.clear();
            row = startBillRow(lines, lookup);
        }
        sums.addLine(lines.value(PreIssuedColumn::ItemCode).toString(), lines.value(PreIssuedColumn::LineAmount),
                     lines.value(PreIssuedColumn::LineTax));
    };
    const Status read = ReadEachRow(connection, ComposePreIssuedQuery(connection.dialect(), inputs), kReportQueryTimeout, readLine);
    if (!read)
        return read;
    closeBill();
    return {};
}

// Puts the number of each fully digital invoice that replaced another bill into the column
// the replaced bill's invoice code decides.
Status placeReplacingBills(Connection& connection, const QString& deptCode, const QList<PendingLookup>& lookups,
                           QList<PreIssuedRow>& rows)
{
    QList<BillKey> replaced;
    for (const PendingLookup& lookup : lookups)
        replaced.append({lookup.replacedBillNo, lookup.replacedSlipNo});
    const Result<QList<bool>> ordinary = AreOrdinaryInvoiceCodes(connection, deptCode, replaced);
    if (!ordinary)
        return ordinary.error();
    for (qsizetype k = 0; k < lookups.size(); ++k)
        ((*ordinary)[k] ? rows[lookups[k].row].OrdinaryNo : rows[lookups[k].row].SpecialNo) = lookups[k].billNo;
    return {};
}

} // namespace

Query ComposePreIssuedQuery(SqlDialect dialect, const PreIssuedInputs& inputs)
{
    QueryBuilder q(dialect);
    q << QStringLiteral("Select ") << 票::票据编号 << QStringLiteral(",") << 类型::票据类型 << QStringLiteral(",")
      << 票::开票日期 << QStringLiteral(",") << 票::付款人 << QStringLiteral(",") << 票::地址 << QStringLiteral(",")
      << 票::被换票票据编号 << QStringLiteral(",") << 票::被换票入库单编号 << QStringLiteral(",") << 票::ID
      << QStringLiteral(",") << 行::收费项目代号 << QStringLiteral(",") << 行::金额 << QStringLiteral(",") << 行::税额;
    AppendLinesWithBills(q, true);
    q << QStringLiteral(" Where ") << 票::开票部门编号 << QStringLiteral("=");
    q.value(inputs.DeptCode);
    q << QStringLiteral(" And ");
    appendIssuedAndOpen(q, inputs);
    q << QStringLiteral(" And ") << 票::作废日期 << QStringLiteral(" Is Null And ") << 票::退票日期
      << QStringLiteral(" Is Null And ") << 票::内换日期 << QStringLiteral(" Is Null And ");
    q.inList(类型::票据类型代号, inputs.InvoiceTypes);
    q << QStringLiteral(" And ");
    q.inList(行::收费项目代号, ItemCodes(inputs.Items));
    // The identity last, so that a bill's lines come together even where the database
    // compares numbers without case.
    q << QStringLiteral(" Order By ") << 票::开票日期 << QStringLiteral(",") << 票::票据编号 << QStringLiteral(",")
      << 票::入库单编号 << QStringLiteral(",") << 票::ID;
    return q.build();
}

Query ComposeReplacedInvoiceCodesQuery(const QString& deptCode, const QList<BillKey>& bills)
{
    QueryBuilder q(SqlDialect::sqlServer()); // no construct here differs between the dialects
    if (bills.isEmpty()) {
        q << QStringLiteral("Select 0, ") << 票::发票代码 << QStringLiteral(" From ") << 票::表 << QStringLiteral(" Where 1=0");
        return q.build();
    }
    for (qsizetype k = 0; k < bills.size(); ++k) {
        q << (k == 0 ? QStringLiteral("Select ") : QStringLiteral(" Union All Select ")) << QString::number(k)
          << QStringLiteral(", ") << 票::发票代码 << QStringLiteral(" From ") << 票::表 << QStringLiteral(" Where ")
          << 票::开票部门编号 << QStringLiteral("=");
        q.value(deptCode);
        q << QStringLiteral(" And ") << 票::票据编号 << QStringLiteral("=");
        q.value(bills[k].BillNo);
        q << QStringLiteral(" And ") << 票::入库单编号 << QStringLiteral("=");
        q.value(bills[k].SlipNo);
    }
    return q.build();
}

Result<QList<bool>> AreOrdinaryInvoiceCodes(Connection& connection, const QString& deptCode, const QList<BillKey>& bills)
{
    QList<bool> ordinary(bills.size(), true); // no bill found: ordinary
    for (qsizetype first = 0; first < bills.size(); first += kReplacedBillsPerQuery) {
        const QList<BillKey> part = bills.mid(first, kReplacedBillsPerQuery);
        QList<bool> found(part.size(), false);
        const Status read = ReadEachRow(connection, ComposeReplacedInvoiceCodesQuery(deptCode, part), kReportQueryTimeout,
                                        [&](const ResultSet& rows) {
                                            bool isPlace = false;
                                            const qsizetype place = rows.value(0).toLongLong(&isPlace);
                                            // Only the first bill found for a key counts.
                                            if (!isPlace || place < 0 || place >= part.size() || found[place])
                                                return;
                                            found[place] = true;
                                            const QVariant code = rows.value(1);
                                            ordinary[first + place] =
                                                code.isNull() || code.toString() != kSpecialInvoiceCode;
                                        });
        if (!read)
            return read.error();
    }
    return ordinary;
}

Result<QList<PreIssuedRow>> QueryPreIssuedRows(Connection& connection, const PreIssuedInputs& inputs)
{
    ItemLineSums sums(planOf(inputs));
    QList<PreIssuedRow> rows;
    QList<PendingLookup> lookups;
    if (const Status read = readBillRows(connection, inputs, sums, rows, lookups); !read)
        return read.error();
    if (const Status placed = placeReplacingBills(connection, inputs.DeptCode, lookups, rows); !placed)
        return placed.error();

    if (rows.isEmpty())
        return rows;

    PreIssuedRow totals;
    totals.Kind = RowKind::Total;
    totals.DateText = kTotalsLabel;
    SumRowAmounts(rows, sums.columnCount(), totals.Amounts, totals.Total);
    rows.append(totals);
    return rows;
}

} // namespace kestrune
