#include "reports/summary/PreInvoiceDetail.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <ostream>

namespace kestrune {

namespace {

// a, b, c: three consecutive months across the turn of a year; d two months after c, e the
// month after d; X no period.
struct PeriodCase {
    const char* summary;
    const char* shown;
};

void PrintTo(const PeriodCase& c, std::ostream* out)
{
    *out << '"' << c.summary << "\": " << c.shown;
}

class PeriodRuns : public ::testing::TestWithParam<PeriodCase> {};

TEST_P(PeriodRuns, ListGivesItsElements)
{
    const PeriodCase& c = GetParam();
    EXPECT_EQ(FormatPeriods(QString::fromUtf8(c.summary)), QString::fromUtf8(c.shown)) << c.summary;
}

INSTANTIATE_TEST_SUITE_P(
    Summary, PeriodRuns,
    ::testing::Values(
        // No comma: the text itself in brackets.
        PeriodCase{"202311", "[202311]"}, PeriodCase{"X", "[X]"}, PeriodCase{"", "[]"},
        // Runs of consecutive months, across the year's end.
        PeriodCase{"202311,202312,202401", "[202311-202401]"}, PeriodCase{"202311,202403,202404", "[202311],[202403-202404]"},
        // The same month again joins the run without moving its end.
        PeriodCase{"202311,202311,202312", "[202311-202312]"}, PeriodCase{"202311,202311", "[202311]"},
        // A piece that is no period stands alone.
        PeriodCase{"X,202311,202312", "[X],[202311-202312]"},
        // The last piece is walked like every other.
        PeriodCase{"202311,202312", "[202311-202312]"}, PeriodCase{"202311,202403", "[202311],[202403]"},
        PeriodCase{"202403,202311", "[202403],[202311]"}, PeriodCase{"202311,202312,X", "[202311-202312],[X]"},
        // A final comma leaves nothing of its own.
        PeriodCase{"202311,202312,", "[202311-202312]"}, PeriodCase{"202311,202403,", "[202311],[202403]"},
        PeriodCase{",", "[]"},
        // A piece that is no period ends a run before it; an empty piece is such a piece.
        PeriodCase{"202311,202312,X,202403,202404", "[202311-202312],[X],[202403-202404]"},
        PeriodCase{"202311,,202312", "[202311],[],[202312]"},
        // Month 13 and a dashed month are no periods; blanks and a fraction that rounds to a
        // period are, and keep their text.
        PeriodCase{"202313,202401", "[202313],[202401]"}, PeriodCase{"2023-11,2023-12", "[2023-11],[2023-12]"},
        PeriodCase{" 202311 ,202312", "[ 202311 -202312]"}, PeriodCase{"202311.4,202312", "[202311.4-202312]"},
        PeriodCase{"202311.5,202312", "[202311.5]"},
        // Fewer than six digits: zeros in front, so 1 is month 01 of the year 0000.
        PeriodCase{"1,2,3", "[1-3]"}, PeriodCase{"000001,000002,000003", "[000001-000003]"},
        PeriodCase{"11,12,101", "[11-101]"}, PeriodCase{"0,1,2", "[0],[1-2]"}, PeriodCase{"12,13", "[12],[13]"}),
    [](const ::testing::TestParamInfo<PeriodCase>& info) { return CaseName(info.index, info.param.summary); });

TEST(PeriodRuns, NullShowsNothing)
{
    EXPECT_EQ(FormatPeriods(QVariant()), QString());
}

TEST(PeriodRuns, EveryPeriodOfALongListIsInExactlyOneElement)
{
    // Twelve months with a repeat, a gap, a stray text and a final comma.
    const QString list = QStringLiteral("202401,202402,202402,202403,202405,abc,202406,202407,202408,202410,202411,202412,");
    EXPECT_EQ(FormatPeriods(list), QStringLiteral("[202401-202403],[202405],[abc],[202406-202408],[202410-202412]"));
}

TEST(CompressPeriodRun, PositionMovesToTheLastPieceOfTheElement)
{
    const QStringList pieces = {QStringLiteral("202311"), QStringLiteral("202312"), QStringLiteral("202312"),
                                QStringLiteral("X"), QStringLiteral("202403")};
    int position = 0;
    EXPECT_EQ(CompressPeriodRun(position, pieces), QStringLiteral("202311-202312"));
    EXPECT_EQ(position, 2);
    position = 3;
    EXPECT_EQ(CompressPeriodRun(position, pieces), QStringLiteral("X"));
    EXPECT_EQ(position, 3);
    position = 4;
    EXPECT_EQ(CompressPeriodRun(position, pieces), QStringLiteral("202403"));
    EXPECT_EQ(position, 4);
}

TEST(PeriodIndex, ReadsYearAndMonth)
{
    EXPECT_EQ(PeriodIndex(QStringLiteral("202401")), 2024 * 12);
    EXPECT_EQ(PeriodIndex(QStringLiteral("202312")), 2023 * 12 + 11);
    EXPECT_EQ(PeriodIndex(QStringLiteral("1")), 0);
    EXPECT_EQ(PeriodIndex(QStringLiteral("000012")), 11);
    EXPECT_FALSE(PeriodIndex(QStringLiteral("202400")));
    EXPECT_FALSE(PeriodIndex(QStringLiteral("0")));
    EXPECT_FALSE(PeriodIndex(QStringLiteral("-202401")));
    EXPECT_FALSE(PeriodIndex(QStringLiteral("1202401")));
    EXPECT_FALSE(PeriodIndex(QStringLiteral("2024 01")));
    EXPECT_FALSE(PeriodIndex(QString()));
}

} // namespace

} // namespace kestrune
