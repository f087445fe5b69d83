/*
 * Describes the two workbooks the pre-invoice summary window exports, and proposes their file
 * names. The Parts functions fill a TableWorkbook with a title, two info lines and their
 * alignments, row fills and a success text. The Layout functions pass those parts with the table
 * to TableWorkbookLayout and set ErrorCodeMessage as the error text. The name functions join a
 * prefix, the office part and a day suffix, then pass the whole name through SafeFileName.
 */
#include "reports/summary/SummaryWorkbooks.h"

#include "reports/common/Days.h"
#include "reports/common/ReportWindowLogic.h"
#include "reports/summary/PreInvoiceSummary.h"

namespace kestrune {

namespace {

// An underscore and then the date as yyyyMMdd: 5 March 2024 gives "_20240305".
QString daySuffix(const QDate& today)
{
    return QLatin1Char('_') + today.toString(QStringLiteral("yyyyMMdd"));
}

} // namespace

QString InvoiceDateLine(const QDate& start, const QDate& end)
{
    return QStringLiteral(" 开票日期: ") + DayText(start) + QStringLiteral(" 至 ") + DayText(end);
}

TableWorkbook SummaryWorkbookParts(const QDate& start, const QDate& end)
{
    TableWorkbook parts;
    parts.Title = QStringLiteral("预 开 票 汇 总 表");
    // The empty first line puts the date line on the same sheet row as in the detail workbook,
    // whose first info line is the office.
    parts.InfoLines = {QString(), InvoiceDateLine(start, end)};
    parts.InfoAligns = {SheetAlign::Left, SheetAlign::General}; // the date line keeps the default alignment
    parts.FormatBlankAmounts = false; // an empty amount cell is left as it is
    parts.Fills = {RowFill{RowKind::Subtotal, kSubtotalColour, 0, 0, false}, RowFill{RowKind::Total, kTotalColour, 0, 0, false}};
    parts.SuccessText = QStringLiteral("预开票汇总表导出成功!");
    return parts;
}

TableWorkbook DetailWorkbookParts(const QString& officeName, const QDate& start, const QDate& end)
{
    TableWorkbook parts;
    parts.Title = QStringLiteral("预开票汇总明细表");
    parts.InfoLines = {QStringLiteral(" 管 理 处: ") + officeName, InvoiceDateLine(start, end)};
    parts.InfoAligns = {SheetAlign::Left, SheetAlign::General}; // the date line keeps the default alignment
    parts.Fills = {RowFill{RowKind::Total, kTotalColour, 0, 0, false}};
    parts.SuccessText = QStringLiteral("预开票汇总明细表导出成功!");
    return parts;
}

WorkbookLayout SummaryWorkbookLayout(const ReportTable& table, const QDate& start, const QDate& end)
{
    WorkbookLayout layout = TableWorkbookLayout(table, SummaryWorkbookParts(start, end));
    layout.ErrorText = ErrorCodeMessage;
    return layout;
}

WorkbookLayout DetailWorkbookLayout(const ReportTable& table, const QString& officeName, const QDate& start,
                                    const QDate& end)
{
    WorkbookLayout layout = TableWorkbookLayout(table, DetailWorkbookParts(officeName, start, end));
    layout.ErrorText = ErrorCodeMessage;
    return layout;
}

QString SummaryExportName(const QDate& today)
{
    return SafeFileName(QStringLiteral("预开票汇总表") + daySuffix(today));
}

QString DetailExportName(const QString& officeName, const QString& itemName, bool subtotal, const QDate& today)
{
    QString part = officeName;
    // Only an item row adds its item. Office A, item B and 5 March 2024 give "预开票明细_A_B_20240305"
    // before SafeFileName; a subtotal row gives "预开票明细_A_20240305".
    if (!subtotal)
        part += QLatin1Char('_') + itemName;
    return SafeFileName(QStringLiteral("预开票明细_") + part + daySuffix(today));
}

} // namespace kestrune
