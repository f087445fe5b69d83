#include "reports/detail/DetailDates.h"

#include "db/Schema.h"

namespace kestrune {

void DATECOND(QueryBuilder& q, const QDate& start, const QDate& end)
{
    namespace 票据 = schema::票据;
    // Collected in the period after an earlier issue day: a bill issued inside the period
    // already counts by the first test, so "issued on an earlier day" comes down to "issued
    // before the first day" (a range on the column, which the department and collection
    // index covers).
    q << QStringLiteral("(");
    q.dayRange(票据::开票日期, start, end);
    q << QStringLiteral(" Or (");
    q.dayRange(票据::收款日期, start, end);
    q << QStringLiteral(" And ") << 票据::开票日期 << QStringLiteral(" < ");
    q.dayStart(start);
    q << QStringLiteral("))");
}

} // namespace kestrune
