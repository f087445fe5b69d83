/*
 * Builds the invoice check's SQL through QueryBuilder, binding every value, and turns result rows
 * into the check's records. ReadCheckInvoiceTypes yields the bill-type lists that MonthLinesQuery
 * tests. MonthLinesQuery selects its columns in exactly the order ReadMonthLines reads them, so a
 * column added or moved in one must be matched in the other. Office items and set-up rows are read
 * by their own queries, and CheckRun matches them to the month lines by code.
 */
#include "reports/check/CheckQueries.h"

#include "db/RowReader.h"
#include "db/Schema.h"

namespace kestrune {

namespace {

namespace 票 = schema::票据;
namespace 行 = schema::票据开票数据;
namespace 单 = schema::票据入库单;
namespace 类型 = schema::票据类型;
namespace 项目 = schema::setupsfxm;
namespace 设置 = schema::税控盘收费项目设置;

const QString kAnd = QStringLiteral(" And ");

// A SQL NULL sum stays nothing rather than becoming zero, so KindSums and Handover can tell "no
// line" apart from a zero total.
std::optional<FineAmount> optionalAmount(const QVariant& value)
{
    if (value.isNull())
        return std::nullopt;
    return FineAmount::fromVariant(value);
}

// Nothing counts as absent, not as zero: nothing plus 5 gives 5, and only two nothings give
// nothing. A merged sum is therefore NULL only when both sides were.
std::optional<FineAmount> plus(const std::optional<FineAmount>& a, const std::optional<FineAmount>& b)
{
    if (!a)
        return b;
    if (!b)
        return a;
    return *a + *b;
}

// "票据开票数据 Inner Join 票据 … Inner Join 票据入库单 …": a line with its bill and slip.
void linesWithBills(QueryBuilder& q)
{
    // A line is matched to its bill on both the slip number and the bill number. Each joined line
    // also carries its slip, whose type code the kind sums test.
    q << 行::表 << QStringLiteral(" Inner Join ") << 票::表 << QStringLiteral(" On ") << 行::入库单编号 << QStringLiteral(" = ")
      << 票::入库单编号 << kAnd << 行::票据编号 << QStringLiteral(" = ") << 票::票据编号 << QStringLiteral(" Inner Join ")
      << 单::表 << QStringLiteral(" On ") << 行::入库单编号 << QStringLiteral(" = ") << 单::入库单编号;
}

// "Sum(Case When <slip type> In (…) Then <value> End)".
void kindSum(QueryBuilder& q, const QStringList& types, const QString& value)
{
    // Appends one column, with its leading comma, so a column must already precede it. A Case with
    // no matching When yields NULL, and Sum skips NULLs, so a kind with no lines sums to NULL
    // rather than 0.
    q << QStringLiteral(", Sum(Case When ");
    q.inList(单::票据类型编号, types);
    q << QStringLiteral(" Then ") << value << QStringLiteral(" End)");
}

} // namespace

QString CheckPeriod::monthKey(int month) const
{
    // The year is padded to four digits and the month to two: Year 24 with month 3 gives "002403".
    // The month is not checked against FirstMonth..LastMonth.
    return QStringLiteral("%1%2").arg(Year, 4, 10, QLatin1Char('0')).arg(month, 2, 10, QLatin1Char('0'));
}

KindSums& KindSums::operator+=(const KindSums& other)
{
    // Each side adds as plus does, so sums merged over several rows stay nothing only if every row
    // had nothing.
    Amount = plus(Amount, other.Amount);
    Tax = plus(Tax, other.Tax);
    return *this;
}

InvoiceKind CheckInvoiceKind(const QString& typeName)
{
    // The order of the tests decides names that match several of them: a name holding both
    // "增值税专用发票" and "电子" is Special, because the full name is tested first.
    if (typeName.contains(QStringLiteral("增值税专用发票")))
        return InvoiceKind::Special;
    if (typeName.contains(QStringLiteral("增值税普通发票")))
        return InvoiceKind::Ordinary;
    // "全电发票" and "电子发票" themselves are among these.
    if (typeName.contains(QStringLiteral("电子")) || typeName.contains(QStringLiteral("全电")))
        return InvoiceKind::Electronic;
    // This comes after the "电子" test, so a name holding both "专用" and "电子" but neither full name
    // is Electronic.
    if (typeName.contains(QStringLiteral("专用")))
        return InvoiceKind::Special;
    return InvoiceKind::Ordinary;
}

Query CheckInvoiceTypesQuery(SqlDialect dialect)
{
    QueryBuilder q(dialect);
    // Only types with 定额 = 0 and 类别 '发票' are read. They are ordered by code, so every list built
    // from them is ascending.
    q << QStringLiteral("Select ") << 类型::票据类型代号 << QStringLiteral(", ") << 类型::票据类型 << QStringLiteral(" From ")
      << 类型::表 << QStringLiteral(" Where ") << 类型::定额 << QStringLiteral(" = ");
    q.value(0);
    q << kAnd << 类型::类别 << QStringLiteral(" = ");
    q.value(QStringLiteral("发票"));
    q << QStringLiteral(" Order By ") << 类型::票据类型代号;
    return q.build();
}

Result<CheckInvoiceTypes> ReadCheckInvoiceTypes(Connection& connection)
{
    CheckInvoiceTypes types;
    // Each code goes to All and to exactly one kind list, so the three kinds split All between
    // them. On a failed read the partly filled `types` is discarded and only the error is
    // returned.
    const Status read = ReadEachRow(connection, CheckInvoiceTypesQuery(connection.dialect()), kListQueryTimeout,
                                    [&](const ResultSet& row) {
                                        const QString code = row.value(0).toString();
                                        types.All << code;
                                        switch (CheckInvoiceKind(row.value(1).toString())) {
                                        case InvoiceKind::Special:
                                            types.Special << code;
                                            break;
                                        case InvoiceKind::Ordinary:
                                            types.Ordinary << code;
                                            break;
                                        case InvoiceKind::Electronic:
                                        case InvoiceKind::Receipt: // never given
                                            types.Digital << code;
                                            break;
                                        }
                                    });
    if (!read)
        return read.error();
    return types;
}

Query OfficeItemsQuery(SqlDialect dialect, const QString& officeCode)
{
    QueryBuilder q(dialect);
    // The Case turns a NULL rate into 0 inside Min. Min alone skips NULLs, so an item whose rates
    // are all NULL would otherwise read NULL.
    q << QStringLiteral("Select ") << 设置::DH << QStringLiteral(", Min(Case When ") << 设置::税率
      << QStringLiteral(" Is Null Then 0 Else ") << 设置::税率 << QStringLiteral(" End), Min(") << 项目::XM
      << QStringLiteral(") From ") << 设置::表 << QStringLiteral(" Inner Join ") << 项目::表 << QStringLiteral(" On ")
      << 设置::DH << QStringLiteral(" = ") << 项目::dh << QStringLiteral(" Where ") << 设置::管理处 << QStringLiteral(" = ");
    q.value(officeCode);
    q << QStringLiteral(" Group By ") << 设置::DH << QStringLiteral(" Order By ") << 设置::DH;
    return q.build();
}

Result<ChargeItemList> ReadOfficeItems(Connection& connection, const Query& query)
{
    return ReadRows<ChargeItem>(connection, query, kReportQueryTimeout, [](const ResultSet& rows) {
        ChargeItem item;
        item.Code = rows.value(0).toString();
        // The set-up rate is a percent number; the item keeps it as a fraction.
        const SetupRate percent = SetupRate::fromVariant(rows.value(1)).rounded(2);
        // Rounding to two places first makes the units a multiple of 10,000, so the division loses
        // nothing. A set-up of 13 is 13,000,000 units; divided by 100 that gives 130,000, which is
        // 0.13 at six places.
        item.TaxRate = Rate::fromUnits(percent.units() / 100);
        item.Name = CleanItemName(rows.value(2).toString());
        return item;
    });
}

Query OfficeSetupQuery(SqlDialect dialect, const QString& officeCode)
{
    QueryBuilder q(dialect);
    q << QStringLiteral("Select ") << 设置::DH << QStringLiteral(", ") << 设置::税率 << QStringLiteral(" From ") << 设置::表
      << QStringLiteral(" Where ") << 设置::管理处 << QStringLiteral(" = ");
    q.value(officeCode);
    return q.build();
}

Result<QList<SetupRow>> ReadOfficeSetup(Connection& connection, const Query& query)
{
    return ReadRows<SetupRow>(connection, query, kReportQueryTimeout, [](const ResultSet& rows) {
        SetupRow row;
        row.Code = rows.value(0).toString();
        const QVariant rate = rows.value(1);
        // Unlike OfficeItemsQuery, a NULL rate stays nothing here rather than 0, so CheckRateRows
        // can tell a row without a rate apart.
        if (!rate.isNull())
            row.Rate = SetupRate::fromVariant(rate);
        return row;
    });
}

Query MonthLinesQuery(SqlDialect dialect, const MonthLinesInput& in)
{
    // These are the month's bounds for the day ranges: for month 12, next is January of the
    // following year and last is December 31.
    const QDate first(in.Year, in.Month, 1);
    const QDate next = first.addMonths(1);
    const QDate last = next.addDays(-1);
    const QString tax = QStringLiteral("Case When %1 Is Null Then 0 Else %1 End").arg(行::税额);
    const QString amount = QStringLiteral("Case When %1 Is Null Then 0 Else %1 End").arg(行::金额);

    // validLines appends to this same builder, so it must be called exactly where its From and
    // Where belong in each part of the union.
    QueryBuilder q(dialect);
    // The department's valid lines of the check's bill types.
    const auto validLines = [&] {
        q << QStringLiteral(" From ");
        linesWithBills(q);
        q << QStringLiteral(" Where ") << 票::开票部门编号 << QStringLiteral(" = ");
        q.value(in.DeptCode);
        q << kAnd << 票::作废日期 << QStringLiteral(" Is Null") << kAnd;
        // The type lists hold codes of 票据类型, so the slip's type code is tested directly.
        q.inList(单::票据类型编号, in.Types.All);
    };

    // Bills issued in the month: the invoices, the handover of the same month (a line
    // amount of NULL counts 0, so the sum is NULL only without such a line) and the
    // amount still open at the month's end.
    q << QStringLiteral("Select 1, ") << 行::收费项目代号 << QStringLiteral(", ") << 行::税率;
    // Six columns: amount then tax for Special, Ordinary and Digital, in that order.
    // ReadMonthLines reads them as columns 3 to 8.
    for (const QStringList* kind : {&in.Types.Special, &in.Types.Ordinary, &in.Types.Digital}) {
        kindSum(q, *kind, 行::金额);
        kindSum(q, *kind, tax);
    }
    // Handover sums the bills collected within the month. The next column treats a bill as still
    // open if it has no collection date or was collected on or after the next month's first day.
    q << QStringLiteral(", Sum(Case When ");
    q.dayRange(票::收款日期, first, last);
    q << QStringLiteral(" Then ") << amount << QStringLiteral(" End), Sum(Case When ") << 票::收款日期
      << QStringLiteral(" Is Null Or ") << 票::收款日期 << QStringLiteral(" >= ");
    q.dayStart(next);
    // The trailing Null fills the Collected column, which only the union's second part sums.
    q << QStringLiteral(" Then ") << 行::金额 << QStringLiteral(" End), Null");
    validLines();
    q << kAnd;
    q.dayRange(票::开票日期, first, last);
    q << QStringLiteral(" Group By ") << 行::收费项目代号 << QStringLiteral(", ") << 行::税率;

    // Lines collected in the month of bills issued before it: handover, and pre-issued
    // money collected.
    q << QStringLiteral(" Union All Select 2, ") << 行::收费项目代号 << QStringLiteral(", ") << 行::税率;
    // Six Nulls keep the invoice columns aligned with the first part, since only bills issued in
    // the month count as invoices.
    for (int k = 0; k < 6; ++k)
        q << QStringLiteral(", Null");
    q << QStringLiteral(", Sum(") << amount << QStringLiteral("), Null, Sum(") << 行::金额 << QStringLiteral(")");
    validLines();
    q << kAnd;
    q.dayRange(票::收款日期, first, last);
    // Requiring an issue date before the month's first day means a bill issued and collected in
    // the same month is counted only by the first part.
    q << kAnd << 票::开票日期 << QStringLiteral(" < ");
    q.dayStart(first);
    q << QStringLiteral(" Group By ") << 行::收费项目代号 << QStringLiteral(", ") << 行::税率;
    return q.build();
}

Result<QList<MonthLineSums>> ReadMonthLines(ResultSet& rows, const QString& month)
{
    QList<MonthLineSums> list;
    const Status read = ReadEachRow(rows, [&](const ResultSet& row) {
        MonthLineSums s;
        s.Month = month;
        // The first column tags the union part: 1 for bills issued in the month, 2 for bills
        // issued earlier.
        s.IssuedInMonth = row.value(0).toInt() == 1;
        s.Code = row.value(1).toString();
        if (const QVariant rate = row.value(2); !rate.isNull()) {
            // A fraction (0.13) read to six places, as a percent (13) to the same places.
            s.LinePercent = SetupRate::fromUnits(Rate::fromVariant(rate).units() * 100);
        }
        // Columns 3 to 8 are the three kinds' amount and tax, followed by handover (9),
        // uncollected (10) and collected (11).
        int column = 3;
        for (KindSums* kind : {&s.Special, &s.Ordinary, &s.Digital}) {
            kind->Amount = optionalAmount(row.value(column++));
            kind->Tax = optionalAmount(row.value(column++));
        }
        s.Handover = optionalAmount(row.value(column++));
        s.Uncollected = FineAmount::fromVariant(row.value(column++));
        s.Collected = FineAmount::fromVariant(row.value(column++));
        list.append(s);
    });
    if (!read)
        return read.error();
    return list;
}

Result<QList<MonthLineSums>> ReadMonthLines(Connection& connection, const Query& query, const QString& month)
{
    // This overload opens a result set for a single read. CheckRun instead keeps one result set
    // across months and calls the other overload.
    ResultSet rows(connection, query, kReportQueryTimeout);
    return ReadMonthLines(rows, month);
}

} // namespace kestrune
