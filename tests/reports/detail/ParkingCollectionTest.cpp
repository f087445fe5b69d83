// The parking-fee detail counts the fees collected in its period: its columns are the
// parking items of the bills it lists, whenever those bills were issued.
#include "reports/detail/ChargeItemQueries.h"
#include "reports/detail/DetailTables.h"
#include "reports/detail/GridHeaders.h"
#include "reports/detail/ParkingDetail.h"

#include "reports/detail/PreIssuedParkingData.h"
#include "support/SqliteFixture.h"

#include <QMap>

#include <functional>

#include <gtest/gtest.h>

namespace kestrune {

namespace {

using namespace preissued_parking_data;

const QString kDept = QStringLiteral("D1");
const QDate kQuarterStart(2026, 4, 1);
const QDate kQuarterEnd(2026, 6, 30);

// Department D1 in the second quarter of 2026. Every line's net amount is a whole number,
// so that 30 % and 70 % of it are exact:
//   P1  issued 03-20, collected 04-10  201 109.00 (tax 9.00)            现金
//   P3  issued 05-06, collected 05-06  203 21.20 (1.20), 101 106.00     现金
//   P8  issued 02-01, collected 06-05  201 54.50 (4.50), 203 10.60 (0.60)  微信, electronic
//   P2  issued 04-07, collected 06-24  202 218.00 (18.00)               现金
// and bills the report leaves out, each the only bill of its parking item:
//   P4  issued 06-15, collected 07-02  204 54.50 (4.50)  (collected after the quarter)
//   P5  voided                         205 32.70 (2.70)
//   P6  internally exchanged           206 43.60 (3.60)
//   P7  of department D2               201 109.00 (9.00)
// P1 and P8 were issued before the quarter, and 201 is on no bill issued in it; P2 was
// issued in April and is the only bill of 202.
void fillQuarter(SqliteFixture& db)
{
    insertType(db, QStringLiteral("01"), QStringLiteral("增值税普通发票"));
    insertSlip(db, QStringLiteral("S1"), QStringLiteral("01"));
    const QStringList itemColumns = {QStringLiteral("dh"), QStringLiteral("XM"), QStringLiteral("税率"),
                                     QStringLiteral("收费类别")};
    const struct {
        const char* code;
        const char* name;
        double rate;
        const char* category;
    } items[] = {
        {"101", "物业费", 0.06, "物业"},           {"201", "车位费(地上)", 0.09, "停车费"},
        {"202", "车位费(地下)", 0.09, "停车费"},   {"203", "临时停车", 0.06, "临时停车收费"},
        {"204", "月卡停车", 0.09, "停车费"},       {"205", "充电车位", 0.09, "停车费"},
        {"206", "车位管理费", 0.09, "停车管理"},
    };
    for (const auto& item : items) {
        db.insert(QStringLiteral("setupsfxm"), itemColumns,
                  {QString::fromUtf8(item.code), QString::fromUtf8(item.name), item.rate, QString::fromUtf8(item.category)});
    }
    for (const char* method : {"现金", "微信支付"})
        db.insert(QStringLiteral("收款方式列表"), {QStringLiteral("收款方式")}, {QString::fromUtf8(method)});

    struct LineOf {
        const char* item;
        double amount;
        double tax;
    };
    const auto bill = [&db](const char* number, const char* issued, const char* collected, std::initializer_list<LineOf> lines,
                            const std::function<void(Bill&)>& adjust = {}) {
        Bill b{QString::fromLatin1(number), QStringLiteral("S1")};
        b.dept = kDept;
        b.issued = QString::fromLatin1(issued);
        b.collected = QString::fromLatin1(collected);
        b.payMethod = QStringLiteral("现金");
        for (const LineOf& line : lines)
            b.amount += line.amount;
        if (adjust)
            adjust(b);
        insertBill(db, b);
        for (const LineOf& line : lines)
            insertLine(db, {b.number, b.slip, QString::fromLatin1(line.item), line.amount, line.tax});
    };
    bill("P1", "2026-03-20 10:00:00", "2026-04-10 10:00:00", {{"201", 109.00, 9.00}});
    bill("P3", "2026-05-06 09:00:00", "2026-05-06 09:00:00", {{"203", 21.20, 1.20}, {"101", 106.00, 6.00}});
    bill("P8", "2026-02-01 10:00:00", "2026-06-05 15:00:00", {{"201", 54.50, 4.50}, {"203", 10.60, 0.60}}, [](Bill& b) {
        b.payMethod = QStringLiteral("微信");
        b.orderNo = QStringLiteral("T8");
    });
    bill("P2", "2026-04-07 10:00:00", "2026-06-24 11:00:00", {{"202", 218.00, 18.00}});
    bill("P4", "2026-06-15 10:00:00", "2026-07-02 10:00:00", {{"204", 54.50, 4.50}});
    bill("P5", "2026-05-10 10:00:00", "2026-05-10 10:00:00", {{"205", 32.70, 2.70}},
         [](Bill& b) { b.voided = QStringLiteral("2026-05-11 10:00:00"); });
    bill("P6", "2026-05-12 10:00:00", "2026-05-12 10:00:00", {{"206", 43.60, 3.60}},
         [](Bill& b) { b.exchanged = QStringLiteral("2026-05-13 10:00:00"); });
    bill("P7", "2026-04-12 10:00:00", "2026-04-12 10:00:00", {{"201", 109.00, 9.00}},
         [](Bill& b) { b.dept = QStringLiteral("D2"); });
}

// What a run of the window gives for a period: its extraction, the default split (30 % to
// the property company) and the report's table.
struct ParkingRun {
    ChargeItemList items;
    QList<ParkingRow> rows;
    ReportTable table;
};

ParkingRun extractAndRun(Connection& connection, const QDate& start, const QDate& end)
{
    ParkingRun run;
    const Result<ChargeItemList> items = ReadChargeItems(connection, ParkingChargeItemQuery(connection.dialect(), kDept, start, end));
    EXPECT_TRUE(items.ok()) << (items ? std::string() : items.error().description.toStdString());
    if (!items)
        return run;
    run.items = *items;
    QList<SplitRatioRow> ratios;
    ParkingInputs inputs{kDept, start, end, run.items, {}};
    for (const ChargeItem& item : run.items) {
        ratios.append({item.Name, QStringLiteral("70"), QStringLiteral("30"), item.Code});
        inputs.Shares.insert(item.Code, PropertyFraction(ratios, item.Code));
    }
    const Result<QList<ParkingRow>> rows = QueryParkingRows(connection, inputs);
    EXPECT_TRUE(rows.ok()) << (rows ? std::string() : rows.error().description.toStdString());
    if (!rows)
        return run;
    run.rows = *rows;
    run.table = ParkingTable(BuildGridHeaderPlan(DetailWindowKind::Parking, run.items, ratios),
                             std::make_shared<const QList<ParkingRow>>(run.rows));
    return run;
}

QStringList codesOf(const ChargeItemList& items)
{
    QStringList codes;
    for (const ChargeItem& item : items)
        codes << item.Code;
    return codes;
}

QStringList rowTexts(const ReportTable& table, int row)
{
    QStringList texts;
    for (int c = 0; c < table.columnCount(); ++c)
        texts << table.row(row).text(c);
    return texts;
}

Money totalOf(const QList<ParkingRow>& rows)
{
    for (const ParkingRow& row : rows) {
        if (row.Kind == RowKind::Total)
            return row.Total;
    }
    return Money();
}

TEST(ParkingByCollection, TheQuarterHasAColumnForEveryFeeCollectedInIt)
{
    SqliteFixture db;
    fillQuarter(db);
    const ParkingRun run = extractAndRun(db.connection(), kQuarterStart, kQuarterEnd);

    // 201 comes from P1 and P8, issued before the quarter; not 204 (collected after it),
    // 205 (voided), 206 (exchanged) or 101 (not a parking item).
    EXPECT_EQ(codesOf(run.items), L({"201", "202", "203"}));
    ASSERT_EQ(run.table.columnCount(), 13);
    EXPECT_EQ(run.table.caption(0, 3), QStringLiteral("车位费地上"));
    EXPECT_EQ(run.table.caption(0, 6), QStringLiteral("车位费地下"));
    EXPECT_EQ(run.table.caption(0, 9), QStringLiteral("临时停车"));

    // Net amounts 100.00, 50.00 (201), 200.00 (202), 20.00, 10.00 (203): 70 % to the
    // developer, 30 % to the property company. Rows by collection time.
    const QList<QStringList> expected = {
        L({"1", "P1", "", "70.00", "30.00", "9.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "109.00"}),
        L({"2", "P3", "", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "14.00", "6.00", "1.20", "21.20"}),
        L({"3", "", "P8", "35.00", "15.00", "4.50", "0.00", "0.00", "0.00", "7.00", "3.00", "0.60", "65.10"}),
        L({"4", "P2", "", "0.00", "0.00", "0.00", "140.00", "60.00", "18.00", "0.00", "0.00", "0.00", "218.00"}),
        // 109.00 + 21.20 + 65.10 + 218.00
        L({"5", "合计", "", "", "", "", "", "", "", "", "", "", "413.30"}),
        L({"6", "其中", "", "", "", "", "", "", "", "", "", "现金", "348.20"}),
        L({"7", "", "", "", "", "", "", "", "", "", "", "微信支付", "65.10"}),
    };
    ASSERT_EQ(run.table.rowCount(), expected.size());
    for (int r = 0; r < run.table.rowCount(); ++r)
        EXPECT_EQ(rowTexts(run.table, r), expected[r]) << "row " << r;
    EXPECT_EQ(run.table.row(4).Kind, RowKind::Total);
    EXPECT_EQ(run.table.row(4).cell(12)->Amount, Money::parse(u"413.30"));
}

// Each month is extracted and run on its own, as a user does. Its 合计 is the parking fees
// collected in it; a bill collected after the period counts in the month it is collected.
TEST(ParkingByCollection, EachMonthCountsTheFeesCollectedInItAndTheMonthsMakeTheQuarter)
{
    SqliteFixture db;
    fillQuarter(db);
    const struct {
        QDate start;
        QDate end;
        QStringList items;
        const char* total;
    } months[] = {
        {QDate(2026, 4, 1), QDate(2026, 4, 30), L({"201"}), "109.00"},               // P1
        {QDate(2026, 5, 1), QDate(2026, 5, 31), L({"203"}), "21.20"},                // P3
        {QDate(2026, 6, 1), QDate(2026, 6, 30), L({"201", "202", "203"}), "283.10"}, // P8, P2
        {QDate(2026, 7, 1), QDate(2026, 7, 31), L({"204"}), "54.50"},                // P4
    };
    // Per item code: developer, property and tax over the bill rows.
    using ItemSums = QMap<QString, QList<Money>>;
    const auto sumsOf = [](const ParkingRun& run) {
        ItemSums sums;
        for (const ParkingRow& row : run.rows) {
            if (row.Kind != RowKind::Data)
                continue;
            for (qsizetype i = 0; i < run.items.size(); ++i) {
                QList<Money>& item = sums[run.items[i].Code];
                item.resize(3);
                for (int k = 0; k < 3; ++k)
                    item[k] += row.Amounts[3 * i + k];
            }
        }
        return sums;
    };

    ItemSums secondQuarter;
    Money secondQuarterTotal;
    for (const auto& month : months) {
        SCOPED_TRACE(month.start.toString(Qt::ISODate).toStdString());
        const ParkingRun run = extractAndRun(db.connection(), month.start, month.end);
        EXPECT_EQ(codesOf(run.items), month.items);
        EXPECT_EQ(totalOf(run.rows).toString(), QString::fromLatin1(month.total));
        if (month.end > kQuarterEnd)
            continue;
        secondQuarterTotal += totalOf(run.rows);
        const ItemSums monthSums = sumsOf(run);
        for (const auto& [code, amounts] : monthSums.asKeyValueRange()) {
            QList<Money>& quarter = secondQuarter[code];
            quarter.resize(3);
            for (int k = 0; k < 3; ++k)
                quarter[k] += amounts[k];
        }
    }
    const ParkingRun quarter = extractAndRun(db.connection(), kQuarterStart, kQuarterEnd);
    EXPECT_EQ(totalOf(quarter.rows), secondQuarterTotal);
    EXPECT_EQ(sumsOf(quarter), secondQuarter);
}

} // namespace

} // namespace kestrune
