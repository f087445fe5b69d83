#include "reports/common/WorkbookLayout.h"

#include <algorithm>
#include <unordered_map>

namespace kestrune {

namespace {

const QString kDateFormat = QStringLiteral("yyyy-mm-dd");
const QString kAmountFormat = QStringLiteral("#0.00");
const QDate kFirstSerialDate(1900, 3, 1); // earlier days do not map one to one

enum class BodyFormat : std::uint8_t { None, Date, Amount };

// The body styles, made once per combination of what varies from cell to cell.
class BodyStyles {
public:
    BodyStyles(SheetModel& sheet, const SheetFont& font)
        : mSheet(sheet)
        , mFont(font)
    {
    }

    SheetModel::StyleId get(SheetAlign align, BodyFormat format, std::optional<std::uint32_t> fill, bool wrap)
    {
        const std::uint64_t key = std::uint64_t(align) | std::uint64_t(format) << 2 | std::uint64_t(wrap) << 4
            | (fill ? (std::uint64_t(*fill) + 1) << 5 : 0);
        const auto found = mIds.find(key);
        if (found != mIds.end())
            return found->second;
        CellStyle style;
        style.FontName = mFont.Name;
        style.FontSize = mFont.Size;
        style.Bold = mFont.Bold;
        style.Align = align;
        style.NumberFormat = format == BodyFormat::Date ? kDateFormat
            : format == BodyFormat::Amount            ? kAmountFormat
                                                      : QString();
        style.Fill = fill;
        style.Wrap = wrap;
        style.Border = true;
        return mIds.emplace(key, mSheet.addStyle(style)).first->second;
    }

private:
    SheetModel& mSheet;
    SheetFont mFont;
    std::unordered_map<std::uint64_t, SheetModel::StyleId> mIds;
};

CellStyle fontStyle(const SheetFont& font)
{
    CellStyle style;
    style.FontName = font.Name;
    style.FontSize = font.Size;
    style.Bold = font.Bold;
    return style;
}

SheetAlign defaultAlign(ExportCellKind kind)
{
    switch (kind) {
    case ExportCellKind::Serial:
    case ExportCellKind::ForcedText:
    case ExportCellKind::Date:
        return SheetAlign::Centre;
    case ExportCellKind::Text:
    case ExportCellKind::Amount:
        break;
    }
    return SheetAlign::General;
}

SheetAlign SheetAlignOf(GridAlign align)
{
    switch (align) {
    case GridAlign::Left:
        return SheetAlign::Left;
    case GridAlign::Centre:
        return SheetAlign::Centre;
    case GridAlign::Right:
        return SheetAlign::Right;
    case GridAlign::General:
        break;
    }
    return SheetAlign::General;
}

int sheetColumnCount(const WorkbookLayout& layout)
{
    int columns = std::max(layout.columnCount(), layout.InfoMergeColumns);
    for (const FooterCell& f : layout.FooterCells)
        columns = std::max(columns, f.Column);
    return std::max(columns, 1);
}

void writeTitleAndInfo(SheetModel& sheet, const WorkbookLayout& layout, int cols)
{
    const SheetModel::StyleId title = [&] {
        CellStyle s = fontStyle(layout.TitleFont);
        s.Align = SheetAlign::Centre;
        return sheet.addStyle(s);
    }();
    for (int c = 0; c < cols; ++c)
        sheet.setEmpty(0, c, title);
    sheet.setText(0, 0, layout.Title, title);
    sheet.merge({0, 0, 0, cols - 1});

    CellStyle infoStyle = fontStyle(layout.BodyFont);
    const SheetModel::StyleId plain = sheet.addStyle(infoStyle);
    for (int k = 0; k < 2; ++k) {
        const int row = 1 + k;
        // A report without this line leaves its row as it is: no merge, no alignment.
        const QString line = layout.InfoLines.value(k);
        if (line.isEmpty())
            continue;
        infoStyle.Align = layout.InfoAligns[std::size_t(k)];
        const SheetModel::StyleId info = sheet.addStyle(infoStyle);
        for (int c = 0; c < std::max(cols, layout.InfoMergeColumns); ++c)
            sheet.setEmpty(row, c, c < layout.InfoMergeColumns ? info : plain);
        sheet.setText(row, 0, line, info);
        sheet.merge({row, 0, row, layout.InfoMergeColumns - 1});
    }
}

void writeHeader(SheetModel& sheet, const WorkbookLayout& layout, int cols)
{
    CellStyle style = fontStyle(layout.BodyFont);
    style.Align = SheetAlign::Centre;
    style.Fill = kExportFillRgb;
    style.Border = true;
    const SheetModel::StyleId header = sheet.addStyle(style);
    for (int h = 0; h < layout.headerRowCount(); ++h) {
        for (int c = 0; c < cols; ++c) {
            const QString text = layout.Header.text(h, c);
            if (text.isEmpty())
                sheet.setEmpty(3 + h, c, header);
            else
                sheet.setText(3 + h, c, text, header);
        }
    }
    for (int c = 0; c < cols; ++c)
        sheet.setColumnWidth(c, layout.Header.Widths[c] / kTwipsPerCharacter);
    for (const SheetBlock& m : layout.HeaderMerges)
        sheet.merge({m.FirstRow - 1, m.FirstCol - 1, m.LastRow - 1, m.LastCol - 1});
}

// The number of decimal digits of `value`.
qsizetype digitCount(std::uint64_t value)
{
    qsizetype digits = 1;
    for (; value >= 10; value /= 10)
        ++digits;
    return digits;
}

} // namespace

qsizetype AmountTextLength(Money amount, QStringView format)
{
    const qsizetype point = format.indexOf(u'.');
    const QStringView wholePart = point < 0 ? format : format.left(point);
    const QStringView decimalPart = point < 0 ? QStringView() : format.mid(point + 1);
    const auto placeholders = [](QStringView part, bool optionalToo) {
        return part.count(u'0') + (optionalToo ? part.count(u'#') : 0);
    };
    const qsizetype minWholeDigits = placeholders(wholePart, false);
    const qsizetype decimals = placeholders(decimalPart, true);
    const bool grouped = wholePart.contains(u',');

    // The amount as the format shows it: rounded to its decimals where it has fewer.
    const Money shown = decimals < Money::places ? amount.rounded(int(decimals)) : amount;
    const std::int64_t units = shown.units();
    const std::uint64_t magnitude = units < 0 ? std::uint64_t(0) - std::uint64_t(units) : std::uint64_t(units);
    const std::uint64_t whole = magnitude / std::uint64_t(Money::scale());
    const qsizetype wholeDigits = std::max(whole == 0 ? 0 : digitCount(whole), minWholeDigits);
    const qsizetype separators = grouped && wholeDigits > 0 ? (wholeDigits - 1) / 3 : 0;
    return (units < 0 ? 1 : 0) + wholeDigits + separators + (decimals > 0 ? 1 + decimals : 0);
}

namespace {

// Writes one body cell; returns how many characters the spreadsheet shows for it when it
// is a number or a date (which it cannot show cut: it would show "###"), else 0.
qsizetype writeCell(SheetModel& sheet, int row, int col, const ExportCell& cell, int serial, SheetModel::StyleId style)
{
    switch (cell.Kind) {
    case ExportCellKind::Serial:
        // A table row carries its serial as text; a row laid out cell by cell is numbered
        // by its position.
        if (cell.Text.isEmpty()) {
            sheet.setNumber(row, col, serial, style);
            return (serial < 0 ? 1 : 0) + digitCount(std::uint64_t(serial < 0 ? -std::int64_t(serial) : serial));
        }
        if (const auto number = PlainDecimalNumber(cell.Text)) {
            sheet.setNumber(row, col, *number, style);
            return cell.Text.size();
        }
        break;
    case ExportCellKind::Amount:
        sheet.setNumber(row, col, double(cell.Amount.units()) / double(Money::scale()), style);
        return AmountTextLength(cell.Amount, kAmountFormat);
    case ExportCellKind::Text:
        if (const auto number = PlainDecimalNumber(cell.Text)) {
            sheet.setNumber(row, col, *number, style);
            return cell.Text.size();
        }
        break;
    case ExportCellKind::Date: {
        const QDate date = QDate::fromString(cell.Text, QStringLiteral("yyyy-MM-dd"));
        if (date.isValid() && date >= kFirstSerialDate) {
            sheet.setDate(row, col, date, style);
            return cell.Text.size();
        }
        break;
    }
    case ExportCellKind::ForcedText:
        break;
    }
    if (cell.Text.isEmpty())
        sheet.setEmpty(row, col, style);
    else
        sheet.setText(row, col, cell.Text, style);
    return 0;
}

// Rows of the body made between two hand-overs to a streaming writer.
constexpr int kRowsPerPart = 256;

// `rowsDone(sheet, n)`: the sheet's rows before n are complete; false stops the body.
using RowsDone = std::function<bool(SheetModel& sheet, int completeRows)>;

void writeBody(SheetModel& sheet, const WorkbookLayout& layout, int cols, const RowsDone& rowsDone)
{
    BodyStyles styles(sheet, layout.BodyFont);
    const auto inAmountBlock = [&](int column) {
        return layout.FirstAmountColumn > 0 && column >= layout.FirstAmountColumn && column <= layout.LastAmountColumn;
    };
    const auto blankInBlock = [&](int column) { return layout.FormatBlankAmounts && inAmountBlock(column); };
    const auto blankAlign = [&](int column) { return blankInBlock(column) ? SheetAlign::Right : SheetAlign::General; };
    const auto blankFormat = [&](int column) { return blankInBlock(column) ? BodyFormat::Amount : BodyFormat::None; };

    // The most characters a number or date of each column shows: a column narrower than
    // that grows, so that no number is cut (on screen a column grows the same way).
    std::vector<qsizetype> numberChars(std::size_t(cols), 0);
    ExportBodyRow row;
    for (int i = 1; i <= layout.RowCount; ++i) {
        row.Cells.clear();
        row.Fill.reset();
        row.Wrap = false;
        if (layout.BodyRow)
            layout.BodyRow(i, row);
        const int r = layout.firstBodyRow() - 2 + i; // 0-based sheet row
        for (int c = 0; c < cols; ++c)
            sheet.setEmpty(r, c, styles.get(blankAlign(c + 1), blankFormat(c + 1), row.Fill, row.Wrap));
        for (const ExportCell& cell : row.Cells) {
            const bool inBlock = inAmountBlock(cell.Column);
            const bool inGrid = cell.Column <= cols;
            const SheetAlign align = inBlock ? SheetAlign::Right : cell.Align.value_or(defaultAlign(cell.Kind));
            const BodyFormat format = inBlock ? BodyFormat::Amount
                : cell.Kind == ExportCellKind::Date ? BodyFormat::Date
                                                    : BodyFormat::None;
            const SheetModel::StyleId style = inGrid ? styles.get(align, format, cell.Fill ? cell.Fill : row.Fill, row.Wrap) : 0;
            const qsizetype shown = writeCell(sheet, r, cell.Column - 1, cell, i, style);
            if (inGrid && cell.Column >= 1)
                numberChars[std::size_t(cell.Column - 1)] = std::max(numberChars[std::size_t(cell.Column - 1)], shown);
        }
        if (rowsDone && i % kRowsPerPart == 0 && !rowsDone(sheet, r + 1))
            return;
    }
    for (int c = 0; c < cols && c < layout.columnCount(); ++c) {
        // A column n characters wide shows n digits of the default font and the cell's
        // padding; the body font's digits are no wider.
        const double needed = double(numberChars[std::size_t(c)]);
        if (needed > sheet.columnWidth(c))
            sheet.setColumnWidth(c, needed);
    }
}

void writeFooter(SheetModel& sheet, const WorkbookLayout& layout, int cols)
{
    const int row = layout.firstBodyRow() - 1 + layout.RowCount; // 0-based: the row after the last report row
    if (layout.StyledFooterRow) {
        CellStyle style = fontStyle(layout.BodyFont);
        const SheetModel::StyleId plain = sheet.addStyle(style);
        style.Align = SheetAlign::Right;
        style.NumberFormat = kAmountFormat;
        const SheetModel::StyleId amount = sheet.addStyle(style);
        for (int c = 0; c < cols; ++c) {
            const bool inBlock = layout.FirstAmountColumn > 0 && c + 1 >= layout.FirstAmountColumn
                && c + 1 <= layout.LastAmountColumn;
            sheet.setEmpty(row, c, inBlock ? amount : plain);
        }
    }
    for (const FooterCell& f : layout.FooterCells) {
        CellStyle style = f.BodyFont ? fontStyle(layout.BodyFont) : CellStyle();
        style.Align = f.Align.value_or(SheetAlign::General);
        sheet.setText(row, f.Column - 1, f.Text, sheet.addStyle(style));
    }
}

// Makes the layout's sheet in row order; `rowsDone`, when given, is told each time a part
// of the body is complete (the title, information and header rows are complete with the
// first part).
void makeSheet(SheetModel& sheet, const WorkbookLayout& layout, const RowsDone& rowsDone)
{
    const int cols = std::max(layout.columnCount(), 1);
    writeTitleAndInfo(sheet, layout, cols);
    writeHeader(sheet, layout, layout.columnCount());
    writeBody(sheet, layout, cols, rowsDone);
    writeFooter(sheet, layout, cols);
}

} // namespace

SheetModel BuildWorkbookSheet(const WorkbookLayout& layout)
{
    SheetModel sheet(sheetColumnCount(layout));
    sheet.reserveRows(layout.firstBodyRow() + layout.RowCount);
    makeSheet(sheet, layout, {});
    return sheet;
}

qint64 SheetRowCount(const WorkbookLayout& layout)
{
    const bool footer = !layout.FooterCells.isEmpty() || layout.StyledFooterRow;
    return qint64(layout.firstBodyRow()) - 1 + std::max(layout.RowCount, 0) + (footer ? 1 : 0);
}

std::optional<XlsxWriteError> WriteWorkbook(const WorkbookLayout& layout, const QString& path,
                                            const std::function<void(int row)>& onRow)
{
    XlsxSheetWriter writer(path, onRow);
    SheetModel sheet(sheetColumnCount(layout));
    std::optional<XlsxWriteError> error;
    makeSheet(sheet, layout, [&](SheetModel& made, int completeRows) {
        error = writer.writeRowsAndDrop(made, completeRows);
        return !error;
    });
    if (error)
        return error;
    return writer.finish(sheet);
}

std::optional<double> PlainDecimalNumber(QStringView text)
{
    qsizetype i = 0;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        ++i;
    int digits = 0;
    int significant = 0;
    int pendingZeros = 0; // zeros after the point not yet known to be significant
    bool point = false;
    bool leading = true;
    for (; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (ch == u'.') {
            if (point)
                return std::nullopt;
            point = true;
            continue;
        }
        if (ch < u'0' || ch > u'9')
            return std::nullopt;
        ++digits;
        if (ch == u'0' && leading)
            continue;
        leading = false;
        if (ch == u'0' && point) {
            ++pendingZeros;
            continue;
        }
        significant += pendingZeros + 1;
        pendingZeros = 0;
    }
    if (digits == 0 || significant > 15)
        return std::nullopt;
    bool ok = false;
    const double value = text.toString().toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

namespace {

// Where the extension of the path's file name starts (its "."), or -1 when the name has
// none; dots in the folders do not count.
qsizetype extensionDot(const QString& path)
{
    const qsizetype nameStart = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\'))) + 1;
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return dot < nameStart ? -1 : dot;
}

} // namespace

QString ExportBasePath(const QString& chosenPath)
{
    const qsizetype dot = extensionDot(chosenPath);
    return dot < 0 ? chosenPath : chosenPath.left(dot);
}

QString ExportTargetPath(const QString& chosenPath)
{
    const QString workbookSuffix = QStringLiteral(".xlsx");
    const qsizetype dot = extensionDot(chosenPath);
    if (dot < 0)
        return chosenPath + workbookSuffix;
    const QStringView extension = QStringView(chosenPath).mid(dot + 1);
    // A lone "." at the end is no extension worth keeping either.
    if (extension.isEmpty() || extension.compare(u"xlsx", Qt::CaseInsensitive) == 0
        || extension.compare(u"xls", Qt::CaseInsensitive) == 0)
        return ExportBasePath(chosenPath) + workbookSuffix;
    return chosenPath + workbookSuffix;
}

QString SafeFileName(const QString& name)
{
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    QString safe = name;
    for (QChar& ch : safe) {
        if (ch.unicode() < 0x20 || forbidden.contains(ch))
            ch = QLatin1Char('_');
    }
    return safe;
}

QString DefaultExportName(const ReportRunInfo& run)
{
    return SafeFileName(run.Title + QLatin1Char('_') + run.StartDate.toString(QStringLiteral("yyyyMMdd"))
                        + QLatin1Char('-') + run.EndDate.toString(QStringLiteral("yyyyMMdd")));
}

namespace {

// Where a table's columns stand on the sheet: the visible columns in order; hidden ones are
// not exported.
struct ExportedColumns {
    QList<int> TableColumns;  // the exported table columns, left to right
    QList<int> SheetColumn;   // table column -> sheet column (1-based); 0: not exported

    explicit ExportedColumns(const ReportTable& table)
        : SheetColumn(table.columnCount(), 0)
    {
        for (int c = 0; c < table.columnCount(); ++c) {
            if (table.column(c).Hidden)
                continue;
            TableColumns.append(c);
            SheetColumn[c] = int(TableColumns.size());
        }
    }
    int count() const { return int(TableColumns.size()); }
};

// The header rows' captions and the columns' widths, and the amount block: the first to
// the last Amount column.
void copyHeader(const ReportTable& table, const ExportedColumns& columns, WorkbookLayout& layout)
{
    for (int h = 0; h < table.headerRowCount(); ++h) {
        QStringList texts;
        for (int c : columns.TableColumns)
            texts << table.caption(h, c);
        layout.Header.Rows << texts;
    }
    for (int c : columns.TableColumns) {
        layout.Header.Widths << table.column(c).Width;
        if (table.column(c).Export == ExportCellKind::Amount) {
            if (layout.FirstAmountColumn == 0)
                layout.FirstAmountColumn = columns.SheetColumn[c];
            layout.LastAmountColumn = columns.SheetColumn[c];
        }
    }
}

// The table's header spans as sheet merges; a span keeps the exported columns it covers,
// hidden ones drop out of it.
QList<SheetBlock> headerMerges(const ReportTable& table, const ExportedColumns& columns)
{
    QList<SheetBlock> merges;
    for (const CellSpan& span : table.headerSpans()) {
        int first = 0;
        int last = 0;
        for (int c = span.Col; c < span.Col + span.ColSpan; ++c) {
            if (columns.SheetColumn.value(c) == 0)
                continue;
            if (first == 0)
                first = columns.SheetColumn[c];
            last = columns.SheetColumn[c];
        }
        if (first == 0 || (first == last && span.RowSpan < 2))
            continue;
        merges.append({4 + span.Row, first, 4 + span.Row + span.RowSpan - 1, last});
    }
    return merges;
}

// The fills of a row's kind: over the whole row (the row's own fill), or per sheet column
// for the cells that hold a value and for the blank ones.
struct RowFills {
    std::optional<std::uint32_t> Row;
    QList<std::optional<std::uint32_t>> Value; // by sheet column, 1-based
    QList<std::optional<std::uint32_t>> Blank;
};

RowFills fillsOf(RowKind kind, const QList<RowFill>& fills, int lastColumn)
{
    RowFills out{std::nullopt, QList<std::optional<std::uint32_t>>(lastColumn + 1),
                 QList<std::optional<std::uint32_t>>(lastColumn + 1)};
    for (const RowFill& fill : fills) {
        if (fill.Kind != kind)
            continue;
        const int first = std::max(fill.FirstColumn, 1);
        const int last = fill.LastColumn > 0 ? std::min(fill.LastColumn, lastColumn) : lastColumn;
        if (first == 1 && last == lastColumn && !fill.NonEmptyOnly) {
            out.Row = BgrToRgb(fill.Bgr);
            continue;
        }
        for (int s = first; s <= last; ++s) {
            out.Value[s] = BgrToRgb(fill.Bgr);
            if (!fill.NonEmptyOnly)
                out.Blank[s] = BgrToRgb(fill.Bgr);
        }
    }
    return out;
}

// The sheet cell of a table cell (none: a blank cell no one gave, with the row's look).
// A cell with a value is written by its export kind; a blank cell the row gave keeps its
// kind's look.
std::optional<ExportCell> exportCellOf(const TableColumn& column, const TableCell* cell, int sheetColumn,
                                       const RowFills& fills)
{
    const ExportCellKind kind = cell && cell->Export ? *cell->Export : column.Export;
    const bool hasValue = cell && (kind == ExportCellKind::Amount ? cell->Amount.has_value() : !cell->Text.isEmpty());
    ExportCell written;
    written.Column = sheetColumn;
    if (hasValue) {
        written.Kind = kind;
        written.Text = cell->Text;
        written.Amount = cell->Amount.value_or(Money());
        written.Fill = fills.Value[sheetColumn];
    } else if (cell && cell->Given) {
        // Blank, with its kind's look; a serial or an amount would write a number.
        written.Kind = kind == ExportCellKind::Serial || kind == ExportCellKind::Amount ? ExportCellKind::Text : kind;
        if (kind == ExportCellKind::Serial)
            written.Align = SheetAlign::Centre;
        written.Fill = fills.Blank[sheetColumn];
    } else {
        written.Kind = ExportCellKind::Text;
        written.Fill = fills.Blank[sheetColumn];
        if (!written.Fill)
            return std::nullopt;
    }
    if (cell && cell->Align)
        written.Align = SheetAlignOf(*cell->Align);
    else if (column.ExportAlign)
        written.Align = SheetAlignOf(*column.ExportAlign);
    return written;
}

} // namespace

WorkbookLayout TableWorkbookLayout(const ReportTable& table, const TableWorkbook& parts)
{
    WorkbookLayout layout;
    layout.Title = parts.Title;
    layout.InfoLines = parts.InfoLines;
    layout.InfoMergeColumns = parts.InfoMergeColumns;
    layout.InfoAligns = parts.InfoAligns;
    layout.StyledFooterRow = parts.StyledFooterRow;
    layout.FormatBlankAmounts = parts.FormatBlankAmounts;
    layout.TitleFont = parts.TitleFont;
    layout.BodyFont = parts.BodyFont;
    layout.FooterCells = parts.FooterCells;
    layout.SuccessText = parts.SuccessText;
    layout.RowCount = table.rowCount();

    const ExportedColumns columns(table);
    copyHeader(table, columns, layout);
    layout.HeaderMerges = headerMerges(table, columns);
    layout.BodyRow = [&table, columns, fills = parts.Fills](int i, ExportBodyRow& out) {
        const TableRow row = table.row(i - 1);
        const RowFills rowFills = fillsOf(row.Kind, fills, columns.count());
        out.Wrap = row.Wrap;
        out.Fill = rowFills.Row;
        for (int c : columns.TableColumns) {
            if (auto cell = exportCellOf(table.column(c), row.cell(c), columns.SheetColumn[c], rowFills))
                out.Cells.push_back(std::move(*cell));
        }
    };
    return layout;
}

} // namespace kestrune
