#pragma once

#include "reports/common/ChargeItem.h"

namespace kestrune {

// A charge item as an extraction would record it: its tax column is named after it.
inline ChargeItem MakeChargeItem(const QString& code, const QString& name, const QString& category = {},
                                 Rate taxRate = {})
{
    return ChargeItem{code, name, taxRate, category, name.isEmpty() ? QString() : name + QStringLiteral("税额")};
}

} // namespace kestrune
