/*
 * Builds the pre-issued invoice summary and the pieces its drill-down shares: query fragments,
 * design-caption header tables and column fitting. FillPreInvoiceSummary first counts, for each
 * ticked office, how many of its 设置管理处 rows name each department. It then runs one grouped
 * SummaryQuery per office and folds adjacent result rows with the same item code and name into one
 * item row, weighting each department's sums by that count. Each office gets its item rows, a
 * name-only row when its amount is zero, and a 小计 row. The closing 合计 counts each department only
 * once, using a set of departments already totalled. OfficeListQuery and ReadOfficeList list the
 * active offices on their own.
 */
#include "reports/summary/PreInvoiceSummary.h"

#include "db/RowReader.h"
#include "db/Schema.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <cmath>
#include <optional>

namespace kestrune {

namespace {

namespace 票 = schema::票据;
namespace 行 = schema::票据开票数据;
namespace 处 = schema::设置管理处;
namespace 部门 = schema::职能部门new;
namespace 项目 = schema::setupsfxm;

// The margin the grid keeps around a fitted text, in twips.
constexpr double kFitMargin = 90;

// The text of the link cell on item and 小计 rows.
const QString kDetailMark = QStringLiteral("明细");

QString textOf(const QVariant& value)
{
    return value.isNull() ? QString() : value.toString();
}

// "Case When 税额 Is Null Then 金额 Else 金额-税额 End": a line's amount without tax.
QString incomeExpression()
{
    return QStringLiteral("Case When ") + 行::税额 + QStringLiteral(" Is Null Then ") + 行::金额 + QStringLiteral(" Else ")
        + 行::金额 + QStringLiteral("-") + 行::税额 + QStringLiteral(" End");
}

// The columns of the summary query.
namespace query_column {
// The positions follow the Select order of SummaryQuery.
constexpr int Department = 0, ItemCode = 1, ItemName = 2, Amount = 3, Income = 4;
} // namespace query_column

// How many rows of each ticked office in 设置管理处 name each department, by office code,
// then by department code.
using OfficeDepartments = QHash<QString, QHash<QString, int>>;

Result<OfficeDepartments> ReadOfficeDepartments(Connection& connection, const QList<SummaryOffice>& offices)
{
    QStringList codes;
    for (const SummaryOffice& office : offices)
        codes << office.code;
    OfficeDepartments departments;
    const Status read = ReadEachRow(connection, OfficeDepartmentsQuery(connection.dialect(), codes), kReportQueryTimeout,
                                    [&](const ResultSet& rows) {
                                        // Each row adds one, so an office with two rows naming
                                        // department D maps D to 2. A department the office never
                                        // names is absent, and value() later gives 0 for it.
                                        ++departments[textOf(rows.value(0))][textOf(rows.value(1))];
                                    });
    if (!read)
        return read.error();
    return departments;
}

// Amount, tax and income added up over items. An item's tax is its amount less its income,
// and none while its amount is zero: its row then shows no tax.
struct Sums {
    Money amount;
    Money tax;
    Money income;

    void addItem(Money itemAmount, Money itemIncome)
    {
        amount += itemAmount;
        // Example: amount 100 and income 87 add 13 to the tax; amount 0 and income 5 add nothing
        // to the tax but still add 5 to the income.
        if (!itemAmount.isZero())
            tax += itemAmount - itemIncome;
        income += itemIncome;
    }
};

Money times(Money money, qint64 count)
{
    // Works on whole money units. An amount weighted by a count of 2 doubles exactly, with no
    // rounding.
    return Money::fromUnits(money.units() * count);
}

// The row of one charge item of an office, without its serial number. The amount and the
// income show empty when zero, the tax (their difference) with the amount.
TableRow itemRow(const SummaryOffice& office, const QString& itemCode, const QString& itemName, Money amount, Money income)
{
    using namespace summary_column;
    TableRow row;
    row.Kind = RowKind::Data;
    row.set(Office, office.name);
    row.set(Item, itemName);
    // The tax appears only alongside a nonzero amount, which matches Sums::addItem, so the 小计 tax
    // equals the sum of the shown item taxes.
    if (!amount.isZero()) {
        row.setAmount(Amount, amount);
        row.setAmount(Tax, amount - income);
    }
    if (!income.isZero())
        row.setAmount(Income, income);
    row.set(Link, kDetailMark).Fore = kLinkColour;
    row.set(ItemCode, itemCode);
    row.set(OfficeCode, office.code);
    // The keys follow the summary_key order: item code, office code, office name.
    row.Keys = {itemCode, office.code, office.name};
    return row;
}

void setBack(TableRow& row, int first, int last, std::uint32_t bgr)
{
    for (int c = first; c <= last; ++c) {
        // Cells may be shorter than the row's columns, so it is grown before each colour is set.
        if (row.Cells.size() <= c)
            row.Cells.resize(c + 1);
        row.Cells[c].Back = bgr;
    }
}

} // namespace

QString OfficeEntry::text() const
{
    return code + QLatin1Char(' ') + name + QStringLiteral("【") + deptCode + QLatin1Char(' ') + deptName
        + QStringLiteral("】");
}

Query OfficeListQuery(SqlDialect dialect)
{
    QueryBuilder q(dialect);
    // Only offices with no 终止日期 and a matching department appear. Ordering by code length first
    // puts "2" before "10".
    q << QStringLiteral("Select ") << 处::GYD_DH << QStringLiteral(",") << 处::GYD_Name << QStringLiteral(",")
      << 部门::职能部门编号 << QStringLiteral(",") << 部门::职能部门名称 << QStringLiteral(" From ") << 处::表
      << QStringLiteral(" Inner Join ") << 部门::表 << QStringLiteral(" On ") << 处::对应部门代号 << QStringLiteral("=")
      << 部门::职能部门编号 << QStringLiteral(" Where ") << 处::终止日期 << QStringLiteral(" Is Null Order By ")
      << dialect.length(处::GYD_DH) << QStringLiteral(",") << 处::GYD_DH;
    return q.build();
}

Result<QList<OfficeEntry>> ReadOfficeList(Connection& connection)
{
    return ReadRows<OfficeEntry>(connection, OfficeListQuery(connection.dialect()), kListQueryTimeout,
                                 [](const ResultSet& rows) {
                                     return OfficeEntry{textOf(rows.value(0)), textOf(rows.value(1)),
                                                        textOf(rows.value(2)), textOf(rows.value(3))};
                                 });
}

int DesignColumnWidth(const QString& designCaption, const TextMeasure& measure)
{
    // nearbyint rounds in the current rounding mode. The trailing blanks of the caption count
    // toward the width.
    return int(std::nearbyint(measure(designCaption) + kFitMargin));
}

ReportTable DesignedHeaderTable(std::span<const DesignColumn> design, const TextMeasure& measure)
{
    ReportTable table;
    table.setHeaderRowCount(1);
    table.setFixedColumnCount(1);
    QList<TableColumn> columns;
    for (const DesignColumn& d : design) {
        const QString designCaption = QString::fromUtf16(d.caption);
        QString caption = designCaption;
        // Only trailing blanks are removed. A caption made only of blanks, or an empty one,
        // becomes a hidden column of width 0.
        while (caption.endsWith(QLatin1Char(' ')))
            caption.chop(1);
        TableColumn column;
        column.Captions = {caption};
        column.Align = d.align;
        column.Export = d.kind;
        column.Hidden = caption.isEmpty();
        column.Width = column.Hidden ? 0 : DesignColumnWidth(designCaption, measure);
        columns.append(column);
    }
    table.setColumns(columns);
    // Its rows are fitted as they are made (FitColumnsToRow).
    table.setRowsFitText(true);
    return table;
}

ReportTable SummaryTableHeader(const TextMeasure& measure)
{
    // The design captions with the blanks that set each column's first width.
    static const DesignColumn design[summary_column::Count] = {
        {u"序  ", GridAlign::Centre, ExportCellKind::Text},
        {u"管理项目名称      ", GridAlign::Left, ExportCellKind::Text},
        {u"收费项目      ", GridAlign::Left, ExportCellKind::Text},
        {u"金额        ", GridAlign::Right, ExportCellKind::Amount},
        {u"税额        ", GridAlign::Right, ExportCellKind::Amount},
        {u"收入        ", GridAlign::Right, ExportCellKind::Amount},
        {u"操作 ", GridAlign::Centre, ExportCellKind::Text},
        {u"", GridAlign::Left, ExportCellKind::Text},
        {u"", GridAlign::Left, ExportCellKind::Text},
    };
    return DesignedHeaderTable(design, measure);
}

void AppendOfficeLines(QueryBuilder& q)
{
    q << QStringLiteral(" From ") << 票::表 << QStringLiteral(" Inner Join ") << 行::表 << QStringLiteral(" On ") << 票::ID
      << QStringLiteral("=") << 行::票据id << QStringLiteral(" Inner Join ") << 处::表 << QStringLiteral(" On ")
      << 票::开票部门编号 << QStringLiteral("=") << 处::对应部门代号;
}

void AppendOpenAtEnd(QueryBuilder& q, const QDate& start, const QDate& end)
{
    q.dayRange(票::开票日期, start, end);
    q << QStringLiteral(" And (") << 票::收款日期 << QStringLiteral(" >= ");
    // The collection bound starts at the day after `end`, so a bill collected on the end day
    // itself is not open.
    q.dayStart(end.addDays(1));
    q << QStringLiteral(" Or (") << 票::收款日期 << QStringLiteral(" Is Null And ") << 票::预开 << QStringLiteral("=1)) And ")
      << 票::退票日期 << QStringLiteral(" Is Null And ") << 票::作废日期 << QStringLiteral(" Is Null And ") << 票::内换日期
      << QStringLiteral(" Is Null");
}

Query OfficeDepartmentsQuery(SqlDialect dialect, const QStringList& officeCodes)
{
    QueryBuilder q(dialect);
    q << QStringLiteral("Select ") << 处::GYD_DH << QStringLiteral(",") << 处::对应部门代号 << QStringLiteral(" From ")
      << 处::表 << QStringLiteral(" Where ");
    q.inList(处::GYD_DH, officeCodes);
    return q.build();
}

Query SummaryQuery(SqlDialect dialect, const QString& officeCode, const QDate& start, const QDate& end)
{
    QueryBuilder q(dialect);
    q << QStringLiteral("Select ") << 票::开票部门编号 << QStringLiteral(",") << 行::收费项目代号 << QStringLiteral(",")
      << 项目::XM << QStringLiteral(",Sum(") << 行::金额 << QStringLiteral(") As JE,Sum(") << incomeExpression()
      << QStringLiteral(") As SR From ") << 票::表 << QStringLiteral(" Inner Join ") << 行::表 << QStringLiteral(" On ")
      << 票::ID << QStringLiteral("=") << 行::票据id << QStringLiteral(" Left Join ") << 项目::表 << QStringLiteral(" On ")
      << 行::收费项目代号 << QStringLiteral("=") << 项目::dh << QStringLiteral(" Where ") << 票::开票部门编号
      << QStringLiteral(" In (Select ") << 处::对应部门代号 << QStringLiteral(" From ") << 处::表 << QStringLiteral(" Where ")
      << 处::GYD_DH << QStringLiteral("=");
    q.value(officeCode);
    q << QStringLiteral(") And ");
    AppendOpenAtEnd(q, start, end);
    // Ordering by item code and then name keeps every department's row for an item adjacent.
    // readRow relies on this, because it closes an item only when the code or name changes.
    q << QStringLiteral(" Group By ") << 票::开票部门编号 << QStringLiteral(",") << 行::收费项目代号 << QStringLiteral(",")
      << 项目::XM << QStringLiteral(" Order By ") << 行::收费项目代号 << QStringLiteral(",") << 项目::XM << QStringLiteral(",")
      << 票::开票部门编号;
    return q.build();
}

void FitColumnsToRow(ReportTable& table, const TableRow& row, int first, int last, double margin,
                     const TextMeasure& measure)
{
    // Columns past the table's end are skipped. Empty texts never grow a column.
    for (int c = first; c <= last && c < table.columnCount(); ++c) {
        const QString text = row.text(c);
        if (text.isEmpty())
            continue;
        table.growColumnWidth(c, int(std::nearbyint(measure(text) + margin)));
    }
}

Status FillPreInvoiceSummary(Connection& connection, const SummaryInput& in, const TextMeasure& measure,
                            ReportTable& table)
{
    using namespace summary_column;
    table.clearRows();
    // The fit covers columns 0 to 6 only; the hidden code columns 7 and 8 are never widened.
    const auto fit = [&](const TableRow& row) { FitColumnsToRow(table, row, Serial, Link, kFitMargin, measure); };
    // A data row shows its grid row number (the header is row 0), every other row one less.
    const auto serialOf = [&](RowKind kind) { return table.rowCount() + (kind == RowKind::Data ? 1 : 0); };
    const auto setSums = [](TableRow& row, const Sums& sums) {
        row.setAmount(Amount, sums.amount);
        row.setAmount(Tax, sums.tax);
        row.setAmount(Income, sums.income);
    };

    const Result<OfficeDepartments> officeDepartments = ReadOfficeDepartments(connection, in.offices);
    // This failure returns before any row is written, so the table is empty.
    if (!officeDepartments)
        return officeDepartments.error();
    // The 合计 counts the lines of each department once, whichever offices name it.
    Sums totals;
    QSet<QString> totalledDepartments;
    for (const SummaryOffice& office : in.offices) {
        Sums sums;
        // An office with no rows gets an empty hash, so all its lines are weighted by 0.
        const QHash<QString, int> rowsNaming = officeDepartments->value(office.code);
        QSet<QString> departments;
        // The charge item being read: its lines in every department the office's rows name,
        // as often as the rows name it.
        struct PendingItem {
            QString code;
            QString name;
            Money amount;
            Money income;
        };
        std::optional<PendingItem> item;
        const auto appendItem = [&] {
            TableRow row = itemRow(office, item->code, item->name, item->amount, item->income);
            row.set(Serial, QString::number(serialOf(RowKind::Data)));
            sums.addItem(item->amount, item->income);
            fit(row);
            table.appendRow(std::move(row));
        };
        const auto readRow = [&](const ResultSet& rows) {
            namespace col = query_column;
            const QString code = textOf(rows.value(col::ItemCode));
            const QString name = textOf(rows.value(col::ItemName));
            // A change of code or name closes the pending item. A NULL name, for an item not set
            // up, counts as its own name.
            if (item && (item->code != code || item->name != name)) {
                appendItem();
                item.reset();
            }
            if (!item)
                item = PendingItem{code, name, {}, {}};
            const Money amount = Money::fromVariant(rows.value(col::Amount));
            const Money income = Money::fromVariant(rows.value(col::Income));
            const QString department = textOf(rows.value(col::Department));
            // Each department's lines count once for every office row that names it.
            item->amount += times(amount, rowsNaming.value(department));
            item->income += times(income, rowsNaming.value(department));
            // A department already totalled by an earlier office is skipped. If offices A and B
            // both name D, D's lines enter the 合计 only through A, while B's item rows still show
            // them. The amounts are added unweighted.
            if (!totalledDepartments.contains(department)) {
                departments.insert(department);
                totals.addItem(amount, income);
            }
        };
        const Status read = ReadEachRow(connection, SummaryQuery(connection.dialect(), office.code, in.start, in.end),
                                        kReportQueryTimeout, readRow);
        if (!read)
            return read.error();
        // The last item of the office has no following row to close it, so it is appended here.
        if (item)
            appendItem();
        // The departments join the set only after the whole office is read, so every item line of
        // a department within that office reaches the 合计.
        totalledDepartments.unite(departments);

        // This also covers an office with no lines at all. Item rows whose amounts cancel to zero
        // stay, and the name-only row follows them.
        if (sums.amount.isZero()) {
            TableRow nameOnly;
            nameOnly.Kind = RowKind::NameOnly;
            nameOnly.set(Serial, QString::number(serialOf(RowKind::NameOnly)));
            nameOnly.set(Office, office.name);
            table.appendRow(std::move(nameOnly));
        }
        TableRow subtotal;
        subtotal.Kind = RowKind::Subtotal;
        subtotal.set(Serial, QString::number(serialOf(RowKind::Subtotal)));
        subtotal.set(Office, QStringLiteral("小计"));
        setSums(subtotal, sums);
        subtotal.set(Link, kDetailMark).Fore = kLinkColour;
        subtotal.set(OfficeCode, office.code);
        // The empty item key marks the drill-down of a 小计 row as covering every item of the
        // office.
        subtotal.Keys = {QString(), office.code, office.name};
        // Columns 1 to 6 take the subtotal colour; the serial and hidden columns do not.
        setBack(subtotal, Office, Link, kSubtotalColour);
        fit(subtotal);
        table.appendRow(std::move(subtotal));
    }

    // The 合计 row is appended even when no office was ticked; it then shows zero sums.
    TableRow total;
    total.Kind = RowKind::Total;
    total.set(Serial, QString::number(serialOf(RowKind::Total)));
    total.set(Office, QStringLiteral("合计"));
    setSums(total, totals);
    setBack(total, Office, Link, kTotalColour);
    fit(total);
    table.appendRow(std::move(total));
    return {};
}

} // namespace kestrune
