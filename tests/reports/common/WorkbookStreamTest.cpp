// Writing a layout's workbook as its sheet is made must give the very workbook that the
// whole sheet gives, across the parts it is handed over in.
#include "ports/XlsxWriter.h"
#include "reports/common/WorkbookLayout.h"

#include "support/XlsxReadBack.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kestrune {

namespace {

// Rows of every kind and look, more than two parts of the body; a text too long for a
// spreadsheet cell in row `failingRow` (0: none).
WorkbookLayout layoutOf(int rowCount, int failingRow = 0)
{
    WorkbookLayout layout;
    layout.Title = QStringLiteral("【一处】增值税开票明细表");
    layout.InfoLines = {QStringLiteral(" 统计部门 : 01 一处"), QStringLiteral(" 开票日期 : 2024-01-01 至 2024-12-31")};
    layout.Header.Rows = {{QStringLiteral("序"), QStringLiteral("开票日期"), QStringLiteral("增值税发票"),
                           QStringLiteral("增值税发票"), QStringLiteral("合计")},
                          {QStringLiteral("序"), QStringLiteral("开票日期"), QStringLiteral("专用发票"),
                           QStringLiteral("普通发票"), QStringLiteral("合计")}};
    layout.Header.Widths = {550, 1200, 1200, 1200, 1400};
    // Each merge reads as first row, first column, last row, last column; the header sits on rows
    // 4 and 5, so columns 1, 2 and 5 span both rows and the repeated 增值税发票 spans columns 3 to 4 of
    // row 4.
    layout.HeaderMerges = {{4, 1, 5, 1}, {4, 2, 5, 2}, {4, 3, 4, 4}, {4, 5, 5, 5}};
    layout.FirstAmountColumn = 5;
    layout.LastAmountColumn = 5;
    layout.RowCount = rowCount;
    layout.BodyRow = [rowCount, failingRow](int i, ExportBodyRow& row) {
        row.add(1, ExportCellKind::Serial, QString());
        // The row whose index equals rowCount becomes the filled totals row, so a count of 1 gives
        // a body of only that row.
        if (i == rowCount) {
            row.add(2, ExportCellKind::Date, QStringLiteral("合  计"));
            row.Fill = kExportFillRgb;
        } else {
            // Dates cycle through the 366 days of 2024, so i = 400 gives 2024-02-04.
            row.add(2, ExportCellKind::Date, QDate(2024, 1, 1).addDays(i % 366).toString(Qt::ISODate));
            // Odd rows put their text in column 3 and even rows in column 4; i = 7 gives
            // "00000007". The failing row gets 40000 characters, more than the 32767 a spreadsheet
            // cell holds.
            row.add(i % 2 ? 3 : 4, ExportCellKind::ForcedText,
                    i == failingRow ? QString(40000, QLatin1Char('x')) : QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0')));
            row.Wrap = i % 3 == 0;
        }
        // Row 3 carries 303 units.
        row.addAmount(5, Money::fromUnits(i * 101));
    };
    layout.FooterCells = {{2, QStringLiteral("收款人:"), std::nullopt}, {4, QStringLiteral("经理:"), SheetAlign::Centre, true}};
    return layout;
}

// Everything compared goes into one compact JSON text, so a single equality check covers it and
// prints any difference.
QByteArray shown(const XlsxReadBack& book)
{
    QJsonObject all;
    all.insert(QStringLiteral("cells"), book.cells);
    all.insert(QStringLiteral("widths"), book.widths);
    all.insert(QStringLiteral("merges"), QJsonArray::fromStringList(book.merges));
    all.insert(QStringLiteral("rows"), book.maxRow);
    all.insert(QStringLiteral("columns"), book.maxColumn);
    return QJsonDocument(all).toJson(QJsonDocument::Compact);
}

TEST(WriteWorkbook, GivesTheWorkbookOfTheWholeSheet)
{
    QTemporaryDir dir;
    // Row counts go from a body of only the totals row up to 600, which runs over more than two
    // parts.
    for (const int rows : {1, 255, 256, 600}) {
        const WorkbookLayout layout = layoutOf(rows);
        const QString whole = dir.filePath(QStringLiteral("whole-%1.xlsx").arg(rows));
        const QString streamed = dir.filePath(QStringLiteral("streamed-%1.xlsx").arg(rows));
        ASSERT_FALSE(WriteXlsx(BuildWorkbookSheet(layout), whole).has_value());
        QList<int> written;
        // The callback records each sheet row as it is reported written.
        ASSERT_FALSE(WriteWorkbook(layout, streamed, [&](int row) { written << row; }).has_value());

        const XlsxReadBack expected = ReadBackXlsx(whole);
        const XlsxReadBack actual = ReadBackXlsx(streamed);
        ASSERT_TRUE(expected.ok() && actual.ok()) << expected.error.toStdString() << actual.error.toStdString();
        EXPECT_EQ(shown(actual), shown(expected)) << rows << " rows";
        // Title, two information rows, two header rows, the body, the footer.
        EXPECT_EQ(actual.maxRow, 5 + rows + 1);
        // The footer follows the five top rows and the body; with 1 row it lands on B7.
        EXPECT_EQ(actual.text(QStringLiteral("B%1").arg(6 + rows)), QStringLiteral("收款人:"));
        // Every row once, in order.
        ASSERT_EQ(written.size(), 5 + rows + 1);
        // Rows are reported from 0 up, with none skipped or repeated.
        for (int r = 0; r < written.size(); ++r)
            ASSERT_EQ(written[r], r);
    }
}

TEST(WriteWorkbook, AFailureAfterRowsWereWrittenLeavesTheEarlierFileAndNothingElse)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("月报.xlsx"));
    {
        QFile earlier(path);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("the user's earlier workbook");
    }
    // Body row 400 is even, so its long text is in column D, on sheet row 5 + 400 = 405.
    const auto error = WriteWorkbook(layoutOf(600, 400), path);
    ASSERT_TRUE(error.has_value());
    EXPECT_TRUE(error->Description.contains(QStringLiteral("D405"))) << error->Description.toStdString();
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("the user's earlier workbook"));
    // Listing hidden files too shows that no partial or temporary file was left beside the kept
    // one.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("月报.xlsx")});
}

} // namespace

} // namespace kestrune
