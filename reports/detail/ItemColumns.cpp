#include "reports/detail/ItemColumns.h"

#include "db/Schema.h"

#include <algorithm>
#include <cstdint>

namespace kestrune {

namespace {

// Exact to a millionth: enough for a net amount before the property share is taken off
// (amounts have two decimals, percentages are read from the split grid).
using Exact = FixedDecimal<6>;

} // namespace

Rate PropertyShareOf(const PropertyShares& shares, const QString& code)
{
    return shares.value(code, Rate());
}

int ItemColumnPlan::columnCount() const
{
    int count = 0;
    for (const ChargeItem& item : items)
        count += isParking(item) ? 3 : 2;
    return count;
}

void AppendLinesWithBills(QueryBuilder& q, bool withBillType)
{
    namespace 票 = schema::票据;
    namespace 行 = schema::票据开票数据;
    namespace 单 = schema::票据入库单;
    namespace 类型 = schema::票据类型;
    q << QStringLiteral(" From ") << 行::表 << QStringLiteral(" Inner Join ") << 票::表 << QStringLiteral(" On ")
      << 行::入库单编号 << QStringLiteral("=") << 票::入库单编号 << QStringLiteral(" And ") << 行::票据编号
      << QStringLiteral("=") << 票::票据编号 << QStringLiteral(" Inner Join ") << 单::表 << QStringLiteral(" On ")
      << 票::入库单编号 << QStringLiteral("=") << 单::入库单编号;
    if (withBillType) {
        q << QStringLiteral(" Inner Join ") << 类型::表 << QStringLiteral(" On ") << 单::票据类型编号 << QStringLiteral("=")
          << 类型::票据类型代号;
    }
}

void AppendDayRange(QueryBuilder& q, const QString& column, const QDate& start, const QDate& end)
{
    q.dayRange(column, start, end);
}

namespace {

// A code as the database compares it: SQL Server pads CHAR columns with blanks, ignores
// trailing blanks in comparisons and usually compares without case.
QString comparableCode(const QString& code)
{
    qsizetype end = code.size();
    while (end > 0 && code[end - 1] == u' ')
        --end;
    return code.left(end).toCaseFolded();
}

Money roundedToCents(std::int64_t exactUnits)
{
    return Money::fromUnits(Exact::roundedDivision(exactUnits, Exact::scale() / Money::scale()));
}

// The property company's share of a net amount, rounded to cents (halves away from zero).
// The product is formed in 128 bits: a net amount of ten million yuan at six decimals
// times a fraction at six decimals passes the range of 64.
Money propertyShareOf(Exact net, Rate fraction)
{
    const __int128 product = static_cast<__int128>(net.units()) * fraction.units();
    const __int128 divisor = static_cast<__int128>(Exact::scale()) * Rate::scale() / Money::scale();
    __int128 quotient = product / divisor;
    const __int128 remainder = product % divisor;
    if (2 * (remainder < 0 ? -remainder : remainder) >= divisor)
        quotient += product < 0 ? -1 : 1;
    return Money::fromUnits(static_cast<std::int64_t>(quotient));
}

} // namespace

ItemLineSums::ItemLineSums(const ItemColumnPlan& plan)
{
    for (qsizetype i = 0; i < plan.items.size(); ++i) {
        const ChargeItem& item = plan.items[i];
        const bool parking = plan.isParking(item);
        mFirstColumn << mColumnCount;
        mParking << parking;
        mFraction << (parking ? PropertyShareOf(plan.shares, item.Code) : Rate());
        mColumnCount += parking ? 3 : 2;
        mPositions[item.Code] << int(i);
        mComparablePositions[comparableCode(item.Code)] << int(i);
    }
}

// The positions in the item list of a line's code: the same code as listed, or failing that
// the same code as the database compares it, which let the line through.
const QList<int>* ItemLineSums::positionsOf(const QString& code) const
{
    if (const auto found = mPositions.find(code); found != mPositions.end())
        return &found->second;
    const auto comparable = mComparablePositions.find(comparableCode(code));
    return comparable != mComparablePositions.end() ? &comparable->second : nullptr;
}

void ItemLineSums::addLine(const QString& code, const QVariant& amount, const QVariant& tax)
{
    const QList<int>* items = positionsOf(code);
    if (!items)
        return;
    const Exact lineTax = Exact::fromVariant(tax);
    const Exact lineNet = amount.isNull() ? Exact() : Exact::fromVariant(amount) - lineTax;
    for (const int item : *items) {
        auto sum = std::find_if(mSums.begin(), mSums.end(), [&](const Sum& s) { return s.item == item; });
        if (sum == mSums.end()) {
            mSums.append(Sum{item, {}, {}, false});
            sum = mSums.end() - 1;
        }
        sum->tax += lineTax;
        if (!amount.isNull()) {
            sum->net += lineNet;
            sum->hasNet = true;
        }
    }
}

bool ItemLineSums::hasAmount() const
{
    return std::any_of(mSums.cbegin(), mSums.cend(), [](const Sum& s) { return s.hasNet; });
}

QList<Money> ItemLineSums::amounts() const
{
    QList<Money> amounts(mColumnCount);
    for (const Sum& sum : mSums) {
        const int column = mFirstColumn[sum.item];
        const Money tax = roundedToCents(sum.tax.units());
        if (mParking[sum.item]) {
            const Money property = sum.hasNet ? propertyShareOf(sum.net, mFraction[sum.item]) : Money();
            const std::int64_t perCent = Exact::scale() / Money::scale();
            amounts[column] = sum.hasNet ? roundedToCents(sum.net.units() - property.units() * perCent) : Money();
            amounts[column + 1] = property;
            amounts[column + 2] = tax;
        } else {
            amounts[column] = roundedToCents(sum.net.units());
            amounts[column + 1] = tax;
        }
    }
    return amounts;
}

} // namespace kestrune
