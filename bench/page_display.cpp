// The VAT invoicing detail on screen, against a plain QTableWidget holding the same texts
// (the floor any grid has to pay). Each repetition times the report grid and the plain
// table back to back; the median of the per-repetition ratios is printed.
//
//  1. A page: 40 bill rows with 40 charge items (86 item columns, 95 grid columns) shown
//     from the report table with showTable, for the first and the last page of a
//     100,000-row report (the page is made from the rows it shows, whatever the report's
//     size).
//  2. Scrolling: a whole table of 5,000, 10,000 and 20,000 rows (the way reports without
//     pages show theirs) scrolled down and across in 200 steps, each step painted. The
//     frozen header rows and columns follow the scroll bars and take section sizes only
//     when one changes, so a step costs the same whatever the number of rows.
//
// Usage: bench_page_display [pages|scroll]  (both by default; runs offscreen unless
// QT_QPA_PLATFORM says otherwise)

#include "bench/support/BenchArguments.h"
#include "bench/support/Interleaved.h"
#include "reports/detail/GridHeaders.h"
#include "reports/common/windows/ReportGrid.h"
#include "reports/detail/DetailTables.h"

#include <QApplication>
#include <QScrollBar>
#include <QTableWidget>

#include <algorithm>
#include <functional>
#include <cstdio>

using namespace kestrune;

namespace {

constexpr int kItems = 40;
constexpr int kPageSize = 40;
constexpr int kReportRows = 100000;
constexpr int kRepetitions = 15;
constexpr int kScrollSteps = 200;

// Times `grid` and `plain` back to back `kRepetitions` times, alternating which goes first
// (after one warm-up each); prints the median times and the median of the ratios.
void compare(const char* what, const std::function<void()>& grid, const std::function<void()>& plain)
{
    const Interleaved c = CompareInterleavedSteps(grid, plain, kRepetitions);
    PrintRatio(what, "plain table", c);
}

ChargeItemList Items()
{
    ChargeItemList items;
    for (int k = 0; k < kItems; ++k) {
        ChargeItem item;
        item.Code = QString::number(k + 1);
        item.Name = QStringLiteral("收费项目%1").arg(k + 1);
        item.TaxRate = Rate::fromUnits(60000);
        if (k % 7 == 0)
            item.Category = QStringLiteral("停车费");
        items.append(item);
    }
    return items;
}

QList<DetailRow> Rows(int count, int itemColumns)
{
    QList<DetailRow> rows;
    rows.reserve(count);
    for (int i = 1; i <= count; ++i) {
        DetailRow row;
        row.DateText = QStringLiteral("2025-05-31");
        row.OrdinaryNo = QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0'));
        for (int c = 0; c < itemColumns; ++c)
            row.Amounts.append(Money::fromUnits(i * 100 + c));
        row.Total = Money::fromUnits(i * 1000);
        row.PayMethod = QStringLiteral("现金");
        row.Payer = QStringLiteral("某某物业管理有限公司");
        rows.append(row);
    }
    return rows;
}

// The texts of `count` table rows from `first` in a plain table under two header rows.
void PlainFill(QTableWidget& plain, const ReportTable& table, int first, int count)
{
    plain.setRowCount(2);
    plain.setRowCount(2 + count);
    for (int k = 0; k < count; ++k) {
        const TableRow row = table.row(first + k);
        for (int c = 0; c < row.Cells.size(); ++c) {
            if (!row.Cells[c].Text.isEmpty())
                plain.setItem(2 + k, c, new QTableWidgetItem(row.Cells[c].Text));
        }
    }
}

// Scrolls a view to the bottom right and back in kScrollSteps painted steps.
void Scroll(QAbstractScrollArea& view)
{
    QScrollBar* down = view.verticalScrollBar();
    QScrollBar* across = view.horizontalScrollBar();
    for (int step = 0; step < kScrollSteps; ++step) {
        const int k = step < kScrollSteps / 2 ? step : kScrollSteps - step;
        down->setValue(down->maximum() * k / (kScrollSteps / 2));
        across->setValue(across->maximum() * k / (kScrollSteps / 2));
        view.viewport()->repaint();
        QApplication::processEvents();
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList arguments = BenchArguments(argc, argv, "[pages|scroll]");
    const QString part = arguments.isEmpty() ? QString() : arguments.first();

    const HeaderPlan plan = BuildGridHeaderPlan(DetailWindowKind::Vat, Items(), {});
    const int itemColumns = plan.ItemColumnCount;
    const int columns = int(plan.Columns.size());
    const auto rows = std::make_shared<const QList<DetailRow>>(Rows(kReportRows, itemColumns));
    ReportTable table = VatDetailTable(plan, rows);

    std::printf("page of %d rows, %d grid columns, report of %d rows; %d repetitions\n", kPageSize, columns, kReportRows,
        kRepetitions);
    if (part != QStringLiteral("scroll")) {
        ReportGrid grid;
        grid.resize(1600, 900);
        grid.show();
        QTableWidget plain(2, columns);
        plain.resize(1600, 900);
        plain.show();
        QApplication::processEvents();
        const int lastPage = (kReportRows + kPageSize - 1) / kPageSize;
        for (int page : {1, lastPage}) {
            const int first = (page - 1) * kPageSize;
            const int count = std::min(kPageSize, kReportRows - first);
            const QByteArray what = QStringLiteral("page %1").arg(page).toLatin1();
            compare(what.constData(),
                [&] {
                    grid.showTable(table, first, kPageSize);
                    QApplication::processEvents();
                },
                [&] {
                    PlainFill(plain, table, first, count);
                    QApplication::processEvents();
                });
        }
    }

    if (part == QStringLiteral("pages"))
        return 0;
    std::printf("scrolling a whole table, %d painted steps down and across and back:\n", kScrollSteps);
    for (int count : {5000, 10000, 20000}) {
        const auto part = std::make_shared<const QList<DetailRow>>(rows->mid(0, count));
        ReportTable whole = VatDetailTable(plan, part);
        ReportGrid grid;
        grid.resize(1600, 900);
        grid.show();
        grid.showTable(whole);
        QTableWidget plain(2, columns);
        plain.resize(1600, 900);
        plain.show();
        PlainFill(plain, whole, 0, count);
        QApplication::processEvents();
        const QByteArray what = QStringLiteral("%1 rows").arg(count).toLatin1();
        compare(what.constData(), [&] { Scroll(grid); }, [&] { Scroll(plain); });
    }
    return 0;
}
