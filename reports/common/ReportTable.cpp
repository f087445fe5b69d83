#include "reports/common/ReportTable.h"

#include "ports/TextWidth.h"

#include <QDate>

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

namespace {

// Sign, digits, at most one decimal point: a number as it is written in a cell.
bool isNumberText(QStringView text)
{
    qsizetype i = text.startsWith(u'-') || text.startsWith(u'+') ? 1 : 0;
    bool digit = false;
    bool point = false;
    for (; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (ch == u'.' && !point)
            point = true;
        else if (ch >= u'0' && ch <= u'9')
            digit = true;
        else
            return false;
    }
    return digit;
}

bool isDateText(const QString& text)
{
    return text.size() == 10 && text[4] == u'-' && text[7] == u'-'
        && QDate::fromString(text, QStringLiteral("yyyy-MM-dd")).isValid();
}

} // namespace

bool IsFigureCell(const TableColumn& column, const TableCell& cell)
{
    if (cell.Amount)
        return true;
    switch (cell.Export ? *cell.Export : column.Export) {
    case ExportCellKind::Serial:
    case ExportCellKind::Amount:
    case ExportCellKind::Date:
        return true;
    case ExportCellKind::Text:
    case ExportCellKind::ForcedText:
        break;
    }
    return isNumberText(cell.Text) || isDateText(cell.Text);
}

QList<int> FittingColumnWidths(const ReportTable& table, const QList<TableRow>& rows, const QFont& font, int textLimit,
                               QList<bool>* textCut)
{
    const TextWidthPort& measure = textWidth();
    const auto needed = [&](const QString& text) {
        return int(std::ceil(measure.widthTwips(text, font))) + kCellTextMarginTwips;
    };
    const auto fits = [&](int col) {
        const TableColumn& column = table.column(col);
        return !column.Hidden && column.TallRowHeight == 0;
    };
    const int count = table.columnCount();
    const bool limited = textLimit > 0;
    // Texts widen a column only up to the limit; figures as far as they need.
    const auto textWidthFor = [&](int need) { return limited ? std::min(need, textLimit) : need; };

    QList<int> widths;
    widths.reserve(count);
    for (int c = 0; c < count; ++c) {
        const TableColumn& column = table.column(c);
        int width = column.Hidden ? 0 : column.Width;
        // A width the rows' own fitting gave is a text's width, and as limited.
        if (table.rowsFitText() && limited && fits(c))
            width = std::min(width, textLimit);
        widths.append(width);
    }
    QList<int> textNeeds(count, 0);

    for (const TableRow& row : rows) {
        for (int c = 0; c < count && c < row.Cells.size(); ++c) {
            const TableCell& cell = row.Cells[c];
            if (cell.Text.isEmpty() || !fits(c))
                continue;
            const int need = needed(cell.Text);
            if (IsFigureCell(table.column(c), cell)) {
                widths[c] = std::max(widths[c], need);
            } else {
                textNeeds[c] = std::max(textNeeds[c], need);
                if (!table.rowsFitText())
                    widths[c] = std::max(widths[c], textWidthFor(need));
            }
        }
    }

    // Header captions, those outside merged cells first; a merged caption then needs the
    // width of the columns it spans together.
    const QList<CellSpan> spans = table.headerSpans();
    QList<QList<bool>> merged(table.headerRowCount(), QList<bool>(count, false));
    for (const CellSpan& span : spans) {
        for (int r = span.Row; r < span.Row + span.RowSpan && r < table.headerRowCount(); ++r) {
            for (int c = span.Col; c < span.Col + span.ColSpan && c < count; ++c)
                merged[r][c] = true;
        }
    }
    for (int h = 0; h < table.headerRowCount(); ++h) {
        for (int c = 0; c < count; ++c) {
            const QString caption = table.caption(h, c);
            if (merged[h][c] || caption.isEmpty() || !fits(c))
                continue;
            const int need = needed(caption);
            textNeeds[c] = std::max(textNeeds[c], need);
            if (table.column(c).CaptionWidens && !table.rowsFitText())
                widths[c] = std::max(widths[c], textWidthFor(need));
        }
    }
    for (const CellSpan& span : spans) {
        const QString caption = table.caption(span.Row, span.Col);
        if (caption.isEmpty())
            continue;
        int last = -1;
        int spanned = 0;
        for (int c = span.Col; c < span.Col + span.ColSpan && c < count; ++c) {
            if (!fits(c))
                continue;
            last = c;
            spanned += widths[c];
        }
        // Together the columns grow by what the caption lacks, by no more than the limit;
        // a caption still cut shows whole in its tooltip.
        if (last >= 0)
            widths[last] += textWidthFor(std::max(needed(caption) - spanned, 0));
    }
    if (textCut) {
        textCut->clear();
        for (int c = 0; c < count; ++c)
            textCut->append(fits(c) && textNeeds[c] > widths[c]);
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
