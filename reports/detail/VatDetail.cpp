#include "reports/detail/VatDetail.h"

#include "db/Schema.h"
#include "reports/detail/DetailDates.h"
#include "reports/detail/SummaryRows.h"
#include "reports/detail/ItemColumns.h"

#include <QHash>
#include <QSet>

#include <utility>

namespace kestrune {

namespace {

namespace 票 = schema::票据;
namespace 行 = schema::票据开票数据;
namespace 单 = schema::票据入库单;
namespace 类型 = schema::票据类型;

// The status words a classified bill shows in its payment-method column.
const QString k作废 = QStringLiteral("作废");
const QString k负票 = QStringLiteral("负票");
const QString k换票 = QStringLiteral("换票");
const QString k换负 = QStringLiteral("换负");
const QString k预开 = QStringLiteral("预开");

QStringList itemCodes(const ChargeItemList& items)
{
    QStringList codes;
    codes.reserve(items.size());
    for (const ChargeItem& item : items)
        codes << item.Code;
    return codes;
}

// 票据 with its slip and type: the tables of the bill rows and of their lines.
QString billTypeJoins(const QString& slipColumn)
{
    return QStringLiteral(" Inner Join %1 On %2=%3 Inner Join %4 On %5=%6")
        .arg(单::表, slipColumn, 单::入库单编号, 类型::表, 单::票据类型编号, 类型::票据类型代号);
}

// What the query shows in its item columns.
enum class ItemValues {
    Real,            // net, property share, tax
    ZeroOnReplacing, // as Real, but 0 on a replacement bill where it has a line of the item
};

QString itemAlias(QChar kind, qsizetype index)
{
    return ItemColumnName(kind, int(index) + 1);
}

// "With B As (…)": the period's lines of the department's bills of accepted types, one row
// per bill (票据编号, 入库单编号) with two conditional sums per item k: N<k> the net amount of
// its lines (金额 less 税额, a NULL 税额 counting as 0), T<k> their tax. A bill without a line
// of item k gets NULL in both.
void appendLineSums(QueryBuilder& q, const VatDetailInput& in)
{
    const QString net = NetAmountExpression();
    q << QStringLiteral("With B As (Select ") << 行::票据编号 << QStringLiteral(",") << 行::入库单编号;
    for (qsizetype i = 0; i < in.Items.size(); ++i) {
        AppendConditionalSum(q, in.Items[i].Code, net);
        q << QStringLiteral(" As ") << itemAlias(u'N', i);
        AppendConditionalSum(q, in.Items[i].Code, 行::税额);
        q << QStringLiteral(" As ") << itemAlias(u'T', i);
    }
    q << QStringLiteral(" From ") << 行::表 << QStringLiteral(" Inner Join ") << 票::表 << QStringLiteral(" On ")
      << 行::入库单编号 << QStringLiteral("=") << 票::入库单编号 << QStringLiteral(" And ") << 行::票据编号
      << QStringLiteral("=") << 票::票据编号 << billTypeJoins(行::入库单编号) << QStringLiteral(" Where ");
    DATECOND(q, in.StartDate, in.EndDate);
    q << QStringLiteral(" And ");
    q.inList(行::收费项目代号, itemCodes(in.Items));
    q << QStringLiteral(" And ") << 票::开票部门编号 << QStringLiteral("=");
    q.value(in.DeptCode);
    q << QStringLiteral(" And ");
    q.inList(类型::票据类型代号, in.InvoiceTypes);
    q << QStringLiteral(" Group By ") << 行::票据编号 << QStringLiteral(",") << 行::入库单编号 << QStringLiteral(") ");
}

// The item columns, in grid order: for a parking item the whole net amount, the property
// company's share of it (the net times its bound fraction) and the tax; for any other item
// the net amount and the tax. With ZeroOnReplacing, a replacement bill (被换票票据编号 set)
// shows 0 in each of them where it has an amount or a tax of the item, else NULL: its
// amounts are never shown.
void appendItemResultColumns(QueryBuilder& q, const VatDetailInput& in, ItemValues values)
{
    for (qsizetype i = 0; i < in.Items.size(); ++i) {
        const ChargeItem& item = in.Items[i];
        const QString n = QStringLiteral("B.") + itemAlias(u'N', i);
        const QString t = QStringLiteral("B.") + itemAlias(u'T', i);
        const QString open = values == ItemValues::ZeroOnReplacing
            ? QStringLiteral(",Case When %1 Is Null Then ").arg(票::被换票票据编号)
            : QStringLiteral(",");
        const QString close = values == ItemValues::ZeroOnReplacing
            ? QStringLiteral(" When %1 Is Not Null Or %2 Is Not Null Then 0 End").arg(n, t)
            : QString();
        q << open << n << close;
        if (IsParkingItem(item)) {
            q << open << n << QStringLiteral("*");
            q.value(PropertyShareOf(in.PropertyShares, item.Code).toString()); // exact decimal text
            q << close;
        }
        q << open << t << close;
    }
}

// A column the rows are ordered by, named explicitly: 票据编号 alone would be ambiguous
// beside the line table's.
QString sortColumn(const QString& column)
{
    return column + QStringLiteral(" As ") + schema::bare(column);
}

// One select over the department's bills of the period that carry an amount of some item:
// the bill columns, the item columns from B (joined on the bill's number and slip) and the
// bill's slip. B holds only bills with lines of the items, so the join is an inner one:
// the item condition would drop every bill without a row in B anyway. B holds only the
// department's bills, so each bill is read by its key from B: a department test here would
// let a planner without statistics read all of the department's bills in date order instead.
void appendBillSelect(QueryBuilder& q, const VatDetailInput& in, ItemValues values)
{
    q << QStringLiteral("Select ") << sortColumn(票::票据编号) << QStringLiteral(",") << 类型::票据类型
      << QStringLiteral(",") << sortColumn(票::开票日期) << QStringLiteral(",") << 票::收款日期 << QStringLiteral(",")
      << 票::作废日期 << QStringLiteral(",") << 票::金额 << QStringLiteral(",") << 票::收款方式 << QStringLiteral(",")
      << 票::付款人 << QStringLiteral(",") << 票::地址 << QStringLiteral(",") << 票::被换票票据编号;
    appendItemResultColumns(q, in, values);
    q << QStringLiteral(",") << sortColumn(票::入库单编号);

    q << QStringLiteral(" From ") << 票::表 << billTypeJoins(票::入库单编号) << QStringLiteral(" Inner Join B On ")
      << 票::票据编号 << QStringLiteral("=B.") << schema::bare(行::票据编号) << QStringLiteral(" And ") << 票::入库单编号
      << QStringLiteral("=B.") << schema::bare(行::入库单编号);

    q << QStringLiteral(" Where ");
    q.inList(类型::票据类型代号, in.InvoiceTypes);
    q << QStringLiteral(" And ");
    AppendAnyItemMatched(q, int(in.Items.size()));
    q << QStringLiteral(" And ");
    DATECOND(q, in.StartDate, in.EndDate);
}

void appendOrder(QueryBuilder& q)
{
    q << QStringLiteral(" Order By ") << schema::bare(票::开票日期) << QStringLiteral(",") << schema::bare(票::票据编号)
      << QStringLiteral(",") << schema::bare(票::入库单编号);
}

// The line table B, the bills joined to it, in report order.
Query composeDetail(SqlDialect dialect, const VatDetailInput& input, ItemValues values)
{
    QueryBuilder q(dialect);
    appendLineSums(q, input);
    appendBillSelect(q, input, values);
    appendOrder(q);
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
        , amounts(ItemColumnPlan{input.Items, input.PropertyShares, ShareForm::OnSum})
        , itemColumnCount(amounts.columnCount())
        , slipColumn(VatDetailColumn::FirstItem + itemColumnCount)
    {
    }

    VatDetailVariant variant;
    const VatDetailInput& input;
    QSet<std::pair<QString, QString>> exchanged; // (bill number, slip) of the exchange list
    ItemAmountReader amounts;
    int itemColumnCount;
    int slipColumn;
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

// The status word of a classified bill, or nothing for a normal one.
std::optional<QString> statusOf(const RowContext& ctx, const ResultSet& rs, const DetailRow& row, const QDate& issued,
                                const QDate& collected)
{
    // A NULL amount does not count as 0 or more.
    const QVariant amount = rs.value(VatDetailColumn::Amount);
    const bool notNegative = !amount.isNull() && Money::fromVariant(amount) >= Money();
    if (row.IsVoid)
        return notNegative ? k作废 : k负票;
    if (row.IsExchanged)
        return notNegative ? k换票 : k换负;
    if (ctx.variant == VatDetailVariant::Detail) {
        const auto key = std::pair(row.BillNo, textOf(rs.value(ctx.slipColumn)));
        if (ctx.exchanged.contains(key))
            return notNegative ? k换票 : k换负;
    }
    const bool openAtEnd = !collected.isValid() || collected > ctx.input.EndDate;
    if (monthNumber(issued) >= ctx.firstMonth && openAtEnd)
        return k预开;
    return std::nullopt;
}

// One bill row from the current result row, or the conversion failure.
Status readBillRow(const RowContext& ctx, const ResultSet& rs, DetailRow& row)
{
    const QVariant issueValue = rs.value(VatDetailColumn::IssueDate);
    const std::optional<QDate> issued = ReadDay(issueValue);
    if (!issued || !issued->isValid())
        return conversionError(schema::bare(票::开票日期), issueValue);
    const QVariant collectionValue = rs.value(VatDetailColumn::CollectionDate);
    const std::optional<QDate> collected = ReadDay(collectionValue);
    if (!collected)
        return conversionError(schema::bare(票::收款日期), collectionValue);

    row.DateText = issued->toString(QStringLiteral("yyyy-MM-dd"));
    row.IsVoid = !rs.value(VatDetailColumn::VoidDate).isNull();
    row.BillNo = textOf(rs.value(VatDetailColumn::BillNo));
    row.IsExchanged = !rs.value(VatDetailColumn::ReplacedBillNo).isNull();
    placeNumber(row, ctx.kindOf(rs.value(VatDetailColumn::TypeName).toString()));

    const QVariant payer = rs.value(VatDetailColumn::Payer);
    const QVariant address = rs.value(VatDetailColumn::Address);
    if (const std::optional<QString> status = statusOf(ctx, rs, row, *issued, *collected)) {
        row.PayMethod = *status;
        row.Payer = DetailPayerText(payer, address, PayerForm::Classified);
        row.Amounts = QList<Money>(ctx.itemColumnCount);
        row.Total = Money();
        return {};
    }

    row.Amounts = ctx.amounts.read(rs, VatDetailColumn::FirstItem);
    row.Total = Money();
    for (const Money& amount : std::as_const(row.Amounts))
        row.Total += amount;
    row.PayMethod = textOf(rs.value(VatDetailColumn::PayMethod));
    row.Payer = DetailPayerText(payer, address,
                                ctx.variant == VatDetailVariant::ByBatch ? PayerForm::Classified : PayerForm::Normal);
    return {};
}

// Runs the detail query and builds the report: bill rows, totals row, payment-method rows.
Result<VatDetailResult> buildRows(Connection& connection, const Query& query, const RowContext& ctx)
{
    VatDetailResult result;
    QList<DetailRow> bills;
    {
        connection.setCommandTimeout(0);
        ResultSet rs(connection, query);
        while (rs.next()) {
            DetailRow row;
            if (const Status read = readBillRow(ctx, rs, row); !read)
                return read.error();
            bills << std::move(row);
        }
        if (!rs.ok())
            return rs.error();
    }
    if (bills.isEmpty())
        return result;

    const Result<QStringList> methods = LoadPaymentMethods(connection);
    if (!methods)
        return methods.error();

    const DetailRow totals = DetailTotalsRow(bills, ctx.itemColumnCount);
    const QList<DetailRow> methodRows = PaymentMethodRows(bills, *methods);
    result.Rows = std::move(bills);
    result.Rows << totals;
    result.Rows << methodRows;
    return result;
}

} // namespace

Query ComposeInternalExchangeQuery(SqlDialect dialect, const QDate& start, const QDate& end)
{
    QueryBuilder q(dialect);
    q << QStringLiteral("Select ") << 票::内换票据编号 << QStringLiteral(",") << 票::对应调换票据入库单
      << QStringLiteral(" From ") << 票::表 << QStringLiteral(" Where ") << 票::内换日期
      << QStringLiteral(" Is Not Null And ") << 票::内换票据编号 << QStringLiteral(" Is Not Null And ");
    DATECOND(q, start, end);
    return q.build();
}

Result<InternalExchangeList> LoadInternalExchangeList(Connection& connection, const QDate& start, const QDate& end)
{
    InternalExchangeList list;
    connection.setCommandTimeout(0);
    ResultSet rs(connection, ComposeInternalExchangeQuery(connection.dialect(), start, end));
    while (rs.next())
        list << InternalExchangeBill{textOf(rs.value(0)), textOf(rs.value(1))};
    if (!rs.ok())
        return rs.error();
    return list;
}

Query ComposeDetailQuery(SqlDialect dialect, const VatDetailInput& input)
{
    return composeDetail(dialect, input, ItemValues::ZeroOnReplacing);
}

Query ComposeDetailQueryByBatch(SqlDialect dialect, const VatDetailInput& input)
{
    return composeDetail(dialect, input, ItemValues::Real);
}

Result<VatDetailResult> QueryDetailRows(Connection& connection, const VatDetailInput& input)
{
    Result<InternalExchangeList> loaded = LoadInternalExchangeList(connection, input.StartDate, input.EndDate);
    if (!loaded)
        return loaded.error();
    InternalExchangeList exchanges = std::move(*loaded);

    RowContext ctx(VatDetailVariant::Detail, input);
    for (const InternalExchangeBill& bill : std::as_const(exchanges))
        ctx.exchanged.insert(std::pair(bill.BillNo, bill.SlipNo));

    Result<VatDetailResult> result = buildRows(connection, ComposeDetailQuery(connection.dialect(), input), ctx);
    if (result)
        result->InternalExchanges = std::move(exchanges);
    return result;
}

Result<VatDetailResult> QueryDetailRowsByBatch(Connection& connection, const VatDetailInput& input)
{
    RowContext ctx(VatDetailVariant::ByBatch, input);
    return buildRows(connection, ComposeDetailQueryByBatch(connection.dialect(), input), ctx);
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
    totals.DateText = QStringLiteral("合  计");
    SumRowAmounts(billRows, itemColumnCount, totals.Amounts, totals.Total);
    return totals;
}

QList<DetailRow> PaymentMethodRows(const QList<DetailRow>& billRows, const QStringList& methods)
{
    QList<DetailRow> rows;
    for (const auto& [method, sum] : MethodTotals(billRows, methods, [](const DetailRow& row) { return row.PayMethod; })) {
        DetailRow methodRow;
        methodRow.DateText = rows.isEmpty() ? QStringLiteral("其中") : QString();
        methodRow.PayMethod = method;
        methodRow.Total = sum;
        rows << methodRow;
    }
    return rows;
}

Query ComposePaymentMethodQuery()
{
    QueryBuilder q(SqlDialect::sqlServer());
    q << QStringLiteral("Select ") << schema::收款方式列表::收款方式 << QStringLiteral(" From ") << schema::收款方式列表::表;
    return q.build();
}

Result<QStringList> LoadPaymentMethods(Connection& connection)
{
    QStringList methods;
    connection.setCommandTimeout(0);
    ResultSet rs(connection, ComposePaymentMethodQuery());
    while (rs.next()) {
        const QVariant name = rs.value(0);
        if (!name.isNull())
            methods << name.toString();
    }
    if (!rs.ok())
        return rs.error();
    return methods;
}

} // namespace kestrune
