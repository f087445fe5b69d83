#include "reports/detail/windows/SplitRatioGrid.h"

#include "support/RecordingMessages.h"
#include "support/ChargeItems.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace kestrune {

namespace {

class SplitRatioGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        grid.resize(300, 200);
        grid.setParkingItems({MakeChargeItem(QStringLiteral("07"), QStringLiteral("车位费"), QStringLiteral("停车费")),
            MakeChargeItem(QStringLiteral("01"), QStringLiteral("物业费"), QStringLiteral("物业")),
            MakeChargeItem(QStringLiteral("08"), QStringLiteral("临停费"), QStringLiteral("临时停车"))});
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }

    // Clicks a cell as the user would: on whatever widget shows it.
    void click(int row, int col)
    {
        const QRect rect = grid.cellRect(row, col);
        ASSERT_TRUE(rect.isValid());
        QWidget* target = grid.childAt(rect.center());
        ASSERT_NE(target, nullptr);
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(&grid, rect.center()));
    }

    void type(const QString& text)
    {
        QLineEdit* editor = grid.editor();
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Delete);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
    }

    SplitRatioGrid grid;
    RecordingMessages messages;
};

TEST_F(SplitRatioGridTest, ExtractionAddsOneRowPerParkingItem)
{
    ASSERT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(grid.text(0, 1), QStringLiteral("停车费项目"));
    EXPECT_EQ(grid.text(1, 0), QStringLiteral("1"));
    EXPECT_EQ(grid.text(2, 0), QStringLiteral("2"));
    EXPECT_EQ(grid.text(2, 1), QStringLiteral("临停费"));
    EXPECT_TRUE(grid.isColumnHidden(SplitRatioGrid::CodeColumn));
    const QList<SplitRatioRow> rows = grid.ratioRows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], (SplitRatioRow{QStringLiteral("车位费"), QStringLiteral("70"), QStringLiteral("30"), QStringLiteral("07")}));
    EXPECT_EQ(rows[1].Code, QStringLiteral("08"));
    EXPECT_EQ(grid.effectiveAlignment(1, 2), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(grid.effectiveAlignment(1, 1), Qt::AlignLeft | Qt::AlignVCenter);

    grid.setParkingItems({}); // a new extraction without parking items
    EXPECT_EQ(grid.rowCount(), 1);
}

TEST_F(SplitRatioGridTest, EnterMovesToThePropertyCellAndChecksTheSum)
{
    click(1, SplitRatioGrid::DeveloperColumn);
    QLineEdit* editor = grid.editor();
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->objectName(), QStringLiteral("txtGRD"));
    EXPECT_EQ(editor->text(), QStringLiteral("70"));
    EXPECT_EQ(editor->selectedText(), QStringLiteral("70"));
    EXPECT_EQ(editor->geometry(), grid.cellRect(1, SplitRatioGrid::DeveloperColumn));

    type(QStringLiteral("60"));
    EXPECT_EQ(grid.text(1, 2), QStringLiteral("60"));
    EXPECT_TRUE(messages.boxes.isEmpty());
    EXPECT_EQ(grid.currentColumn(), SplitRatioGrid::PropertyColumn);
    EXPECT_EQ(editor->selectedText(), QStringLiteral("30"));

    QTest::keyClick(editor, Qt::Key_Return); // 60 + 30
    ASSERT_EQ(messages.boxes.size(), 1);
    EXPECT_EQ(messages.boxes[0].title, QStringLiteral("系统提示"));
    EXPECT_EQ(messages.boxes[0].text, QStringLiteral("分成比例总和必须等于100,请重新设置分成比例!"));
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(grid.currentRow(), 1);
    EXPECT_EQ(grid.currentColumn(), SplitRatioGrid::DeveloperColumn);
    EXPECT_EQ(editor->text(), QStringLiteral("60"));

    QTest::keyClick(editor, Qt::Key_Return);
    type(QStringLiteral("40"));
    EXPECT_EQ(messages.boxes.size(), 1);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(grid.ratioRows()[0].Property, QStringLiteral("40"));
    EXPECT_EQ(grid.ratioRows()[1].Developer, QStringLiteral("70")); // the other row is untouched
}

// A text typed into the developer's cell of row 2 (70) and committed with Enter: a number
// from 0 to 100 is taken as typed and the editor moves on; anything else is refused with a
// message, the cell keeps 70 and the editor opens over it again.
struct EntryCase {
    const char* name;
    QString typed;
    bool taken;
};

void PrintTo(const EntryCase& c, std::ostream* out)
{
    *out << c.name;
}

class SplitRatioEntry : public SplitRatioGridTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(SplitRatioEntry, OnlyANumberFromZeroToHundredIsTaken)
{
    const EntryCase& c = GetParam();
    click(2, SplitRatioGrid::DeveloperColumn);
    type(c.typed);
    QLineEdit* editor = grid.editor();
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(grid.currentRow(), 2);
    if (c.taken) {
        EXPECT_TRUE(messages.boxes.isEmpty());
        EXPECT_EQ(grid.text(2, SplitRatioGrid::DeveloperColumn), c.typed);
        EXPECT_EQ(grid.currentColumn(), SplitRatioGrid::PropertyColumn);
        return;
    }
    ASSERT_EQ(messages.boxes.size(), 1);
    EXPECT_EQ(messages.boxes[0].title, QStringLiteral("系统提示"));
    EXPECT_EQ(messages.boxes[0].text, QStringLiteral("分成比例必须是0到100之间的数字,请重新输入!"));
    EXPECT_EQ(grid.text(2, SplitRatioGrid::DeveloperColumn), QStringLiteral("70"));
    EXPECT_EQ(grid.currentColumn(), SplitRatioGrid::DeveloperColumn);
    EXPECT_EQ(editor->text(), QStringLiteral("70"));
    EXPECT_EQ(editor->selectedText(), QStringLiteral("70"));
}

INSTANTIATE_TEST_SUITE_P(Entries, SplitRatioEntry,
    ::testing::Values(EntryCase{"Sixty", QStringLiteral("60"), true}, EntryCase{"Zero", QStringLiteral("0"), true},
        EntryCase{"Hundred", QStringLiteral("100"), true}, EntryCase{"Decimal", QStringLiteral("29.5"), true},
        EntryCase{"WithBlanks", QStringLiteral(" 40 "), true}, EntryCase{"Negative", QStringLiteral("-10"), false},
        EntryCase{"OverHundred", QStringLiteral("110"), false}, EntryCase{"JustOverHundred", QStringLiteral("100.01"), false},
        EntryCase{"TrailingLetters", QStringLiteral("30abc"), false}, EntryCase{"Letters", QStringLiteral("abc"), false},
        EntryCase{"Empty", QString(), false}),
    [](const ::testing::TestParamInfo<EntryCase>& info) { return std::string(info.param.name); });

TEST_F(SplitRatioGridTest, AClickElsewhereDropsUncommittedText)
{
    click(1, SplitRatioGrid::PropertyColumn);
    QTest::keyClicks(grid.editor(), QStringLiteral("5"));
    click(1, SplitRatioGrid::NameColumn);
    EXPECT_FALSE(grid.editor()->isVisible());
    EXPECT_EQ(grid.text(1, 3), QStringLiteral("30"));
    click(2, SplitRatioGrid::SerialColumn);
    EXPECT_FALSE(grid.editor()->isVisible());
    click(0, SplitRatioGrid::DeveloperColumn); // the header opens nothing
    EXPECT_FALSE(grid.editor()->isVisible());
}

TEST_F(SplitRatioGridTest, TheRunCheckStopsOnAnUnbalancedPair)
{
    EXPECT_TRUE(grid.validateForRun());
    grid.setText(2, SplitRatioGrid::DeveloperColumn, QStringLiteral("-10"));
    grid.setText(2, SplitRatioGrid::PropertyColumn, QStringLiteral("110"));
    EXPECT_FALSE(grid.validateForRun());
    ASSERT_EQ(messages.boxes.size(), 1);
    EXPECT_EQ(messages.boxes[0].text, SplitRatioSumMessage());
    EXPECT_TRUE(grid.editor()->isVisible());
    EXPECT_EQ(grid.currentRow(), 2);
    EXPECT_EQ(grid.currentColumn(), SplitRatioGrid::DeveloperColumn);
}

// From the keyboard alone: the arrows move to a percentage, Enter or F2 opens it, Enter
// commits it and moves on to the property company's, whose Enter gives the grid the focus
// back. Enter elsewhere opens nothing, and Tab leaves the grid.
TEST_F(SplitRatioGridTest, TheKeyboardAloneEditsAPair)
{
    QWidget window;
    grid.setParent(&window);
    // The fixture's grid goes back to being its own window before this one goes.
    struct Unparent {
        SplitRatioGrid& grid;
        ~Unparent() { grid.setParent(nullptr); }
    } unparent{grid};
    auto* next = new QWidget(&window);
    next->setFocusPolicy(Qt::StrongFocus);
    QWidget::setTabOrder(&grid, next);
    window.resize(400, 300);
    grid.setGeometry(0, 0, 300, 200);
    grid.show();
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    grid.setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(grid.hasFocus());
    grid.setCurrentCell(1, SplitRatioGrid::NameColumn);

    QTest::keyClick(&grid, Qt::Key_Return); // on the name: nothing to edit
    EXPECT_FALSE(grid.editor()->isVisible());
    QTest::keyClick(&grid, Qt::Key_Down);
    QTest::keyClick(&grid, Qt::Key_Right);
    EXPECT_EQ(grid.currentRow(), 2);
    EXPECT_EQ(grid.currentColumn(), SplitRatioGrid::DeveloperColumn);
    QTest::keyClick(&grid, Qt::Key_Up);
    QTest::keyClick(&grid, Qt::Key_F2);
    ASSERT_TRUE(grid.editor()->isVisible());
    EXPECT_TRUE(grid.editor()->hasFocus());
    EXPECT_EQ(grid.editor()->selectedText(), QStringLiteral("70"));
    QTest::keyClicks(grid.editor(), QStringLiteral("55"));
    QTest::keyClick(grid.editor(), Qt::Key_Return);
    EXPECT_EQ(grid.currentColumn(), SplitRatioGrid::PropertyColumn);
    EXPECT_TRUE(grid.editor()->hasFocus());
    QTest::keyClicks(grid.editor(), QStringLiteral("45"));
    QTest::keyClick(grid.editor(), Qt::Key_Return);
    EXPECT_FALSE(grid.editor()->isVisible());
    EXPECT_TRUE(grid.hasFocus());
    EXPECT_EQ(grid.ratioRows()[0].Developer, QStringLiteral("55"));
    EXPECT_EQ(grid.ratioRows()[0].Property, QStringLiteral("45"));
    EXPECT_TRUE(messages.boxes.isEmpty());

    // Enter opens the property company's cell of the next row as well.
    QTest::keyClick(&grid, Qt::Key_Down);
    QTest::keyClick(&grid, Qt::Key_Enter, Qt::KeypadModifier);
    ASSERT_TRUE(grid.editor()->isVisible());
    EXPECT_EQ(grid.editor()->text(), QStringLiteral("30"));
    QTest::keyClick(grid.editor(), Qt::Key_Return);
    EXPECT_TRUE(grid.hasFocus());

    QTest::keyClick(&grid, Qt::Key_Tab);
    EXPECT_TRUE(next->hasFocus());
}

} // namespace

} // namespace kestrune
