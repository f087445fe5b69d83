// One page of the VAT invoicing detail on screen: writing a page of bill rows with 40
// charge items (86 item columns, 95 grid columns in all) into the report grid with
// WriteDetailPage, against filling the same cells of a plain QTableWidget with nothing but
// their texts. Prints both times (best of several runs) and their ratio, for a page of 40
// rows and for the last page of a 100,000-row report (the page is cut from the whole list).
//
// Usage: bench_page_display (runs offscreen unless QT_QPA_PLATFORM says otherwise)

#include "ports/TextWidth.h"
#include "reports/common/GridHeaders.h"
#include "reports/common/ReportGrid.h"
#include "reports/detail/PageLayouts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTableWidget>

#include <cstdio>
#include <limits>

namespace {

constexpr int kItems = 40;
constexpr int kPageSize = 40;
constexpr int kReportRows = 100000;
constexpr int kTimedRuns = 20;

template <typename Run>
double bestMs(Run run)
{
    run();
    double best = std::numeric_limits<double>::max();
    for (int i = 0; i < kTimedRuns; ++i) {
        QElapsedTimer clock;
        clock.start();
        run();
        best = std::min(best, double(clock.nsecsElapsed()) / 1e6);
    }
    return best;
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

// The same cells as texts in a plain table: the floor any grid has to pay.
void PlainFill(QTableWidget& table, const QList<DetailRow>& rows, int first, int itemColumns)
{
    table.setRowCount(2);
    for (int i = first; i < first + kPageSize && i <= rows.size(); ++i) {
        const DetailRow& row = rows[i - 1];
        const int r = table.rowCount();
        table.setRowCount(r + 1);
        table.setItem(r, 0, new QTableWidgetItem(QString::number(i)));
        table.setItem(r, 1, new QTableWidgetItem(row.DateText));
        table.setItem(r, 3, new QTableWidgetItem(row.OrdinaryNo));
        for (int c = 0; c < itemColumns; ++c)
            table.setItem(r, 6 + c, new QTableWidgetItem(row.Amounts[c].toString()));
        table.setItem(r, itemColumns + 6, new QTableWidgetItem(row.Total.toString()));
        table.setItem(r, itemColumns + 7, new QTableWidgetItem(row.PayMethod));
        table.setItem(r, itemColumns + 8, new QTableWidgetItem(row.Payer));
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    const HeaderPlan plan = BuildGridHeaderPlan(DetailWindowKind::Vat, Items(), {});
    const int itemColumns = plan.ItemColumnCount;
    const QList<DetailRow> rows = Rows(kReportRows, itemColumns);

    ReportGrid grid;
    ApplyHeaderPlan(grid, plan);
    grid.resize(1600, 900);
    grid.show();
    QTableWidget plain(2, int(plan.Columns.size()));
    plain.resize(1600, 900);
    plain.show();
    QApplication::processEvents();

    const int lastPage = (kReportRows + kPageSize - 1) / kPageSize;
    std::printf("page of %d rows, %d grid columns, report of %d rows\n", kPageSize, int(plan.Columns.size()), kReportRows);
    for (int page : {1, lastPage}) {
        const int first = (page - 1) * kPageSize + 1;
        const double gridMs = bestMs([&] {
            WriteDetailPage(grid, rows, page, kPageSize, itemColumns, textWidth());
            QApplication::processEvents();
        });
        const double plainMs = bestMs([&] {
            PlainFill(plain, rows, first, itemColumns);
            QApplication::processEvents();
        });
        std::printf("page %6d: report grid %.2f ms, plain table %.2f ms, ratio %.2f\n", page, gridMs, plainMs,
            gridMs / plainMs);
    }
    return 0;
}
