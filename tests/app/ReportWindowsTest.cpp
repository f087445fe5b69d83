// What every report window of the menu shares at the widget level: its date pickers take a
// typed date whole.
#include "app/ReportWindows.h"
#include "support/RecordingMessages.h"
#include "support/SqliteFixture.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace kestrune {

namespace {

class ReportWindowsTest : public ::testing::Test {
protected:
    void SetUp() override { db.openGlobal(); }

    SqliteFixture db;
    RecordingMessages messages;
};

// Each date picker of each window, its whole text selected, takes "2025-01-01" whole.
TEST_F(ReportWindowsTest, EveryDatePickerTakesAWholeTypedDate)
{
    int pickers = 0;
    for (const ReportWindowEntry& entry : reportWindows()) {
        SCOPED_TRACE(entry.menuEntry.toStdString());
        std::unique_ptr<QWidget> window(entry.create());
        window->show();
        for (QDateEdit* picker : window->findChildren<QDateEdit*>()) {
            SCOPED_TRACE(picker->objectName().toStdString());
            ++pickers;
            picker->setDate(QDate(2026, 6, 15));
            picker->setFocus();
            picker->findChild<QLineEdit*>()->selectAll();
            QTest::keyClicks(picker, QStringLiteral("2025-01-01"));
            EXPECT_EQ(picker->date(), QDate(2025, 1, 1)) << picker->date().toString(Qt::ISODate).toStdString();
        }
    }
    // Two in each of the three detail windows, the totals and the pre-issued summary.
    EXPECT_EQ(pickers, 10);
}

} // namespace

} // namespace kestrune
