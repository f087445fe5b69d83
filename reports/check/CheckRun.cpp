/*
 * Gathers everything one check run needs and turns it into the report table. ReadCheckData first
 * reads the office's items and set-up rows, then each month's lines using one reused statement,
 * and keeps only the items whose code has a line that CheckRateRows places on a set-up row.
 * BuildCheckTable then passes that data to the header, the month figures and the row filler, in
 * that order.
 */
#include "reports/check/CheckRun.h"

#include <QSet>

#include <optional>

namespace kestrune {

Result<CheckData> ReadCheckData(Connection& connection, const QString& deptCode, const QString& officeCode,
                                const CheckPeriod& period, const CheckInvoiceTypes& types)
{
    const SqlDialect dialect = connection.dialect();
    const Result<ChargeItemList> officeItems = ReadOfficeItems(connection, OfficeItemsQuery(dialect, officeCode));
    if (!officeItems)
        return officeItems.error();
    Result<QList<SetupRow>> setup = ReadOfficeSetup(connection, OfficeSetupQuery(dialect, officeCode));
    if (!setup)
        return setup.error();
    const CheckRateRows rateRows(*setup);
    QList<MonthLineSums> lines;
    QSet<QString> counted; // the codes of the lines that count in some column
    // The months' reads differ only in their bound days: one statement, run for each month.
    std::optional<ResultSet> monthRows;
    for (int month = period.FirstMonth; month <= period.LastMonth; ++month) {
        const Query query = MonthLinesQuery(dialect, MonthLinesInput{deptCode, period.Year, month, types});
        // The first month opens the result set with emplace; each later month reruns it through
        // runAgain.
        if (monthRows)
            monthRows->runAgain(query);
        else
            monthRows.emplace(connection, query, kReportQueryTimeout);
        Result<QList<MonthLineSums>> read = ReadMonthLines(*monthRows, period.monthKey(month));
        if (!read)
            return read.error();
        for (const MonthLineSums& sums : *read) {
            // A line's code counts only if rowOf finds a set-up row for its code and line rate.
            // Every line is kept in Lines whether it counts or not.
            if (rateRows.rowOf(sums.Code, sums.LinePercent))
                counted.insert(sums.Code);
        }
        lines += std::move(*read);
    }

    CheckData data;
    // Walking officeItems keeps their code order. Items with no counted line are dropped, and a
    // counted code missing from the office's items adds nothing.
    for (const ChargeItem& item : *officeItems) {
        if (counted.contains(item.Code))
            data.Items << item;
    }
    data.Setup = std::move(*setup);
    data.Lines = std::move(lines);
    return data;
}

ReportTable BuildCheckTable(const CheckData& data, const CheckPeriod& period)
{
    ReportTable table = CheckTableHeader(data.Items);
    FillCheckRows(table, ComputeMonthFigures(data.Items, period, data.Setup, data.Lines));
    return table;
}

} // namespace kestrune
