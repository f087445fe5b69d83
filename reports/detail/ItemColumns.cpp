#include "reports/detail/ItemColumns.h"

#include "db/Connection.h"
#include "db/Schema.h"

#include <algorithm>
#include <cstdint>

namespace kestrune {

namespace {

namespace 票 = schema::票据;
namespace 行 = schema::票据开票数据;
namespace 单 = schema::票据入库单;

// Exact to a hundredth of a cent: enough for a net amount before the property share is
// taken off (amounts have two decimals, percentages are read from the split grid).
using Exact = FixedDecimal<6>;

} // namespace

QString ItemColumnName(QChar kind, int position)
{
    return QStringLiteral("%1%2").arg(kind).arg(position);
}

void AppendConditionalSum(QueryBuilder& q, const QString& code, const QString& value, const QVariant& factor)
{
    if (!q.dialect().isSqlServer()) {
        // SQLite calls an aggregate for every row it reads unless a filter turns the row
        // away: with some forty items and two sums each, the calls that only add NULL cost
        // more than the rest of the query. The filter gives the same sum, NULL without a
        // line of the item.
        q << QStringLiteral(",Sum(") << value;
        if (factor.isValid()) {
            q << QStringLiteral("*");
            q.value(factor);
        }
        q << QStringLiteral(") Filter (Where ") << 行::收费项目代号 << QStringLiteral("=");
        q.value(code);
        q << QStringLiteral(")");
        return;
    }
    q << QStringLiteral(",Sum(Case When ") << 行::收费项目代号 << QStringLiteral("=");
    q.value(code);
    q << QStringLiteral(" Then ") << value;
    if (factor.isValid()) {
        q << QStringLiteral("*");
        q.value(factor);
    }
    q << QStringLiteral(" End)");
}

void AppendAnyItemMatched(QueryBuilder& q, int itemCount)
{
    if (itemCount <= 0) {
        q << QStringLiteral("1=0");
        return;
    }
    q << QStringLiteral("(");
    for (int k = 1; k <= itemCount; ++k) {
        if (k > 1)
            q << QStringLiteral(" Or ");
        q << QStringLiteral("B.") << ItemColumnName(u'N', k) << QStringLiteral(" Is Not Null");
    }
    q << QStringLiteral(")");
}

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

QString NetAmountExpression()
{
    return QStringLiteral("(%1-(Case When %2 Is Null Then 0 Else %2 End))").arg(行::金额, 行::税额);
}

void AppendItemSums(QueryBuilder& q, const ItemColumnPlan& plan)
{
    const QString net = NetAmountExpression();
    for (qsizetype i = 0; i < plan.items.size(); ++i) {
        const ChargeItem& item = plan.items[i];
        const int k = int(i) + 1;
        AppendConditionalSum(q, item.Code, net);
        q << QStringLiteral(" As ") << ItemColumnName(u'N', k);
        if (plan.isParking(item)) {
            // The fraction as exact decimal text, never a binary double.
            const QString fraction = PropertyShareOf(plan.shares, item.Code).toString();
            if (plan.shareForm == ShareForm::OnSum) {
                AppendConditionalSum(q, item.Code, net);
                q << QStringLiteral("*");
                q.value(fraction);
            } else {
                AppendConditionalSum(q, item.Code, net, fraction);
            }
            q << QStringLiteral(" As ") << ItemColumnName(u'W', k);
        }
        AppendConditionalSum(q, item.Code, 行::税额);
        q << QStringLiteral(" As ") << ItemColumnName(u'T', k);
    }
}

void AppendItemResultColumns(QueryBuilder& q, const ItemColumnPlan& plan)
{
    for (qsizetype i = 0; i < plan.items.size(); ++i) {
        const int k = int(i) + 1;
        q << QStringLiteral(",B.") << ItemColumnName(u'N', k);
        if (plan.isParking(plan.items[i]))
            q << QStringLiteral(",B.") << ItemColumnName(u'W', k);
        q << QStringLiteral(",B.") << ItemColumnName(u'T', k);
    }
}

void AppendDayRange(QueryBuilder& q, const QString& column, const QDate& start, const QDate& end)
{
    q.dayRange(column, start, end);
}

void AppendItemTableJoin(QueryBuilder& q, const ItemColumnPlan& plan, const QString& deptCode, const QString& extraJoins,
                         const std::function<void(QueryBuilder&)>& billConditions)
{
    q << QStringLiteral(" Inner Join (Select ") << 行::票据编号 << QStringLiteral(" As 票据编号,") << 行::入库单编号
      << QStringLiteral(" As 入库单编号");
    AppendItemSums(q, plan);
    q << QStringLiteral(" From ") << 行::表 << QStringLiteral(" Inner Join ") << 票::表 << QStringLiteral(" On ")
      << 行::入库单编号 << QStringLiteral("=") << 票::入库单编号 << QStringLiteral(" And ") << 行::票据编号
      << QStringLiteral("=") << 票::票据编号 << QStringLiteral(" Inner Join ") << 单::表 << QStringLiteral(" On ")
      << 行::入库单编号 << QStringLiteral("=") << 单::入库单编号 << extraJoins;
    q << QStringLiteral(" Where ") << 票::作废日期 << QStringLiteral(" Is Null And ");
    billConditions(q);
    q << QStringLiteral(" And ");
    q.inList(行::收费项目代号, ItemCodes(plan.items));
    q << QStringLiteral(" And ") << 票::开票部门编号 << QStringLiteral("=");
    q.value(deptCode);
    q << QStringLiteral(" Group By ") << 行::票据编号 << QStringLiteral(",") << 行::入库单编号
      << QStringLiteral(") B On B.票据编号=") << 票::票据编号 << QStringLiteral(" And B.入库单编号=") << 票::入库单编号;
}

void AppendBillConditions(QueryBuilder& q, const ItemColumnPlan& plan, const QString& deptCode)
{
    q << QStringLiteral(" Where ") << 票::开票部门编号 << QStringLiteral("=");
    q.value(deptCode);
    q << QStringLiteral(" And ") << 票::内换日期 << QStringLiteral(" Is Null And ");
    AppendAnyItemMatched(q, int(plan.items.size()));
}

ParkingAmounts ReadParkingAmounts(const QVariant& net, const QVariant& property, const QVariant& tax)
{
    ParkingAmounts amounts;
    amounts.Property = Money::fromVariant(property);
    amounts.Tax = Money::fromVariant(tax);
    if (!net.isNull()) {
        const std::int64_t perCent = Exact::scale() / Money::scale();
        const Exact rest = Exact::fromVariant(net) - Exact::fromUnits(amounts.Property.units() * perCent);
        amounts.Developer = Money::fromUnits(Exact::roundedDivision(rest.units(), perCent));
    }
    return amounts;
}

QList<Money> ReadItemAmounts(const ResultSet& rows, int first, const ItemColumnPlan& plan)
{
    return ItemAmountReader(plan).read(rows, first);
}

ItemAmountReader::ItemAmountReader(const ItemColumnPlan& plan)
{
    mParking.reserve(plan.items.size());
    for (const ChargeItem& item : plan.items) {
        const bool parking = plan.isParking(item);
        mParking << parking;
        mColumnCount += parking ? 3 : 2;
    }
}

QList<Money> ItemAmountReader::read(const ResultSet& rows, int first) const
{
    QList<Money> amounts;
    amounts.reserve(mColumnCount);
    int column = first;
    for (const bool parking : mParking) {
        if (parking) {
            const ParkingAmounts split = ReadParkingAmounts(rows.value(column), rows.value(column + 1), rows.value(column + 2));
            amounts << split.Developer << split.Property << split.Tax;
            column += 3;
        } else {
            amounts << Money::fromVariant(rows.value(column)) << Money::fromVariant(rows.value(column + 1));
            column += 2;
        }
    }
    return amounts;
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

// Qt's seeded string hash costs more than the rest of a line's bookkeeping; codes are short.
std::size_t ItemLineSums::CodeHash::operator()(const QString& code) const noexcept
{
    std::uint64_t hash = 14695981039346656037ull; // FNV-1a
    for (const QChar c : code) {
        hash ^= c.unicode();
        hash *= 1099511628211ull;
    }
    return std::size_t(hash);
}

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
