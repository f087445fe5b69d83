#include "reports/common/ReportTable.h"

#include "ports/TextWidth.h"

#include <algorithm>
#include <cmath>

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

QList<int> FittingColumnWidths(const ReportTable& table, const QList<TableRow>& rows, const QFont& font)
{
    const TextWidthPort& measure = textWidth();
    const auto needed = [&](const QString& text) {
        return int(std::ceil(measure.widthTwips(text, font))) + kCellTextMarginTwips;
    };
    const auto fits = [&](int col) {
        const TableColumn& column = table.column(col);
        return !column.Hidden && column.TallRowHeight == 0;
    };

    QList<int> widths;
    widths.reserve(table.columnCount());
    for (const TableColumn& column : table.columns())
        widths.append(column.Hidden ? 0 : column.Width);

    for (const TableRow& row : rows) {
        for (int c = 0; c < table.columnCount() && c < row.Cells.size(); ++c) {
            const QString& text = row.Cells[c].Text;
            if (!text.isEmpty() && fits(c))
                widths[c] = std::max(widths[c], needed(text));
        }
    }

    // Header captions, those outside merged cells first; a merged caption then needs the
    // width of the columns it spans together.
    const QList<CellSpan> spans = table.headerSpans();
    QList<QList<bool>> merged(table.headerRowCount(), QList<bool>(table.columnCount(), false));
    for (const CellSpan& span : spans) {
        for (int r = span.Row; r < span.Row + span.RowSpan && r < table.headerRowCount(); ++r) {
            for (int c = span.Col; c < span.Col + span.ColSpan && c < table.columnCount(); ++c)
                merged[r][c] = true;
        }
    }
    for (int h = 0; h < table.headerRowCount(); ++h) {
        for (int c = 0; c < table.columnCount(); ++c) {
            const QString caption = table.caption(h, c);
            if (!merged[h][c] && !caption.isEmpty() && fits(c))
                widths[c] = std::max(widths[c], needed(caption));
        }
    }
    for (const CellSpan& span : spans) {
        const QString caption = table.caption(span.Row, span.Col);
        if (caption.isEmpty())
            continue;
        int last = -1;
        int spanned = 0;
        for (int c = span.Col; c < span.Col + span.ColSpan && c < table.columnCount(); ++c) {
            if (!fits(c))
                continue;
            last = c;
            spanned += widths[c];
        }
        if (last >= 0)
            widths[last] += std::max(needed(caption) - spanned, 0);
    }
    return widths;
}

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

} // namespace kestrune
