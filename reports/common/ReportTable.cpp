#include "reports/common/ReportTable.h"

#include "reports/common/LeadingNumber.h"

#include <algorithm>

namespace kestrune {

TableCell& TableRow::set(int col, const QString& text)
{
    if (Cells.size() <= col)
        Cells.resize(col + 1);
    TableCell& cell = Cells[col];
    cell.Text = text;
    cell.Given = true;
    return cell;
}

TableCell& TableRow::setAmount(int col, Money amount)
{
    TableCell& cell = set(col, amount.toString());
    cell.Amount = amount;
    return cell;
}

ReportTable::ReportTable() = default;

void ReportTable::setColumns(QList<TableColumn> columns)
{
    mColumns = std::move(columns);
}

void ReportTable::appendColumn(TableColumn column)
{
    mColumns.append(std::move(column));
}

void ReportTable::growColumnWidth(int col, int twips)
{
    if (col < 0 || col >= columnCount() || mColumns[col].Hidden)
        return;
    mColumns[col].Width = std::max(mColumns[col].Width, twips);
}

void ReportTable::setColumnWidth(int col, int twips)
{
    if (col >= 0 && col < columnCount())
        mColumns[col].Width = twips;
}

QString ReportTable::caption(int headerRow, int col) const
{
    if (col < 0 || col >= columnCount())
        return QString();
    return mColumns[col].Captions.value(headerRow);
}

QList<CellSpan> ReportTable::headerSpans() const
{
    if (mHeaderRows != 2)
        return {};
    QList<HeaderColumn> header;
    header.reserve(mColumns.size());
    for (const TableColumn& c : mColumns) {
        // One caption over both rows is one cell down, as the grid merges its own header.
        const bool single = c.Single || c.Captions.value(0) == c.Captions.value(1);
        header.append({c.Captions.value(0), c.Captions.value(1), c.Width, single, c.HeaderAlign, c.Group});
    }
    return ComputeHeaderSpans(header);
}

int ReportTable::rowCount() const
{
    return mSource ? mSource->count() : int(mRows.size());
}

TableRow ReportTable::row(int index) const
{
    if (index < 0 || index >= rowCount())
        return TableRow();
    return mSource ? mSource->row(index) : mRows[index];
}

void ReportTable::holdRows()
{
    if (!mSource)
        return;
    const std::shared_ptr<const TableRowSource> source = std::move(mSource);
    mSource.reset();
    mRows.clear();
    mRows.reserve(source->count());
    for (int i = 0; i < source->count(); ++i)
        mRows.append(source->row(i));
}

void ReportTable::appendRow(TableRow row)
{
    holdRows();
    mRows.append(std::move(row));
}

TableRow& ReportTable::rowAt(int index)
{
    holdRows();
    return mRows[index];
}

void ReportTable::clearRows()
{
    mSource.reset();
    mRows.clear();
}

void ReportTable::setRowSource(std::shared_ptr<const TableRowSource> source)
{
    mRows.clear();
    mSource = std::move(source);
}

TableColumn TableColumnFrom(const HeaderColumn& column)
{
    TableColumn c;
    c.Captions = {column.Title, column.Caption};
    c.Width = column.Width;
    c.HeaderAlign = column.Align;
    c.Single = column.Single;
    c.Group = column.Group;
    return c;
}

Money LeadingMoney(QStringView text)
{
    const QString number = LeadingNumberText(text);
    if (number.isEmpty())
        return Money();
    return Money::parse(number).value_or(Money());
}

} // namespace kestrune
