#pragma once

#include "reports/detail/ParkingDetail.h"
#include "reports/detail/PreIssuedDetail.h"
#include "reports/detail/VatDetail.h"

namespace kestrune {

// The inputs of a run of each detail report: one department, its period (both days
// included), the accepted bill types and the extracted items; no property shares.

inline VatDetailInput VatInputFor(const QString& dept, const QDate& first, const QDate& last, const QStringList& types,
                                  const ChargeItemList& items)
{
    VatDetailInput in;
    in.DeptCode = dept;
    in.StartDate = first;
    in.EndDate = last;
    in.InvoiceTypes = types;
    in.Items = items;
    return in;
}

inline PreIssuedInputs PreIssuedInputFor(const QString& dept, const QDate& first, const QDate& last,
                                         const QStringList& types, const ChargeItemList& items)
{
    PreIssuedInputs in;
    in.DeptCode = dept;
    in.Start = first;
    in.End = last;
    in.InvoiceTypes = types;
    in.Items = items;
    return in;
}

inline ParkingInputs ParkingInputFor(const QString& dept, const QDate& first, const QDate& last, const ChargeItemList& items)
{
    ParkingInputs in;
    in.DeptCode = dept;
    in.Start = first;
    in.End = last;
    in.Items = items;
    return in;
}

} // namespace kestrune
