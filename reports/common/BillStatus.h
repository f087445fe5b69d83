#pragma once

#include <QString>

namespace kestrune {

// What sets a bill of a report apart from a normal bill. A bill with a status shows the
// status's word in the payment-method column in place of its method; in the VAT invoicing
// detail it also shows no amounts. Every bill of the pre-issued detail is PreIssued.
enum class BillStatus {
    None,              // a normal bill
    Void,              // "作废": voided, its amount not negative
    VoidNegative,      // "负票": voided, its amount negative or unknown
    Exchanged,         // "换票": a replacement bill or one exchanged internally, its amount not negative
    ExchangedNegative, // "换负": the same, its amount negative or unknown
    PreIssued,         // "预开": issued in the period and not collected by its end
};

// The word a status shows; empty for None.
inline QString BillStatusText(BillStatus status)
{
    switch (status) {
    case BillStatus::None:
        break;
    case BillStatus::Void:
        return QStringLiteral("作废");
    case BillStatus::VoidNegative:
        return QStringLiteral("负票");
    case BillStatus::Exchanged:
        return QStringLiteral("换票");
    case BillStatus::ExchangedNegative:
        return QStringLiteral("换负");
    case BillStatus::PreIssued:
        return QStringLiteral("预开");
    }
    return {};
}

} // namespace kestrune
