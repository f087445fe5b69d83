#pragma once

#include "db/Decimal.h"
#include "reports/common/BillStatus.h"
#include "reports/common/ReportTable.h"

#include <QList>
#include <QString>

namespace kestrune {

// The row records of the three detail reports. A window keeps a run's rows in `mRows`
// (bill rows, the totals row, then payment-method rows where the report has them); the
// report table (DetailTables.h) maps them for the grid and the workbook. Row k of a
// report (1-based, as shown in the serial column) is mRows[k - 1]. `Amounts` holds one
// value per charge-item column of the grid, in column order (mItemColumnCount values).
// `Kind` is given when a row is made (Data for a bill row, Total for the totals row,
// PaymentMethod for a method row) and is what the tables and sums go by; the label texts
// are only shown.

// VAT invoicing detail. A payment-method row has no amounts; every other row (bills and
// "合  计") is shown as a bill row.
struct DetailRow {
    QString DateText;     // yyyy-MM-dd; "合  计" on the totals row; "其中"/empty on method rows
    QString BillNo;       // 票据编号 (not shown)
    QString SpecialNo;
    QString OrdinaryNo;
    QString ReceiptNo;
    QString ElectronicNo;
    QList<Money> Amounts; // empty on payment-method rows
    QString PayMethod;    // the bill's 收款方式 (empty on a bill with a status), or the method row's name
    // A bill with a status shows its word in place of the method, and no amounts; PreIssued
    // is a bill issued in the period and not collected by its end.
    BillStatus Status = BillStatus::None;
    QString Payer;
    bool IsVoid = false;
    Money Total;
    bool IsExchanged = false;
    RowKind Kind = RowKind::Data;

    bool isPaymentMethodRow() const { return Kind == RowKind::PaymentMethod; }
    // What the payment-method column shows: the status's word, or the method.
    QString methodText() const { return Status == BillStatus::None ? PayMethod : BillStatusText(Status); }
};

// Pre-issued VAT invoice detail. Every row, "合  计" (the Total) included, is shown the
// same way.
struct PreIssuedRow {
    QString DateText;
    QString SpecialNo;
    QString OrdinaryNo;
    QList<Money> Amounts;
    BillStatus Status = BillStatus::None; // PreIssued on bill rows, None on the totals row
    QString Payer;
    Money Total;
    RowKind Kind = RowKind::Data;

    // What the payment-method column shows: the status's word ("预开" on a bill row).
    QString methodText() const { return BillStatusText(Status); }
};

// How a parking bill was issued, which decides the column of its number range.
enum class BillMedium {
    Paper,      // 纸质或全电票: on paper or as a fully digital invoice
    Electronic, // 电子发票号: paid online, with a transaction order number
};

// Parking-fee detail. A summary row ("合计", the Total, and the payment-method rows) has no
// amounts.
struct ParkingRow {
    QString NumberRange;  // first number, or "first - last"; "合计"; "其中"/empty
    QString PayMethod;
    QList<Money> Amounts; // empty on summary rows
    Money Total;
    BillMedium Medium = BillMedium::Paper; // on bill rows, of the row's last bill
    RowKind Kind = RowKind::Data;

    bool isSummaryRow() const { return Kind != RowKind::Data; }
};

} // namespace kestrune
