/*
 * Exercises SheetModel as an in-memory grid with a fixed number of columns, where each cell has
 * one value kind and a style index. Each test builds a sheet with the set* writers, addStyle and
 * merge, then reads it back. The tests pin the rules that later writers depend on. Equal styles
 * share an index, and 0 is the default style. Writes outside the columns or into dropped rows are
 * ignored. Overlapping, single-cell or out-of-range merges are refused. dropRowsBefore frees
 * earlier rows while later rows keep their absolute numbers and values.
 */
#include "ports/SheetModel.h"

#include <gtest/gtest.h>

namespace kestrune {

namespace {

// Builds a bordered style with a fixed font and size, so tests vary only the alignment; two calls
// with the same alignment give equal styles.
CellStyle bordered(SheetAlign align)
{
    CellStyle s;
    s.FontName = QStringLiteral("微软雅黑");
    s.FontSize = 9;
    s.Align = align;
    s.Border = true;
    return s;
}

TEST(SheetModel, KeepsEachCellsValueKindAndStyle)
{
    // The constructor argument is the column count. Rows grow as cells are written, so rowCount is
    // the highest written row plus one: row 4 below gives 5.
    SheetModel sheet(3);
    const auto centre = sheet.addStyle(bordered(SheetAlign::Centre));
    sheet.setText(0, 0, u"合  计", centre);
    sheet.setNumber(2, 1, 12.5, centre);
    // Style 0 is the default every sheet starts with, so it can be used without an addStyle call.
    sheet.setDate(4, 2, QDate(2024, 1, 5), 0);
    // setEmpty stores only a style, so a blank cell can still carry its border; styleOf(1, 2)
    // confirms the style is kept while the type stays Empty.
    sheet.setEmpty(1, 2, centre);

    EXPECT_EQ(sheet.rowCount(), 5);
    EXPECT_EQ(sheet.type(0, 0), SheetModel::CellType::Text);
    EXPECT_EQ(sheet.text(0, 0), QStringLiteral("合  计"));
    // utf8 hands out the same text as a C string, so it can be compared byte for byte with a UTF-8
    // literal.
    EXPECT_STREQ(sheet.utf8(0, 0), "合  计");
    EXPECT_EQ(sheet.type(2, 1), SheetModel::CellType::Number);
    EXPECT_DOUBLE_EQ(sheet.number(2, 1), 12.5);
    EXPECT_EQ(sheet.type(4, 2), SheetModel::CellType::Date);
    EXPECT_EQ(sheet.date(4, 2), QDate(2024, 1, 5));
    EXPECT_EQ(sheet.type(1, 2), SheetModel::CellType::Empty);
    EXPECT_EQ(sheet.styleOf(1, 2), centre);
    // Cells never written are empty with the default style.
    EXPECT_EQ(sheet.type(3, 0), SheetModel::CellType::Empty);
    EXPECT_EQ(sheet.styleOf(3, 0), 0u);
    // Asking a Number cell for its text gives an empty QString rather than a formatted number.
    EXPECT_EQ(sheet.text(2, 1), QString());
}

TEST(SheetModel, OverwritingACellReplacesValueAndKind)
{
    SheetModel sheet(1);
    sheet.setText(0, 0, u"first", 0);
    // A cell holds one value at a time: a number written over text changes the type, and a later
    // text write replaces it again.
    sheet.setNumber(0, 0, 3, 0);
    EXPECT_EQ(sheet.type(0, 0), SheetModel::CellType::Number);
    sheet.setText(0, 0, u"second", 0);
    EXPECT_EQ(sheet.text(0, 0), QStringLiteral("second"));
}

TEST(SheetModel, WritesOutsideTheColumnsAreIgnored)
{
    SheetModel sheet(2);
    // Column 2 is one past the last of the two columns and -1 lies before the first; both writes
    // are dropped, and since nothing landed the row count stays 0.
    sheet.setText(0, 2, u"x", 0);
    sheet.setNumber(0, -1, 1, 0);
    EXPECT_EQ(sheet.rowCount(), 0);
    EXPECT_EQ(sheet.type(0, 2), SheetModel::CellType::Empty);
}

TEST(SheetModel, EqualStylesShareOneIndex)
{
    SheetModel sheet(1);
    EXPECT_EQ(sheet.styleCount(), 1); // the default
    const auto a = sheet.addStyle(bordered(SheetAlign::Right));
    const auto b = sheet.addStyle(bordered(SheetAlign::Right));
    CellStyle filled = bordered(SheetAlign::Right);
    // Fill is optional, and setting it makes this style differ from a, so c gets its own index
    // even though every other field matches.
    filled.Fill = 0xC0C0FF;
    const auto c = sheet.addStyle(filled);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    // A default-constructed CellStyle equals the built-in entry and maps to index 0. The count
    // then ends at 3: the default, a (equal to b), and c.
    EXPECT_EQ(sheet.addStyle(CellStyle()), 0u);
    EXPECT_EQ(sheet.styleCount(), 3);
    EXPECT_EQ(sheet.style(c).Fill, std::optional<std::uint32_t>(0xC0C0FF));
}

TEST(SheetModel, MergeKeepsTheTopLeftValueAndEveryStyle)
{
    SheetModel sheet(3);
    const auto header = sheet.addStyle(bordered(SheetAlign::Centre));
    for (int c = 0; c < 3; ++c) {
        sheet.setText(3, c, u"增值税发票", header);
        sheet.setText(4, c, u"专用发票", header);
    }
    // A range reads as first row, first column, last row, last column. Merging clears every
    // covered cell except the top-left anchor, but it keeps each cell's style.
    ASSERT_TRUE(sheet.merge({3, 0, 3, 2}));
    EXPECT_EQ(sheet.text(3, 0), QStringLiteral("增值税发票"));
    EXPECT_EQ(sheet.type(3, 1), SheetModel::CellType::Empty);
    EXPECT_EQ(sheet.type(3, 2), SheetModel::CellType::Empty);
    EXPECT_EQ(sheet.styleOf(3, 2), header);
    EXPECT_EQ(sheet.text(4, 1), QStringLiteral("专用发票")); // the row below is untouched
    ASSERT_EQ(sheet.merges().size(), 1u);
    EXPECT_EQ(sheet.merges()[0], (SheetRange{3, 0, 3, 2}));
}

TEST(SheetModel, RefusesMergesTheSpreadsheetWouldReject)
{
    SheetModel sheet(4);
    // This merge covers rows 3 to 4 of column 0; the second refused case overlaps it at row 4,
    // column 0.
    ASSERT_TRUE(sheet.merge({3, 0, 4, 0}));
    struct Case {
        SheetRange range;
        const char* why;
    };
    const Case cases[] = {
        {{2, 2, 2, 2}, "a single cell"},
        {{4, 0, 4, 1}, "overlaps the earlier merge"},
        {{0, 2, 0, 4}, "reaches beyond the columns"},
        {{5, 2, 4, 2}, "last row before the first"},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(sheet.merge(c.range)) << c.why;
    EXPECT_EQ(sheet.merges().size(), 1u);
    // Rows 3 to 4 of column 1 border the earlier merge without sharing a cell, so being adjacent
    // alone is no reason to refuse.
    EXPECT_TRUE(sheet.merge({3, 1, 4, 1})); // the neighbour column is free
}

TEST(SheetModel, DatesMapToTheSpreadsheetsDayNumbers)
{
    // 1900-03-01 is day 61 (the 1900 system counts a 29 February 1900); 2024-01-01 is 45292.
    EXPECT_DOUBLE_EQ(SheetModel::dateSerial(QDate(1900, 3, 1)), 61);
    EXPECT_DOUBLE_EQ(SheetModel::dateSerial(QDate(2024, 1, 1)), 45292);
    // 45292 plus 31 January days plus 29 February days gives 45352, so a wrong leap-year rule
    // would show here; serialDate must map the same number back.
    EXPECT_DOUBLE_EQ(SheetModel::dateSerial(QDate(2024, 3, 1)), 45352); // leap year 2024
    EXPECT_EQ(SheetModel::serialDate(45352), QDate(2024, 3, 1));
}

TEST(SheetModel, DroppedRowsReadEmptyAndLaterRowsKeepTheirNumbersAndTexts)
{
    SheetModel sheet(2);
    const auto style = sheet.addStyle(bordered(SheetAlign::Left));
    for (int r = 0; r < 4; ++r) {
        sheet.setText(r, 0, QStringLiteral("第%1行").arg(r), style);
        sheet.setNumber(r, 1, r, style);
    }
    // The merge over rows 0 to 1 is still listed after those rows are dropped, so merge ranges
    // outlive the rows they cover.
    ASSERT_TRUE(sheet.merge({0, 0, 1, 0}));
    // Rows before 2 are released: firstHeldRow moves to 2 while rowCount still counts the dropped
    // rows, so row numbers stay absolute.
    sheet.dropRowsBefore(2);
    EXPECT_EQ(sheet.firstHeldRow(), 2);
    EXPECT_EQ(sheet.rowCount(), 4);
    EXPECT_EQ(sheet.type(1, 0), SheetModel::CellType::Empty);
    EXPECT_EQ(sheet.styleOf(1, 0), 0u);
    // Dropped rows read like cells never written: Empty, style 0, and an empty C string from utf8.
    EXPECT_STREQ(sheet.utf8(0, 0), "");
    // The rows kept keep their texts (moved to the sheet's new text buffer) and numbers.
    EXPECT_EQ(sheet.text(2, 0), QStringLiteral("第2行"));
    EXPECT_STREQ(sheet.utf8(3, 0), "第3行");
    EXPECT_EQ(sheet.number(3, 1), 3);
    EXPECT_EQ(sheet.styleOf(3, 1), style);
    EXPECT_EQ(sheet.merges().size(), 1u);

    sheet.setText(1, 1, u"写到已丢弃的行", style); // ignored
    EXPECT_EQ(sheet.type(1, 1), SheetModel::CellType::Empty);
    sheet.setText(5, 1, u"新行", style);
    EXPECT_EQ(sheet.rowCount(), 6);
    EXPECT_EQ(sheet.text(5, 1), QStringLiteral("新行"));
    EXPECT_EQ(sheet.text(3, 0), QStringLiteral("第3行"));

    // Dropping past the end stops at rowCount, which is 6 here, so row 5 is gone and row 6 is the
    // first row that can be written.
    sheet.dropRowsBefore(99); // everything: the sheet goes on from its last row
    EXPECT_EQ(sheet.firstHeldRow(), 6);
    EXPECT_EQ(sheet.type(5, 1), SheetModel::CellType::Empty);
    sheet.setNumber(6, 0, 7, style);
    EXPECT_EQ(sheet.number(6, 0), 7);
}

TEST(SheetModel, ColumnWidthsAreUnsetUntilGiven)
{
    SheetModel sheet(2);
    // A negative width marks a column that has not been given a width.
    EXPECT_LT(sheet.columnWidth(0), 0);
    sheet.setColumnWidth(1, 1200 / 110.0);
    EXPECT_DOUBLE_EQ(sheet.columnWidth(1), 1200 / 110.0);
    sheet.setColumnWidth(5, 3); // outside: ignored
    EXPECT_LT(sheet.columnWidth(5), 0);
}

} // namespace

} // namespace kestrune
