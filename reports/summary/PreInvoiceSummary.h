#pragma once

#include "db/Connection.h"
#include "db/Query.h"
#include "db/Result.h"
#include "reports/common/ReportTable.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <span>

namespace kestrune {

// The pre-issued invoice summary: per ticked management office, the lines of the bills
// invoiced in a date range and not collected by its end, summed per charge item, with a
// 小计 row per office and a 合计 row. Widget-free: the window shows the table it builds.

// Measures a text as the grid draws it, in twips.
using TextMeasure = std::function<double(const QString& text)>;

// Colours (&HBBGGRR) of the summary and its detail.
inline constexpr std::uint32_t kLinkColour = 0xFF0000;        // "明细", blue text
inline constexpr std::uint32_t kSubtotalColour = 0xFFFFC0;    // office 小计 rows
inline constexpr std::uint32_t kTotalColour = 0xFFC0C0;       // 合计 rows
inline constexpr std::uint32_t kHighlightColour = 0xE0E0E0;   // the row last clicked

// One entry of the office list, with its codes and names as stored.
struct OfficeEntry {
    QString code;      // 设置管理处.GYD_DH
    QString name;      // 设置管理处.GYD_Name
    QString deptCode;  // 职能部门new.职能部门编号
    QString deptName;  // 职能部门new.职能部门名称

    // "code name【dept code dept name】"; a NULL part gives nothing.
    QString text() const;
};

// The active offices with their departments, ordered by the length of the office code,
// then by the code.
Query OfficeListQuery(SqlDialect dialect);
Result<QList<OfficeEntry>> ReadOfficeList(Connection& connection);

// The summary's columns. Hidden columns 7 and 8 hold the charge-item and office codes.
namespace summary_column {
inline constexpr int Serial = 0, Office = 1, Item = 2, Amount = 3, Tax = 4, Income = 5, Link = 6, ItemCode = 7,
                     OfficeCode = 8, Count = 9;
} // namespace summary_column

// The keys a summary row carries for its drill-down.
namespace summary_key {
inline constexpr int ItemCode = 0, OfficeCode = 1, OfficeName = 2;
} // namespace summary_key

// The summary table with its header only: nine columns, each as wide as its design caption
// (trailing blanks included) in the grid's font, plus the cell margin.
ReportTable SummaryTableHeader(const TextMeasure& measure);

// " From 票据 Inner Join 票据开票数据 … Inner Join 设置管理处 …": the invoice lines with their
// bills and the offices of the issuing departments.
void AppendOfficeLines(QueryBuilder& q);
// "<issued from start to end> And <open at the end of end>": issued on one of the days
// `start` to `end` (both included), collected after the end day or not at all while marked
// pre-issued, and neither refunded, voided nor internally exchanged.
void AppendOpenAtEnd(QueryBuilder& q, const QDate& start, const QDate& end);

// The rows of the offices `officeCodes` in 设置管理处, ended rows included: per row the
// office code and the department it names (对应部门代号).
Query OfficeDepartmentsQuery(SqlDialect dialect, const QStringList& officeCodes);

// One grouped query per office: the lines of bills invoiced from `start` to `end` (both
// days included), neither refunded, voided nor internally exchanged, and collected after the
// end day, or not at all while marked pre-issued, of the departments that the office's rows
// in 设置管理处 name, ended rows included. Per department and charge item, set up in
// setupsfxm or not: the department (开票部门编号), the item's code (收费项目代号) and name
// (XM, NULL without a set-up row), the amount (JE) and the amount without tax (SR); ordered
// by the item's code.
Query SummaryQuery(SqlDialect dialect, const QString& officeCode, const QDate& start, const QDate& end);

struct SummaryOffice {
    QString code;
    QString name;
};

struct SummaryInput {
    QList<SummaryOffice> offices; // the ticked offices, in list order
    QDate start;
    QDate end;
};

// Replaces the table's rows by the summary of `in`: per office its item rows (or a
// name-only row when its amounts add up to zero) and its 小计 row, then the 合计 row; the
// columns grow to fit each item, subtotal and total row. An office shows the bills of every
// department its rows name, once for each such row, and every line of them, its item set up
// or not (an item without a set-up row has an empty name), as its drill-down does. The 合计
// counts the lines of each department that a ticked office's rows name once, however many
// offices or rows name it. On a failure returns its error; the table then holds the rows
// written before it.
Status FillPreInvoiceSummary(Connection& connection, const SummaryInput& in, const TextMeasure& measure,
                            ReportTable& table);

// Grows columns `first` to `last` of the table so that each text of `row` fits with
// `margin` twips to spare (rounded to a whole twip, halves to even). Columns never shrink.
void FitColumnsToRow(ReportTable& table, const TableRow& row, int first, int last, double margin,
                     const TextMeasure& measure);

// The initial width of a column laid out from a design caption with trailing blanks.
int DesignColumnWidth(const QString& designCaption, const TextMeasure& measure);

// One column of a one-row header as designed: its caption with the trailing blanks that
// set its first width (an empty caption: a hidden column), its alignment, its export kind.
struct DesignColumn {
    const char16_t* caption;
    GridAlign align;
    ExportCellKind kind;
};

// A table with one header row and a frozen first column laid out from its design columns:
// each caption without its trailing blanks (inner blanks stay), each width from the whole
// design caption. Its rows fit its columns to their texts (rowsFitText).
ReportTable DesignedHeaderTable(std::span<const DesignColumn> design, const TextMeasure& measure);

} // namespace kestrune
