// Writes a sheet with every kind of value and style the exports use and reads it back
// with openpyxl, so that what a spreadsheet application sees is checked, not our model.
#include "ports/XlsxWriter.h"

#include "support/XlsxReadBack.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kestrune {

namespace {

// SetUp builds one four-column sheet and writes it with WriteXlsx into a temporary folder. The
// sheet has a merged title, two merged header rows, a date, digits stored as text, an amount and a
// wrapped text. SetUp then reads the file back, so each test only inspects book.
class XlsxReadBackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CellStyle title;
        title.FontName = QStringLiteral("微软雅黑");
        title.Bold = true;
        title.Align = SheetAlign::Centre;
        CellStyle header;
        header.FontName = QStringLiteral("微软雅黑");
        header.FontSize = 9;
        header.Align = SheetAlign::Centre;
        header.Fill = 0xC0C0FF;
        header.Border = true;
        // Styles are derived by copying. date starts from header and drops the fill; amount and
        // wrapped start from date. All three keep the font, the size 9 and the border, but only
        // header keeps the fill.
        CellStyle date = header;
        // Resetting the optional fill makes these cells read back with no fill, as B6 checks,
        // while their border stays thin.
        date.Fill.reset();
        date.NumberFormat = QStringLiteral("yyyy-mm-dd");
        CellStyle amount = date;
        amount.NumberFormat = QStringLiteral("#0.00");
        amount.Align = SheetAlign::Right;
        CellStyle wrapped = date;
        // wrapped gets no number format of its own and is left-aligned with wrapping on, as A7
        // checks.
        wrapped.NumberFormat.clear();
        wrapped.Align = SheetAlign::Left;
        wrapped.Wrap = true;

        const auto t = sheet.addStyle(title);
        const auto h = sheet.addStyle(header);
        const auto d = sheet.addStyle(date);
        const auto a = sheet.addStyle(amount);
        const auto w = sheet.addStyle(wrapped);

        // Every title cell gets the title style before the merge, so the whole A1:D1 block shares
        // one style while only A1 carries text.
        for (int c = 0; c < 4; ++c)
            sheet.setEmpty(0, c, t);
        sheet.setText(0, 0, u"【一处】增值税开票明细表", t);
        // Model indices are zero-based and addresses are one-based letters: row 0 with columns 0
        // to 3 reads back as A1:D1.
        sheet.merge({0, 0, 0, 3});
        // Two header rows: columns A and B merge down, C:D across (three merges starting
        // on one row, the case a streamed sheet must register with care).
        const char16_t* top[] = {u"序", u"开票日期", u"增值税发票", u"增值税发票"};
        const char16_t* bottom[] = {u"序", u"开票日期", u"专用发票", u"普通发票"};
        for (int c = 0; c < 4; ++c) {
            sheet.setText(3, c, top[c], h);
            sheet.setText(4, c, bottom[c], h);
        }
        sheet.merge({3, 0, 4, 0});
        sheet.merge({3, 1, 4, 1});
        // Together with the two column merges above, row 3 is where three merges start.
        // MergesAreAllRegistered expects all of them, in the order given, after A1:D1.
        sheet.merge({3, 2, 3, 3});
        sheet.setDate(5, 1, QDate(2024, 1, 5), d);
        // The digits are written as text in a date-formatted style, and C6 must still read back as
        // a string, so the leading zeros survive.
        sheet.setText(5, 2, u"00012345", d);
        sheet.setNumber(5, 3, 1234.5, a);
        sheet.setText(6, 0, u"一段很长的付款人名称", w);
        // Widths are given in the model's units. ColumnWidthsInCharacters compares them with
        // StoredWidthOf of the same values, within kOnePixelWidth; column C is never set, so it
        // must have no stored width.
        sheet.setColumnWidth(0, 500 / 110.0);
        sheet.setColumnWidth(1, 1200 / 110.0);

        const QString path = dir.filePath(QStringLiteral("readback.xlsx"));
        // WriteXlsx returns an error value only on failure, so an empty optional means the
        // workbook was written.
        ASSERT_FALSE(WriteXlsx(sheet, path).has_value());
        book = ReadBackXlsx(path);
        // The read-back carries its own error text, which is streamed into the failure message.
        ASSERT_TRUE(book.ok()) << book.error.toStdString();
    }

    QTemporaryDir dir;
    // The four columns match the A to D span of the title merge.
    SheetModel sheet{4};
    XlsxReadBack book;
};

TEST_F(XlsxReadBackTest, MergesAreAllRegistered)
{
    EXPECT_EQ(book.merges, (QStringList{QStringLiteral("A1:D1"), QStringLiteral("A4:A5"), QStringLiteral("B4:B5"),
                                        QStringLiteral("C4:D4")}));
    EXPECT_EQ(book.text(QStringLiteral("A1")), QStringLiteral("【一处】增值税开票明细表"));
    // Anchors keep their text, whichever merge of a row was registered first.
    EXPECT_EQ(book.text(QStringLiteral("A4")), QStringLiteral("序"));
    EXPECT_EQ(book.text(QStringLiteral("B4")), QStringLiteral("开票日期"));
    EXPECT_EQ(book.text(QStringLiteral("C4")), QStringLiteral("增值税发票"));
    EXPECT_EQ(book.text(QStringLiteral("D5")), QStringLiteral("普通发票"));
    EXPECT_EQ(book.border(QStringLiteral("A4")), QStringLiteral("thin"));
    // The model's six-digit fill comes back as eight hex digits, with FF in front of C0C0FF.
    EXPECT_EQ(book.fill(QStringLiteral("C4")), QStringLiteral("FFC0C0FF"));
}

TEST_F(XlsxReadBackTest, FontsFillsAndAlignment)
{
    EXPECT_EQ(book.font(QStringLiteral("A1")), QStringLiteral("微软雅黑"));
    EXPECT_TRUE(book.bold(QStringLiteral("A1")));
    EXPECT_EQ(book.size(QStringLiteral("A1")), 11); // the workbook's default size
    EXPECT_EQ(book.align(QStringLiteral("A1")), QStringLiteral("center"));
    EXPECT_EQ(book.font(QStringLiteral("C5")), QStringLiteral("微软雅黑"));
    EXPECT_EQ(book.size(QStringLiteral("C5")), 9);
    EXPECT_FALSE(book.bold(QStringLiteral("C5")));
    EXPECT_EQ(book.fill(QStringLiteral("C5")), QStringLiteral("FFC0C0FF"));
    EXPECT_EQ(book.fill(QStringLiteral("B6")), QString());
    EXPECT_EQ(book.border(QStringLiteral("B6")), QStringLiteral("thin"));
    EXPECT_EQ(book.border(QStringLiteral("A1")), QString());
    EXPECT_EQ(book.align(QStringLiteral("D6")), QStringLiteral("right"));
    EXPECT_TRUE(book.wrap(QStringLiteral("A7")));
    EXPECT_EQ(book.align(QStringLiteral("A7")), QStringLiteral("left"));
}

TEST_F(XlsxReadBackTest, ValuesAndNumberFormats)
{
    // Type d marks a date cell, and its text reads back as the calendar date of the serial that
    // was written.
    EXPECT_EQ(book.type(QStringLiteral("B6")), QStringLiteral("d"));
    EXPECT_EQ(book.text(QStringLiteral("B6")), QStringLiteral("2024-01-05"));
    EXPECT_EQ(book.format(QStringLiteral("B6")), QStringLiteral("yyyy-mm-dd"));
    EXPECT_EQ(book.type(QStringLiteral("C6")), QStringLiteral("s"));
    EXPECT_EQ(book.text(QStringLiteral("C6")), QStringLiteral("00012345"));
    EXPECT_EQ(book.type(QStringLiteral("D6")), QStringLiteral("n"));
    EXPECT_DOUBLE_EQ(book.number(QStringLiteral("D6")), 1234.5);
    // The amount style's number format reaches the file unchanged, while the value stays a plain
    // number.
    EXPECT_EQ(book.format(QStringLiteral("D6")), QStringLiteral("#0.00"));
}

TEST_F(XlsxReadBackTest, ColumnWidthsInCharacters)
{
    EXPECT_NEAR(book.width(QStringLiteral("A")), StoredWidthOf(500 / 110.0), kOnePixelWidth);
    EXPECT_NEAR(book.width(QStringLiteral("B")), StoredWidthOf(1200 / 110.0), kOnePixelWidth);
    EXPECT_FALSE(book.widths.contains(QStringLiteral("C")));
}

} // namespace

} // namespace kestrune
