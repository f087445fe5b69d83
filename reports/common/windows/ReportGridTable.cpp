#include "ports/TextWidth.h"
#include "reports/common/windows/ReportGrid.h"

#include <algorithm>
#include <cmath>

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

int ReportGrid::showTable(ReportTable& table, int first, int count)
{
    HiddenWhileWriting hidden(*this);
    // A page of the table already on view keeps its header (and the grid its scroll
    // position); only the body rows are replaced.
    if (showsTableHeader(table))
        setRowCount(table.headerRowCount());
    else
        showTableHeader(table);
    const QList<TableRow> rows = pageRows(table, first, count);
    setRowCount(table.headerRowCount() + int(rows.size()));
    setWordWrap(table.wordWrap());
    const QList<bool> textCut = fitColumnWidths(table, rows);
    showCaptionTips(table);
    if (!rows.isEmpty()) {
        fillRows(table, rows);
        showCutTextTips(table, rows, textCut);
    }
    keepSpans(table.headerSpans());
    keepColumnWidths(table);
    return int(rows.size());
}

QList<TableRow> ReportGrid::pageRows(const ReportTable& table, int first, int count)
{
    first = std::max(first, 0);
    const int available = std::max(table.rowCount() - first, 0);
    const int shown = count < 0 ? available : std::min(count, available);
    QList<TableRow> rows;
    rows.reserve(shown);
    for (int k = 0; k < shown; ++k)
        rows.append(table.row(first + k));
    return rows;
}

QList<bool> ReportGrid::fitColumnWidths(const ReportTable& table, const QList<TableRow>& rows)
{
    // No figure is cut: a column that is too narrow for a number or date of these rows is
    // as wide as the widest of them. For its header and its texts it grows as well, up to
    // half the grid's visible width; a text cut there shows whole in its tooltip.
    QList<bool> textCut;
    const QList<int> widths = FittingColumnWidths(table, rows, font(), textWidthLimit(), &textCut);
    for (int c = 0; c < table.columnCount(); ++c) {
        if (colWidth(c) != widths[c])
            setColWidth(c, widths[c]);
    }
    return textCut;
}

void ReportGrid::fillRows(const ReportTable& table, const QList<TableRow>& rows)
{
    bool wrap = table.wordWrap();
    for (int k = 0; k < rows.size(); ++k) {
        const TableRow& row = rows[k];
        const int r = table.headerRowCount() + k;
        wrap = wrap || row.Wrap;
        for (int c = 0; c < table.columnCount(); ++c) {
            if (const TableCell* cell = row.cell(c))
                fillCell(r, c, *cell, row.Back);
        }
        if (row.Back) {
            for (int c = int(row.Cells.size()); c < table.columnCount(); ++c)
                setCellBackColor(r, c, fromBgr(*row.Back));
        }
        const int height = tallRowHeight(table, row);
        if (height > 0)
            setRowHeight(r, height);
    }
    setWordWrap(wrap);
}

void ReportGrid::fillCell(int row, int col, const TableCell& cell, std::optional<std::uint32_t> rowBack)
{
    const auto back = cell.Back ? cell.Back : rowBack;
    // The new rows hold no cells: an empty cell with nothing of its own stays so.
    if (cell.Text.isEmpty() && !cell.Align && !back && !cell.Fore)
        return;
    if (cell.Align)
        setCellAlignment(row, col, *cell.Align);
    setText(row, col, cell.Text);
    if (back)
        setCellBackColor(row, col, fromBgr(*back));
    if (cell.Fore)
        setCellForeColor(row, col, fromBgr(*cell.Fore));
}

int ReportGrid::tallRowHeight(const ReportTable& table, const TableRow& row) const
{
    int height = 0;
    for (int c = 0; c < table.columnCount(); ++c) {
        const TableCell* cell = row.cell(c);
        const int tall = table.column(c).TallRowHeight;
        if (cell && tall > 0 && !cell->Text.isEmpty() && textWidth().widthTwips(cell->Text, font()) > colWidth(c))
            height = std::max(height, tall);
    }
    return height;
}

void ReportGrid::showCutTextTips(const ReportTable& table, const QList<TableRow>& rows, const QList<bool>& textCut)
{
    // Only the columns where some text was cut are measured again, cell by cell.
    for (int c = 0; c < table.columnCount(); ++c) {
        if (!textCut.value(c))
            continue;
        for (int k = 0; k < rows.size(); ++k) {
            const TableCell* cell = rows[k].cell(c);
            if (cell && !cell->Text.isEmpty() && !IsFigureCell(table.column(c), *cell) && !textFits(cell->Text, colWidth(c)))
                ensureItem(table.headerRowCount() + k, c)->setToolTip(cell->Text);
        }
    }
}

void ReportGrid::keepColumnWidths(ReportTable& table) const
{
    // The table keeps the widths its texts needed, so that they only grow from page to page
    // and its workbook is as wide as the screen.
    for (int c = 0; c < table.columnCount(); ++c)
        table.growColumnWidth(c, colWidth(c));
}

void ReportGrid::keepSpans(const QList<CellSpan>& spans)
{
    // The header's spans outlive a change of the body rows; spans given over body rows
    // (setHeaderSpans takes any) do not.
    const bool headerOnly = std::all_of(mSpans.begin(), mSpans.end(),
                                        [this](const CellSpan& span) { return span.Row < mFixedRows; });
    if (spans == mSpans && headerOnly)
        return;
    setHeaderSpans(spans);
}

} // namespace kestrune
