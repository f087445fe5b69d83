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

// The parking-fee detail: the parking charges one department collected in a date range.
// The bills of one stock-in slip collected at one 收款日期 value form one row; the "合计"
// row and one row per payment method with a non-zero sum follow.

struct ParkingInputs {
    QString DeptCode;
    QDate Start;
    QDate End;
    ChargeItemList Items;  // every item counts as a parking item: three columns each
    PropertyShares Shares; // property fraction per item code
};

// Result columns of the query: one row per line of the report's items, its bill's columns
// first.
namespace ParkingColumn {
enum : int {
    BillNo = 0,    // 票据.票据编号
    SlipNo,        // 票据.入库单编号
    CollectedAt,   // 票据.收款日期
    PayMethod,     // 票据.收款方式
    OrderNo,       // 票据.交易订单号
    BillId,        // 票据.ID
    ItemCode,      // 票据开票数据.收费项目代号
    LineAmount,    // 票据开票数据.金额
    LineTax,       // 票据开票数据.税额
};
}

// The query in the given dialect: every line of the report's items on a valid bill of the
// department collected in the range and not internally exchanged, with its bill's columns,
// every value bound. Ordered by collection time, slip, bill number, bill amount and bill
// identity, so that the bills of one row, and each bill's lines, come together; the run sums
// the lines per bill and item (ItemLineSums). A bill (票据编号, 入库单编号) counts when one of
// its lines has an amount.
Query ComposeParkingQuery(SqlDialect dialect, const ParkingInputs& inputs);

// Appends the "合计" row and the payment-method rows to the bill rows: each listed method's
// sum of the bill rows whose method counts under its name (ListedPaymentMethod: "微信"
// counted as "微信支付"), one row per method whose sum is not zero, the first labelled "其中".
void AppendParkingSummaryRows(QList<ParkingRow>& rows, const QStringList& methods);

// Runs the report (its queries without a time-out): the
// bill rows, "合计" and the method rows (none when no bill qualified). A failure of either
// query returns the error and no rows.
Result<QList<ParkingRow>> QueryParkingRows(Connection& connection, const ParkingInputs& inputs);

} // namespace kestrune
