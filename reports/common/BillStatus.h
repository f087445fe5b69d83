#pragma once

#include <QString>

namespace kestrune {

// What sets a bill apart from a normal bill, and the word a report shows for it. Each report
// decides which of its bills have which status and where the word stands.
enum class BillStatus {
    None,              // a normal bill
    Void,              // "作废": voided, its amount not negative
    VoidNegative,      // "负票": voided, its amount negative or unknown
    Exchanged,         // "换票": a replacement bill or one exchanged internally, its amount not negative
    ExchangedNegative, // "换负": the same, its amount negative or unknown
    PreIssued,         // "预开": invoiced before its charge was collected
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
