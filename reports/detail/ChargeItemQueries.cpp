/*
 * Builds the three detail reports' charge-item queries by appending shared fragments to one
 * QueryBuilder in a fixed order: SelectFrom, then a Where clause joined by kAnd, then
 * GroupAndOrder, then build(). Every value goes through the builder's value, dayRange, dayStart or
 * inList, so none is spliced into the text. ReadChargeItems reads any of these queries by column
 * position, so the select order in SelectFrom and the reader's indexes must change together.
 */
#include "reports/detail/ChargeItemQueries.h"

#include "db/RowReader.h"
#include "db/Schema.h"
#include "reports/common/InvoiceTypes.h"
#include "reports/detail/DetailDates.h"

namespace kestrune {

namespace {

namespace 票据 = schema::票据;
namespace 开票数据 = schema::票据开票数据;
namespace 入库单 = schema::票据入库单;
namespace 项目 = schema::setupsfxm;
namespace 类型 = schema::票据类型;

// "Select … From" the bills with their lines, slips and items (and bill types).
void SelectFrom(QueryBuilder& q, bool withBillTypes)
{
    // Column order is the reader's contract: 0 code, 1 rate, 2 the item name, 3 category, 4
    // display name (selected but not read). Bills and their lines are matched on both the bill
    // number and the slip number.
    q << QStringLiteral("Select ") << 开票数据::收费项目代号 << QStringLiteral(", ") << 项目::税率 << QStringLiteral(", ")
      << 项目::XM << QStringLiteral(", ") << 项目::收费类别 << QStringLiteral(", ") << 项目::显示名称
      << QStringLiteral(" From ") << 票据::表 << QStringLiteral(" Inner Join ") << 开票数据::表 << QStringLiteral(" On ")
      << 票据::票据编号 << QStringLiteral(" = ") << 开票数据::票据编号 << QStringLiteral(" And ") << 票据::入库单编号
      << QStringLiteral(" = ") << 开票数据::入库单编号 << QStringLiteral(" Inner Join ") << 入库单::表 << QStringLiteral(" On ")
      << 票据::入库单编号 << QStringLiteral(" = ") << 入库单::入库单编号;
    // Only the pre-issued query filters on the bill type's code, so only it needs this join; the
    // type is reached through the slip.
    if (withBillTypes) {
        q << QStringLiteral(" Inner Join ") << 类型::表 << QStringLiteral(" On ") << 入库单::票据类型编号 << QStringLiteral(" = ")
          << 类型::票据类型代号;
    }
    q << QStringLiteral(" Inner Join ") << 项目::表 << QStringLiteral(" On ") << 开票数据::收费项目代号 << QStringLiteral(" = ")
      << 项目::dh;
}

void IssuedBetween(QueryBuilder& q, const QDate& start, const QDate& end)
{
    q.dayRange(票据::开票日期, start, end);
}

void CollectedBetween(QueryBuilder& q, const QDate& start, const QDate& end)
{
    q.dayRange(票据::收款日期, start, end);
}

void OfDepartment(QueryBuilder& q, const QString& deptCode)
{
    q << 票据::开票部门编号 << QStringLiteral(" = ");
    q.value(deptCode);
}

void NotVoided(QueryBuilder& q)
{
    q << 票据::作废日期 << QStringLiteral(" Is Null");
}

void GroupAndOrder(QueryBuilder& q)
{
    // Every selected column is grouped, so each item appears once per query however many bills
    // carry it.
    q << QStringLiteral(" Group By ") << 项目::税率 << QStringLiteral(", ") << 开票数据::收费项目代号 << QStringLiteral(", ")
      << 项目::XM << QStringLiteral(", ") << 项目::收费类别 << QStringLiteral(", ") << 项目::显示名称
      << QStringLiteral(" Order By ") << 开票数据::收费项目代号;
}

const QString kAnd = QStringLiteral(" And ");

} // namespace

Query VatChargeItemQuery(SqlDialect dialect, const QString& deptCode, const QDate& start, const QDate& end)
{
    QueryBuilder q(dialect);
    SelectFrom(q, false);
    q << QStringLiteral(" Where ");
    OfDepartment(q, deptCode);
    q << kAnd;
    DATECOND(q, start, end);
    GroupAndOrder(q);
    return q.build();
}

Query PreIssuedChargeItemQuery(SqlDialect dialect, const QString& deptCode, const QDate& start, const QDate& end,
                               const QStringList& invoiceTypes)
{
    QueryBuilder q(dialect);
    SelectFrom(q, true);
    q << QStringLiteral(" Where ");
    IssuedBetween(q, start, end);
    q << QStringLiteral(" And (");
    q << 票据::收款日期 << QStringLiteral(" >= ");
    // Not collected by the end day: either a collection date at or after the start of the
    // following day, or no collection date at all. With end day D the bound is the start of D+1.
    q.dayStart(end.addDays(1)) << QStringLiteral(" Or ") << 票据::收款日期 << QStringLiteral(" Is Null)") << kAnd;
    NotVoided(q);
    q << kAnd << 票据::退票日期 << QStringLiteral(" Is Null") << kAnd;
    OfDepartment(q, deptCode);
    q << kAnd;
    // With an empty list this matches nothing, so a report with no accepted bill type yields no
    // items.
    q.inList(类型::票据类型代号, invoiceTypes);
    GroupAndOrder(q);
    return q.build();
}

Query ParkingChargeItemQuery(SqlDialect dialect, const QString& deptCode, const QDate& start, const QDate& end)
{
    // The bills the parking report lists: collected in the period (whenever issued), neither
    // voided nor internally exchanged.
    QueryBuilder q(dialect);
    SelectFrom(q, false);
    q << QStringLiteral(" Where ");
    CollectedBetween(q, start, end);
    q << kAnd;
    NotVoided(q);
    q << kAnd << 票据::内换日期 << QStringLiteral(" Is Null") << kAnd;
    OfDepartment(q, deptCode);
    q << kAnd << 项目::收费类别 << QStringLiteral(" Like ");
    // The pattern is bound as a value and matches any category containing the text anywhere in it.
    q.value(QStringLiteral("%停车%"));
    GroupAndOrder(q);
    return q.build();
}

Result<ChargeItemList> ReadChargeItems(Connection& connection, const Query& query)
{
    return ReadRows<ChargeItem>(connection, query, kReportQueryTimeout, [](const ResultSet& row) {
        ChargeItem item;
        item.Code = row.value(0).toString();
        item.TaxRate = Rate::fromVariant(row.value(1)).rounded(2);
        item.Name = CleanItemName(row.value(2).toString());
        item.Category = row.value(3).toString();
        // An item without a name gets no tax column name, rather than the suffix on its own.
        item.TaxColumnName = item.Name.isEmpty() ? QString() : item.Name + QStringLiteral("税额");
        return item;
    });
}

bool IncludesMaintenanceFund(const ChargeItemList& items)
{
    for (const ChargeItem& item : items) {
        if (item.Name == QStringLiteral("维修资金") || item.Name == QStringLiteral("维修基金"))
            return true;
    }
    return false;
}

} // namespace kestrune
