#pragma once

#include "db/Connection.h"
#include "db/Query.h"
#include "db/Result.h"
#include "reports/common/ReportTable.h"
#include "reports/summary/PreInvoiceSummary.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace kestrune {

// The drill-down of the pre-issued summary: the invoice lines behind one summary row, with
// their 摘要 periods condensed into runs of consecutive months, and a 合计 row.

namespace detail_column {
inline constexpr int Serial = 0, Slip = 1, Number = 2, Payer = 3, Item = 4, Periods = 5, Amount = 6, Tax = 7,
                     Income = 8, Collected = 9, Collector = 10, Issuer = 11, Issued = 12, Spare = 13, Count = 14;
} // namespace detail_column

// The detail table with its header only: fourteen columns (the last one hidden), each as
// wide as its design caption in the grid's font, plus the cell margin.
ReportTable DetailTableHeader(const TextMeasure& measure);

// What one drill-down covers: an office, the charge item of an item row (none for a 小计
// row: every item of the office, set up or not) and the dates of the summary run.
struct DetailInput {
    QString officeCode;
    std::optional<QString> itemCode;
    QDate start;
    QDate end;
};

// The lines behind a summary row, ordered by the bill's slip, number and payer.
Query DetailQuery(SqlDialect dialect, const DetailInput& in);

// Replaces the table's rows by the lines of `in` and, when there is at least one, the 合计
// row; the columns 1 to 12 grow to fit each line. On a failure returns its error and the
// table holds no rows.
Status FillPreInvoiceDetail(Connection& connection, const DetailInput& in, const TextMeasure& measure,
                            ReportTable& table);

// ---- 摘要: billing periods written yyyymm, separated by commas ----

// Whether a piece of a 摘要 list is a period: a number (blanks around it allowed) that,
// rounded to a whole number and written with at least six digits (zeros in front), reads
// as a four-digit year (0000 too: 1 is 000001) and a month 01 to 12. Gives the period as
// year * 12 + month - 1.
std::optional<int> PeriodIndex(const QString& piece);

// The element of the list for the piece at `position`: the piece itself when it is no
// period; otherwise the run of periods from it, each one month after the last one of the
// run or the same month again, written "first-last" (or "first" alone). `position` moves to
// the last piece the element covers. A gap, an earlier month, a piece that is no period or
// the end of the list ends the run.
QString CompressPeriodRun(int& position, const QStringList& pieces);

// The 摘要 text of a line as the detail shows it: empty for NULL; "[text]" for a text
// without a comma; otherwise each element between "[" and "]", joined by ",". Every piece
// of the list is in exactly one element; an empty piece after a final comma is dropped.
QString FormatPeriods(const QVariant& summary);

} // namespace kestrune
