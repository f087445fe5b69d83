// Writes what the report windows show and export for fixed runs on the demo database to
// text files, one per window, department and period: the three detail windows, the check
// table, the pre-issued summary with its drill-down details and the totals: every page's grid cells
// (text, alignment, colours), row heights, merged cells and column widths, and the
// exported workbook as openpyxl reads it (every cell's value, type, number format, font,
// fill, alignment, wrap and border, every merge and width). Two builds' snapshots compare
// with diff. Runs only when KESTRUNE_SNAPSHOT_DIR names the folder to write to.
#include "db/Connection.h"
#include "reports/check/windows/frm票据核对表.h"
#include "reports/common/windows/ReportGrid.h"
#include "reports/detail/windows/frm停车费明细表New.h"
#include "reports/detail/windows/frm票据开票明细表New.h"
#include "reports/detail/windows/frm票据预开明细表New.h"
#include "reports/summary/windows/frm预开票汇总表.h"
#include "reports/totals/windows/frm部门开票分税率统计表.h"
#include "support/FakeSaveDialog.h"
#include "support/RecordingMessages.h"
#include "support/XlsxReadBack.h"
#include "tools/gendb/Generator.h"

#include <QCheckBox>
#include <QComboBox>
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
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

namespace kestrune {

namespace {

// Dumps the grid as plain text: its size, fixed rows and columns and wrap flag, every column
// width, every header span, then each row's height and each cell's text, alignment as an integer
// and colours as #rrggbb names, so two runs compare line by line.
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
    // A read failure writes the error text into the snapshot in place of the workbook, so it shows
    // up in the diff.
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

// Fixture shared by the snapshot tests: SetUp skips or builds and opens the demo database, and the
// helpers drive a window and write files under mOut.
class DetailSnapshotTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without the folder the whole test skips before the demo database is generated.
        mOut = qEnvironmentVariable("KESTRUNE_SNAPSHOT_DIR");
        if (mOut.isEmpty())
            GTEST_SKIP() << "KESTRUNE_SNAPSHOT_DIR not set";
        QDir().mkpath(mOut);
        // The demo database is generated afresh for each test, with the default options, in the
        // fixture's temporary folder.
        mDemo = mDir.filePath(QStringLiteral("demo.sqlite"));
        QString error;
        ASSERT_TRUE(GenerateDatabase(mDemo, GeneratorOptions(), &error)) << error.toStdString();
        // Opens gConnection on the demo database; TearDown closes it after each test.
        ASSERT_TRUE(openDemo());
    }
    void TearDown() override { gConnection.close(); }

    bool openDemo();

    void write(const QString& name, const QString& text)
    {
        QFile f(QDir(mOut).filePath(name));
        // An ASSERT in a void helper only returns from the helper; the test goes on with the
        // failure recorded.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
    }

    // Every department of the list that finds rows in the period: every page of the grid,
    // then the workbook.
    void snapshot(DetailReportWindow& window, const QString& name, QDate start, QDate end, const QString& period)
    {
        // Boxes are recorded instead of shown, so none blocks the run, and the export's texts can
        // be written out.
        RecordingMessages messages;
        auto* list = window.findChild<QListWidget*>(QStringLiteral("List1"));
        auto* grid = window.findChild<ReportGrid*>(QStringLiteral("MSFlexGrid1"));
        int shown = 0;
        for (int row = 0; row < list->count(); ++row) {
            // Each department is chosen, the dates set, Command3 clicked and Command6 clicked only
            // when enabled; a department whose run leaves no report is skipped and writes no
            // files.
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
            // File names read name_period_row, for example vat_q1_0 for the first department of
            // the q1 run.
            const QString base = QStringLiteral("%1_%2_%3").arg(name, period).arg(row);
            QString pages;
            // Pages are numbered from 1; each page is shown and dumped in turn into one file.
            for (int page = 1; page <= window.Paging().pageCount(); ++page) {
                window.ShowPage(page);
                pages += QStringLiteral("page %1\n").arg(page) + gridSnapshot(*grid);
            }
            write(base + QStringLiteral(".grid.txt"), pages);
            QTemporaryDir dir;
            // The fake dialog answers the save prompt with "book" in a fresh folder; the workbook
            // is then read back from book.xlsx there.
            FakeSaveDialog dialog;
            dialog.answers = {dir.filePath(QStringLiteral("book"))};
            // Cleared so the messages file holds only what the export showed.
            messages.boxes.clear();
            window.findChild<QPushButton*>(QStringLiteral("Command2"))->click();
            write(base + QStringLiteral(".messages.txt"), messages.texts().join(u'\n'));
            write(base + QStringLiteral(".xlsx.json"), workbookSnapshot(dir.filePath(QStringLiteral("book.xlsx"))));
        }
        // At least one department must show a report for the period, or the snapshot set is
        // incomplete.
        EXPECT_GT(shown, 0) << name.toStdString();
    }

    // Exports through `button` into a fresh folder and writes the messages and the workbook.
    void exportSnapshot(QPushButton* button, RecordingMessages& messages, const QString& base)
    {
        // The dialog and folder are local, so each export writes into a folder of its own that is
        // removed again when this returns.
        QTemporaryDir dir;
        FakeSaveDialog dialog;
        dialog.answers = {dir.filePath(QStringLiteral("book"))};
        messages.boxes.clear();
        button->click();
        write(base + QStringLiteral(".messages.txt"), messages.texts().join(u'\n'));
        write(base + QStringLiteral(".xlsx.json"), workbookSnapshot(dir.filePath(QStringLiteral("book.xlsx"))));
    }

    // The check table of the list's first departments for a year's months.
    void snapshotCheck(frm票据核对表& window, int year, int first, int last, const QString& period)
    {
        RecordingMessages messages;
        auto* list = window.findChild<QListWidget*>(QStringLiteral("List1"));
        auto* grid = window.findChild<ReportGrid*>(QStringLiteral("MSFlexGrid1"));
        int shown = 0;
        // Only the first three departments, or fewer when the list is shorter.
        for (int row = 0; row < std::min(3, int(list->count())); ++row) {
            // Year and months are set again for every department, the months as two-digit texts: 3
            // becomes "03".
            window.findChild<QComboBox*>(QStringLiteral("Combo1"))->setCurrentText(QString::number(year));
            window.findChild<QComboBox*>(QStringLiteral("Combo2"))->setCurrentText(QStringLiteral("%1").arg(first, 2, 10, QLatin1Char('0')));
            window.findChild<QComboBox*>(QStringLiteral("Combo3"))->setCurrentText(QStringLiteral("%1").arg(last, 2, 10, QLatin1Char('0')));
            list->setCurrentRow(row);
            messages.boxes.clear();
            window.findChild<QPushButton*>(QStringLiteral("Command3"))->click();
            const QString base = QStringLiteral("check_%1_%2").arg(period).arg(row);
            // Written before the empty check, so a department without rows still leaves its
            // .run.txt.
            write(base + QStringLiteral(".run.txt"), messages.texts().join(u'\n'));
            if (window.Table().rowCount() == 0)
                continue;
            ++shown;
            write(base + QStringLiteral(".grid.txt"), gridSnapshot(*grid));
            exportSnapshot(window.findChild<QPushButton*>(QStringLiteral("Command2")), messages, base);
        }
        EXPECT_GT(shown, 0) << period.toStdString();
    }

    template <class Window>
    void snapshotAll(const QString& name)
    {
        Window window;
        // Two periods per window, the first quarter of 2025 and the three years 2024 to 2026; the
        // same window object serves both.
        snapshot(window, name, QDate(2025, 1, 1), QDate(2025, 3, 31), QStringLiteral("q1"));
        snapshot(window, name, QDate(2024, 1, 1), QDate(2026, 12, 31), QStringLiteral("all"));
    }

    // mDir holds the demo database for one test; mOut is the output folder taken from the
    // environment.
    QTemporaryDir mDir;
    QString mDemo;
    QString mOut;
};

bool DetailSnapshotTest::openDemo()
{
    // ok() turns the status into the bool that SetUp asserts.
    return gConnection.openSqlite(mDemo).ok();
}

TEST_F(DetailSnapshotTest, CheckTable)
{
    frm票据核对表 window;
    // The first quarter of 2025, then all twelve months of 2026, the months passed as first and
    // last numbers.
    snapshotCheck(window, 2025, 1, 3, QStringLiteral("2025q1"));
    snapshotCheck(window, 2026, 1, 12, QStringLiteral("2026"));
}

// The summary of every office, then of the first one, each with the detail of its first
// item row and of its first 小计 row.
TEST_F(DetailSnapshotTest, PreIssuedSummary)
{
    frm预开票汇总表 window;
    RecordingMessages messages;
    auto* list = window.findChild<QListWidget*>(QStringLiteral("List2"));
    auto* grid = window.findChild<ReportGrid*>(QStringLiteral("MSFlexGrid1"));
    auto* detailGrid = window.findChild<ReportGrid*>(QStringLiteral("MSFlexGrid2"));
    ASSERT_GT(list->count(), 0);
    struct Run {
        QString name;
        QDate start, end;
        bool all;
    };
    for (const Run& run : {Run{QStringLiteral("all_q1"), QDate(2025, 1, 1), QDate(2025, 3, 31), true},
                           Run{QStringLiteral("first_2026"), QDate(2026, 1, 1), QDate(2026, 12, 31), false}}) {
        // Checks every office for the all run, and only the first for the other.
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setCheckState(run.all || i == 0 ? Qt::Checked : Qt::Unchecked);
        window.findChild<QDateEdit*>(QStringLiteral("DTPicker3"))->setDate(run.start);
        window.findChild<QDateEdit*>(QStringLiteral("DTPicker4"))->setDate(run.end);
        messages.boxes.clear();
        window.findChild<QPushButton*>(QStringLiteral("Command1_0"))->click();
        const QString base = QStringLiteral("summary_") + run.name;
        write(base + QStringLiteral(".run.txt"), messages.texts().join(u'\n'));
        // Asserted after the run's messages are written, so a run without summary rows still
        // leaves its .run.txt before the test stops.
        ASSERT_GT(window.Summary().rowCount(), 0) << run.name.toStdString();
        write(base + QStringLiteral(".grid.txt"), gridSnapshot(*grid));
        exportSnapshot(window.findChild<QPushButton*>(QStringLiteral("Command1_1")), messages, base);

        int subtotal = 0;
        // Finds the first Subtotal row and keeps it as a grid row, its summary index plus one, so
        // 0 still means none found and any other value ends the loop.
        for (int r = 0; r < window.Summary().rowCount() && !subtotal; ++r) {
            if (window.Summary().row(r).Kind == RowKind::Subtotal)
                subtotal = r + 1;
        }
        ASSERT_GT(subtotal, 0);
        // Grid row 1 is the first item row; each drill-down clicks column 6 of its row.
        for (int gridRow : {1, subtotal}) {
            messages.boxes.clear();
            window.MSFlexGrid1_Click(gridRow, 6);
            const QString detail = base + QStringLiteral("_detail%1").arg(gridRow);
            write(detail + QStringLiteral(".run.txt"), messages.texts().join(u'\n'));
            ASSERT_TRUE(window.IsDetailShown()) << detail.toStdString();
            write(detail + QStringLiteral(".grid.txt"), gridSnapshot(*detailGrid));
            exportSnapshot(window.findChild<QPushButton*>(QStringLiteral("Command4")), messages, detail);
            // Command3 is clicked after each detail is written, before the next drill-down.
            window.findChild<QPushButton*>(QStringLiteral("Command3"))->click();
        }
    }
}

// Every department, then one top-level department with those below it.
TEST_F(DetailSnapshotTest, Totals)
{
    frm部门开票分税率统计表 window;
    RecordingMessages messages;
    auto* tree = window.findChild<QTreeWidget*>(QStringLiteral("TreeView1"));
    auto* grid = window.findChild<ReportGrid*>(QStringLiteral("MSFlexGrid1"));
    ASSERT_GT(tree->topLevelItemCount(), 0);
    struct Run {
        QString name;
        QDate start, end;
        bool all;
    };
    for (const Run& run : {Run{QStringLiteral("all_q1"), QDate(2025, 1, 1), QDate(2025, 3, 31), true},
                           Run{QStringLiteral("first_all"), QDate(2024, 1, 1), QDate(2026, 12, 31), false}}) {
        // Every item of the whole tree is unchecked first, so the second run starts with none of
        // the first run's checks.
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            (*it)->setCheckState(0, Qt::Unchecked);
        // The all run clicks Check1; the other checks only the first top-level item.
        if (run.all)
            window.findChild<QCheckBox*>(QStringLiteral("Check1"))->click();
        else
            tree->topLevelItem(0)->setCheckState(0, Qt::Checked);
        window.findChild<QDateEdit*>(QStringLiteral("DTPicker1"))->setDate(run.start);
        window.findChild<QDateEdit*>(QStringLiteral("DTPicker2"))->setDate(run.end);
        messages.boxes.clear();
        window.findChild<QPushButton*>(QStringLiteral("Command3"))->click();
        const QString base = QStringLiteral("totals_") + run.name;
        write(base + QStringLiteral(".run.txt"), messages.texts().join(u'\n'));
        // Asserted after the messages are written, so a run that shows no report still leaves its
        // .run.txt.
        ASSERT_TRUE(window.HasReport()) << run.name.toStdString();
        write(base + QStringLiteral(".grid.txt"), gridSnapshot(*grid));
        exportSnapshot(window.findChild<QPushButton*>(QStringLiteral("Command2")), messages, base);
    }
}

// Each detail window runs through snapshotAll with its own file-name prefix.
TEST_F(DetailSnapshotTest, VatDetail) { snapshotAll<frm票据开票明细表New>(QStringLiteral("vat")); }
TEST_F(DetailSnapshotTest, PreIssued) { snapshotAll<frm票据预开明细表New>(QStringLiteral("preissued")); }
TEST_F(DetailSnapshotTest, Parking) { snapshotAll<frm停车费明细表New>(QStringLiteral("parking")); }

} // namespace

} // namespace kestrune
