#pragma once

#include "db/Connection.h"
#include "db/Decimal.h"
#include "db/Query.h"
#include "reports/common/ChargeItem.h"
#include "reports/detail/PaymentMethods.h"
#include "reports/detail/DetailRows.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace kestrune {

// The VAT invoicing detail: the bills of one department in a date range (issued in it, or
// collected in it after an earlier issue day), one row per bill with its amounts per charge
// item, then the "合  计" row and one row per payment method in use. No widget code here:
// the window gathers the inputs, calls QueryVatDetailRows or QueryVatDetailRowsByBatch and
// keeps the rows.
//
// A bill is keyed by (票据编号, 入库单编号) throughout: the same number can occur in two
// stock-in slips, and each bill keeps its own amounts.
//
// A bill that an internal exchange names as its other bill (内换票据编号 and
// 对应调换票据入库单 of a bill with 内换日期; the number alone where that bill names no slip)
// is 换票 in every run, by bill and by slip, whatever the days of the exchanging bill:
// whether a bill is 换票 never depends on the period, and a quarter's amounts are those of
// its months.

// Everything one run reads.
struct VatDetailInput {
    QString DeptCode;         // mDeptCode of the last extraction
    QDate StartDate;          // the date pickers as they stand at the run
    QDate EndDate;
    QStringList InvoiceTypes; // mInvoiceTypeList; empty matches no bill
    ChargeItemList Items;     // mItems of the last extraction, at least one
    // The property company's fraction of each parking item, by item code (its percentage
    // divided by 100: 30 gives 0.3). A parking item without an entry counts 0.
    QHash<QString, Rate> PropertyShares;
};

// What a run found.
struct VatDetailResult {
    // Bill rows (issue date, then number), "合  计", then the payment-method rows; empty
    // when no bill qualified.
    QList<DetailRow> Rows;
};

// Result columns of the detail query: one row per line of the report's items, the bill's
// columns first.
namespace VatDetailColumn {
enum : int {
    BillNo = 0,       // 票据.票据编号
    TypeName,         // 票据类型.票据类型
    IssueDate,        // 票据.开票日期
    CollectionDate,   // 票据.收款日期
    VoidDate,         // 票据.作废日期
    Amount,           // 票据.金额
    PayMethod,        // 票据.收款方式
    Payer,            // 票据.付款人
    Address,          // 票据.地址
    ReplacedBillNo,   // 票据.被换票票据编号
    BillId,           // 票据.ID
    ItemCode,         // 票据开票数据.收费项目代号
    LineAmount,       // 票据开票数据.金额
    LineTax,          // 票据开票数据.税额
    ExchangeDate,     // 内换日期 of an exchange that names the bill; NULL when none does
};
} // namespace VatDetailColumn

// The detail query of both runs: every line of the report's items on a bill of the
// department and period of an accepted type (once per exchange that names the bill, where
// there are several), with its bill's columns, ordered by 开票日期, then 票据编号, then
// 入库单编号, then 票据.ID. The runs sum the lines per bill and item: a bill shows when one
// of its lines has an amount; a replacement bill (被换票票据编号 set) and a bill an
// internal exchange names are always classified and show no amounts. Whether an exchange
// names the bill is looked up for each bill through the index of the exchanged bills by the
// number they name, so it costs what the run's bills need, not what every exchange costs.
Query ComposeDetailQuery(SqlDialect dialect, const VatDetailInput& input);

// The rows of a run: detail query, classification, totals and payment-method rows. Its
// queries run without a time-out.
// A failure of any query returns its error and no rows.
Result<VatDetailResult> QueryVatDetailRows(Connection& connection, const VatDetailInput& input);

// The run used when a maintenance-fund item (维修资金/维修基金) was extracted: the same
// query and statuses, but only "电子发票" types in the electronic column, and every payer in
// the classified form.
Result<VatDetailResult> QueryVatDetailRowsByBatch(Connection& connection, const VatDetailInput& input);

// ---- The pieces of the row builder, exposed for tests ----

enum class VatDetailVariant {
    Detail,  // QueryVatDetailRows
    ByBatch, // QueryVatDetailRowsByBatch
};

// The invoice kind by the bill type's name, first match: "专用发票" Special, "普通发票"
// Ordinary, "电子发票" Electronic, "全电发票" Electronic (Detail only), otherwise Receipt.
InvoiceKind DetailInvoiceKind(const QString& typeName, VatDetailVariant variant);

// The payer text, with every CR LF pair removed from payer and address. Normal form: empty
// when the payer is NULL, else the payer and, when there is an address, one blank and the
// address. Classified form: the payer (empty when NULL), then one blank and the address when
// there is one.
enum class PayerForm { Normal, Classified };
QString DetailPayerText(const QVariant& payer, const QVariant& address, PayerForm form);

// The "合  计" row over the bill rows: per item column and total, the plain sums.
DetailRow DetailTotalsRow(const QList<DetailRow>& billRows, int itemColumnCount);

// One row per payment method, in the given order, whose bill rows' totals sum to a value
// other than 0; "其中" on the first. A bill counts under the method ListedPaymentMethod
// gives its PayMethod (blanks around it ignored, "微信" as "微信支付"), as in the
// parking-fee detail.
QList<DetailRow> PaymentMethodRows(const QList<DetailRow>& billRows, const QStringList& methods);

} // namespace kestrune
