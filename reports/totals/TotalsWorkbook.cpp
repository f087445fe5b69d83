/*
 * Builds the pieces of the totals workbook that depend on the run's dates: the date line, the
 * proposed export name (through DefaultExportName with the report title) and the title, fonts,
 * fill and success text laid over the table.
 */
#include "reports/totals/TotalsWorkbook.h"

#include "reports/common/Days.h"

namespace kestrune {

QString TotalsDateLine(const QDate& start, const QDate& end)
{
    return QStringLiteral(" 开票日期：") + DayText(start) + QStringLiteral(" 至 ") + DayText(end);
}

QString TotalsExportName(const QDate& start, const QDate& end)
{
    ReportRunInfo run;
    run.Title = QStringLiteral("增值税开票统计汇总");
    run.StartDate = start;
    run.EndDate = end;
    return DefaultExportName(run);
}

TableWorkbook TotalsWorkbook(const QDate& start, const QDate& end)
{
    TableWorkbook parts;
    parts.Title = QStringLiteral("增值税开票统计汇总表");
    // The empty first entry leaves a blank info line, so the date line comes second.
    parts.InfoLines = {QString(), TotalsDateLine(start, end)};
    parts.InfoMergeColumns = 4;
    parts.Fills = {RowFill{RowKind::Total, 0xFFC0C0, 0, 0, false}};
    parts.TitleFont = SheetFont{QStringLiteral("楷体_GB2312"), 0, true};
    parts.BodyFont = SheetFont{QStringLiteral("微软雅黑"), 10, false};
    parts.SuccessText = QStringLiteral("汇总表导出成功！");
    return parts;
}

} // namespace kestrune
