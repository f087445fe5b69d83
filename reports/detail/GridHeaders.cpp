/*
 * Builds the header plans of the detail grids from fixed leading and trailing columns per window
 * kind plus, once the charge items are known, one column group per item. ColumnsOf supplies the
 * fixed columns. InitGridHeaderPlan gives the load-time header with no items and a narrowed payer
 * column, while BuildGridHeaderPlan inserts the item groups. Both end in PlanOf, which places the
 * items between the leading and trailing columns.
 */
#include "reports/detail/GridHeaders.h"

namespace kestrune {

namespace {

// Holds the fixed columns of one window kind: fixedCols of them are frozen, and itemWidth is the
// width given to every charge-item column.
struct WindowColumns {
    QList<HeaderColumn> leading;
    QList<HeaderColumn> trailing; // with the widths of the built header
    int fixedCols = 0;
    int itemWidth = 1200;
};

const QString kInvoiceGroup = QStringLiteral("增值税发票");

WindowColumns ColumnsOf(DetailWindowKind kind)
{
    using C = HeaderColumn;
    switch (kind) {
    case DetailWindowKind::Vat:
        return {{C::single(QStringLiteral("序"), 500), C::single(QStringLiteral("开票日期"), 1200),
                    C::member(kInvoiceGroup, QStringLiteral("专用发票"), 1200),
                    C::member(kInvoiceGroup, QStringLiteral("普通发票"), 1200),
                    C::member(kInvoiceGroup, QStringLiteral("电子发票"), 2200), C::single(QStringLiteral("收据"), 3300)},
            {C::single(QStringLiteral("合计"), 1400), C::single(QStringLiteral("收款方式"), 900),
                C::single(QStringLiteral("付款人"), 3800)},
            6, 1200};
    case DetailWindowKind::PreIssued:
        return {{C::single(QStringLiteral("序"), 500), C::single(QStringLiteral("开票日期"), 1200),
                    C::member(kInvoiceGroup, QStringLiteral("专用发票"), 2200),
                    C::member(kInvoiceGroup, QStringLiteral("普通发票"), 2200)},
            {C::single(QStringLiteral("合计"), 1400), C::single(QStringLiteral("收款方式"), 900),
                C::single(QStringLiteral("付款人"), 3800)},
            4, 1200};
    // Parking breaks out of the switch to share the final return, which is also what any other
    // kind value receives.
    case DetailWindowKind::Parking:
        break;
    }
    return {{C::single(QStringLiteral("序"), 800), C::single(QStringLiteral("纸质或全电票"), 3200),
                C::single(QStringLiteral("电子发票号"), 3200)},
        {C::single(QStringLiteral("合计"), 1400)}, 3, 1400};
}

// The payer column is narrow until charge items are known.
constexpr int kLoadPayerWidth = 1200;

HeaderPlan PlanOf(const WindowColumns& columns, const QList<HeaderColumn>& items)
{
    HeaderPlan plan;
    plan.FixedCols = columns.fixedCols;
    // Item columns start right after the leading ones: 0-based grid column 6 for Vat, 4 for
    // PreIssued and 3 for Parking.
    plan.FirstItemColumn = int(columns.leading.size());
    plan.ItemColumnCount = int(items.size());
    plan.Columns = columns.leading + items + columns.trailing;
    return plan;
}

} // namespace

QString TaxRatePercentText(Rate rate)
{
    // A rate's six places are a percentage's four: 0.065000 is 6.5000.
    static_assert(Rate::places == Percent::places + 2);
    return Percent::fromUnits(rate.units()).toPlainString();
}

HeaderPlan InitGridHeaderPlan(DetailWindowKind kind)
{
    WindowColumns columns = ColumnsOf(kind);
    // Only the 付款人 caption is narrowed; the parking window has no such column, so its plan keeps
    // its widths.
    for (HeaderColumn& column : columns.trailing)
        if (column.Title == QStringLiteral("付款人"))
            column.Width = kLoadPayerWidth;
    return PlanOf(columns, {});
}

HeaderPlan BuildGridHeaderPlan(DetailWindowKind kind, const ChargeItemList& items, const QList<SplitRatioRow>& ratios)
{
    const WindowColumns columns = ColumnsOf(kind);
    const int width = columns.itemWidth;
    QList<HeaderColumn> itemColumns;
    // Each item's columns are a group of their own: two adjacent items of one name keep
    // two title cells.
    int group = 0;
    for (const ChargeItem& item : items) {
        // A rate of 0.065 gives the caption 税额6.5%, and 0.07 gives 税额7%.
        const QString tax = QStringLiteral("税额") + TaxRatePercentText(item.TaxRate) + u'%';
        // In the parking window every item gets the three-column developer, property and tax
        // group; elsewhere only items that IsParkingItem accepts get it, and the rest get 金额 and
        // tax.
        if (kind == DetailWindowKind::Parking || IsParkingItem(item)) {
            // When no ratio row carries the item's code, a default-built SplitRatioRow supplies
            // both percentages.
            const SplitRatioRow ratio = FindSplitRatio(ratios, item.Code).value_or(SplitRatioRow{});
            itemColumns << HeaderColumn::member(item.Name, QStringLiteral("开发商") + ratio.Developer + u'%', width, group)
                        << HeaderColumn::member(item.Name, QStringLiteral("物业") + ratio.Property + u'%', width, group)
                        << HeaderColumn::member(item.Name, tax, width, group);
        } else {
            itemColumns << HeaderColumn::member(item.Name, QStringLiteral("金额"), width, group)
                        << HeaderColumn::member(item.Name, tax, width, group);
        }
        ++group;
    }
    return PlanOf(columns, itemColumns);
}

} // namespace kestrune
