#pragma once

#include "db/Connection.h"
#include "db/Query.h"
#include "reports/common/ChargeItem.h"
#include "reports/detail/DetailRows.h"
#include "reports/detail/ItemColumns.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace kestrune {

// The pre-issued VAT invoice detail: the bills of one department issued in a date range and
// not collected by its end day (collected after it, or not at all), one row per bill, then
// the "合  计" row.

struct PreIssuedInputs {
    QString DeptCode;
    QDate Start;
    QDate End;
    QStringList InvoiceTypes; // accepted bill-type codes; empty matches no bill
    ChargeItemList Items;     // the report's column groups, in order
    PropertyShares Shares;    // property fraction per parking item code
};

// Result columns of the query; the item columns follow from PreIssuedColumn::FirstItem on,
// read by position (N, W, T per parking item; N, T per other item).
namespace PreIssuedColumn {
enum : int {
    BillNo = 0,       // 票据.票据编号
    TypeName,         // 票据类型.票据类型
    IssueDate,        // 票据.开票日期
    Payer,            // 票据.付款人
    Address,          // 票据.地址
    ReplacedBillNo,   // 票据.被换票票据编号
    ReplacedSlipNo,   // 票据.被换票入库单编号
    FirstItem,
};
}

// The query in the given dialect. Bills are keyed by (票据编号, 入库单编号); the period's lines
// are read once, grouped by bill, with one conditional sum per item column; every value is
// bound. Ordered by issue date, then bill number.
Query ComposePreIssuedQuery(SqlDialect dialect, const PreIssuedInputs& inputs);

// The lookup of the replaced bill's invoice code (发票代码) by department, number and stock-in
// slip.
Query ComposeReplacedInvoiceCodeQuery(const QString& deptCode, const QString& billNo, const QString& slipNo);

// Whether a fully digital invoice that replaced the bill (billNo, slipNo) of the department
// counts as an ordinary invoice: false only when the first bill found has the code "01";
// true when none is found or its code is NULL or any other; the error on a database failure.
Result<bool> IsOrdinaryInvoiceCode(Connection& connection, const QString& deptCode, const QString& billNo,
                                   const QString& slipNo);

// Runs the report (the command time-out of `connection` is set to 0 first): the bill rows
// and "合  计" (none when no bill qualified). A failure of any query, the invoice-code
// lookups included, returns the error and no rows.
Result<QList<PreIssuedRow>> QueryPreIssuedRows(Connection& connection, const PreIssuedInputs& inputs);

} // namespace kestrune
