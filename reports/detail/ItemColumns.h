#pragma once

#include "db/Decimal.h"
#include "db/Query.h"
#include "reports/common/ChargeItem.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <unordered_map>

namespace kestrune {

// The charge-item columns of the detail reports. Each report reads one row per line of its
// items, with the line's bill, in an order that keeps a bill's lines together, and sums the
// lines per bill and item here (ItemLineSums): a sum per item column in the database would
// test every line against every item, and its statement grows with the item list.

// The property company's share of each parking item, by item code, as a fraction
// (0.3 for 30 %). The developer's share is what remains of the net amount.
using PropertyShares = QHash<QString, Rate>;

// The share of `code`; 0 when the code has no entry.
Rate PropertyShareOf(const PropertyShares& shares, const QString& code);

// How the reports show an item: a parking item has three columns (developer, property,
// tax), any other item two (net, tax). `allParking` treats every item as a parking item
// (the parking-fee report, whose items are all parking items).
struct ItemColumnPlan {
    const ChargeItemList& items;
    const PropertyShares& shares;
    bool allParking = false;

    bool isParking(const ChargeItem& item) const { return allParking || IsParkingItem(item); }
    int columnCount() const;
};

// Appends " From 票据开票数据 Inner Join 票据 On <both keys> Inner Join 票据入库单 On <the slip>",
// and with `withBillType` " Inner Join 票据类型 On <the slip's type>": the lines the detail
// queries read, with their bills.
void AppendLinesWithBills(QueryBuilder& q, bool withBillType);

// Appends "(<column> >= ? And <column> < ?)": the column's date-time falls on one of the days
// `start` to `end` (QueryBuilder::dayRange).
void AppendDayRange(QueryBuilder& q, const QString& column, const QDate& start, const QDate& end);

// The item columns of one bill, summed from its lines, for the reports that read one row
// per line: each line of an item adds its net amount (金额 less 税额, a NULL 税额 counting
// as 0; nothing when 金额 is NULL) and its tax to the item's sums, exactly. The sums are
// split and rounded once per bill and item: the net amount, the property share (the net
// amount times the fraction) and the tax rounded to cents, halves away from zero; the
// developer share what the rounded property share leaves of the net amount, rounded.
class ItemLineSums {
public:
    explicit ItemLineSums(const ItemColumnPlan& plan);

    int columnCount() const { return mColumnCount; }

    // Starts a bill.
    void clear() { mSums.clear(); }
    // Adds a line of the item with code `code` (a code the list does not hold adds nothing).
    void addLine(const QString& code, const QVariant& amount, const QVariant& tax);
    // Whether some line of the bill's items had an amount.
    bool hasAmount() const;
    // The bill's item columns in grid order (columnCount() values): developer, property, tax
    // per parking item; net, tax per other item; 0 for an item without lines.
    QList<Money> amounts() const;

private:
    // Exact to a millionth, as amounts are summed before they are rounded to cents.
    using Exact = FixedDecimal<6>;
    struct Sum {
        int item = -1;
        Exact net;
        Exact tax;
        bool hasNet = false;
    };
    using Positions = std::unordered_map<QString, QList<int>, ItemCodeHash>;

    const QList<int>* positionsOf(const QString& code) const;

    QList<int> mFirstColumn; // per item: its first column among the item columns
    QList<bool> mParking;    // per item
    QList<Rate> mFraction;   // per item: the property company's share (parking items)
    Positions mPositions;           // the items of each code, as listed
    Positions mComparablePositions; // the same, by the code as a database compares it
    int mColumnCount = 0;
    QList<Sum> mSums; // per item met on the bill, in the order met
};

} // namespace kestrune
