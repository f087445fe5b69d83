#include "reports/common/GridAlign.h"

namespace kestrune {

Qt::Alignment ResolveAlignment(GridAlign align, const QString& text)
{
    switch (align) {
    case GridAlign::Left:
        return Qt::AlignLeft | Qt::AlignVCenter;
    case GridAlign::Centre:
        return Qt::AlignCenter;
    case GridAlign::Right:
        return Qt::AlignRight | Qt::AlignVCenter;
    case GridAlign::General:
        break;
    }
    bool number = false;
    text.trimmed().toDouble(&number);
    return (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

} // namespace kestrune
