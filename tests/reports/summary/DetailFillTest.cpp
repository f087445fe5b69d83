/*
 * Tests FillPreInvoiceDetail, which lists the pre-issued bill lines of one office for one item, or
 * for all items when the item is nullopt, over a date range and ends them with a 合计 row. Each test
 * fills a table made by DetailTableHeader using the summary_data fixture. The measure function
 * gives 100 per character, so column widths can be worked out by hand. shown flattens each row's
 * visible cells into a "|"-joined string.
 */
#include "reports/summary/PreInvoiceDetail.h"
#include "reports/summary/SummaryData.h"

#include <gtest/gtest.h>

namespace kestrune {

namespace {

using namespace detail_column;

const QDate kStart(2024, 3, 1);
const QDate kEnd(2024, 3, 31);

// A 23-character text measures 2300; adding the margin of 90 gives the 2390 expected for the payer
// caption.
double measure(const QString& text)
{
    return 100.0 * text.size();
}

class DetailFill : public ::testing::Test {
protected:
    void SetUp() override { summary_data::fill(db); }

    ReportTable fill(const DetailInput& in)
    {
        ReportTable table = DetailTableHeader(measure);
        const Status status = FillPreInvoiceDetail(db.connection(), in, measure, table);
        // The error description is only read when the status has failed.
        EXPECT_TRUE(status.ok()) << (status ? std::string() : status.error().description.toStdString());
        return table;
    }

    SqliteFixture db;
};

QStringList shown(const ReportTable& table)
{
    QStringList rows;
    for (int i = 0; i < table.rowCount(); ++i) {
        QStringList cells;
        // Stops before Spare, the hidden column, so it never appears in the expected strings.
        for (int c = Serial; c < Spare; ++c)
            cells << table.row(i).text(c);
        rows << cells.join(u'|');
    }
    return rows;
}

TEST_F(DetailFill, AnItemRowListsTheOfficesLinesOfThatItem)
{
    // Bills 0001 and 0002. 0002's stored 10.005 and 0.565 show as 10.01 and 0.57, with income
    // 9.44. The total is 106.00 + 10.01 = 116.01 and 6.00 + 0.57 = 6.57. The 摘要
    // "202401,202402,202403" becomes one run, [202401-202403].
    const ReportTable table = fill({QStringLiteral("G1"), QStringLiteral("001"), kStart, kEnd});
    EXPECT_EQ(shown(table),
              (QStringList{
                  QStringLiteral("1|S1|0001|张三|物业费|[202401-202403]|106.00|6.00|100.00|||李四|2024-03-01"),
                  QStringLiteral("2|S1|0002|王五|物业费||10.01|0.57|9.44|2024-04-01|赵六|李四|2024-03-31"),
                  QStringLiteral("|合计|||||116.01|6.57|109.44||||"),
              }));
    EXPECT_EQ(table.row(2).Kind, RowKind::Total);
    for (int c = Slip; c <= Spare; ++c)
        EXPECT_EQ(table.row(2).cell(c)->Back, kTotalColour) << c;
    // The serial cell of the total row has no background, while every cell from Slip on has the
    // total colour.
    EXPECT_FALSE(table.row(2).cell(Serial) && table.row(2).cell(Serial)->Back);
}

TEST_F(DetailFill, ASubtotalListsEveryItemIncludingOnesWithoutSetUp)
{
    const ReportTable table = fill({QStringLiteral("G1"), std::nullopt, kStart, kEnd});
    // Bills 0001, 0002, 0003 (tax NULL: 税额 0.00), 0010 (item 009, no set-up row).
    EXPECT_EQ(shown(table),
              (QStringList{
                  QStringLiteral("1|S1|0001|张三|物业费|[202401-202403]|106.00|6.00|100.00|||李四|2024-03-01"),
                  QStringLiteral("2|S1|0002|王五|物业费||10.01|0.57|9.44|2024-04-01|赵六|李四|2024-03-31"),
                  QStringLiteral("3|S1|0003||水费|[202402]|50.00|0.00|50.00||||2024-03-02"),
                  QStringLiteral("4|S1|0010||杂费||77.00|7.00|70.00||||2024-03-10"),
                  QStringLiteral("|合计|||||243.01|13.57|229.44||||"),
              }));
}

TEST_F(DetailFill, ANullAmountShowsEmptyAndAddsNothing)
{
    // G2's item 003 line has NULL amount and tax. The tax shows 0.00, the amount and income stay
    // empty, and the total remains 0.00 throughout.
    const ReportTable table = fill({QStringLiteral("G2"), QStringLiteral("003"), kStart, kEnd});
    EXPECT_EQ(shown(table), (QStringList{QStringLiteral("1|S2|0011|||||0.00|||||2024-03-05"),
                                         QStringLiteral("|合计|||||0.00|0.00|0.00||||")}));
}

TEST_F(DetailFill, NoLinesGiveNoTotalRow)
{
    // G1 has no line of item 003.
    EXPECT_EQ(fill({QStringLiteral("G1"), QStringLiteral("003"), kStart, kEnd}).rowCount(), 0);
    // A start after the end matches nothing.
    EXPECT_EQ(fill({QStringLiteral("G1"), std::nullopt, kEnd, kStart}).rowCount(), 0);
}

TEST_F(DetailFill, ColumnsGrowToTheLinesAndNeverShrink)
{
    // The same table is reused by both fills, so widths carry over from one fill to the next.
    ReportTable table = DetailTableHeader(measure);
    EXPECT_EQ(table.caption(0, Periods), QStringLiteral("摘    要"));
    EXPECT_EQ(table.caption(0, Serial), QStringLiteral("序"));
    // "付款人                    ": 23 characters, plus the margin of 90.
    EXPECT_EQ(table.column(Payer).Width, 2390);
    EXPECT_EQ(table.column(Spare).Width, 0);
    EXPECT_TRUE(table.column(Spare).Hidden);

    // A payer of 30 characters: 3000 plus 95.
    summary_data::Bill b = summary_data::makeBill(20, QStringLiteral("S3"), QStringLiteral("0020"), QStringLiteral("30"),
                                                  QStringLiteral("2024-03-20 09:00:00"), QVariant(), 1);
    b.payer = QString(30, QChar(u'某'));
    summary_data::insertBill(db, b);
    summary_data::insertLine(db, b, QStringLiteral("002"), 1.0, 0.0);
    ASSERT_TRUE(FillPreInvoiceDetail(db.connection(), {QStringLiteral("G3"), std::nullopt, kStart, kEnd}, measure, table).ok());
    // Filling G3 (department 30) takes in the 30-character payer: 3000 plus 95.
    EXPECT_EQ(table.column(Payer).Width, 3095);
    ASSERT_TRUE(FillPreInvoiceDetail(db.connection(), {QStringLiteral("G1"), std::nullopt, kStart, kEnd}, measure, table).ok());
    // G1's payers are shorter, so the width stays at 3095.
    EXPECT_EQ(table.column(Payer).Width, 3095);
}

TEST_F(DetailFill, AFailedQueryLeavesNoRows)
{
    ReportTable table = DetailTableHeader(measure);
    ASSERT_TRUE(FillPreInvoiceDetail(db.connection(), {QStringLiteral("G1"), std::nullopt, kStart, kEnd}, measure, table).ok());
    db.exec(QStringLiteral("DROP TABLE 票据开票数据"));
    // With 票据开票数据 gone the query fails, and the table filled just before is left with no rows.
    const Status status = FillPreInvoiceDetail(db.connection(), {QStringLiteral("G1"), std::nullopt, kStart, kEnd}, measure, table);
    EXPECT_FALSE(status.ok());
    EXPECT_EQ(table.rowCount(), 0);
}

} // namespace

} // namespace kestrune
