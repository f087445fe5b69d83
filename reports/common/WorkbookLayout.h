#pragma once

#include "db/Decimal.h"
#include "ports/SheetModel.h"
#include "ports/XlsxWriter.h"
#include "reports/common/ReportTable.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace kestrune {

// The workbook a report exports, described independently of any window: the frame that
// every report's export shares (title row, two information rows, the grid's header rows,
// one sheet row per report row, footer) and the parts each report supplies.
//
// Sheet coordinates in this file are 1-based, as the spreadsheet shows them: row 1 is the
// top row, column 1 is column A.

struct ExportCell {
    int Column = 1;
    ExportCellKind Kind = ExportCellKind::Text;
    QString Text;                      // Text, ForcedText, Date
    Money Amount;                      // Amount
    std::optional<SheetAlign> Align;   // overrides the kind's alignment
    std::optional<std::uint32_t> Fill; // 0xRRGGBB; overrides the row's fill
};

// One report row as the sheet shows it. Cells not listed stay empty.
struct ExportBodyRow {
    std::vector<ExportCell> Cells;
    std::optional<std::uint32_t> Fill; // 0xRRGGBB over columns 1 to the grid's last column
    bool Wrap = false;                 // every cell of the row wraps its text

    void add(int column, ExportCellKind kind, const QString& text, std::optional<SheetAlign> align = {})
    {
        Cells.push_back({column, kind, text, Money(), align, std::nullopt});
    }
    void addAmount(int column, Money amount, std::optional<SheetAlign> align = {})
    {
        Cells.push_back({column, ExportCellKind::Amount, QString(), amount, align, std::nullopt});
    }
};

// The fixed header rows of a report grid as the export copies them: the texts of each
// header row (one per grid column) and each column's width in twips.
struct ExportHeader {
    QList<QStringList> Rows;
    QList<int> Widths;

    int columnCount() const { return int(Widths.size()); }
    QString text(int row, int col) const { return Rows.value(row).value(col); }
};

// The facts a workbook describes, fixed when a run succeeds and kept with its rows, so
// that an export shows the run it holds even after the filters have been changed: the
// report title, the department line's item label and the period.
struct ReportRunInfo {
    QString Title;
    QString DepartmentLabel;
    QDate StartDate;
    QDate EndDate;
};

struct SheetFont {
    QString Name;
    double Size = 0; // 0: the workbook's default size
    bool Bold = false;
};

struct FooterCell {
    int Column = 1;
    QString Text;
    std::optional<SheetAlign> Align;
    bool BodyFont = false; // written in the layout's body font
};

// &HBBGGRR as 0xRRGGBB.
constexpr std::uint32_t BgrToRgb(std::uint32_t bgr)
{
    return (bgr & 0xFF) << 16 | (bgr & 0xFF00) | (bgr >> 16 & 0xFF);
}

// A block of cells, 1-based and inclusive.
struct SheetBlock {
    int FirstRow = 1;
    int FirstCol = 1;
    int LastRow = 1;
    int LastCol = 1;
    friend bool operator==(const SheetBlock&, const SheetBlock&) = default;
};

// Header fill and filled body rows: &HFFC0C0, light blue.
inline constexpr std::uint32_t kExportFillRgb = 0xC0C0FF;
inline constexpr double kTwipsPerCharacter = 110.0;

// Everything a report supplies to the export frame.
struct WorkbookLayout {
    QString Title;                  // row 1, merged over every column, centred
    QStringList InfoLines;          // rows 2 and 3, merged over InfoMergeColumns
    int InfoMergeColumns = 4;
    // The alignment of rows 2 and 3; General leaves the application's default.
    std::array<SheetAlign, 2> InfoAligns{SheetAlign::Left, SheetAlign::Left};
    ExportHeader Header;            // rows 4 on; its columns are the sheet's columns
    QList<SheetBlock> HeaderMerges;
    int RowCount = 0;               // n: report rows 1 to n
    // Fills `row` (given empty) with the cells of report row i (1 to n).
    std::function<void(int i, ExportBodyRow& row)> BodyRow;
    int FirstAmountColumn = 0;      // the amount block, "#0.00" and right-aligned;
    int LastAmountColumn = 0;       // 0: none
    bool FormatBlankAmounts = true; // empty cells of the block are formatted too
    SheetFont TitleFont{QStringLiteral("微软雅黑"), 0, true};
    SheetFont BodyFont{QStringLiteral("微软雅黑"), 9, false};
    QList<FooterCell> FooterCells;  // on the row after the last report row
    // The footer row carries the body font in every column, and the amount block's format
    // and alignment run down to it (its cells there are empty).
    bool StyledFooterRow = false;
    QString SuccessText;
    // The failure's text from its number and description; none: ErrorNumberMessage.
    QString (*ErrorText)(int number, const QString& description) = nullptr;

    int headerRowCount() const { return int(Header.Rows.size()); }
    int columnCount() const { return Header.columnCount(); }
    int firstBodyRow() const { return 4 + headerRowCount(); }
};

// Builds the sheet of a layout: the title, the information rows, the header (texts,
// merges, widths of grid twips / 110 characters, widened where a number or date of the
// body would not show whole, fill), the body rows cell by cell, the
// amount block, fonts, thin borders from the header to the last report row, the footer.
SheetModel BuildWorkbookSheet(const WorkbookLayout& layout);

// The most rows one sheet of the workbook format holds.
inline constexpr int kSheetRowLimit = 1048576;

// The sheet rows a layout's workbook fills: the title and information rows, the header
// rows, the report rows and the footer row when there is one.
qint64 SheetRowCount(const WorkbookLayout& layout);

// Writes the workbook of a layout to `path`: the sheet BuildWorkbookSheet builds, written
// as it is made, so that only the rows not yet written are held (a few hundred), never the
// whole sheet. `onRow` is called with each sheet row (0-based) as it is written. On a
// failure no file is left behind and an existing file is unchanged.
std::optional<XlsxWriteError> WriteWorkbook(const WorkbookLayout& layout, const QString& path,
                                            const std::function<void(int row)>& onRow = {});

// How many characters an amount shows in a number format such as "#0.00" or "#,##0.00":
// sign, whole digits (at least the format's "0"s before the point), thousands separators
// where the format groups, point and decimals (the amount rounded to them). An exported
// column is at least as wide, so that the spreadsheet never shows an amount cut.
qsizetype AmountTextLength(Money amount, QStringView format);

// A text a spreadsheet takes as a number when it is typed in: optional sign, digits, an
// optional decimal point with digits. Texts with more than 15 significant digits stay text,
// since the number could not hold them.
std::optional<double> PlainDecimalNumber(QStringView text);

// The chosen path less its file name's extension: the text from the last "." after the
// last "/" or "\" is dropped; a file name without "." is kept whole.
QString ExportBasePath(const QString& chosenPath);
// The file an export writes: the chosen path with ".xlsx" in place of a spreadsheet
// extension (.xlsx, .xls in any case, or a lone "." at the end), or with ".xlsx" added to
// any other name ("report.v2" becomes "report.v2.xlsx").
QString ExportTargetPath(const QString& chosenPath);

// The name with every character that cannot stand in a file name (\ / : * ? " < > | and
// control characters) replaced by "_".
QString SafeFileName(const QString& name);

// The proposed file name of a report run: its title, "_", the start day yyyymmdd, "-", the
// end day yyyymmdd, made safe for a file name; no extension.
QString DefaultExportName(const ReportRunInfo& run);

// What a report adds to its table to make its workbook: the title and information lines,
// the fills by row kind, fonts, the footer or note and the success text.
struct RowFill {
    RowKind Kind = RowKind::Total;
    std::uint32_t Bgr = 0xFFC0C0;       // &HBBGGRR, as the windows give colours
    int FirstColumn = 0;                // sheet columns, 1-based; 0: from the first
    int LastColumn = 0;                 // 0: to the last exported column
    bool NonEmptyOnly = false;          // only cells that hold a value
};

struct TableWorkbook {
    QString Title;
    QStringList InfoLines;
    int InfoMergeColumns = 4;
    std::array<SheetAlign, 2> InfoAligns{SheetAlign::Left, SheetAlign::Left};
    // Empty cells of the amount block get its "#0.00" format and right alignment too;
    // false: they stay plain.
    bool FormatBlankAmounts = true;
    QList<RowFill> Fills;
    SheetFont TitleFont{QStringLiteral("微软雅黑"), 0, true};
    SheetFont BodyFont{QStringLiteral("微软雅黑"), 9, false};
    QList<FooterCell> FooterCells;  // on the row after the last body row
    bool StyledFooterRow = false;   // as WorkbookLayout::StyledFooterRow
    QString SuccessText;
};

// The layout of a table's workbook: the table's visible columns are the sheet's columns
// (hidden ones are left out), its captions the header rows, its header spans the header
// merges, its column widths the sheet's, each body cell written by its export kind (a
// blank cell the row gave keeps its kind's look), the amount block spanning the first to
// the last Amount column, fills by row kind. The
// layout reads `table` while the sheet is built: keep it alive.
WorkbookLayout TableWorkbookLayout(const ReportTable& table, const TableWorkbook& parts);

} // namespace kestrune
