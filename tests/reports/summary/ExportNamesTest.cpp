/*
 * Tests the export file names, built from the report title, the office and the item, and the day
 * as yyyyMMdd, joined by underscores; passing true drops the item.
 */
#include "reports/summary/SummaryWorkbooks.h"

#include <gtest/gtest.h>

namespace kestrune {

namespace {

const QDate kToday(2024, 4, 10);

TEST(ExportNames, NameTheReportOfficeItemAndDay)
{
    EXPECT_EQ(SummaryExportName(kToday), QStringLiteral("预开票汇总表_20240410"));
    EXPECT_EQ(DetailExportName(QStringLiteral("东区"), QStringLiteral("物业费"), false, kToday),
              QStringLiteral("预开票明细_东区_物业费_20240410"));
    EXPECT_EQ(DetailExportName(QStringLiteral("东区"), QString(), true, kToday), QStringLiteral("预开票明细_东区_20240410"));
}

TEST(ExportNames, CharactersThatCannotStandInAFileNameAreReplaced)
{
    EXPECT_EQ(DetailExportName(QStringLiteral("东/区\\1"), QStringLiteral("水:费*?"), false, kToday),
              QStringLiteral("预开票明细_东_区_1_水_费___20240410"));
}

} // namespace

} // namespace kestrune
