#pragma once

#include "db/Decimal.h"
#include "db/Query.h"
#include "reports/common/ChargeItem.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <unordered_map>

namespace kestrune {

class ResultSet;

// The charge-item columns of the detail queries: how each item's amounts are summed per
// bill, named, bound and read back.
//
// Both queries read the period's lines once, in one derived table `B` grouped by bill
// (票据编号, 入库单编号), with one conditional sum per item column:
//   B.N<k>  net amount (金额 less 税额, a NULL 税额 counting as 0) of item k's lines
//   B.W<k>  property company's share of that net amount (parking items only)
//   B.T<k>  tax of item k's lines
// k is the item's position in the list (1-based); item names never enter the text. A bill
// without a line of item k gets NULL in its three columns.

// The property company's share of each parking item, by item code, as a fraction
// (0.3 for 30 %). The developer's share is what remains of the net amount.
using PropertyShares = QHash<QString, Rate>;

// The share of `code`; 0 when the code has no entry.
Rate PropertyShareOf(const PropertyShares& shares, const QString& code);

// Where the share fraction is applied in the W column.
enum class ShareForm {
    OnSum,  // Sum(net) * fraction
    OnLine, // Sum(net * fraction)
};

// How the reports read an item: a parking item has the three columns N, W, T (shown as
// developer, property, tax); any other item N and T (net, tax). `allParking` treats every
// item as a parking item (the parking-fee report, whose items are all parking items).
struct ItemColumnPlan {
    const ChargeItemList& items;
    const PropertyShares& shares;
    ShareForm shareForm;
    bool allParking = false;

    bool isParking(const ChargeItem& item) const { return allParking || IsParkingItem(item); }
    int columnCount() const;
};

// The name of item column `kind` (N, W, T) of the item at `position` (1-based): "N3".
QString ItemColumnName(QChar kind, int position);

// ",Sum(Case When 票据开票数据.收费项目代号=? Then <value>[*?] End)": the code, and the factor
// when there is one, are bound. On SQLite ",Sum(<value>[*?]) Filter (Where 票据开票数据.收费项目代号=?)",
// the same sum, which SQLite computes without a call per line of other items.
void AppendConditionalSum(QueryBuilder& q, const QString& code, const QString& value, const QVariant& factor = {});

// "(B.N1 Is Not Null Or … Or B.N<count> Is Not Null)": the bill has a line of some item;
// "1=0" without items.
void AppendAnyItemMatched(QueryBuilder& q, int itemCount);

// The net amount of one line: 金额 less 税额, a NULL 税额 counting as 0.
QString NetAmountExpression();

// Appends the derived table's item columns: ",Sum(Case When 票据开票数据.收费项目代号=? Then … End) As N1,…".
// Binds each item's code once per column and each parking item's fraction once.
void AppendItemSums(QueryBuilder& q, const ItemColumnPlan& plan);

// Appends the result columns, item by item: ",B.N1,B.W1,B.T1" for a parking item,
// ",B.N2,B.T2" for any other item.
void AppendItemResultColumns(QueryBuilder& q, const ItemColumnPlan& plan);

// Appends "(<column> >= ? And <column> < ?)": the column's date-time falls on one of the days
// `start` to `end` (QueryBuilder::dayRange).
void AppendDayRange(QueryBuilder& q, const QString& column, const QDate& start, const QDate& end);

// Appends " Inner Join (<item table>) B On <both keys of 票据>": the item table reads the lines
// of the department's valid bills (作废日期 Is Null) of the report's items, joined to their
// bill and stock-in slip, then `extraJoins` (fixed text), under the conditions that
// `billConditions` appends; grouped by bill (票据编号, 入库单编号).
void AppendItemTableJoin(QueryBuilder& q, const ItemColumnPlan& plan, const QString& deptCode, const QString& extraJoins,
                         const std::function<void(QueryBuilder&)>& billConditions);

// Appends " Where 票据.开票部门编号=? And 票据.内换日期 Is Null And (B.N1 Is Not Null Or …)": a
// bill of the department, not internally exchanged, with a line of some item. The caller
// continues with " And …".
void AppendBillConditions(QueryBuilder& q, const ItemColumnPlan& plan, const QString& deptCode);

// The amounts of one parking item as shown: the property share and the tax rounded to two
// decimals (halves away from zero); the developer share is the full net amount less the
// rounded property share, that difference rounded. NULL values read as 0.
struct ParkingAmounts {
    Money Developer;
    Money Property;
    Money Tax;
};
ParkingAmounts ReadParkingAmounts(const QVariant& net, const QVariant& property, const QVariant& tax);

// The item columns of the current result row, from column `first` on, in grid column
// order (ItemColumnPlan::columnCount() values): developer, property, tax per parking item;
// net, tax per other item.
QList<Money> ReadItemAmounts(const ResultSet& rows, int first, const ItemColumnPlan& plan);

// ReadItemAmounts for the rows of one run: which items are parking items, and so how many
// columns each takes, is settled once instead of on every row.
class ItemAmountReader {
public:
    explicit ItemAmountReader(const ItemColumnPlan& plan);

    int columnCount() const { return mColumnCount; }
    QList<Money> read(const ResultSet& rows, int first) const;

private:
    QList<bool> mParking; // per item, in list order
    int mColumnCount = 0;
};

// The item columns of one bill, summed from its lines, for the reports that read one row
// per line: each line of an item adds its net amount (金额 less 税额, a NULL 税额 counting
// as 0; nothing when 金额 is NULL) and its tax to the item's sums, exactly. The sums are
// split and rounded once per bill and item, as ReadParkingAmounts does with sums read from
// the database: the property share and the tax rounded to cents (halves away from zero),
// the developer share what the rounded property share leaves of the net amount.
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
    struct CodeHash {
        std::size_t operator()(const QString& code) const noexcept;
    };
    using Positions = std::unordered_map<QString, QList<int>, CodeHash>;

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
