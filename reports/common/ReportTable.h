#pragma once

#include "db/Decimal.h"
#include "reports/common/GridAlign.h"
#include "reports/common/TwoRowHeader.h"

#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace kestrune {

// The one product of every report run: what its grid shows and what its workbook holds.
// It knows nothing of widgets; ReportGrid shows a range of its rows, the export frame
// writes it to a sheet.
//
// Colours are &HBBGGRR values, as the windows give them (0xFFC0C0 is light blue).

// How a body cell is written to a workbook.
enum class ExportCellKind {
    Serial,     // a number, centred (the row's serial)
    Text,       // the text; a plain decimal number is written as a number
    ForcedText, // the text kept as text (digit strings stay as typed), centred
    Date,       // a yyyy-MM-dd text as a date "yyyy-mm-dd", centred; other text unchanged
    Amount,     // the cell's Money as a number ("#0.00"); a cell without Money stays empty
};

// What a body row is; windows, fills and totals go by it, never by a row's text.
enum class RowKind : std::uint8_t {
    Data,          // a bill, an item, a department: the report's own rows
    Subtotal,      // 小计 of a group (an office, a month)
    Total,         // 合计 of the report
    NameOnly,      // a row that only names the group that follows
    PaymentMethod, // the payment-method rows after a total ("其中" and one per method)
};

// One column: its caption in each header row, width, alignments, how the workbook writes
// it.
struct TableColumn {
    QStringList Captions;               // one per header row; row 0 first
    int Width = 0;                      // twips
    bool Hidden = false;                // width 0 on screen; not exported
    GridAlign Align = GridAlign::General;       // body cells
    GridAlign HeaderAlign = GridAlign::Centre;  // header cells
    ExportCellKind Export = ExportCellKind::Text;
    // The workbook's alignment of the body cells; none: the one of their export kind.
    std::optional<GridAlign> ExportAlign;
    // A body row whose text here is wider than the column (in the grid's font) gets this
    // height in twips, so the text wraps; 0: never.
    int TallRowHeight = 0;
    // A single column shows one caption over both header rows (merged down). Row-0
    // captions of adjacent other columns merge across when they are equal and belong to
    // one group: the columns of two charge items of the same name stay apart.
    bool Single = false;
    int Group = -1;
    // The column grows to show its header captions whole; without it a caption wider than
    // the column is cut in the header and shown whole in its tooltip.
    bool CaptionWidens = true;
};

// One body cell. `Amount` holds the exact value where the cell shows an amount; the text
// is what the grid shows.
struct TableCell {
    QString Text;
    std::optional<Money> Amount;
    std::optional<std::uint32_t> Back;      // &HBBGGRR; none: the row's, else the grid's
    std::optional<std::uint32_t> Fore;
    std::optional<GridAlign> Align;         // overrides the column's body alignment
    std::optional<ExportCellKind> Export;   // overrides the column's export kind
    // The row gave this cell (TableRow::set), even an empty one: a workbook writes it blank
    // with its kind's look (alignment, date format). A cell no one gave is left blank with
    // the row's look.
    bool Given = false;
};

struct TableRow {
    RowKind Kind = RowKind::Data;
    QList<TableCell> Cells;                 // by column; missing cells are empty
    QStringList Keys;                       // hidden values (codes a drill-down needs)
    std::optional<std::uint32_t> Back;      // back colour of every cell of the row
    bool Wrap = false;                      // the row's cells wrap their text

    const TableCell* cell(int col) const { return col >= 0 && col < Cells.size() ? &Cells[col] : nullptr; }
    QString text(int col) const { return col >= 0 && col < Cells.size() ? Cells[col].Text : QString(); }
    // Sets a cell's text, growing the row as needed.
    TableCell& set(int col, const QString& text);
    // Sets an amount cell: its Money and its "0.00" text.
    TableCell& setAmount(int col, Money amount);
};

// The rows of a table as a source: either held by the table, or made on demand from a
// report's own row records (a detail report of a million bills keeps its records, not a
// million table rows).
class TableRowSource {
public:
    virtual ~TableRowSource() = default;
    virtual int count() const = 0;
    virtual TableRow row(int index) const = 0;
};

class ReportTable {
public:
    ReportTable();

    // ---- Columns and header ----
    int headerRowCount() const { return mHeaderRows; }
    void setHeaderRowCount(int rows) { mHeaderRows = rows; }
    int columnCount() const { return int(mColumns.size()); }
    const QList<TableColumn>& columns() const { return mColumns; }
    const TableColumn& column(int col) const { return mColumns[col]; }
    void setColumns(QList<TableColumn> columns);
    void appendColumn(TableColumn column);
    // Widths only grow (a number is never cut); a hidden column stays hidden.
    void growColumnWidth(int col, int twips);
    void setColumnWidth(int col, int twips);
    // The grid wraps text that does not fit in every body row; without it, only when some
    // row shown asks to (TableRow::Wrap, which is also what wraps a workbook row).
    bool wordWrap() const { return mWordWrap; }
    void setWordWrap(bool wrap) { mWordWrap = wrap; }
    // The rows were fitted to their texts as they were made (FitColumnsToRow): the grid
    // then widens a column only where a number or a date would be cut, never for a text.
    bool rowsFitText() const { return mRowsFitText; }
    void setRowsFitText(bool fitted) { mRowsFitText = fitted; }
    // Frozen leading columns.
    int fixedColumnCount() const { return mFixedCols; }
    void setFixedColumnCount(int cols) { mFixedCols = cols; }
    // Header caption of a column in a header row ("" outside).
    QString caption(int headerRow, int col) const;
    // The merged header cells: with two header rows, a single column, or one whose two
    // captions are equal, spans both rows, and adjacent columns of one group with equal row-0 captions span
    // across row 0; with one header row nothing merges.
    QList<CellSpan> headerSpans() const;

    // ---- Body ----
    int rowCount() const;
    TableRow row(int index) const;
    // Held rows: appending and editing work on a table whose rows it holds itself; on a
    // table whose rows come from a source, the source's rows are made and held first
    // (the records behind them are never changed).
    void appendRow(TableRow row);
    TableRow& rowAt(int index);
    // Keeps the header, drops every body row.
    void clearRows();
    // Rows made on demand from a source; replaces any rows held.
    void setRowSource(std::shared_ptr<const TableRowSource> source);

    // A source over `records`: row i is `map(i, records[i])`.
    template <class Record>
    static std::shared_ptr<const TableRowSource> mappedRows(std::shared_ptr<const QList<Record>> records,
        std::function<TableRow(int index, const Record& record)> map);

private:
    // Makes the source's rows held rows.
    void holdRows();

    QList<TableColumn> mColumns;
    int mHeaderRows = 2;
    int mFixedCols = 0;
    bool mWordWrap = false;
    bool mRowsFitText = false;
    QList<TableRow> mRows;
    std::shared_ptr<const TableRowSource> mSource; // when set, mRows is unused
};

// Room a grid cell needs beside its text, in twips: at 96 DPI 3 pixels of padding each
// side, the grid line and a pixel for rounding.
inline constexpr int kCellTextMarginTwips = 120;

// Whether a body cell shows a figure, which is never cut: an amount, a serial, a date, or a
// text that is a plain number or a yyyy-MM-dd date.
bool IsFigureCell(const TableColumn& column, const TableCell& cell);

// The widths in twips that the table's columns need so that `rows` (rows of the table) and
// the header show whole in `font`, as measured by textWidth(): each column's own width, or
// the width of its widest text plus the cell's margin where that is more. Widths only grow.
// Hidden columns keep theirs, and so do columns whose rows grow taller to wrap a long text
// (TallRowHeight). A header caption spanning several columns widens the last of them by
// what it lacks.
// With a `textLimit` (twips, above 0) a column grows for its texts and captions no wider
// than that limit (nor is a width the rows' own fitting gave wider kept, see rowsFitText),
// and a spanned caption grows its columns by no more than the limit in total, while
// figures still get the whole width they need. `textCut`, when given, tells per
// column whether a text or caption of it needs more than the width given.
QList<int> FittingColumnWidths(const ReportTable& table, const QList<TableRow>& rows, const QFont& font,
                               int textLimit = 0, QList<bool>* textCut = nullptr);

// The columns of a two-row header plan as table columns (captions, width, header
// alignment, group).
TableColumn TableColumnFrom(const HeaderColumn& column);

template <class Record>
std::shared_ptr<const TableRowSource> ReportTable::mappedRows(std::shared_ptr<const QList<Record>> records,
    std::function<TableRow(int index, const Record& record)> map)
{
    class Mapped final : public TableRowSource {
    public:
        Mapped(std::shared_ptr<const QList<Record>> records, std::function<TableRow(int, const Record&)> map)
            : mRecords(std::move(records)), mMap(std::move(map))
        {
        }
        int count() const override { return mRecords ? int(mRecords->size()) : 0; }
        TableRow row(int index) const override { return mMap(index, (*mRecords)[index]); }

    private:
        std::shared_ptr<const QList<Record>> mRecords;
        std::function<TableRow(int, const Record&)> mMap;
    };
    return std::make_shared<Mapped>(std::move(records), std::move(map));
}

} // namespace kestrune
