#include "ports/TextWidth.h"
#include "reports/common/windows/ReportGrid.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kestrune {

namespace {

// Hides the grid while rows are written; shows it again however the writing ends.
class HiddenWhileWriting {
public:
    explicit HiddenWhileWriting(QWidget& grid)
        : mGrid(grid)
        , mWasVisible(!grid.isHidden())
    {
        mGrid.hide();
    }
    ~HiddenWhileWriting()
    {
        if (mWasVisible)
            mGrid.show();
    }
    HiddenWhileWriting(const HiddenWhileWriting&) = delete;
    HiddenWhileWriting& operator=(const HiddenWhileWriting&) = delete;

private:
    QWidget& mGrid;
    bool mWasVisible;
};

} // namespace

bool ReportGrid::showsTableHeader(const ReportTable& table) const
{
    const int headerRows = table.headerRowCount();
    if (columnCount() != table.columnCount() || fixedRows() != headerRows || rowCount() < headerRows
        || fixedCols() != std::min(table.fixedColumnCount(), table.columnCount()))
        return false;
    for (int c = 0; c < table.columnCount(); ++c) {
        const TableColumn& column = table.column(c);
        // A column may have grown to fit what it showed, never shrunk.
        const bool wideEnough = column.Hidden ? colWidth(c) == 0 : colWidth(c) >= column.Width;
        if (!wideEnough || fixedAlignment(c) != column.HeaderAlign
            || colAlignment(c) != column.Align)
            return false;
        for (int h = 0; h < headerRows; ++h) {
            if (text(h, c) != column.Captions.value(h))
                return false;
        }
    }
    QList<CellSpan> headerSpans;
    for (const CellSpan& span : mSpans) {
        if (span.Row < headerRows)
            headerSpans.append(span);
    }
    return headerSpans == table.headerSpans();
}

void ReportGrid::showTableHeader(const ReportTable& table)
{
    const int headerRows = table.headerRowCount();
    const int count = table.columnCount();
    // Start from fresh rows and columns, so nothing of an earlier report or header stays.
    setRowCount(0);
    setColumnCount(0);
    setColumnCount(count);
    setRowCount(headerRows);
    setFixedRows(headerRows);
    setFixedCols(std::min(table.fixedColumnCount(), count));
    for (int c = 0; c < count; ++c) {
        const TableColumn& column = table.column(c);
        setFixedAlignment(c, column.HeaderAlign);
        setColAlignment(c, column.Align);
        for (int h = 0; h < headerRows; ++h)
            setText(h, c, column.Captions.value(h));
        // The rows' own fitting widened the column for its texts: as limited as the grid's.
        const int limit = textWidthLimit();
        const bool limited = table.rowsFitText() && limit > 0 && column.TallRowHeight == 0;
        setColWidth(c, column.Hidden ? 0 : limited ? std::min(column.Width, limit) : column.Width);
    }
    setHeaderSpans(table.headerSpans());
    showCaptionTips(table);
}

int ReportGrid::textWidthLimit() const
{
    const int visible = maximumViewportSize().width();
    return visible > 0 ? int(PixelsToTwips(visible, dpiX()) / 2) : 0;
}

bool ReportGrid::textFits(const QString& text, int widthTwips) const
{
    return int(std::ceil(textWidth().widthTwips(text, font()))) + kCellTextMarginTwips <= widthTwips;
}

void ReportGrid::showCaptionTips(const ReportTable& table)
{
    const int headerRows = std::min(table.headerRowCount(), rowCount());
    for (int h = 0; h < headerRows; ++h) {
        for (int c = 0; c < table.columnCount(); ++c) {
            QTableWidgetItem* cell = item(h, c);
            const QString caption = table.caption(h, c);
            if (!cell || caption.isEmpty() || table.column(c).Hidden)
                continue;
            // A merged caption has the width of the columns it covers; the cells it covers
            // beyond its first show nothing of their own.
            int width = colWidth(c);
            bool covered = false;
            for (const CellSpan& span : mSpans) {
                if (h < span.Row || h >= span.Row + span.RowSpan || c < span.Col || c >= span.Col + span.ColSpan)
                    continue;
                if (h != span.Row || c != span.Col) {
                    covered = true;
                    break;
                }
                width = 0;
                for (int k = span.Col; k < span.Col + span.ColSpan; ++k)
                    width += colWidth(k);
            }
            if (covered)
                continue;
            cell->setToolTip(textFits(caption, width) ? QString() : caption);
        }
    }
}

int ReportGrid::showTable(const ReportTable& table, int first, int count)
{
    HiddenWhileWriting hidden(*this);
    const int headerRows = table.headerRowCount();
    // A page of the table already on view keeps its header (and the grid its scroll
    // position); only the body rows are replaced.
    if (showsTableHeader(table))
        setRowCount(headerRows);
    else
        showTableHeader(table);
    first = std::max(first, 0);
    const int available = std::max(table.rowCount() - first, 0);
    const int shown = count < 0 ? available : std::min(count, available);
    setRowCount(headerRows + shown);
    setWordWrap(table.wordWrap());

    QList<TableRow> rows;
    rows.reserve(shown);
    for (int k = 0; k < shown; ++k)
        rows.append(table.row(first + k));
    // No figure is cut: a column that is too narrow for a number or date of these rows is
    // as wide as the widest of them. For its header and its texts it grows as well, up to
    // half the grid's visible width; a text cut there shows whole in its tooltip.
    QList<bool> textCut;
    const QList<int> widths = FittingColumnWidths(table, rows, font(), textWidthLimit(), &textCut);
    for (int c = 0; c < table.columnCount(); ++c) {
        if (colWidth(c) != widths[c])
            setColWidth(c, widths[c]);
    }
    showCaptionTips(table);
    if (shown == 0) {
        keepSpans(table.headerSpans());
        return 0;
    }

    bool wrap = table.wordWrap();

    for (int k = 0; k < shown; ++k) {
        const TableRow& row = rows[k];
        const int r = headerRows + k;
        wrap = wrap || row.Wrap;
        int height = row.Height;
        for (int c = 0; c < table.columnCount(); ++c) {
            const TableCell* cell = row.cell(c);
            if (!cell)
                continue;
            const auto back = cell->Back ? cell->Back : row.Back;
            // The new rows hold no cells: an empty cell with nothing of its own stays so.
            if (cell->Text.isEmpty() && !cell->Align && !back && !cell->Fore)
                continue;
            if (cell->Align)
                setCellAlignment(r, c, *cell->Align);
            setText(r, c, cell->Text);
            if (back)
                setCellBackColor(r, c, fromBgr(*back));
            if (cell->Fore)
                setCellForeColor(r, c, fromBgr(*cell->Fore));
            const int tall = table.column(c).TallRowHeight;
            if (tall > 0 && !cell->Text.isEmpty() && textWidth().widthTwips(cell->Text, font()) > colWidth(c))
                height = std::max(height, tall);
        }
        if (row.Back) {
            for (int c = int(row.Cells.size()); c < table.columnCount(); ++c)
                setCellBackColor(r, c, fromBgr(*row.Back));
        }
        if (height > 0)
            setRowHeight(r, height);
    }
    setWordWrap(wrap);

    // Only the columns where some text was cut are measured again, cell by cell.
    for (int c = 0; c < table.columnCount(); ++c) {
        if (!textCut.value(c))
            continue;
        for (int k = 0; k < shown; ++k) {
            const TableCell* cell = rows[k].cell(c);
            if (cell && !cell->Text.isEmpty() && !IsFigureCell(table.column(c), *cell) && !textFits(cell->Text, colWidth(c)))
                ensureItem(headerRows + k, c)->setToolTip(cell->Text);
        }
    }

    // Equal adjacent texts merge down in the columns that ask for it.
    QList<CellSpan> spans = table.headerSpans();
    for (int c = 0; c < table.columnCount(); ++c) {
        if (!table.column(c).MergeEqualBody)
            continue;
        for (int k = 0; k < shown;) {
            const QString text = rows[k].text(c);
            int end = k + 1;
            while (end < shown && !text.isEmpty() && rows[end].text(c) == text)
                ++end;
            if (end - k > 1)
                spans.append({headerRows + k, c, end - k, 1});
            k = end;
        }
    }
    keepSpans(spans);
    return shown;
}

int ReportGrid::showTable(ReportTable& table, int first, int count)
{
    const int shown = showTable(std::as_const(table), first, count);
    // The table keeps the widths its texts needed, so that its workbook is as wide.
    for (int c = 0; c < table.columnCount(); ++c)
        table.growColumnWidth(c, colWidth(c));
    return shown;
}

void ReportGrid::keepSpans(const QList<CellSpan>& spans)
{
    // The header's spans outlive a change of the body rows; body spans do not.
    const bool headerOnly = std::all_of(mSpans.begin(), mSpans.end(),
                                        [this](const CellSpan& span) { return span.Row < mFixedRows; });
    if (spans == mSpans && headerOnly)
        return;
    setHeaderSpans(spans);
}

} // namespace kestrune
