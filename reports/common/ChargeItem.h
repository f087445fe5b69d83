#pragma once

#include "db/Decimal.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstddef>

namespace kestrune {

// One charge item of a report period: one column group of a detail report.
struct ChargeItem {
    QString Code;          // 收费项目代号; bound as a text parameter, never written into SQL
    QString Name;          // setupsfxm.XM after CleanItemName; the caption of the item's columns
    Rate TaxRate;          // setupsfxm.税率 as a fraction, rounded to two decimals
    QString Category;      // setupsfxm.收费类别
    QString TaxColumnName; // Name + "税额", empty when Name is empty
};

// A window's charge items in extraction order. Item k of the reports (1-based) is
// mItems[k - 1].
using ChargeItemList = QList<ChargeItem>;

// The name without "(", ")", "（", "）" and "%".
QString CleanItemName(const QString& name);

// The items' codes, in order.
QStringList ItemCodes(const ChargeItemList& items);

// A hash of an item code for the look-ups made per line or per cell: codes are short, and
// Qt's seeded string hash costs more than the rest of such a look-up.
struct ItemCodeHash {
    std::size_t operator()(const QString& code) const noexcept;
};

// A parking item is one whose category contains "停车".
bool IsParkingItem(const ChargeItem& item);

// The kind of invoice a bill counts as; it decides the column of the bill's number.
enum class InvoiceKind { Special, Ordinary, Electronic, Receipt };

} // namespace kestrune
