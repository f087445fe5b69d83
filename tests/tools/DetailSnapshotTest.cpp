// Writes what the three detail windows show and export for fixed runs on the demo
// database to text files, one per window, department and period: every page's grid cells
// (text, alignment, colours), row heights, merged cells and column widths, and the
// exported workbook as openpyxl reads it (every cell's value, type, number format, font,
// fill, alignment, wrap and border, every merge and width). Two builds' snapshots compare
// with diff. Runs only when KESTRUNE_SNAPSHOT_DIR names the folder to write to.
#include "db/Connection.h"
#include "reports/common/windows/ReportGrid.h"
#include "reports/detail/windows/frm停车费明细表New.h"
#include "reports/detail/windows/frm票据开票明细表New.h"
#include "reports/detail/windows/frm票据预开明细表New.h"
#include "support/FakeSaveDialog.h"
#include "support/RecordingMessages.h"
#include "support/XlsxReadBack.h"
#include "tools/gendb/Generator.h"

#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

namespace kestrune {

namespace {

QString gridSnapshot(const ReportGrid& grid)
{
    QString out;
    QTextStream s(&out);
    s << "rows " << grid.rowCount() << " cols " << grid.columnCount() << " fixed " << grid.fixedRows() << ','
      << grid.fixedCols() << " wrap " << grid.wordWrap() << '\n';
    for (int c = 0; c < grid.columnCount(); ++c)
        s << "width " << c << ' ' << grid.colWidth(c) << '\n';
    for (const CellSpan& span : grid.headerSpans())
        s << "span " << span.Row << ',' << span.Col << ' ' << span.RowSpan << 'x' << span.ColSpan << '\n';
    for (int r = 0; r < grid.rowCount(); ++r) {
        s << "row " << r << " height " << grid.rowHeight(r) << '\n';
        for (int c = 0; c < grid.columnCount(); ++c) {
            const QString text = grid.text(r, c);
            const QColor back = grid.cellBackColor(r, c);
            const QColor fore = grid.cellForeColor(r, c);
            s << "  " << c << " [" << text << "] align " << int(grid.effectiveAlignment(r, c)) << " back "
              << back.name() << " fore " << fore.name() << '\n';
        }
    }
    return out;
}

// Keys sorted, one value a line: what diff compares.
QString workbookSnapshot(const QString& path)
{
    const XlsxReadBack book = ReadBackXlsx(path);
    if (!book.ok())
        return book.error;
    QJsonObject all;
    all.insert(QStringLiteral("sheets"), QJsonArray::fromStringList(book.sheets));
    all.insert(QStringLiteral("maxRow"), book.maxRow);
    all.insert(QStringLiteral("maxColumn"), book.maxColumn);
    all.insert(QStringLiteral("merges"), QJsonArray::fromStringList(book.merges));
    all.insert(QStringLiteral("widths"), book.widths);
    all.insert(QStringLiteral("cells"), book.cells);
    return QString::fromUtf8(QJsonDocument(all).toJson(QJsonDocument::Indented));
}

class DetailSnapshotTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mOut = qEnvironmentVariable("KESTRUNE_SNAPSHOT_DIR");
        if (mOut.isEmpty())
            GTEST_SKIP() << "KESTRUNE_SNAPSHOT_DIR not set";
        QDir().mkpath(mOut);
        mDemo = mDir.filePath(QStringLiteral("demo.sqlite"));
        QString error;
        ASSERT_TRUE(GenerateDatabase(mDemo, GeneratorOptions(), &error)) << error.toStdString();
        ASSERT_TRUE(openDemo());
    }
    void TearDown() override { gConnection.close(); }

    bool openDemo();

    void write(const QString& name, const QString& text)
    {
        QFile f(QDir(mOut).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
    }

    // Every department of the list that finds rows in the period: every page of the grid,
    // then the workbook.
    void snapshot(DetailReportWindow& window, const QString& name, QDate start, QDate end, const QString& period)
    {
        RecordingMessages messages;
        auto* list = window.findChild<QListWidget*>(QStringLiteral("List1"));
        auto* grid = window.findChild<ReportGrid*>(QStringLiteral("MSFlexGrid1"));
        int shown = 0;
        for (int row = 0; row < list->count(); ++row) {
            list->setCurrentRow(row);
            window.findChild<QDateEdit*>(QStringLiteral("DTPicker1_0"))->setDate(start);
            window.findChild<QDateEdit*>(QStringLiteral("DTPicker1_1"))->setDate(end);
            window.findChild<QPushButton*>(QStringLiteral("Command3"))->click();
            auto* run = window.findChild<QPushButton*>(QStringLiteral("Command6"));
            if (run->isEnabled())
                run->click();
            if (!window.HasReport())
                continue;
            ++shown;
            const QString base = QStringLiteral("%1_%2_%3").arg(name, period).arg(row);
            QString pages;
            for (int page = 1; page <= window.Paging().pageCount(); ++page) {
                window.ShowPage(page);
                pages += QStringLiteral("page %1\n").arg(page) + gridSnapshot(*grid);
            }
            write(base + QStringLiteral(".grid.txt"), pages);
            QTemporaryDir dir;
            FakeSaveDialog dialog;
            dialog.answers = {dir.filePath(QStringLiteral("book"))};
            messages.boxes.clear();
            window.findChild<QPushButton*>(QStringLiteral("Command2"))->click();
            write(base + QStringLiteral(".messages.txt"), messages.texts().join(u'\n'));
            write(base + QStringLiteral(".xlsx.json"), workbookSnapshot(dir.filePath(QStringLiteral("book.xlsx"))));
        }
        EXPECT_GT(shown, 0) << name.toStdString();
    }

    template <class Window>
    void snapshotAll(const QString& name)
    {
        Window window;
        snapshot(window, name, QDate(2025, 1, 1), QDate(2025, 3, 31), QStringLiteral("q1"));
        snapshot(window, name, QDate(2024, 1, 1), QDate(2026, 12, 31), QStringLiteral("all"));
    }

    QTemporaryDir mDir;
    QString mDemo;
    QString mOut;
};

bool DetailSnapshotTest::openDemo()
{
    return gConnection.openSqlite(mDemo).ok();
}

TEST_F(DetailSnapshotTest, VatDetail) { snapshotAll<frm票据开票明细表New>(QStringLiteral("vat")); }
TEST_F(DetailSnapshotTest, PreIssued) { snapshotAll<frm票据预开明细表New>(QStringLiteral("preissued")); }
TEST_F(DetailSnapshotTest, Parking) { snapshotAll<frm停车费明细表New>(QStringLiteral("parking")); }

} // namespace

} // namespace kestrune
