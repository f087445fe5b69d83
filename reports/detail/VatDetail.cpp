#include "reports/detail/VatDetail.h"

#include "db/RowReader.h"
#include "db/Schema.h"
#include "reports/common/Days.h"
#include "reports/detail/DetailDates.h"
#include "reports/detail/RowTotals.h"
#include "reports/detail/ItemColumns.h"

#include <QHash>

#include <utility>

namespace kestrune {

namespace {

namespace 票 = schema::票据;
namespace 行 = schema::票据开票数据;
namespace 类型 = schema::票据类型;

// The name the detail query gives an exchanging bill, the second time it reads 票据.
const QString kExchanging = QStringLiteral("换出票据");

QString exchangingColumn(const QString& column)
{
    return kExchanging + u'.' + schema::bare(column);
}

// " From 票据 Left Join <the exchanges that name the bill> Inner Join <its lines, slip and
// type>". An exchange names the bill when it is a bill with 内换日期 whose 内换票据编号 is
// the bill's number and whose 对应调换票据入库单 is the bill's slip or NULL (an exchange that
// names no slip names every bill of that number), whatever its department and days. The
// join stands beside the bill, before its lines, so it is one search per bill of the run in
// the filtered index of the exchanged bills (票据_内换_对方), however many exchanges lie
// outside the period. A bill two exchanges name has its lines twice; such a bill is always
// classified, and shows none of its amounts.
void appendBillsWithExchangesAndLines(QueryBuilder& q)
{
    namespace 单 = schema::票据入库单;
    const QString slip = exchangingColumn(票::对应调换票据入库单);
    q << QStringLiteral(" From ") << 票::表 << QStringLiteral(" Left Join ") << 票::表 << QStringLiteral(" As ")
      << kExchanging << QStringLiteral(" On ") << exchangingColumn(票::内换票据编号) << QStringLiteral("=") << 票::票据编号
      << QStringLiteral(" And ") << exchangingColumn(票::内换票据编号) << QStringLiteral(" Is Not Null And ")
      << exchangingColumn(票::内换日期) << QStringLiteral(" Is Not Null And (") << slip << QStringLiteral("=")
      << 票::入库单编号 << QStringLiteral(" Or ") << slip << QStringLiteral(" Is Null)") << QStringLiteral(" Inner Join ")
      << 行::表 << QStringLiteral(" On ") << 行::入库单编号 << QStringLiteral("=") << 票::入库单编号 << QStringLiteral(" And ")
      << 行::票据编号 << QStringLiteral("=") << 票::票据编号 << QStringLiteral(" Inner Join ") << 单::表
      << QStringLiteral(" On ") << 票::入库单编号 << QStringLiteral("=") << 单::入库单编号 << QStringLiteral(" Inner Join ")
      << 类型::表 << QStringLiteral(" On ") << 单::票据类型编号 << QStringLiteral("=") << 类型::票据类型代号;
}

// One row per line of the report's items on a bill of the department and period of an
// accepted type: the bill's identity and columns (repeated on each of its lines), then the
// line's item, amount and tax, and an exchange that names the bill (NULL when none does).
// Ordered by 开票日期, 票据编号, 入库单编号, then the identity, so that a bill's lines come
// together even where the database compares numbers without case. The rows are summed per
// bill and item here rather than in the database, where a sum per item column would test
// every line against every item.
Query composeDetail(SqlDialect dialect, const VatDetailInput& in)
{
    QueryBuilder q(dialect);
    q << QStringLiteral("Select ") << 票::票据编号 << QStringLiteral(",") << 类型::票据类型 << QStringLiteral(",")
      << 票::开票日期 << QStringLiteral(",") << 票::收款日期 << QStringLiteral(",") << 票::作废日期 << QStringLiteral(",")
      << 票::金额 << QStringLiteral(",") << 票::收款方式 << QStringLiteral(",") << 票::付款人 << QStringLiteral(",")
      << 票::地址 << QStringLiteral(",") << 票::被换票票据编号 << QStringLiteral(",") << 票::ID << QStringLiteral(",")
      << 行::收费项目代号 << QStringLiteral(",") << 行::金额 << QStringLiteral(",") << 行::税额 << QStringLiteral(",")
      << exchangingColumn(票::内换日期);
    appendBillsWithExchangesAndLines(q);
    q << QStringLiteral(" Where ");
    DATECOND(q, in.StartDate, in.EndDate);
    q << QStringLiteral(" And ");
    q.inList(行::收费项目代号, ItemCodes(in.Items));
    q << QStringLiteral(" And ") << 票::开票部门编号 << QStringLiteral("=");
    q.value(in.DeptCode);
    q << QStringLiteral(" And ");
    q.inList(类型::票据类型代号, in.InvoiceTypes);
    // On SQLite the first sort term is written "+column", the same value: without
    // statistics its planner would rather walk all of the department's bills, of every
    // year, in issue order through the (department, issue day) index than sort the period's.
    q << QStringLiteral(" Order By ") << (dialect.isSqlServer() ? QString() : QStringLiteral("+")) << 票::开票日期
      << QStringLiteral(",") << 票::票据编号 << QStringLiteral(",") << 票::入库单编号 << QStringLiteral(",") << 票::ID;
    return q.build();
}

// ---- Reading the rows ----

DbError conversionError(const QString& column, const QVariant& value)
{
    return {-1, QStringLiteral("%1的值无法转换: %2").arg(column, value.toString())};
}

int monthNumber(const QDate& day)
{
    return day.year() * 100 + day.month();
}

QString textOf(const QVariant& value)
{
    return value.isNull() ? QString() : value.toString();
}

struct RowContext {
    RowContext(VatDetailVariant variant, const VatDetailInput& input)
        : variant(variant)
        , input(input)
    {
    }

    VatDetailVariant variant;
    const VatDetailInput& input;
    ItemColumnPlan plan{input.Items, input.PropertyShares};
    int firstMonth = monthNumber(input.StartDate);
    // The invoice kind of each type name met so far: a run shows a handful of types.
    mutable QHash<QString, InvoiceKind> kinds;

    InvoiceKind kindOf(const QString& typeName) const
    {
        auto found = kinds.constFind(typeName);
        if (found == kinds.cend())
            found = kinds.insert(typeName, DetailInvoiceKind(typeName, variant));
        return *found;
    }
};

void placeNumber(DetailRow& row, InvoiceKind kind)
{
    switch (kind) {
    case InvoiceKind::Special:
        row.SpecialNo = row.BillNo;
        break;
    case InvoiceKind::Ordinary:
        row.OrdinaryNo = row.BillNo;
        break;
    case InvoiceKind::Electronic:
        row.ElectronicNo = row.BillNo;
        break;
    case InvoiceKind::Receipt:
        row.ReceiptNo = row.BillNo;
        break;
    }
}

// The status of a bill: None for a normal one.
BillStatus statusOf(const RowContext& ctx, const ResultSet& rs, const DetailRow& row, const QDate& issued,
                    const QDate& collected)
{
    // A NULL amount does not count as 0 or more.
    const QVariant amount = rs.value(VatDetailColumn::Amount);
    const bool notNegative = !amount.isNull() && Money::fromVariant(amount) >= Money();
    if (row.IsVoid)
        return notNegative ? BillStatus::Void : BillStatus::VoidNegative;
    if (row.IsExchanged || !rs.value(VatDetailColumn::ExchangeDate).isNull())
        return notNegative ? BillStatus::Exchanged : BillStatus::ExchangedNegative;
    const bool openAtEnd = !collected.isValid() || collected > ctx.input.EndDate;
    if (monthNumber(issued) >= ctx.firstMonth && openAtEnd)
        return BillStatus::PreIssued;
    return BillStatus::None;
}

// The bill one report row shows, while its lines are read.
struct OpenBill {
    explicit OpenBill(const ItemColumnPlan& plan)
        : sums(plan)
    {
    }

    qint64 id = 0; // 票据.ID
    DetailRow row;
    ItemLineSums sums;
};

// The bill of the current result row, from its bill columns, or the conversion failure.
Status readBill(const RowContext& ctx, const ResultSet& rs, OpenBill& bill)
{
    const QVariant issueValue = rs.value(VatDetailColumn::IssueDate);
    const std::optional<QDate> issued = ReadDay(issueValue);
    if (!issued || !issued->isValid())
        return conversionError(schema::bare(票::开票日期), issueValue);
    const QVariant collectionValue = rs.value(VatDetailColumn::CollectionDate);
    const std::optional<QDate> collected = ReadDay(collectionValue);
    if (!collected)
        return conversionError(schema::bare(票::收款日期), collectionValue);

    DetailRow& row = bill.row;
    row = DetailRow();
    bill.sums.clear();
    row.DateText = DayText(*issued);
    row.IsVoid = !rs.value(VatDetailColumn::VoidDate).isNull();
    row.BillNo = textOf(rs.value(VatDetailColumn::BillNo));
    row.IsExchanged = !rs.value(VatDetailColumn::ReplacedBillNo).isNull();
    placeNumber(row, ctx.kindOf(rs.value(VatDetailColumn::TypeName).toString()));
    const QVariant payer = rs.value(VatDetailColumn::Payer);
    const QVariant address = rs.value(VatDetailColumn::Address);
    row.Status = statusOf(ctx, rs, row, *issued, *collected);
    if (row.Status != BillStatus::None) {
        row.Payer = DetailPayerText(payer, address, PayerForm::Classified);
    } else {
        row.PayMethod = textOf(rs.value(VatDetailColumn::PayMethod));
        row.Payer = DetailPayerText(payer, address,
                                    ctx.variant == VatDetailVariant::ByBatch ? PayerForm::Classified : PayerForm::Normal);
    }
    return {};
}

// The bill's row, once its lines are read: nothing when none of its lines of the items has
// an amount. A classified bill shows no amounts.
std::optional<DetailRow> closeBill(OpenBill& bill)
{
    if (!bill.sums.hasAmount())
        return std::nullopt;
    DetailRow row = std::move(bill.row);
    if (row.Status != BillStatus::None) {
        row.Amounts = QList<Money>(bill.sums.columnCount());
        return row;
    }
    row.Amounts = bill.sums.amounts();
    for (const Money& amount : std::as_const(row.Amounts))
        row.Total += amount;
    return row;
}

// Runs the detail query and builds the report: bill rows, totals row, payment-method rows.
// A bill's lines come together in the query's order.
Result<VatDetailResult> buildRows(Connection& connection, const Query& query, const RowContext& ctx)
{
    VatDetailResult result;
    QList<DetailRow> bills;
    {
        OpenBill bill(ctx.plan);
        bool open = false;
        const Status read = ReadEachRow(connection, query, kReportQueryTimeout, [&](const ResultSet& rs) -> Status {
            const qint64 id = rs.value(VatDetailColumn::BillId).toLongLong();
            if (!open || id != bill.id) {
                if (open) {
                    if (std::optional<DetailRow> row = closeBill(bill))
                        bills << std::move(*row);
                }
                if (Status opened = readBill(ctx, rs, bill); !opened)
                    return opened;
                bill.id = id;
                open = true;
            }
            bill.sums.addLine(textOf(rs.value(VatDetailColumn::ItemCode)), rs.value(VatDetailColumn::LineAmount),
                              rs.value(VatDetailColumn::LineTax));
            return {};
        });
        if (!read)
            return read.error();
        if (open) {
            if (std::optional<DetailRow> row = closeBill(bill))
                bills << std::move(*row);
        }
    }
    if (bills.isEmpty())
        return result;

    const Result<QStringList> methods = LoadPaymentMethods(connection);
    if (!methods)
        return methods.error();

    const DetailRow totals = DetailTotalsRow(bills, ctx.plan.columnCount());
    const QList<DetailRow> methodRows = PaymentMethodRows(bills, *methods);
    result.Rows = std::move(bills);
    result.Rows << totals;
    result.Rows << methodRows;
    return result;
}

} // namespace

Query ComposeDetailQuery(SqlDialect dialect, const VatDetailInput& input)
{
    return composeDetail(dialect, input);
}

Result<VatDetailResult> QueryVatDetailRows(Connection& connection, const VatDetailInput& input)
{
    const RowContext ctx(VatDetailVariant::Detail, input);
    return buildRows(connection, ComposeDetailQuery(connection.dialect(), input), ctx);
}

Result<VatDetailResult> QueryVatDetailRowsByBatch(Connection& connection, const VatDetailInput& input)
{
    const RowContext ctx(VatDetailVariant::ByBatch, input);
    return buildRows(connection, ComposeDetailQuery(connection.dialect(), input), ctx);
}

InvoiceKind DetailInvoiceKind(const QString& typeName, VatDetailVariant variant)
{
    if (typeName.contains(QStringLiteral("专用发票")))
        return InvoiceKind::Special;
    if (typeName.contains(QStringLiteral("普通发票")))
        return InvoiceKind::Ordinary;
    if (typeName.contains(QStringLiteral("电子发票")))
        return InvoiceKind::Electronic;
    if (variant == VatDetailVariant::Detail && typeName.contains(QStringLiteral("全电发票")))
        return InvoiceKind::Electronic;
    return InvoiceKind::Receipt;
}

QString DetailPayerText(const QVariant& payer, const QVariant& address, PayerForm form)
{
    if (form == PayerForm::Normal && payer.isNull())
        return {};
    QString text = textOf(payer);
    text.remove(QStringLiteral("\r\n"));
    if (!address.isNull()) {
        QString place = address.toString();
        place.remove(QStringLiteral("\r\n"));
        text += u' ' + place;
    }
    return text;
}

DetailRow DetailTotalsRow(const QList<DetailRow>& billRows, int itemColumnCount)
{
    DetailRow totals;
    totals.Kind = RowKind::Total;
    totals.DateText = QStringLiteral("合  计");
    SumRowAmounts(billRows, itemColumnCount, totals.Amounts, totals.Total);
    return totals;
}

QList<DetailRow> PaymentMethodRows(const QList<DetailRow>& billRows, const QStringList& methods)
{
    QList<DetailRow> rows;
    for (const auto& [method, sum] : MethodTotals(billRows, methods, [](const DetailRow& row) { return ListedPaymentMethod(row.PayMethod); })) {
        DetailRow methodRow;
        methodRow.Kind = RowKind::PaymentMethod;
        methodRow.DateText = rows.isEmpty() ? QStringLiteral("其中") : QString();
        methodRow.PayMethod = method;
        methodRow.Total = sum;
        rows << methodRow;
    }
    return rows;
}

} // namespace kestrune
