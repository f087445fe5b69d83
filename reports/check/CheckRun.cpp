#include "reports/check/CheckRun.h"

Result<QList<MonthFigures>> QueryMonthFigures(Connection& connection, const CheckRunInput& in)
{
    const SqlDialect dialect = connection.dialect();
    const QStringList codes = DistinctItemCodes(in.Items);
    connection.setCommandTimeout(0);
    const Result<QList<SetupRow>> setup = ReadOfficeSetup(connection, OfficeSetupQuery(dialect, in.OfficeCode, codes));
    if (!setup)
        return setup.error();
    const PeriodLinesInput lines{in.DeptCode, in.Period, codes, in.Types};
    const Result<QList<PeriodLineGroup>> groups = ReadPeriodLines(connection, PeriodLinesQuery(dialect, lines));
    if (!groups)
        return groups.error();
    return ComputeMonthFigures(in.Items, in.Period, *setup, *groups);
}

Result<ReportTable> RunCheckTable(Connection& connection, const CheckRunInput& input)
{
    const Result<QList<MonthFigures>> months = QueryMonthFigures(connection, input);
    if (!months)
        return months.error();
    ReportTable table = CheckTableHeader(input.Items);
    FillCheckRows(table, *months);
    return table;
}
