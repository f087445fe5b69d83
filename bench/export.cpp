// Export of a large VAT invoicing detail report: 1,000,000 report rows and 20 charge-item
// columns (10 items of two columns, 29 sheet columns) laid out and written to .xlsx as the
// program does it (the layout hands the rows to the writer as they are made from the
// report's records), against a bare libxlsxwriter loop that writes the same cells with
// the same formats in the same streaming mode: the library's own limit. The whole sheet
// built first and then written is shown too, for comparison.
//
// Each side runs in a child process of its own, so that its peak memory (ru_maxrss) is
// its own; all sides hold the report's records, built before the clock starts. Goals: peak
// memory at most 1.5 times the bare loop's, time at most twice. Memory grows with the
// records alone (the rows in hand are a few hundred); time linearly with the rows.
//
// Usage: bench_export [rows]   (default 1000000)

#include "bench/support/BenchArguments.h"
#include "bench/support/Interleaved.h"
#include "ports/XlsxWriter.h"
#include "reports/detail/DetailTables.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <xlsxwriter.h>

#include <cstdio>
#include <memory>
#include <vector>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

using namespace kestrune;

namespace {

constexpr int kItems = 10; // ordinary items: two columns each
constexpr int kItemColumns = 2 * kItems;
constexpr int kCols = 9 + kItemColumns;

long peakKilobytes()
{
#ifdef Q_OS_UNIX
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
#else
    return 0;
#endif
}

ReportRunInfo benchRun()
{
    ReportRunInfo run;
    run.Title = QStringLiteral("【一处】增值税开票明细表");
    run.DepartmentLabel = QStringLiteral("0101 一处");
    run.StartDate = QDate(2024, 1, 1);
    run.EndDate = QDate(2024, 12, 31);
    return run;
}

// The header of kItems ordinary items: 序 500, 开票日期 1200, the invoice group 1200 1200
// 2200, 收据 3300, two columns of 1200 per item, 合计 1400, 收款方式 900, 付款人 3800.
HeaderPlan benchPlan()
{
    ChargeItemList items;
    for (int k = 1; k <= kItems; ++k) {
        ChargeItem item;
        item.Code = QStringLiteral("'%1'").arg(k, 2, 10, QLatin1Char('0'));
        item.Name = QStringLiteral("收费项目%1").arg(k);
        item.Category = QStringLiteral("物业");
        item.TaxRate = Rate::fromDouble(0.06);
        items << item;
    }
    return BuildGridHeaderPlan(DetailWindowKind::Vat, items, {});
}

// n bill rows, then the totals row and two payment-method rows.
QList<DetailRow> benchRows(int n)
{
    QList<DetailRow> rows;
    rows.reserve(n + 3);
    DetailRow totals;
    totals.Kind = RowKind::Total;
    totals.DateText = QStringLiteral("合  计");
    totals.Amounts.resize(kItemColumns);
    for (int i = 0; i < n; ++i) {
        DetailRow r;
        r.DateText = QDate(2024, 1, 1).addDays(i % 366).toString(QStringLiteral("yyyy-MM-dd"));
        const QString number = QStringLiteral("%1").arg(10000000 + i);
        (i % 3 == 0 ? r.SpecialNo : i % 3 == 1 ? r.OrdinaryNo : r.ElectronicNo) = number;
        for (int c = 0; c < kItemColumns; ++c) {
            const Money amount = Money::fromUnits((i * 37 + c * 101) % 100000);
            r.Amounts << amount;
            r.Total += amount;
            totals.Amounts[c] += amount;
        }
        totals.Total += r.Total;
        r.PayMethod = i % 2 ? QStringLiteral("现金") : QStringLiteral("转账");
        r.Payer = QStringLiteral("付款人%1号楼%2室").arg(i % 50).arg(i % 1000);
        rows << r;
    }
    rows << totals;
    DetailRow cash;
    cash.Kind = RowKind::PaymentMethod;
    cash.DateText = QStringLiteral("其中");
    cash.PayMethod = QStringLiteral("现金");
    cash.Total = Money::fromUnits(1);
    DetailRow transfer;
    transfer.Kind = RowKind::PaymentMethod;
    transfer.PayMethod = QStringLiteral("转账");
    transfer.Total = Money::fromUnits(2);
    rows << cash << transfer;
    return rows;
}

// The export as the program runs it: the table over the records, its layout, the
// workbook written as the rows are made.
void runStreamed(const std::shared_ptr<const QList<DetailRow>>& rows, const ReportRunInfo& run, const QString& path)
{
    const ReportTable table = VatDetailTable(benchPlan(), rows);
    if (auto error = WriteWorkbook(TableWorkbookLayout(table, VatDetailWorkbook(run)), path))
        std::fprintf(stderr, "write failed: %s\n", qPrintable(error->Description));
}

// The whole sheet built first, then written.
void runWholeSheet(const std::shared_ptr<const QList<DetailRow>>& rows, const ReportRunInfo& run, const QString& path)
{
    const ReportTable table = VatDetailTable(benchPlan(), rows);
    const SheetModel sheet = BuildWorkbookSheet(TableWorkbookLayout(table, VatDetailWorkbook(run)));
    if (auto error = WriteXlsx(sheet, path))
        std::fprintf(stderr, "write failed: %s\n", qPrintable(error->Description));
}

// The same cells written straight through libxlsxwriter, formats made once by hand.
void runBare(const QList<DetailRow>& rows, const ReportRunInfo& run, const QString& path)
{
    const HeaderPlan plan = benchPlan();
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    lxw_workbook* wb = workbook_new_opt(QFile::encodeName(path).constData(), &options);
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    const auto format = [&](bool bold, double size, uint8_t align, const char* numFormat, bool fill, bool wrap,
                            bool border) {
        lxw_format* f = workbook_add_format(wb);
        format_set_font_name(f, "微软雅黑");
        if (size > 0)
            format_set_font_size(f, size);
        if (bold)
            format_set_bold(f);
        if (align)
            format_set_align(f, align);
        if (numFormat)
            format_set_num_format(f, numFormat);
        if (fill) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, 0xC0C0FF);
        }
        if (wrap)
            format_set_text_wrap(f);
        if (border)
            format_set_border(f, LXW_BORDER_THIN);
        return f;
    };
    lxw_format* title = format(true, 0, LXW_ALIGN_CENTER, nullptr, false, false, false);
    lxw_format* info = format(false, 9, LXW_ALIGN_LEFT, nullptr, false, false, false);
    lxw_format* plain = format(false, 9, 0, nullptr, false, false, false);
    lxw_format* header = format(false, 9, LXW_ALIGN_CENTER, nullptr, true, false, true);
    lxw_format* body[2][2][3]; // [filled][wrap][general, centred, amount]
    lxw_format* date[2][2];
    for (int f = 0; f < 2; ++f) {
        for (int w = 0; w < 2; ++w) {
            body[f][w][0] = format(false, 9, 0, nullptr, f, w, true);
            body[f][w][1] = format(false, 9, LXW_ALIGN_CENTER, nullptr, f, w, true);
            body[f][w][2] = format(false, 9, LXW_ALIGN_RIGHT, "#0.00", f, w, true);
            date[f][w] = format(false, 9, LXW_ALIGN_CENTER, "yyyy-mm-dd", f, w, true);
        }
    }
    for (int c = 0; c < kCols; ++c)
        worksheet_set_column(ws, c, c, plan.Columns[c].Width / 110.0, nullptr);
    worksheet_merge_range(ws, 0, 0, 0, kCols - 1, run.Title.toUtf8().constData(), title);
    const QStringList lines = DetailInfoLines(run);
    for (int k = 0; k < 2; ++k) {
        worksheet_merge_range(ws, 1 + k, 0, 1 + k, 3, lines[k].toUtf8().constData(), info);
        for (int c = 4; c < kCols; ++c)
            worksheet_write_blank(ws, 1 + k, c, plain);
    }
    for (int c = 0; c < kCols; ++c)
        worksheet_write_string(ws, 3, c, plan.Columns[c].Title.toUtf8().constData(), header);
    for (int c = 0; c < kCols; ++c)
        worksheet_write_string(ws, 4, c, plan.Columns[c].Caption.toUtf8().constData(), header);
    for (int c : {0, 1, 5, kCols - 3, kCols - 2, kCols - 1})
        worksheet_merge_range(ws, 3, c, 4, c, "", header);
    worksheet_merge_range(ws, 3, 2, 3, 4, "增值税发票", header);
    for (int k = 0; k < kItems; ++k)
        worksheet_merge_range(ws, 3, 6 + 2 * k, 3, 7 + 2 * k, plan.Columns[6 + 2 * k].Title.toUtf8().constData(), header);

    const QDate epoch(1899, 12, 30);
    for (int i = 0; i < rows.size(); ++i) {
        const DetailRow& r = rows[i];
        const lxw_row_t row = 5 + i;
        const bool method = r.isPaymentMethodRow();
        const int filled = method || r.Kind == RowKind::Total;
        const int wrap = !method;
        for (int c = 0; c < kCols; ++c)
            worksheet_write_blank(ws, row, c, body[filled][wrap][c >= 6 && c <= 6 + kItemColumns ? 2 : 0]);
        worksheet_write_number(ws, row, 0, i + 1, body[filled][wrap][1]);
        if (method) {
            worksheet_write_string(ws, row, 1, r.DateText.toUtf8().constData(), body[filled][wrap][1]);
        } else {
            const QDate d = QDate::fromString(r.DateText, QStringLiteral("yyyy-MM-dd"));
            if (d.isValid())
                worksheet_write_number(ws, row, 1, double(epoch.daysTo(d)), date[filled][wrap]);
            else
                worksheet_write_string(ws, row, 1, r.DateText.toUtf8().constData(), date[filled][wrap]);
            const QString* numbers[] = {&r.SpecialNo, &r.OrdinaryNo, &r.ElectronicNo, &r.ReceiptNo};
            for (int k = 0; k < 4; ++k) {
                if (!numbers[k]->isEmpty())
                    worksheet_write_string(ws, row, 2 + k, numbers[k]->toUtf8().constData(), body[filled][wrap][1]);
            }
            for (int c = 0; c < r.Amounts.size(); ++c)
                worksheet_write_number(ws, row, 6 + c, r.Amounts[c].units() / 100.0, body[filled][wrap][2]);
            if (!r.Payer.isEmpty())
                worksheet_write_string(ws, row, kCols - 1, r.Payer.toUtf8().constData(), body[filled][wrap][0]);
        }
        worksheet_write_number(ws, row, kCols - 3, r.Total.units() / 100.0, body[filled][wrap][2]);
        if (const QString method = r.methodText(); !method.isEmpty())
            worksheet_write_string(ws, row, kCols - 2, method.toUtf8().constData(), body[filled][wrap][0]);
    }
    const lxw_row_t footer = 5 + lxw_row_t(rows.size());
    worksheet_write_string(ws, footer, 1, "收款人:", nullptr);
    worksheet_write_string(ws, footer, 6, "经理:", nullptr);
    worksheet_write_string(ws, footer, 12, "缴款人:", nullptr);
    if (workbook_close(wb) != LXW_NO_ERROR)
        std::fprintf(stderr, "bare write failed\n");
}

// Child: build the rows (not timed), run one side, print "milliseconds peak-kB bytes".
int runChild(const QString& side, int n)
{
    const ReportRunInfo run = benchRun();
    const auto rows = std::make_shared<const QList<DetailRow>>(benchRows(n));
    const long before = peakKilobytes();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.xlsx"));
    QElapsedTimer timer;
    timer.start();
    if (side == QStringLiteral("streamed"))
        runStreamed(rows, run, path);
    else if (side == QStringLiteral("sheet"))
        runWholeSheet(rows, run, path);
    else
        runBare(*rows, run, path);
    const qint64 ms = timer.elapsed();
    std::printf("%lld %ld %ld %lld\n", static_cast<long long>(ms), before, peakKilobytes(),
                static_cast<long long>(QFileInfo(path).size()));
    return 0;
}

struct Measure {
    double ms = 0;
    long rowsPeak = 0;
    long peak = 0;
    long long bytes = 0;
};

Measure measure(const QString& side, int n)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), side, QString::number(n)});
    child.waitForFinished(-1);
    const QStringList parts = QString::fromLatin1(child.readAllStandardOutput()).split(QLatin1Char(' '));
    if (parts.size() < 4) {
        std::fprintf(stderr, "%s child failed: %s\n", qPrintable(side), child.readAllStandardError().constData());
        return {};
    }
    return {parts[0].toDouble(), parts[1].toLong(), parts[2].toLong(), parts[3].trimmed().toLongLong()};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 4 && args[1] == QStringLiteral("--child"))
        return runChild(args[2], args[3].toInt());

    const QStringList rows = BenchArguments(argc, argv, "[rows]");
    const int n = rows.isEmpty() ? 1000000 : rows.first().toInt();
    std::printf("VAT detail export: %d bill rows + 3 summary rows, %d item columns, %d sheet columns\n", n,
                kItemColumns, kCols);
    // Three rounds, the sides in turn; the median of each side's figures and of the
    // per-round ratios to the bare loop.
    const QStringList sides = {QStringLiteral("streamed"), QStringLiteral("sheet"), QStringLiteral("bare")};
    std::vector<std::vector<Measure>> measured(sides.size());
    std::vector<std::vector<double>> timeRatios(sides.size()), memoryRatios(sides.size());
    const int rounds = 3;
    for (int round = 0; round < rounds; ++round) {
        std::vector<Measure> m(std::size_t(sides.size()));
        for (qsizetype k = 0; k < sides.size(); ++k) {
            const qsizetype side = (k + round) % sides.size(); // each round starts with the next side
            m[std::size_t(side)] = measure(sides[side], n);
        }
        for (qsizetype k = 0; k < sides.size(); ++k) {
            measured[k].push_back(m[k]);
            timeRatios[k].push_back(m.back().ms > 0 ? m[k].ms / m.back().ms : 0);
            memoryRatios[k].push_back(m.back().peak > 0 ? double(m[k].peak) / double(m.back().peak) : 0);
        }
    }
    std::printf("%-34s %10s %10s %10s %10s %12s %12s\n", "", "time ms", "peak MB", "rows MB", "file MB", "time/bare",
                "peak/bare");
    const char* names[] = {"layout streamed to the writer", "whole sheet, then the writer", "bare libxlsxwriter loop"};
    for (qsizetype k = 0; k < sides.size(); ++k) {
        const auto pick = [&](auto field) {
            std::vector<double> values;
            for (const Measure& m : measured[k])
                values.push_back(double(field(m)));
            return Median(values);
        };
        std::printf("%-34s %10.0f %10.1f %10.1f %10.1f %12.2f %12.2f\n", names[k], pick([](const Measure& m) { return m.ms; }),
                    pick([](const Measure& m) { return m.peak; }) / 1024.0,
                    pick([](const Measure& m) { return m.rowsPeak; }) / 1024.0,
                    pick([](const Measure& m) { return m.bytes; }) / 1048576.0, Median(timeRatios[k]),
                    Median(memoryRatios[k]));
    }
    std::printf("goals for the streamed export: peak/bare <= 1.50, time/bare <= 2.00 (medians of %d rounds)\n", rounds);
    return 0;
}
