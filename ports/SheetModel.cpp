/*
 * Holds one worksheet as a dense row-major grid of 16-byte cells, with texts packed into one
 * NUL-separated UTF-8 buffer and styles deduplicated by value through a hash map. Writes go
 * through cellFor, which grows the grid by whole rows. Reads go through cellAt, which never grows
 * it and reports cells outside the held rows as empty with style 0. dropRowsBefore discards
 * leading rows and compacts the text buffer, while mFirstRow offsets every index so rows keep
 * their numbers.
 */
#include "ports/SheetModel.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace kestrune {

namespace {

// Day 0 of the serial numbering; counted from it, 1900-03-01 gets serial 61.
const QDate kSerialEpoch(1899, 12, 30);

} // namespace

// Mixes in every field that operator== compares, so equal styles hash alike; an unset Fill adds 0
// and a set one its value plus 1, so a fill of 0 differs from no fill.
std::size_t SheetModel::StyleHash::operator()(const CellStyle& s) const noexcept
{
    std::size_t h = qHash(s.FontName);
    h = h * 31 + std::hash<double>()(s.FontSize);
    h = h * 31 + (s.Bold ? 1 : 0);
    h = h * 31 + (s.Fill ? *s.Fill + 1 : 0);
    h = h * 31 + std::size_t(s.Align);
    h = h * 31 + qHash(s.NumberFormat);
    h = h * 31 + (s.Wrap ? 1 : 0);
    h = h * 31 + (s.Border ? 1 : 0);
    return h;
}

SheetModel::SheetModel(int columnCount)
    : mColumns(columnCount > 0 ? columnCount : 0)
    , mWidths(std::size_t(mColumns), -1.0)
{
    // Registering the default style first makes it id 0, the style that unset and dropped cells
    // read as.
    addStyle(CellStyle());
}

void SheetModel::reserveRows(int rows)
{
    // Reserves whole rows of mColumns cells; zero or negative counts are ignored.
    if (rows > 0)
        mCells.reserve(std::size_t(rows) * std::size_t(mColumns));
}

SheetModel::StyleId SheetModel::addStyle(const CellStyle& style)
{
    // An equal style already present returns its existing id, so adding the same look twice yields
    // one entry.
    const auto found = mStyleIndex.find(style);
    if (found != mStyleIndex.end())
        return found->second;
    const auto id = StyleId(mStyles.size());
    mStyles.push_back(style);
    mStyleIndex.emplace(style, id);
    return id;
}

SheetModel::Cell* SheetModel::cellFor(int row, int col)
{
    // Rows before mFirstRow were dropped and give null, which turns every write to them into a
    // no-op.
    if (row < mFirstRow || col < 0 || col >= mColumns)
        return nullptr;
    // Writing past the last row grows the grid to cover it: with 3 columns, mFirstRow 0 and a
    // write to row 4, mRows becomes 5 and mCells holds 15 cells, the new ones empty with style 0.
    if (row >= mRows) {
        mRows = row + 1;
        mCells.resize(std::size_t(mRows - mFirstRow) * std::size_t(mColumns), Cell{{0.0}, 0, CellType::Empty});
    }
    return &mCells[std::size_t(row - mFirstRow) * std::size_t(mColumns) + std::size_t(col)];
}

const SheetModel::Cell* SheetModel::cellAt(int row, int col) const
{
    // Also null at or beyond mRows, so reads never grow the grid.
    if (row < mFirstRow || row >= mRows || col < 0 || col >= mColumns)
        return nullptr;
    return &mCells[std::size_t(row - mFirstRow) * std::size_t(mColumns) + std::size_t(col)];
}

void SheetModel::dropRowsBefore(int row)
{
    // Clamping to mRows keeps mFirstRow from passing the row count.
    row = std::min(row, mRows);
    if (row <= mFirstRow)
        return;
    const std::size_t dropped = std::size_t(row - mFirstRow) * std::size_t(mColumns);
    mCells.erase(mCells.begin(), mCells.begin() + std::ptrdiff_t(dropped));
    mFirstRow = row;
    // The texts of the rows kept move to a new buffer; usually no row is kept.
    std::string kept;
    // The erase left each kept text's offset pointing into the old buffer, so each text is copied
    // with its NUL and its offset rewritten; non-text cells hold no offset.
    for (Cell& cell : mCells) {
        if (cell.type != CellType::Text)
            continue;
        const auto offset = std::uint32_t(kept.size());
        kept.append(mText.data() + cell.value.text.offset, std::size_t(cell.value.text.length) + 1);
        cell.value.text.offset = offset;
    }
    mText.swap(kept);
}

void SheetModel::setText(int row, int col, QStringView text, StyleId style)
{
    Cell* cell = cellFor(row, col);
    if (!cell)
        return;
    const QByteArray bytes = text.toUtf8();
    // Offsets and lengths are 32-bit, so the buffer plus this text and its NUL must stay within
    // that range.
    if (mText.size() + std::size_t(bytes.size()) + 1 > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("sheet text exceeds 4 GB");
    // Rewriting a cell appends a new copy; the old bytes stay in mText until dropRowsBefore
    // compacts it.
    cell->value.text.offset = std::uint32_t(mText.size());
    cell->value.text.length = std::uint32_t(bytes.size());
    mText.append(bytes.constData(), std::size_t(bytes.size()));
    mText.push_back('\0');
    cell->style = style;
    cell->type = CellType::Text;
}

void SheetModel::setNumber(int row, int col, double value, StyleId style)
{
    if (Cell* cell = cellFor(row, col)) {
        cell->value.number = value;
        cell->style = style;
        cell->type = CellType::Number;
    }
}

void SheetModel::setDate(int row, int col, QDate date, StyleId style)
{
    // An invalid date is stored as an empty cell that keeps the given style.
    if (!date.isValid()) {
        setEmpty(row, col, style);
        return;
    }
    if (Cell* cell = cellFor(row, col)) {
        cell->value.number = dateSerial(date);
        cell->style = style;
        cell->type = CellType::Date;
    }
}

void SheetModel::setEmpty(int row, int col, StyleId style)
{
    if (Cell* cell = cellFor(row, col)) {
        cell->value.number = 0;
        cell->style = style;
        cell->type = CellType::Empty;
    }
}

SheetModel::CellType SheetModel::type(int row, int col) const
{
    const Cell* cell = cellAt(row, col);
    return cell ? cell->type : CellType::Empty;
}

SheetModel::StyleId SheetModel::styleOf(int row, int col) const
{
    const Cell* cell = cellAt(row, col);
    return cell ? cell->style : 0;
}

QString SheetModel::text(int row, int col) const
{
    const Cell* cell = cellAt(row, col);
    if (!cell || cell->type != CellType::Text)
        return QString();
    // The stored length excludes the trailing NUL.
    return QString::fromUtf8(mText.data() + cell->value.text.offset, qsizetype(cell->value.text.length));
}

const char* SheetModel::utf8(int row, int col) const
{
    const Cell* cell = cellAt(row, col);
    if (!cell || cell->type != CellType::Text)
        return "";
    return mText.data() + cell->value.text.offset;
}

double SheetModel::number(int row, int col) const
{
    const Cell* cell = cellAt(row, col);
    // Dates share the number slot, so this returns their day serial.
    if (!cell || (cell->type != CellType::Number && cell->type != CellType::Date))
        return 0;
    return cell->value.number;
}

QDate SheetModel::date(int row, int col) const
{
    const Cell* cell = cellAt(row, col);
    if (!cell || cell->type != CellType::Date)
        return QDate();
    return serialDate(cell->value.number);
}

bool SheetModel::merge(const SheetRange& range)
{
    // Rows are only checked from below; clearing the covered cells grows the grid up to LastRow.
    if (range.FirstRow < 0 || range.FirstCol < 0 || range.LastRow < range.FirstRow || range.LastCol < range.FirstCol
        || range.LastCol >= mColumns)
        return false;
    if (range.FirstRow == range.LastRow && range.FirstCol == range.LastCol)
        return false;
    for (const SheetRange& m : mMerges) {
        if (m.intersects(range))
            return false;
    }
    mMerges.push_back(range);
    for (int r = range.FirstRow; r <= range.LastRow; ++r) {
        for (int c = range.FirstCol; c <= range.LastCol; ++c) {
            // Only the top-left cell keeps its value; the others lose it but keep their style, and
            // cells in dropped rows are skipped because cellFor gives null.
            if (r == range.FirstRow && c == range.FirstCol)
                continue;
            if (Cell* cell = cellFor(r, c)) {
                cell->type = CellType::Empty;
                cell->value.number = 0;
            }
        }
    }
    return true;
}

void SheetModel::setColumnWidth(int col, double characters)
{
    if (col >= 0 && col < mColumns)
        mWidths[std::size_t(col)] = characters;
}

double SheetModel::columnWidth(int col) const
{
    if (col < 0 || col >= mColumns)
        return -1;
    return mWidths[std::size_t(col)];
}

double SheetModel::dateSerial(QDate date)
{
    return double(kSerialEpoch.daysTo(date));
}

QDate SheetModel::serialDate(double serial)
{
    // Flooring drops a time of day: 61.75 gives 1900-03-01, and -0.5 gives 1899-12-29.
    return kSerialEpoch.addDays(qint64(std::floor(serial)));
}

} // namespace kestrune
