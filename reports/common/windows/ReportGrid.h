#pragma once

#include "reports/common/GridAlign.h"
#include "reports/common/ReportTable.h"
#include "reports/common/TwoRowHeader.h"

#include <QColor>
#include <QRect>
#include <QList>
#include <QString>
#include <QTableWidget>

#include <cstdint>
#include <memory>
#include <optional>

namespace kestrune {

// Twips are the unit of every size the report windows keep: 1440 per inch, converted to
// pixels at the widget's logical DPI (96 DPI: 15 twips per pixel) only where a widget is
// sized.
int TwipsToPixels(double twips, qreal logicalDpi);
double PixelsToTwips(int pixels, qreal logicalDpi);

// A colour given as &HBBGGRR (blue in the high byte): fromBgr(0xFFC0C0) is #C0C0FF.
// The system colours &H80000005 (window) and &H8000000C (application workspace) map to
// the palette's Base and Dark colours.
QColor fromBgr(quint32 bgr);

// One report grid. Row and column indexes are 0-based and count the fixed rows and
// columns: the fixed rows (the header captions) are the grid's top rows and the fixed
// columns its left columns, drawn in the header colour and frozen while the rest scrolls.
// The widget's own header views are hidden. Cells are read-only; rows and columns are set
// with the inherited setRowCount/setColumnCount, clicks arrive as the inherited
// cellClicked(row, col) and cellDoubleClicked(row, col) signals, and the current cell is
// the inherited currentRow()/currentColumn()/setCurrentCell().
class ReportGrid : public QTableWidget {
    Q_OBJECT

public:
    explicit ReportGrid(QWidget* parent = nullptr);
    ~ReportGrid() override;

    // Fixed (frozen, header-coloured) rows at the top and columns at the left.
    int fixedRows() const { return mFixedRows; }
    void setFixedRows(int rows);
    int fixedCols() const { return mFixedCols; }
    void setFixedCols(int cols);
    bool isFixedCell(int row, int col) const { return row < mFixedRows || col < mFixedCols; }

    // Cell text; writing a cell outside the grid does nothing, reading one gives "".
    QString text(int row, int col) const;
    void setText(int row, int col, const QString& text);

    // Column widths in twips; a width of 0 hides the column.
    int colWidth(int col) const;
    void setColWidth(int col, int twips);

    // Row heights in twips. A row not set explicitly has the default height, which follows
    // the grid's font.
    int rowHeight(int row) const;
    void setRowHeight(int row, int twips);
    int defaultRowHeight() const;

    // Alignment of a column's body cells, of a column's fixed cells (the header rows, and
    // every cell of a fixed column), and of a single cell (overrides both).
    GridAlign colAlignment(int col) const;
    void setColAlignment(int col, GridAlign align);
    GridAlign fixedAlignment(int col) const;
    void setFixedAlignment(int col, GridAlign align);
    void setCellAlignment(int row, int col, GridAlign align);
    // The alignment a cell is drawn with, General already resolved (Qt flags).
    Qt::Alignment effectiveAlignment(int row, int col) const;

    // Cell colours; an invalid colour returns the cell to the grid's own colours.
    void setCellBackColor(int row, int col, const QColor& color);
    void setCellForeColor(int row, int col, const QColor& color);
    QColor cellBackColor(int row, int col) const;
    QColor cellForeColor(int row, int col) const;

    // Replaces the merged cells of the header rows by these (see ComputeHeaderSpans).
    void setHeaderSpans(const QList<CellSpan>& spans);
    QList<CellSpan> headerSpans() const { return mSpans; }

    // Shows a table's header alone: exactly its header rows (body rows dropped), its
    // columns with captions, widths (hidden columns at 0), header and body alignments,
    // frozen columns and header spans.
    void showTableHeader(const ReportTable& table);
    // Shows the header and `count` body rows of the table from body row `first` (0-based;
    // cut at the table's end; a negative count: every row): each cell's text, colours and
    // alignment, row heights and wrap. The grid is hidden while it is written. Returns the
    // number of rows shown.
    // A grid that already shows the table's header (a page of the same table) keeps it and
    // its scroll position; only the body rows are replaced.
    // No number or date is cut: a column too narrow for one of the rows shown is widened to
    // fit (FittingColumnWidths); for its header and its texts it widens too, up to half
    // the grid's visible width (a caption over several columns widens them by that much
    // together at most), and a text still cut shows whole in the cell's tooltip. A column
    // wide enough keeps its width.
    // The table's columns then grow to the widths the grid gave them, so that they only
    // ever grow from page to page and its workbook is as wide as the screen.
    int showTable(ReportTable& table, int first = 0, int count = -1);
    // Whether the grid shows the table's header: columns, captions, alignments, frozen
    // rows and columns, header spans, and widths (each at least the table's, as a column
    // may have grown to fit its texts).
    bool showsTableHeader(const ReportTable& table) const;

    // The rectangle of a cell (its merged area if merged) in this widget's coordinates,
    // in pixels; empty when the cell is outside the grid or scrolled out of sight.
    QRect cellRect(int row, int col) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void updateGeometries() override;

public:
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

private:
    int frozenPixelHeight() const;
    // How wide a column grows for a text: half the grid's visible width, in twips (0: no
    // limit while the grid has no width).
    int textWidthLimit() const;
    // Whether a text shows whole in a cell `widthTwips` wide, in the grid's font.
    bool textFits(const QString& text, int widthTwips) const;
    // The steps of showTable.
    // The body rows from `first`, `count` of them at most (negative: all).
    static QList<TableRow> pageRows(const ReportTable& table, int first, int count);
    // Widens the columns for the rows (see FittingColumnWidths); returns, per column,
    // whether a text of it is still cut.
    QList<bool> fitColumnWidths(const ReportTable& table, const QList<TableRow>& rows);
    // Writes the rows below the header: texts, alignments, colours, heights and wrap.
    void fillRows(const ReportTable& table, const QList<TableRow>& rows);
    void fillCell(int row, int col, const TableCell& cell, std::optional<std::uint32_t> rowBack);
    // The height a row takes to wrap a text wider than its column (TallRowHeight); 0: the
    // default height.
    int tallRowHeight(const ReportTable& table, const TableRow& row) const;
    // A header caption cut by its column's width shows whole in its tooltip.
    void showCaptionTips(const ReportTable& table);
    // A body text cut by its column's width shows whole in its tooltip; only the columns
    // `textCut` names are measured again.
    void showCutTextTips(const ReportTable& table, const QList<TableRow>& rows, const QList<bool>& textCut);
    // The table keeps the widths the grid gave its columns.
    void keepColumnWidths(ReportTable& table) const;
    int frozenPixelWidth() const;

private:
    struct Frozen;

    QTableWidgetItem* ensureItem(int row, int col);
    QColor cellColor(int row, int col, int role) const;
    Qt::Alignment alignmentFor(int row, int col, const QTableWidgetItem* cell, const QString& text) const;
    void refreshAlignment(int row, int col);
    void refreshColumnAlignment(int col);
    void applyColWidth(int col);
    void applyRowHeight(int row);
    void applyDefaultRowHeight();
    qreal dpiX() const;
    qreal dpiY() const;
    void updateFrozenGeometry();
    void syncFrozenSpans();
    // setHeaderSpans, unless the grid already has exactly these header spans.
    void keepSpans(const QList<CellSpan>& spans);

    int mFixedRows = 0;
    int mFixedCols = 0;
    QList<int> mColWidths;            // twips per column; -1 keeps the default
    QList<int> mRowHeights;           // twips per row; -1 keeps the default
    QList<GridAlign> mColAlign;
    QList<GridAlign> mFixedAlign;
    QList<CellSpan> mSpans;
    std::unique_ptr<Frozen> mFrozen;
};

} // namespace kestrune
