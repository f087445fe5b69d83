// Which queries may stop after 30 seconds and which wait as long as the database takes:
// every read a window makes, run after every other one on the same connection.

#include "db/Connection.h"
#include "reports/check/CheckRun.h"
#include "reports/common/Departments.h"
#include "reports/common/InvoiceTypes.h"
#include "reports/detail/ChargeItemQueries.h"
#include "reports/detail/ParkingDetail.h"
#include "reports/detail/PreIssuedDetail.h"
#include "reports/detail/VatDetail.h"
#include "reports/summary/PreInvoiceDetail.h"
#include "reports/summary/PreInvoiceSummary.h"
#include "reports/totals/DepartmentTotals.h"
#include "reports/totals/DepartmentTree.h"
#include "tools/gendb/Generator.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <memory>

namespace kestrune {

namespace {

// This is the period every dated read covers. SetUpTestSuite requires the VAT charge items found
// in it to be non-empty.
const QDate kStart(2025, 3, 1);
const QDate kEnd(2025, 5, 31);

// What the windows would have gathered before a run, read from the generated database.
struct Inputs {
    QString deptCode;  // the department with the most bills
    QString officeCode; // its office
    // Every field is filled once by SetUpTestSuite, mostly from the same list reads the table
    // below times, and each case only reads them.
    QStringList invoiceTypes;
    CheckInvoiceTypes checkTypes;
    ChargeItemList items;
    QList<PercentRate> rates;
    QList<CheckedDepartment> departments;
};

// One read a window makes, and the time-out its statements must run under.
struct TimedRead {
    const char* name; // letters only: it names the test case
    // Only its seconds are compared with each time-out the statement watcher reports.
    QueryTimeout expected;
    std::function<bool(Connection&, const Inputs&)> run; // true when the read succeeded
};

// Lets GoogleTest print a parameter by its name rather than as raw bytes of the struct.
void PrintTo(const TimedRead& read, std::ostream* os)
{
    *os << read.name;
}

// Gives the table builders a text width of 100 units a character, so headers are sized without any
// font.
double measure(const QString& text)
{
    return 100.0 * double(text.size());
}

// Builds the one input both VAT detail runs take, from the shared inputs and the fixed period.
VatDetailInput vatInput(const Inputs& in)
{
    return {in.deptCode, kStart, kEnd, in.invoiceTypes, in.items, {}};
}

// Each entry runs both as the read under test and as every read run before it. List reads expect
// kListQueryTimeout and report reads expect kReportQueryTimeout.
const TimedRead kReads[] = {
    // The lists a window loads when it opens.
    {"DepartmentList", kListQueryTimeout, [](Connection& c, const Inputs&) { return ReadDepartmentList(c).ok(); }},
    {"InvoiceTypeCodes", kListQueryTimeout, [](Connection& c, const Inputs&) { return ReadInvoiceTypeCodes(c).ok(); }},
    {"CheckInvoiceTypes", kListQueryTimeout, [](Connection& c, const Inputs&) { return ReadCheckInvoiceTypes(c).ok(); }},
    {"OfficeList", kListQueryTimeout, [](Connection& c, const Inputs&) { return ReadOfficeList(c).ok(); }},
    {"DepartmentTree", kListQueryTimeout, [](Connection& c, const Inputs&) { return ReadDepartmentRecords(c).ok(); }},
    {"TaxRates", kListQueryTimeout, [](Connection& c, const Inputs&) { return ReadTaxRates(c).ok(); }},
    // The extractions of the items, the runs and the drill-down of the reports.
    {"VatItemExtraction", kReportQueryTimeout,
     [](Connection& c, const Inputs& in) {
         return ReadChargeItems(c, VatChargeItemQuery(c.dialect(), in.deptCode, kStart, kEnd)).ok();
     }},
    {"PreIssuedItemExtraction", kReportQueryTimeout,
     [](Connection& c, const Inputs& in) {
         return ReadChargeItems(c, PreIssuedChargeItemQuery(c.dialect(), in.deptCode, kStart, kEnd, in.invoiceTypes)).ok();
     }},
    {"ParkingItemExtraction", kReportQueryTimeout,
     [](Connection& c, const Inputs& in) {
         return ReadChargeItems(c, ParkingChargeItemQuery(c.dialect(), in.deptCode, kStart, kEnd)).ok();
     }},
    {"VatDetailRun", kReportQueryTimeout,
     [](Connection& c, const Inputs& in) { return QueryVatDetailRows(c, vatInput(in)).ok(); }},
    {"VatDetailByBatchRun", kReportQueryTimeout,
     [](Connection& c, const Inputs& in) { return QueryVatDetailRowsByBatch(c, vatInput(in)).ok(); }},
    {"PaymentMethods", kReportQueryTimeout, [](Connection& c, const Inputs&) { return LoadPaymentMethods(c).ok(); }},
    {"PreIssuedDetailRun", kReportQueryTimeout,
     [](Connection& c, const Inputs& in) {
         return QueryPreIssuedRows(c, {in.deptCode, kStart, kEnd, in.invoiceTypes, in.items, {}}).ok();
     }},
    {"ReplacedInvoiceCodes", kReportQueryTimeout,
     [](Connection& c, const Inputs& in) {
         // Only the success of the call is checked here, not what it answers for these codes.
         return AreOrdinaryInvoiceCodes(c, in.deptCode, {{QStringLiteral("1"), QStringLiteral("2")}}).ok();
     }},
    {"ParkingDetailRun", kReportQueryTimeout,
     [](Connection& c, const Inputs& in) { return QueryParkingRows(c, {in.deptCode, kStart, kEnd, in.items, {}}).ok(); }},
    {"CheckRun", kReportQueryTimeout,
     [](Connection& c, const Inputs& in) {
         return ReadCheckData(c, in.deptCode, in.officeCode, CheckPeriod{2025, 3, 5}, in.checkTypes).ok();
     }},
    {"PreIssuedSummaryRun", kReportQueryTimeout,
     [](Connection& c, const Inputs& in) {
         // The header is built first because the fill writes rows into this table, sized with the
         // same measure.
         ReportTable table = SummaryTableHeader(measure);
         return FillPreInvoiceSummary(c, {{{in.officeCode, QStringLiteral("管理处")}}, kStart, kEnd}, measure,
                                      table).ok();
     }},
    {"PreIssuedSummaryDrillDown", kReportQueryTimeout,
     [](Connection& c, const Inputs& in) {
         ReportTable table = DetailTableHeader(measure);
         return FillPreInvoiceDetail(c, {in.officeCode, std::nullopt, kStart, kEnd}, measure, table).ok();
     }},
    {"TotalsRun", kReportQueryTimeout,
     [](Connection& c, const Inputs& in) {
         return QueryDepartmentTotals(c, {in.departments, kStart, kEnd, in.rates}).ok();
     }},
};

// One case per entry of kReads. All cases share one generated database and one connection, built
// once for the suite.
class QueryTimeouts : public ::testing::TestWithParam<TimedRead> {
protected:
    static void SetUpTestSuite()
    {
        // The temporary directory owns the database file and removes it when reset at the end of
        // the suite.
        sDir = std::make_unique<QTemporaryDir>();
        const QString path = sDir->filePath(QStringLiteral("generated.sqlite"));
        GeneratorOptions options;
        // These sizes must leave the chosen department with charge items in the period, or the
        // asserts at the end of setup fail.
        options.bills = 3000;
        options.chargeItems = 20;
        QString error;
        ASSERT_TRUE(GenerateDatabase(path, options, &error)) << error.toStdString();
        sConnection = std::make_unique<Connection>();
        ASSERT_TRUE(sConnection->openSqlite(path).ok());
        Connection& c = *sConnection;

        Inputs& in = sInputs;
        {
            // The braces end this result set before the next reads run on the same connection.
            ResultSet most(c,
                           {QStringLiteral("Select 票据.开票部门编号 From 票据 Group By 票据.开票部门编号 Order By Count(*) Desc Limit 1"),
                            {}},
                           kListQueryTimeout);
            ASSERT_TRUE(most.next());
            in.deptCode = most.value(0).toString();
        }
        const Result<QList<DepartmentItem>> list = ReadDepartmentList(c);
        ASSERT_TRUE(list.ok());
        // The office of the matching department is kept. If none matches, officeCode stays empty
        // and the assert below fails.
        for (const DepartmentItem& item : *list) {
            if (item.deptCode == in.deptCode)
                in.officeCode = item.officeCode;
        }
        in.invoiceTypes = *ReadInvoiceTypeCodes(c);
        in.checkTypes = *ReadCheckInvoiceTypes(c);
        // These are the items of the VAT extraction, and the pre-issued and parking runs take the
        // same list.
        in.items = *ReadChargeItems(c, VatChargeItemQuery(c.dialect(), in.deptCode, kStart, kEnd));
        in.rates = *ReadTaxRates(c);
        const Result<QList<DeptRecord>> records = ReadDepartmentRecords(c);
        ASSERT_TRUE(records.ok());
        // Only each record's code and name are passed on to the totals run.
        for (const DeptRecord& record : *records)
            in.departments.append({record.Code, record.Name});
        ASSERT_FALSE(in.officeCode.isEmpty());
        ASSERT_FALSE(in.items.isEmpty());
        ASSERT_FALSE(in.rates.isEmpty());
    }

    static void TearDownTestSuite()
    {
        // The connection is closed before the directory holding its file is removed.
        sConnection.reset();
        sDir.reset();
    }

    static std::unique_ptr<QTemporaryDir> sDir;
    static std::unique_ptr<Connection> sConnection;
    static Inputs sInputs;
};

std::unique_ptr<QTemporaryDir> QueryTimeouts::sDir;
std::unique_ptr<Connection> QueryTimeouts::sConnection;
Inputs QueryTimeouts::sInputs;

// Each read in the table runs first, unwatched, as the predecessor. Then the read under test runs
// with a watcher recording the time-out of every statement, and each must match the expected
// seconds. A time-out left behind by the predecessor would therefore show up here. At least one
// statement must be seen for each predecessor.
TEST_P(QueryTimeouts, EveryStatementOfTheReadRunsUnderItsOwnTimeOutWhateverRanBefore)
{
    const TimedRead& read = GetParam();
    Connection& c = *sConnection;
    for (const TimedRead& before : kReads) {
        // Cleared so the predecessor's statements are not recorded.
        c.setStatementWatcher({});
        ASSERT_TRUE(before.run(c, sInputs)) << before.name;
        QList<QueryTimeout> seen;
        // The watcher captures seen by reference, so it is cleared again before seen goes out of
        // scope at the end of the iteration.
        c.setStatementWatcher([&](const Query&, QueryTimeout timeout) { seen.append(timeout); });
        ASSERT_TRUE(read.run(c, sInputs)) << "after " << before.name;
        c.setStatementWatcher({});
        ASSERT_FALSE(seen.isEmpty()) << "after " << before.name;
        for (const QueryTimeout timeout : std::as_const(seen))
            EXPECT_EQ(timeout.seconds, read.expected.seconds) << "after " << before.name;
    }
}

// The name function turns each entry's name into its test case name, which is why names hold
// letters only.
INSTANTIATE_TEST_SUITE_P(Reads, QueryTimeouts, ::testing::ValuesIn(kReads),
                         [](const ::testing::TestParamInfo<TimedRead>& info) { return std::string(info.param.name); });

} // namespace

} // namespace kestrune
