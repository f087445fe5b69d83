/*
 * Builds the drill-down table behind one pre-issued summary row. DetailTableHeader lays out the
 * header from design captions. DetailQuery selects the invoice lines of one office, and of one
 * charge item when one is given, with the summary's open-at-end conditions. FillPreInvoiceDetail
 * reads each line into a row, widens the columns to fit it, and appends a 合计 row. FormatPeriods
 * condenses each 摘要 list. It relies on CompressPeriodRun, which uses PeriodIndex to turn yyyymm
 * pieces into month counts, so consecutive months join into one run.
 */
#include "reports/summary/PreInvoiceDetail.h"

#include "db/RowReader.h"
#include "db/Schema.h"
#include "reports/common/Days.h"

#include <cmath>

namespace kestrune {

namespace {

namespace 票 = schema::票据;
namespace 行 = schema::票据开票数据;
namespace 处 = schema::设置管理处;

// The margin the detail grid keeps around a fitted text, in twips.
constexpr double kFitMargin = 95;

QString textOf(const QVariant& value)
{
    return value.isNull() ? QString() : value.toString();
}

// A text that holds a number, as C's strtod reads it (blanks around it allowed).
std::optional<double> numberOf(const QString& piece)
{
    bool ok = false;
    const double value = piece.trimmed().toDouble(&ok);
    // Infinities and NaN are rejected, so PeriodIndex always rounds and range-checks a finite
    // number.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

ReportTable DetailTableHeader(const TextMeasure& measure)
{
    // The design captions with the blanks that set each column's first width.
    static const DesignColumn design[detail_column::Count] = {
        {u"序    ", GridAlign::Centre, ExportCellKind::Text},
        {u"票据簿编号", GridAlign::Left, ExportCellKind::ForcedText},
        {u"票据号码  ", GridAlign::Left, ExportCellKind::ForcedText},
        {u"付款人                    ", GridAlign::Left, ExportCellKind::Text},
        {u"收费项目          ", GridAlign::Left, ExportCellKind::Text},
        {u"摘    要                              ", GridAlign::Left, ExportCellKind::Text},
        {u"金额         ", GridAlign::Right, ExportCellKind::Amount},
        {u"税额         ", GridAlign::Right, ExportCellKind::Amount},
        {u"收入         ", GridAlign::Right, ExportCellKind::Amount},
        {u"收款日期        ", GridAlign::Left, ExportCellKind::Date},
        {u"收款人    ", GridAlign::Left, ExportCellKind::Text},
        {u"开票人    ", GridAlign::Left, ExportCellKind::Text},
        {u"开票日期        ", GridAlign::Left, ExportCellKind::Date},
        {u"", GridAlign::Left, ExportCellKind::Text},
    };
    // Widths come from the whole design caption, trailing blanks included, so wider captions give
    // wider starting columns.
    ReportTable table = DesignedHeaderTable(design, measure);
    // The bill book and bill numbers, and the 合计 label among them, are kept as text with
    // the sheet's default alignment.
    QList<TableColumn> columns = table.columns();
    for (int c : {detail_column::Slip, detail_column::Number})
        columns[c].ExportAlign = GridAlign::General;
    table.setColumns(std::move(columns));
    return table;
}

Query DetailQuery(SqlDialect dialect, const DetailInput& in)
{
    QueryBuilder q(dialect);
    // The SR column is the income. With 金额 100 and 税额 13 it is 87; with 税额 NULL it is the full
    // 100.
    q << QStringLiteral("Select ") << 票::入库单编号 << QStringLiteral(",") << 票::票据编号 << QStringLiteral(",")
      << 票::付款人 << QStringLiteral(",") << 行::项目 << QStringLiteral(",") << 行::摘要 << QStringLiteral(",") << 行::金额
      << QStringLiteral(",Case When ") << 行::税额 << QStringLiteral(" Is Null Then ") << 行::金额 << QStringLiteral(" Else ")
      << 行::金额 << QStringLiteral("-") << 行::税额 << QStringLiteral(" End As SR,") << 票::收款日期 << QStringLiteral(",")
      << 票::收款人 << QStringLiteral(",") << 票::开票人 << QStringLiteral(",") << 票::开票日期;
    AppendOfficeLines(q);
    q << QStringLiteral(" Where ") << 处::GYD_DH << QStringLiteral("=");
    q.value(in.officeCode);
    q << QStringLiteral(" And ");
    // AppendOpenAtEnd supplies the date range and the open, not-refunded and not-voided conditions
    // shared with the summary.
    AppendOpenAtEnd(q, in.start, in.end);
    // Without an item code, as for a 小计 row, every charge item of the office is listed.
    if (in.itemCode) {
        q << QStringLiteral(" And ") << 行::收费项目代号 << QStringLiteral("=");
        q.value(*in.itemCode);
    }
    q << QStringLiteral(" Order By ") << 票::入库单编号 << QStringLiteral(",") << 票::票据编号 << QStringLiteral(",")
      << 票::付款人;
    return q.build();
}

Status FillPreInvoiceDetail(Connection& connection, const DetailInput& in, const TextMeasure& measure,
                            ReportTable& table)
{
    using namespace detail_column;
    table.clearRows();
    // totals[0], [1] and [2] follow the column order Amount, Tax, Income (6, 7, 8), so the loop
    // below can write them as Amount + k.
    Money totals[3];
    const auto readRow = [&](const ResultSet& rows) {
        TableRow row;
        // rowCount is read before the append, so the first line gets serial 1.
        row.set(Serial, QString::number(table.rowCount() + 1));
        row.set(Slip, textOf(rows.value(0)));
        row.set(Number, textOf(rows.value(1)));
        row.set(Payer, textOf(rows.value(2)));
        row.set(Item, textOf(rows.value(3)));
        row.set(Periods, FormatPeriods(rows.value(4)));
        const QVariant amount = rows.value(5);
        const QVariant income = rows.value(6);
        if (!amount.isNull())
            row.setAmount(Amount, Money::fromVariant(amount));
        if (!income.isNull())
            row.setAmount(Income, Money::fromVariant(income));
        // The tax shown is the amount less the income as shown (an empty cell counts 0).
        const Money tax = Money::fromVariant(amount) - Money::fromVariant(income);
        // With amount 100 and income 87 the cell shows 13. The tax cell is set even when both
        // amounts are NULL.
        row.setAmount(Tax, tax);
        totals[0] += Money::fromVariant(amount);
        totals[1] += tax;
        totals[2] += Money::fromVariant(income);
        row.set(Collected, ReadDayText(rows.value(7)));
        row.set(Collector, textOf(rows.value(8)));
        row.set(Issuer, textOf(rows.value(9)));
        row.set(Issued, ReadDayText(rows.value(10)));
        // Columns 1 to 12 are fitted. Column 0 and the hidden spare column keep their header
        // widths.
        FitColumnsToRow(table, row, Slip, Issued, kFitMargin, measure);
        table.appendRow(std::move(row));
    };
    const Status read = ReadEachRow(connection, DetailQuery(connection.dialect(), in), kReportQueryTimeout, readRow);
    if (!read) {
        // Lines appended before the failure are removed as well.
        table.clearRows();
        return read.error();
    }
    // With no lines, no 合计 row is added and the table stays empty.
    if (table.rowCount() > 0) {
        TableRow total;
        total.Kind = RowKind::Total;
        total.set(Slip, QStringLiteral("合计"));
        for (int k = 0; k < 3; ++k)
            total.setAmount(Amount + k, totals[k]);
        // Cells is resized so columns 1 to 13 all exist and take the total colour, even where the
        // row set no text.
        for (int c = Slip; c < Count; ++c) {
            if (total.Cells.size() <= c)
                total.Cells.resize(c + 1);
            total.Cells[c].Back = kTotalColour;
        }
        table.appendRow(std::move(total));
    }
    return {};
}

std::optional<int> PeriodIndex(const QString& piece)
{
    const std::optional<double> number = numberOf(piece);
    if (!number)
        return std::nullopt;
    const double whole = std::round(*number); // halves away from zero
    // Only values up to six digits pass, so each one splits into a year of at most four digits and
    // two month digits.
    if (whole < 0 || whole > 999999)
        return std::nullopt;
    const int value = int(whole);
    const int year = value / 100;
    const int month = value % 100;
    // Written with six digits, 1 is 000001: month 01 of the year 0000, a period as any other.
    if (month < 1 || month > 12)
        return std::nullopt;
    // Example: 202403 gives year 2024 and month 3, so 2024*12 + 2 = 24290. Consecutive months
    // therefore differ by exactly 1, across year ends too.
    return year * 12 + month - 1;
}

QString CompressPeriodRun(int& position, const QStringList& pieces)
{
    if (position < 0 || position >= pieces.size())
        return QString();
    const QString& first = pieces[position];
    std::optional<int> last = PeriodIndex(first);
    if (!last)
        return first;
    QString lastText = first;
    int lastPosition = position;
    for (int k = position + 1; k < pieces.size(); ++k) {
        const std::optional<int> period = PeriodIndex(pieces[k]);
        if (!period)
            break;
        const int distance = *period - *last;
        if (distance == 1) {
            last = period;
            lastText = pieces[k];
        } else if (distance != 0) {
            break;
        }
        lastPosition = k;
    }
    position = lastPosition;
    // A run of one month repeated, such as 202401,202401, covers both pieces yet prints only
    // "202401".
    return lastText == first ? first : first + QLatin1Char('-') + lastText;
}

QString FormatPeriods(const QVariant& summary)
{
    if (summary.isNull())
        return QString();
    const QString text = summary.toString();
    if (!text.contains(QLatin1Char(',')))
        return QLatin1Char('[') + text + QLatin1Char(']');
    QStringList pieces = text.split(QLatin1Char(','));
    // Only one empty piece after a final comma is dropped; empty pieces inside the list become
    // "[]" elements.
    if (pieces.last().isEmpty())
        pieces.removeLast();
    QStringList elements;
    for (int position = 0; position < pieces.size(); ++position)
        elements << QLatin1Char('[') + CompressPeriodRun(position, pieces) + QLatin1Char(']');
    return elements.join(QLatin1Char(','));
}

} // namespace kestrune
