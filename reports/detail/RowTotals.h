#pragma once

#include "db/Decimal.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <utility>

namespace kestrune {

// The arithmetic of the rows that follow a detail report's bill rows: the totals row and
// one row per payment method.

// Per item column the plain sum of the rows' amounts (a short list adds nothing to the
// columns it lacks), and the sum of their totals.
template <class Row>
void SumRowAmounts(const QList<Row>& rows, int itemColumnCount, QList<Money>& amounts, Money& total)
{
    amounts = QList<Money>(itemColumnCount);
    total = Money();
    for (const Row& row : rows) {
        for (int j = 0; j < itemColumnCount && j < row.Amounts.size(); ++j)
            amounts[j] += row.Amounts[j];
        total += row.Total;
    }
}

// The sum of the totals of the rows that `methodOf(row)` counts for each method, in the
// order of `methods`; methods whose sum is 0 are left out. A method listed more than once
// gets one entry, at its first place, so that the method rows never add up to more than
// the rows themselves.
template <class Row, class MethodOf>
QList<std::pair<QString, Money>> MethodTotals(const QList<Row>& rows, const QStringList& methods, MethodOf methodOf)
{
    QList<std::pair<QString, Money>> totals;
    QSet<QString> seen;
    for (const QString& method : methods) {
        if (seen.contains(method))
            continue;
        seen.insert(method);
        Money sum;
        for (const Row& row : rows) {
            if (methodOf(row) == method)
                sum += row.Total;
        }
        if (!sum.isZero())
            totals.append({method, sum});
    }
    return totals;
}

} // namespace kestrune
