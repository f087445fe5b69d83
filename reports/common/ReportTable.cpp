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

namespace {

// The widths of a table's columns while they are fitted to texts in a font: they start at
// the columns' own widths and only grow.
class ColumnFitting {
public:
    ColumnFitting(const ReportTable& table, const QFont& font, int textLimit)
        : mTable(table)
        , mFont(font)
        , mTextLimit(textLimit)
        , mTextNeeds(table.columnCount(), 0)
    {
        mWidths.reserve(table.columnCount());
        for (int c = 0; c < table.columnCount(); ++c) {
            const TableColumn& column = table.column(c);
            int width = column.Hidden ? 0 : column.Width;
            // A width the rows' own fitting gave is a text's width, and as limited.
            if (table.rowsFitText() && limited() && fitsItsTexts(c))
                width = std::min(width, mTextLimit);
            mWidths.append(width);
        }
    }

    // Figures widen their column as far as they need; texts widen it up to the limit, and
    // not at all when the rows' own fitting widened it.
    void fitBodyTexts(const QList<TableRow>& rows)
    {
        for (const TableRow& row : rows) {
            for (int c = 0; c < mTable.columnCount() && c < row.Cells.size(); ++c) {
                const TableCell& cell = row.Cells[c];
                if (cell.Text.isEmpty() || !fitsItsTexts(c))
                    continue;
                const int need = needed(cell.Text);
                if (IsFigureCell(mTable.column(c), cell)) {
                    mWidths[c] = std::max(mWidths[c], need);
                } else {
                    mTextNeeds[c] = std::max(mTextNeeds[c], need);
                    if (!mTable.rowsFitText())
                        mWidths[c] = std::max(mWidths[c], limitedTextWidth(need));
                }
            }
        }
    }

    // The header captions that stand in a cell of their own widen their column as a text
    // does, where the column lets its captions widen it.
    void fitOwnCaptions(const QList<CellSpan>& spans)
    {
        const int headerRows = mTable.headerRowCount();
        const int count = mTable.columnCount();
        QList<QList<bool>> merged(headerRows, QList<bool>(count, false));
        for (const CellSpan& span : spans) {
            for (int r = span.Row; r < span.Row + span.RowSpan && r < headerRows; ++r) {
                for (int c = span.Col; c < span.Col + span.ColSpan && c < count; ++c)
                    merged[r][c] = true;
            }
        }
        for (int h = 0; h < headerRows; ++h) {
            for (int c = 0; c < count; ++c) {
                const QString caption = mTable.caption(h, c);
                if (merged[h][c] || caption.isEmpty() || !fitsItsTexts(c))
                    continue;
                const int need = needed(caption);
                mTextNeeds[c] = std::max(mTextNeeds[c], need);
                if (mTable.column(c).CaptionWidens && !mTable.rowsFitText())
                    mWidths[c] = std::max(mWidths[c], limitedTextWidth(need));
            }
        }
    }

    // A merged caption needs the width of the columns it spans together: the last of them
    // grows by what it lacks, by no more than the limit; a caption still cut shows whole in
    // its tooltip.
    void fitSpannedCaptions(const QList<CellSpan>& spans)
    {
        for (const CellSpan& span : spans) {
            const QString caption = mTable.caption(span.Row, span.Col);
            if (caption.isEmpty())
                continue;
            int last = -1;
            int spanned = 0;
            for (int c = span.Col; c < span.Col + span.ColSpan && c < mTable.columnCount(); ++c) {
                if (!fitsItsTexts(c))
                    continue;
                last = c;
                spanned += mWidths[c];
            }
            if (last >= 0)
                mWidths[last] += limitedTextWidth(std::max(needed(caption) - spanned, 0));
        }
    }

    const QList<int>& widths() const { return mWidths; }

    // Per column, whether a text or caption of it needs more than its width.
    QList<bool> textCut() const
    {
        QList<bool> cut;
        for (int c = 0; c < mTable.columnCount(); ++c)
            cut.append(fitsItsTexts(c) && mTextNeeds[c] > mWidths[c]);
        return cut;
    }

private:
    bool limited() const { return mTextLimit > 0; }
    int limitedTextWidth(int need) const { return limited() ? std::min(need, mTextLimit) : need; }
    int needed(const QString& text) const
    {
        return int(std::ceil(textWidth().widthTwips(text, mFont))) + kCellTextMarginTwips;
    }
    // Hidden columns keep their width, and columns whose rows grow taller to wrap a long
    // text keep theirs.
    bool fitsItsTexts(int col) const
    {
        const TableColumn& column = mTable.column(col);
        return !column.Hidden && column.TallRowHeight == 0;
    }

    const ReportTable& mTable;
    const QFont& mFont;
    int mTextLimit;
    QList<int> mWidths;
    QList<int> mTextNeeds; // the widest text or caption of each column
};

} // namespace

QList<int> FittingColumnWidths(const ReportTable& table, const QList<TableRow>& rows, const QFont& font, int textLimit,
                               QList<bool>* textCut)
{
    ColumnFitting fitting(table, font, textLimit);
    fitting.fitBodyTexts(rows);
    const QList<CellSpan> spans = table.headerSpans();
    fitting.fitOwnCaptions(spans);
    fitting.fitSpannedCaptions(spans);
    if (textCut)
        *textCut = fitting.textCut();
    return fitting.widths();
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
