#pragma once

#include <QDate>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace kestrune {

// Horizontal alignment of a sheet cell; General lets the spreadsheet align by value.
enum class SheetAlign : std::uint8_t { General, Left, Centre, Right };

// The look of one cell. Styles are kept once per sheet and cells refer to them by index,
// so a large sheet costs a few bytes per cell, not a style each.
struct CellStyle {
    QString FontName;               // empty: the workbook's default font
    double FontSize = 0;            // points; 0: the workbook's default size
    bool Bold = false;
    std::optional<std::uint32_t> Fill; // solid fill as 0xRRGGBB
    SheetAlign Align = SheetAlign::General;
    QString NumberFormat;           // empty: General
    bool Wrap = false;
    bool Border = false;            // a thin line on all four edges

    friend bool operator==(const CellStyle&, const CellStyle&) = default;
};

// A rectangle of cells, 0-based and inclusive.
struct SheetRange {
    int FirstRow = 0;
    int FirstCol = 0;
    int LastRow = 0;
    int LastCol = 0;

    bool contains(int row, int col) const
    {
        return row >= FirstRow && row <= LastRow && col >= FirstCol && col <= LastCol;
    }
    bool intersects(const SheetRange& o) const
    {
        return FirstRow <= o.LastRow && o.FirstRow <= LastRow && FirstCol <= o.LastCol && o.FirstCol <= LastCol;
    }
    friend bool operator==(const SheetRange&, const SheetRange&) = default;
};

// One worksheet held in memory before it is written out: a dense grid of a fixed number of
// columns that grows by rows, each cell a value (text, number or date) and a style index,
// plus merged ranges and column widths. Rows and columns are 0-based here (row 0 is the
// sheet's row 1, column 0 is column A).
//
// Memory: a cell is 16 bytes; texts live in one UTF-8 buffer (each followed by a NUL so a
// writer can hand them on without copying); styles are shared by index. A sheet written
// while it is made drops the rows already written (dropRowsBefore), so that it holds only
// the rows still to be written; rows keep their numbers.
class SheetModel {
public:
    using StyleId = std::uint32_t;
    enum class CellType : std::uint8_t { Empty, Text, Number, Date };

    // Style 0 always exists: the workbook's default look.
    explicit SheetModel(int columnCount);

    int columnCount() const { return mColumns; }
    // Rows up to the last one holding a value or a style.
    int rowCount() const { return mRows; }
    void reserveRows(int rows);

    // Drops the rows before `row`: their cells read as empty cells of the default style and
    // writing to them does nothing. Styles, merges and widths are kept.
    void dropRowsBefore(int row);
    // The first row the sheet still holds (0 unless rows were dropped).
    int firstHeldRow() const { return mFirstRow; }

    // The index of a style, adding it when the sheet does not have it yet.
    StyleId addStyle(const CellStyle& style);
    const CellStyle& style(StyleId id) const { return mStyles[id]; }
    int styleCount() const { return int(mStyles.size()); }

    // Writing a cell outside the columns does nothing; rows grow as needed.
    void setText(int row, int col, QStringView text, StyleId style);
    void setNumber(int row, int col, double value, StyleId style);
    void setDate(int row, int col, QDate date, StyleId style);
    void setEmpty(int row, int col, StyleId style);

    CellType type(int row, int col) const;
    StyleId styleOf(int row, int col) const;
    QString text(int row, int col) const;        // "" unless a text cell
    const char* utf8(int row, int col) const;    // NUL-terminated; "" unless a text cell
    double number(int row, int col) const;       // the value; a date's day serial
    QDate date(int row, int col) const;          // invalid unless a date cell

    // Merges a range; a merged range keeps only its top-left value (the others are
    // cleared, their styles kept). A single cell, a range outside the columns or one that
    // overlaps an earlier merge is refused (false): the spreadsheet would reject the file.
    bool merge(const SheetRange& range);
    const std::vector<SheetRange>& merges() const { return mMerges; }

    // Width of a column in characters (the spreadsheet's column width); unset: negative.
    void setColumnWidth(int col, double characters);
    double columnWidth(int col) const;

    // A date as the spreadsheet's day number (1900 date system) and back.
    static double dateSerial(QDate date);
    static QDate serialDate(double serial);

private:
    struct Cell {
        union {
            double number;
            struct {
                std::uint32_t offset;
                std::uint32_t length;
            } text;
        } value;
        StyleId style;
        CellType type;
    };
    static_assert(sizeof(Cell) == 16);

    Cell* cellFor(int row, int col);
    const Cell* cellAt(int row, int col) const;

    struct StyleHash {
        std::size_t operator()(const CellStyle& s) const noexcept;
    };

    int mColumns = 0;
    int mRows = 0;
    int mFirstRow = 0; // rows before it were dropped
    std::vector<Cell> mCells;
    std::string mText;
    std::vector<CellStyle> mStyles;
    std::unordered_map<CellStyle, StyleId, StyleHash> mStyleIndex;
    std::vector<SheetRange> mMerges;
    std::vector<double> mWidths;
};

} // namespace kestrune
