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
// not collected by its end day (collected after it, or not at all), neither voided, refunded
// nor internally exchanged, one row per bill, then the "合  计" row.

struct PreIssuedInputs {
    QString DeptCode;
    QDate Start;
    QDate End;
    QStringList InvoiceTypes; // accepted bill-type codes; empty matches no bill
    ChargeItemList Items;     // the report's column groups, in order
    PropertyShares Shares;    // property fraction per parking item code
};

// Result columns of the query: one row per line of the report's items, its bill's columns
// first.
namespace PreIssuedColumn {
enum : int {
    BillNo = 0,       // 票据.票据编号
    TypeName,         // 票据类型.票据类型
    IssueDate,        // 票据.开票日期
    Payer,            // 票据.付款人
    Address,          // 票据.地址
    ReplacedBillNo,   // 票据.被换票票据编号
    ReplacedSlipNo,   // 票据.被换票入库单编号
    BillId,           // 票据.ID
    ItemCode,         // 票据开票数据.收费项目代号
    LineAmount,       // 票据开票数据.金额
    LineTax,          // 票据开票数据.税额
};
}

// The query in the given dialect: every line of the report's items on a valid bill of the
// department issued in the range and open at its end, of an accepted type, neither refunded
// (a refunded bill is open no more: its replacement stands for it) nor internally
// exchanged, with its bill's columns; every value is bound. Ordered by issue
// date, then bill number, slip and identity, so that a bill's lines come together; the run
// sums them per bill and item (ItemLineSums). A bill (票据编号, 入库单编号) shows when one of
// its lines has an amount.
Query ComposePreIssuedQuery(SqlDialect dialect, const PreIssuedInputs& inputs);

// A bill's key: its number and stock-in slip.
struct BillKey {
    QString BillNo;
    QString SlipNo;
};

// The most replaced bills one look-up query names: one select each, three bound values
// each, well under a server's limit on bound values and SQLite's on the selects of one
// Union (500).
inline constexpr int kReplacedBillsPerQuery = 250;

// The look-up of the invoice codes (发票代码) of replaced bills of a department, by number and
// stock-in slip: one select per bill, joined by Union All, each giving the bill's place in
// `bills` and the code of the bill found, so that each part is read through the bill key.
Query ComposeReplacedInvoiceCodesQuery(const QString& deptCode, const QList<BillKey>& bills);

// For each of `bills`, in order: whether a fully digital invoice that replaced that bill of
// the department counts as an ordinary invoice: false only when the first bill found has the
// code "01"; true when none is found or its code is NULL or any other. One query per
// kReplacedBillsPerQuery bills; the error on a database failure.
Result<QList<bool>> AreOrdinaryInvoiceCodes(Connection& connection, const QString& deptCode, const QList<BillKey>& bills);

// Runs the report (its queries without a time-out): the bill rows
// and "合  计" (none when no bill qualified). The replaced bills are looked up together once
// the bills are read. A failure of any query, the invoice-code look-up included, returns
// the error and no rows.
Result<QList<PreIssuedRow>> QueryPreIssuedRows(Connection& connection, const PreIssuedInputs& inputs);

} // namespace kestrune
