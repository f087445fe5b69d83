#include "reports/detail/ChargeItemQueries.h"
#include "reports/detail/ParkingDetail.h"
#include "reports/detail/PreIssuedDetail.h"
#include "reports/detail/VatDetail.h"
#include "support/ChargeItems.h"
#include "support/DetailInputs.h"
#include "support/SqliteFixture.h"
#include "support/TsqlCheck.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <functional>

namespace kestrune {

namespace {

// The bills of a March 2024 run, each at an edge of the period to the millisecond. Every
// bill has one line of its own item (code = bill number, a parking item), so the item
// extractions show which bills they read as well.
struct EdgeBill {
    const char* number;
    const char* issued;
    const char* collected; // nullptr: not collected
};

const EdgeBill kEdgeBills[] = {
    {"I1", "2024-03-01 00:00:00", nullptr},         // issued at the very start of the first day
    {"I2", "2024-02-29 23:59:59.999", nullptr},     // issued the last millisecond before it
    {"I3", "2024-03-31 23:59:59.999", nullptr},     // issued the last millisecond of the last day
    {"I4", "2024-04-01 00:00:00.000", nullptr},     // issued at the start of the day after
    {"C1", "2024-01-10 10:00:00", "2024-03-01 00:00:00"},     // collected at the start of the first day
    {"C2", "2024-01-10 10:00:00", "2024-02-29 23:59:59.999"}, // collected just before it
    {"C3", "2024-01-10 10:00:00", "2024-03-31 23:59:59.999"}, // collected at the end of the last day
    {"C4", "2024-01-10 10:00:00", "2024-04-01 00:00:00.000"}, // collected just after it
    {"O1", "2024-03-10 10:00:00", "2024-03-31 23:59:59.999"}, // issued inside, collected by the end
    {"O2", "2024-03-10 10:00:00", "2024-04-01 00:00:00.000"}, // issued inside, collected just after
    {"E1", "2024-02-29 23:59:59.999", "2024-03-05 10:00:00"}, // issued just before, collected inside
};

const QDate kFirst(2024, 3, 1);
const QDate kLast(2024, 3, 31);
const QString kDept = QStringLiteral("D1");
const QString kType = QStringLiteral("01");

ChargeItemList edgeItems()
{
    ChargeItemList items;
    for (const EdgeBill& b : kEdgeBills)
        items << MakeChargeItem(QString::fromLatin1(b.number), QStringLiteral("停车费") + QString::fromLatin1(b.number),
                                QStringLiteral("停车收费"));
    return items;
}

void fillEdges(SqliteFixture& db)
{
    db.insert(QStringLiteral("票据类型"), {QStringLiteral("票据类型代号"), QStringLiteral("票据类型"), QStringLiteral("定额")},
              {kType, QStringLiteral("增值税专用发票"), 0});
    db.insert(QStringLiteral("票据入库单"), {QStringLiteral("入库单编号"), QStringLiteral("票据类型编号")},
              {QStringLiteral("S1"), kType});
    for (const EdgeBill& b : kEdgeBills) {
        const QString number = QString::fromLatin1(b.number);
        db.insert(QStringLiteral("票据"),
                  {QStringLiteral("票据编号"), QStringLiteral("入库单编号"), QStringLiteral("开票部门编号"),
                   QStringLiteral("开票日期"), QStringLiteral("收款日期"), QStringLiteral("金额")},
                  {number, QStringLiteral("S1"), kDept, QString::fromLatin1(b.issued),
                   b.collected ? QVariant(QString::fromLatin1(b.collected)) : QVariant(), 10.0});
        db.insert(QStringLiteral("票据开票数据"),
                  {QStringLiteral("票据编号"), QStringLiteral("入库单编号"), QStringLiteral("收费项目代号"),
                   QStringLiteral("金额"), QStringLiteral("税额")},
                  {number, QStringLiteral("S1"), number, 10.0, 0.0});
        db.insert(QStringLiteral("setupsfxm"),
                  {QStringLiteral("dh"), QStringLiteral("XM"), QStringLiteral("税率"), QStringLiteral("收费类别"),
                   QStringLiteral("显示名称")},
                  {number, QStringLiteral("停车费") + number, 0.0, QStringLiteral("停车收费"), number});
    }
}

// One query of a report over the March period, and the bills it must read. Column 0 of
// every query is a bill number (the report queries) or an item code (the extractions),
// which here is the bill's number too.
struct EdgeCase {
    const char* what;
    std::function<Query(SqlDialect)> compose;
    QStringList expected; // worked out from kEdgeBills, in sorted order
};

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

QStringList bills(std::initializer_list<const char*> numbers)
{
    QStringList list;
    for (const char* n : numbers)
        list << QString::fromLatin1(n);
    return list;
}

std::vector<EdgeCase> edgeCases()
{
    // Issued in March, or collected in March after an issue before it.
    const QStringList vat = bills({"C1", "C3", "E1", "I1", "I3", "O1", "O2"});
    // Issued in March and not collected by its end.
    const QStringList preIssued = bills({"I1", "I3", "O2"});
    // Collected in March.
    const QStringList parking = bills({"C1", "C3", "E1", "O1"});
    const VatDetailInput vatIn = VatInputFor(kDept, kFirst, kLast, {kType}, edgeItems());
    const PreIssuedInputs preIssuedIn = PreIssuedInputFor(kDept, kFirst, kLast, {kType}, edgeItems());
    const ParkingInputs parkingIn = ParkingInputFor(kDept, kFirst, kLast, edgeItems());
    return {
        {"VAT detail", [=](SqlDialect d) { return ComposeDetailQuery(d, vatIn); }, vat},
        {"VAT items", [](SqlDialect d) { return VatChargeItemQuery(d, kDept, kFirst, kLast); }, vat},
        {"pre-issued detail", [=](SqlDialect d) { return ComposePreIssuedQuery(d, preIssuedIn); }, preIssued},
        {"pre-issued items",
         [](SqlDialect d) { return PreIssuedChargeItemQuery(d, kDept, kFirst, kLast, {kType}); }, preIssued},
        {"parking detail", [=](SqlDialect d) { return ComposeParkingQuery(d, parkingIn); }, parking},
        {"parking items", [](SqlDialect d) { return ParkingChargeItemQuery(d, kDept, kFirst, kLast); }, parking},
    };
}

TEST(DayEdges, EachDetailQueryReadsItsPeriodToTheMillisecond)
{
    SqliteFixture db;
    fillEdges(db);
    for (const EdgeCase& c : edgeCases()) {
        ResultSet rows(db.connection(), c.compose(SqlDialect::sqlite()), kListQueryTimeout);
        QStringList found;
        while (rows.next())
            found << rows.value(0).toString();
        ASSERT_TRUE(rows.ok()) << c.what << ": " << rows.error().description.toStdString();
        EXPECT_EQ(sorted(found), c.expected) << c.what;
    }
}

TEST(DayEdges, SqlServerTextParsesAndBindsDateTimesOnly)
{
    const QDateTime first(kFirst, QTime(0, 0));
    const QDateTime after(kLast.addDays(1), QTime(0, 0));
    for (const EdgeCase& c : edgeCases()) {
        const Query q = c.compose(SqlDialect::sqlServer());
        EXPECT_EQ(tsqlParseError(q.text), QString()) << c.what;
        EXPECT_FALSE(q.text.contains(QStringLiteral("Convert("))) << c.what;
        // The period is bound as the starts of the first day and of the day after the last;
        // no day goes in as text.
        bool sawFirst = false;
        bool sawAfter = false;
        for (const QVariant& v : q.values) {
            EXPECT_NE(v.toString(), QStringLiteral("20240301")) << c.what;
            EXPECT_NE(v.toString(), QStringLiteral("20240331")) << c.what;
            if (v.typeId() == QMetaType::QDateTime) {
                sawFirst |= v.toDateTime() == first;
                sawAfter |= v.toDateTime() == after;
                EXPECT_TRUE(v.toDateTime() == first || v.toDateTime() == after) << c.what;
            }
        }
        EXPECT_TRUE(sawFirst && sawAfter) << c.what;
    }
}

TEST(DayEdges, SqliteBindsDayStartsAsDateOnlyText)
{
    for (const EdgeCase& c : edgeCases()) {
        const Query q = c.compose(SqlDialect::sqlite());
        EXPECT_FALSE(q.text.contains(QStringLiteral("strftime"))) << c.what;
        EXPECT_TRUE(q.values.contains(QStringLiteral("2024-03-01"))) << c.what;
        EXPECT_TRUE(q.values.contains(QStringLiteral("2024-04-01"))) << c.what;
    }
}

} // namespace

} // namespace kestrune
