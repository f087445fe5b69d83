// The frame of a detail window at the widget level: where the report title stands after a
// department is chosen, and what the resize rule does to a window narrower than its filter
// panel. Sizes are worked out in twips at 96 DPI (15 twips to a pixel).
#include "reports/common/windows/ReportGrid.h"
#include "reports/detail/windows/frm票据开票明细表New.h"
#include "support/RecordingMessages.h"
#include "support/SqliteFixture.h"

#include <QLabel>
#include <QListWidget>

#include <gtest/gtest.h>

namespace kestrune {

namespace {

class WindowFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QStringList office{QStringLiteral("GYD_DH"), QStringLiteral("GYD_Name"), QStringLiteral("对应部门代号")};
        db.insert(QStringLiteral("职能部门new"), {QStringLiteral("职能部门编号")}, {QStringLiteral("10")});
        db.insert(QStringLiteral("职能部门new"), {QStringLiteral("职能部门编号")}, {QStringLiteral("20")});
        db.insert(QStringLiteral("设置管理处"), office, {QStringLiteral("G1"), QStringLiteral("东区"), QStringLiteral("10")});
        db.insert(QStringLiteral("设置管理处"), office,
                  {QStringLiteral("G2"), QStringLiteral("锦绣商业广场第二管理处"), QStringLiteral("20")});
        db.openGlobal();
        window = std::make_unique<frm票据开票明细表New>();
        ASSERT_EQ(window->logicalDpiX(), 96);
    }

    QLabel* title() const { return window->findChild<QLabel*>(QStringLiteral("Label1_0")); }
    QListWidget* list() const { return window->findChild<QListWidget*>(QStringLiteral("List1")); }
    QWidget* child(const char* name) const { return window->findChild<QWidget*>(QString::fromLatin1(name)); }

    SqliteFixture db;
    RecordingMessages messages;
    std::unique_ptr<frm票据开票明细表New> window;
};

TEST_F(WindowFrameTest, TheTitleKeepsItsPlaceUntilTheNextLayoutCentresIt)
{
    const int left = title()->x();
    const int width = title()->width();

    list()->setCurrentRow(1);
    EXPECT_EQ(title()->text(), QStringLiteral("【锦绣商业广场第二管理处】增值税开票明细表"));
    // Sized to its longer text, growing to the right from where it stood.
    EXPECT_EQ(title()->x(), left);
    EXPECT_EQ(title()->width(), title()->sizeHint().width());
    EXPECT_GT(title()->width(), width);

    // The next layout centres it over the main panel: the panel is 18120 - 4440 = 13680
    // twips wide and starts at 4440, so Left = (13680 - w) / 2 + 4440 = 752 px - w / 2.
    window->LayoutReportWindow();
    EXPECT_NEAR(title()->x(), 752 - title()->width() / 2.0, 1.0);
}

TEST_F(WindowFrameTest, AWindowNarrowerThanItsFilterPanelKeepsTheMainPanelsWidth)
{
    // Design size 18120 x 10950: main panel 13680 twips (912 px) wide, 9585 twips (639 px)
    // high; department list 10950 - 465 - 4020 - 315 = 6150 twips (410 px) high.
    ASSERT_EQ(child("Picture3")->width(), 912);
    ASSERT_EQ(child("List1")->height(), 410);

    // 3000 x 9450 twips (200 x 630 px): the main panel's width would be 3000 - 4440 < 0, so
    // that step is skipped; every other step still runs with the new height. (The window's
    // own minimum width keeps a user from making it this narrow; the rule still copes.)
    window->setMinimumWidth(0);
    window->resize(200, 630);
    window->LayoutReportWindow();
    EXPECT_EQ(child("Picture3")->width(), 912);
    EXPECT_EQ(child("Picture3")->height(), 539);  // 9450 - 465 - 585 - 315 = 8085 twips
    EXPECT_EQ(child("Picture4")->y(), 570);       // 465 + 8085 = 8550 twips
    EXPECT_EQ(child("List1")->height(), 310);     // 9450 - 465 - 4020 - 315 = 4650 twips
    EXPECT_EQ(child("MSFlexGrid1")->height(), 507); // 8085 - 420 - 60 = 7605 twips
    EXPECT_TRUE(messages.boxes.isEmpty());
}

TEST_F(WindowFrameTest, TheWindowIsNeverSoNarrowThatExitCoversExport)
{
    QWidget* exportButton = child("Command2");
    QWidget* exitButton = child("Command1");
    // 导出Excel ends at 2250 + 1305 = 3555 twips (237 px) in the button bar; at the narrowest
    // width 退出 starts 120 twips (8 px) after it: 4440 + 2250 + 1305 + 120 + 1305 + 2250
    // = 11670 twips (778 px).
    EXPECT_EQ(window->minimumWidth(), 778);
    for (const int width : {200, 700, 778}) {
        window->resize(width, 630);
        window->LayoutReportWindow();
        EXPECT_EQ(window->width(), 778) << width;
        EXPECT_EQ(exportButton->geometry().right() + 1, 237);
        EXPECT_EQ(exitButton->x(), 245) << width;
        EXPECT_FALSE(exitButton->geometry().intersects(exportButton->geometry())) << width;
    }
}

} // namespace

} // namespace kestrune
