#include "reports/common/windows/DatePicker.h"
#include "reports/common/windows/ReportGrid.h"
#include "reports/detail/windows/SplitRatioGrid.h"
#include "reports/detail/windows/frm票据开票明细表New.h"
#include "support/RecordingMessages.h"
#include "support/SplitRatioEditing.h"
#include "support/SqliteFixture.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace kestrune {

// The split ratios a run of the VAT invoicing detail uses when 开始统计 is pressed with the
// split-ratio editor still open, or after the editor was left by Tab or a click: the run
// takes what the cells show, and never runs while the editor shows a figure its cell does
// not hold.

namespace {

constexpr int kDev = SplitRatioGrid::DeveloperColumn;
constexpr int kProp = SplitRatioGrid::PropertyColumn;

// Department 8 (office 锦绣管理处) has one special invoice, V001 of March 5th, paid 现金,
// with 停车费 (parking, 9 %) 11.00 of which 1.00 tax: a net 10.00 to split.
void fillDatabase(SqliteFixture& db)
{
    db.exec(QStringLiteral(
        "INSERT INTO 职能部门new (职能部门编号,职能部门名称) VALUES ('8','锦绣商业广场');"
        "INSERT INTO 设置管理处 (GYD_DH,GYD_Name,对应部门代号) VALUES ('G8','锦绣管理处','8');"
        "INSERT INTO 票据类型 (票据类型代号,票据类型,定额) VALUES ('01','增值税专用发票',0);"
        "INSERT INTO 票据入库单 (入库单编号,票据类型编号) VALUES ('S1','01');"
        "INSERT INTO setupsfxm (dh,XM,税率,收费类别) VALUES ('02','停车费',0.09,'停车收费');"
        "INSERT INTO 收款方式列表 (收款方式) VALUES ('现金');"
        "INSERT INTO 票据 (票据编号,入库单编号,开票部门编号,开票日期,收款日期,金额,收款方式) VALUES "
        " ('V001','S1','8','2024-03-05 10:00:00','2024-03-05 10:00:00',11,'现金');"
        "INSERT INTO 票据开票数据 (票据编号,入库单编号,收费项目代号,金额,税额) VALUES ('V001','S1','02',11,1)"));
}

class SplitRatioRun;

struct RunCase {
    const char* name;
    // What the user does after the extraction, up to pressing 开始统计.
    std::function<void(SplitRatioRun&)> steps;
    // Afterwards: the message (none: the run went ahead), the developer's and property
    // company's cells, the cell under the editor (-1: hidden) and its text.
    QString message;
    QString developer, property;
    int editorColumn;
    QString editorText;
};

void PrintTo(const RunCase& c, std::ostream* out)
{
    *out << c.name;
}

class SplitRatioRun : public ::testing::TestWithParam<RunCase> {
public:
    void SetUp() override
    {
        fillDatabase(db);
        db.openGlobal();
        window = std::make_unique<frm票据开票明细表New>();
        ratios = window->findChild<SplitRatioGrid*>(QStringLiteral("MSFlexGrid2"));
        run = window->findChild<QPushButton*>(QStringLiteral("Command6"));
        report = window->findChild<ReportGrid*>(QStringLiteral("MSFlexGrid1"));
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        window->findChild<QListWidget*>(QStringLiteral("List1"))->setCurrentRow(0);
        window->findChild<DatePicker*>(QStringLiteral("DTPicker1_0"))->setDate(QDate(2024, 3, 1));
        window->findChild<DatePicker*>(QStringLiteral("DTPicker1_1"))->setDate(QDate(2024, 3, 31));
        window->findChild<QPushButton*>(QStringLiteral("Command3"))->click();
        ASSERT_TRUE(run->isEnabled()) << messages.texts().join(u'\n').toStdString();
        ASSERT_EQ(ratios->rowCount(), 2);
    }

    QLineEdit* editor() const { return ratios->editor(); }
    // Types over the editor's text and presses Enter.
    void enter(const QString& text)
    {
        TypeOver(editor(), text);
        QTest::keyClick(editor(), Qt::Key_Return);
    }
    // Opens the developer's cell, enters 60 and types 40 over the property company's 30,
    // without Enter.
    void typePair()
    {
        ClickCell(*ratios, 1, kDev);
        enter(QStringLiteral("60"));
        TypeOver(editor(), QStringLiteral("40"));
    }
    // The caption and the first bill's amount of the report column whose caption starts
    // with `prefix` (开发商 or 物业).
    QStringList reportColumn(const QString& prefix) const
    {
        for (int c = 0; c < report->columnCount(); ++c) {
            if (report->text(1, c).startsWith(prefix))
                return {report->text(1, c), report->text(2, c)};
        }
        return {};
    }

    SqliteFixture db;
    RecordingMessages messages;
    std::unique_ptr<frm票据开票明细表New> window;
    SplitRatioGrid* ratios = nullptr;
    QPushButton* run = nullptr;
    ReportGrid* report = nullptr;
};

TEST_P(SplitRatioRun, TheRunTakesWhatTheCellsShow)
{
    const RunCase& c = GetParam();
    c.steps(*this);

    EXPECT_EQ(messages.texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
    EXPECT_EQ(ratios->text(1, kDev), c.developer);
    EXPECT_EQ(ratios->text(1, kProp), c.property);
    if (c.editorColumn < 0) {
        EXPECT_FALSE(editor()->isVisible());
    } else {
        ASSERT_TRUE(editor()->isVisible());
        EXPECT_TRUE(editor()->hasFocus());
        EXPECT_EQ(ratios->currentRow(), 1);
        EXPECT_EQ(ratios->currentColumn(), c.editorColumn);
        EXPECT_EQ(editor()->text(), c.editorText);
    }
    if (c.message.isEmpty()) {
        // The run split the net 10.00 at what the cells show: 60 % and 40 %.
        EXPECT_FALSE(run->isEnabled());
        ASSERT_EQ(window->Rows().size(), 3); // V001, 合  计, 其中 现金
        EXPECT_EQ(reportColumn(QStringLiteral("开发商")), (QStringList{QStringLiteral("开发商60%"), QStringLiteral("6.00")}));
        EXPECT_EQ(reportColumn(QStringLiteral("物业")), (QStringList{QStringLiteral("物业40%"), QStringLiteral("4.00")}));
    } else {
        // Nothing ran: the header still shows the ratios of the extraction, and 开始统计
        // stays enabled.
        EXPECT_TRUE(run->isEnabled());
        EXPECT_TRUE(window->Rows().isEmpty());
        EXPECT_EQ(report->rowCount(), 2);
        EXPECT_EQ(reportColumn(QStringLiteral("开发商")).value(0), QStringLiteral("开发商70%"));
        EXPECT_EQ(reportColumn(QStringLiteral("物业")).value(0), QStringLiteral("物业30%"));
    }
}

const QString kSum = QStringLiteral("分成比例总和必须等于100,请重新设置分成比例!");
const QString kEntry = QStringLiteral("分成比例必须是0到100之间的数字,请重新输入!");

INSTANTIATE_TEST_SUITE_P(Runs, SplitRatioRun,
    ::testing::Values(
        RunCase{"ClickOnRunWithTheDeveloperTyped",
            [](SplitRatioRun& t) {
                ClickCell(*t.ratios, 1, kDev);
                TypeOver(t.editor(), QStringLiteral("60"));
                ClickAndSettle(t.run);
            },
            kSum, QStringLiteral("60"), QStringLiteral("30"), kDev, QStringLiteral("60")},
        RunCase{"ClickOnRunWithThePropertyTyped",
            [](SplitRatioRun& t) {
                t.typePair();
                ClickAndSettle(t.run);
            },
            {}, QStringLiteral("60"), QStringLiteral("40"), -1, {}},
        RunCase{"ClickOnRunWithLettersTyped",
            [](SplitRatioRun& t) {
                ClickCell(*t.ratios, 1, kProp);
                TypeOver(t.editor(), QStringLiteral("abc"));
                ClickAndSettle(t.run);
            },
            kEntry, QStringLiteral("70"), QStringLiteral("30"), kProp, QStringLiteral("30")},
        RunCase{"TabThenClickOnRun",
            [](SplitRatioRun& t) {
                t.typePair();
                QTest::keyClick(t.editor(), Qt::Key_Tab);
                EXPECT_FALSE(t.editor()->isVisible());
                EXPECT_EQ(t.ratios->text(1, kProp), QStringLiteral("40"));
                EXPECT_FALSE(t.run->hasFocus());
                ClickAndSettle(t.run);
            },
            {}, QStringLiteral("60"), QStringLiteral("40"), -1, {}},
        RunCase{"TabRefusesAnUnbalancedPair",
            [](SplitRatioRun& t) {
                ClickCell(*t.ratios, 1, kDev);
                t.enter(QStringLiteral("60"));
                QTest::keyClick(t.editor(), Qt::Key_Tab); // the property company's 30
            },
            kSum, QStringLiteral("60"), QStringLiteral("30"), kDev, QStringLiteral("60")},
        RunCase{"ClickOnTheOtherCellThenOnRun",
            [](SplitRatioRun& t) {
                ClickCell(*t.ratios, 1, kDev);
                TypeOver(t.editor(), QStringLiteral("60"));
                ClickCell(*t.ratios, 1, kProp);
                EXPECT_EQ(t.ratios->text(1, kDev), QStringLiteral("60"));
                EXPECT_EQ(t.editor()->selectedText(), QStringLiteral("30"));
                TypeOver(t.editor(), QStringLiteral("40"));
                ClickAndSettle(t.run);
            },
            {}, QStringLiteral("60"), QStringLiteral("40"), -1, {}},
        RunCase{"RunPressedByTheProgramWithThePropertyTyped",
            [](SplitRatioRun& t) {
                t.typePair();
                t.run->click(); // no focus change
            },
            {}, QStringLiteral("60"), QStringLiteral("40"), -1, {}},
        RunCase{"RunPressedByTheProgramWithTheDeveloperTyped",
            [](SplitRatioRun& t) {
                ClickCell(*t.ratios, 1, kDev);
                TypeOver(t.editor(), QStringLiteral("60"));
                t.run->click();
            },
            kSum, QStringLiteral("60"), QStringLiteral("30"), kDev, QStringLiteral("60")}),
    [](const ::testing::TestParamInfo<RunCase>& info) { return std::string(info.param.name); });

} // namespace

} // namespace kestrune
