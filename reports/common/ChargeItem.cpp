/*
 * Helpers for charge items: stripping brackets and percent signs from item names, telling parking
 * items by their category, listing codes in order, and hashing item codes for look-ups keyed by
 * code.
 */
#include "reports/common/ChargeItem.h"

#include <cstdint>

namespace kestrune {

QString CleanItemName(const QString& name)
{
    QString cleaned;
    cleaned.reserve(name.size());
    // Both ASCII and full-width brackets are dropped, so "税率(9%)" becomes "税率9".
    for (QChar c : name) {
        if (c == u'(' || c == u')' || c == u'（' || c == u'）' || c == u'%')
            continue;
        cleaned.append(c);
    }
    return cleaned;
}

bool IsParkingItem(const ChargeItem& item)
{
    return item.Category.contains(QStringLiteral("停车"));
}

std::size_t ItemCodeHash::operator()(const QString& code) const noexcept
{
    std::uint64_t hash = 14695981039346656037ull; // FNV-1a
    for (const QChar c : code) {
        hash ^= c.unicode();
        hash *= 1099511628211ull;
    }
    return std::size_t(hash);
}

QStringList ItemCodes(const ChargeItemList& items)
{
    QStringList codes;
    codes.reserve(items.size());
    for (const ChargeItem& item : items)
        codes << item.Code;
    return codes;
}

} // namespace kestrune
