#include "reports/check/CheckRun.h"

#include <QSet>

Result<CheckData> ReadCheckData(Connection& connection, const QString& deptCode, const QString& officeCode,
                                const CheckPeriod& period, const CheckInvoiceTypes& types)
{
    const SqlDialect dialect = connection.dialect();
    connection.setCommandTimeout(0);
    const Result<ChargeItemList> officeItems = ReadOfficeItems(connection, OfficeItemsQuery(dialect, officeCode));
    if (!officeItems)
        return officeItems.error();
    Result<QList<SetupRow>> setup = ReadOfficeSetup(connection, OfficeSetupQuery(dialect, officeCode));
    if (!setup)
        return setup.error();
    Result<QList<PeriodLineGroup>> lines =
        ReadPeriodLines(connection, PeriodLinesQuery(dialect, PeriodLinesInput{deptCode, period, types}));
    if (!lines)
        return lines.error();

    QSet<QString> invoiced;
    const QString first = period.monthKey(period.FirstMonth);
    const QString last = period.monthKey(period.LastMonth);
    for (const PeriodLineGroup& g : *lines) {
        if (!g.IssueMonth.isEmpty() && g.IssueMonth >= first && g.IssueMonth <= last)
            invoiced.insert(g.Code);
    }
    CheckData data;
    for (const ChargeItem& item : *officeItems) {
        if (invoiced.contains(item.Code))
            data.Items << item;
    }
    data.Setup = std::move(*setup);
    data.Lines = std::move(*lines);
    return data;
}

ReportTable BuildCheckTable(const CheckData& data, const CheckPeriod& period)
{
    ReportTable table = CheckTableHeader(data.Items);
    FillCheckRows(table, ComputeMonthFigures(data.Items, period, data.Setup, data.Lines));
    return table;
}
