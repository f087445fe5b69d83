#include "reports/common/ChargeItem.h"

namespace kestrune {

QString CleanItemName(const QString& name)
{
    QString cleaned;
    cleaned.reserve(name.size());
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

int ItemColumnCount(const ChargeItemList& items)
{
    int count = 0;
    for (const ChargeItem& item : items)
        count += IsParkingItem(item) ? 3 : 2;
    return count;
}

} // namespace kestrune
