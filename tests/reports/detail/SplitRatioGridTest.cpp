#include "reports/detail/windows/SplitRatioGrid.h"

#include "support/ChargeItems.h"
#include "support/RecordingMessages.h"
#include "support/SplitRatioEditing.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace kestrune {

namespace {

// Two parking items (rows 1 and 2) and one that is not.
ChargeItemList kItems()
{
    return {MakeChargeItem(QStringLiteral("07"), QStringLiteral("车位费"), QStringLiteral("停车费")),
        MakeChargeItem(QStringLiteral("01"), QStringLiteral("物业费"), QStringLiteral("物业")),
        MakeChargeItem(QStringLiteral("08"), QStringLiteral("临停费"), QStringLiteral("临时停车"))};
}

class SplitRatioGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        grid.resize(300, 200);
        grid.setParkingItems(kItems());
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }

    void click(int row, int col) { ClickCell(grid, row, col); }

    void type(const QString& text)
    {
        TypeOver(grid.editor(), text);
        QTest::keyClick(grid.editor(), Qt::Key_Return);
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
        EntryCase{"Empty", QString(), false}, EntryCase{"FiveDecimals", QStringLiteral("33.33333"), true},
        EntryCase{"HundredWithZeros", QStringLiteral("100.000000"), true},
        EntryCase{"OverHundredAtTheFifthDecimal", QStringLiteral("100.00001"), false},
        EntryCase{"BelowZeroAtTheFifthDecimal", QStringLiteral("-0.00001"), false}),
    [](const ::testing::TestParamInfo<EntryCase>& info) { return std::string(info.param.name); });

// A pair typed into row 1 (70 and 30), Enter after each cell: it is taken when the two
// make exactly 100, every decimal counted; otherwise the sum's message shows and the editor
// opens on the developer's cell, both cells keeping what was typed.
struct PairCase {
    const char* name;
    QString developer, property;
    bool taken;
};

void PrintTo(const PairCase& c, std::ostream* out)
{
    *out << c.name;
}

class SplitRatioPairSum : public SplitRatioGridTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(SplitRatioPairSum, EnterTakesAPairMakingExactly100)
{
    const PairCase& c = GetParam();
    click(1, SplitRatioGrid::DeveloperColumn);
    type(c.developer);
    type(c.property);
    EXPECT_EQ(grid.text(1, SplitRatioGrid::DeveloperColumn), c.developer);
    EXPECT_EQ(grid.text(1, SplitRatioGrid::PropertyColumn), c.property);
    QLineEdit* editor = grid.editor();
    if (c.taken) {
        EXPECT_TRUE(messages.boxes.isEmpty());
        EXPECT_FALSE(editor->isVisible());
        return;
    }
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("分成比例总和必须等于100,请重新设置分成比例!")});
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(grid.currentRow(), 1);
    EXPECT_EQ(grid.currentColumn(), SplitRatioGrid::DeveloperColumn);
    EXPECT_EQ(editor->text(), c.developer);
}

INSTANTIATE_TEST_SUITE_P(Pairs, SplitRatioPairSum,
    ::testing::Values(PairCase{"ExactAtTheFifthDecimal", QStringLiteral("50.00005"), QStringLiteral("49.99995"), true},
        PairCase{"ShortAtTheFifthDecimal", QStringLiteral("33.33333"), QStringLiteral("66.66666"), false},
        PairCase{"OnlyRoundsTo100", QStringLiteral("99.99999"), QStringLiteral("0"), false},
        PairCase{"ThirtyDecimals", QStringLiteral("66.666666666666666666666666666667"),
            QStringLiteral("33.333333333333333333333333333333"), true},
        PairCase{"WholeNumbers", QStringLiteral("45"), QStringLiteral("55"), true}),
    [](const ::testing::TestParamInfo<PairCase>& info) { return std::string(info.param.name); });

TEST_F(SplitRatioGridTest, AClickOutsideThePercentagesOpensNothing)
{
    click(1, SplitRatioGrid::NameColumn);
    EXPECT_FALSE(grid.editor()->isVisible());
    click(2, SplitRatioGrid::SerialColumn);
    EXPECT_FALSE(grid.editor()->isVisible());
    click(0, SplitRatioGrid::DeveloperColumn); // the header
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

// Leaving the editor of row 1 otherwise than by Enter: by Tab, Shift+Tab, a click on a button
// of the window or on another cell. The text is committed through Enter's checks (a number
// from 0 to 100; the pair's sum when leaving the property company's cell, unless for the
// developer's cell of the row); a refusal shows its message, opens the editor on the failing
// cell and keeps the leaving from acting.
enum class Leave { Tab, Backtab, ClickButton, ClickCell };

struct LeaveCase {
    const char* name;
    int openColumn; // row 1's cell the editor is opened on by a click
    QString typed;  // typed over its text, without Enter
    Leave leave;
    int toRow, toColumn; // the cell clicked (ClickCell)
    // Afterwards: row 1's cells, the message (none: the text was taken), the cell under the
    // editor (-1: hidden) and its text.
    QString developer, property, message;
    int editorRow, editorColumn;
    QString editorText;
};

void PrintTo(const LeaveCase& c, std::ostream* out)
{
    *out << c.name;
}

constexpr int kDev = SplitRatioGrid::DeveloperColumn;
constexpr int kProp = SplitRatioGrid::PropertyColumn;

// The grid, with rows 1 and 2 at 70 and 30, and a button after it, in an active window.
class SplitRatioLeaving : public ::testing::TestWithParam<LeaveCase> {
protected:
    void SetUp() override
    {
        window.resize(420, 220);
        grid->setGeometry(0, 0, 300, 200);
        button->setGeometry(310, 10, 100, 30);
        QObject::connect(button, &QPushButton::clicked, button, [this] { ++buttonClicks; });
        grid->setParkingItems(kItems());
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QWidget window;
    SplitRatioGrid* grid = new SplitRatioGrid(&window);
    QPushButton* button = new QPushButton(QStringLiteral("下一步"), &window);
    int buttonClicks = 0;
    RecordingMessages messages;
};

TEST_P(SplitRatioLeaving, CommitsThroughEntersChecksOrRefuses)
{
    const LeaveCase& c = GetParam();
    QLineEdit* editor = grid->editor();
    ClickCell(*grid, 1, c.openColumn);
    ASSERT_TRUE(editor->hasFocus());
    TypeOver(editor, c.typed);
    switch (c.leave) {
    case Leave::Tab:
        QTest::keyClick(editor, Qt::Key_Tab);
        break;
    case Leave::Backtab:
        QTest::keyClick(editor, Qt::Key_Backtab, Qt::ShiftModifier);
        break;
    case Leave::ClickButton:
        ClickAndSettle(button);
        break;
    case Leave::ClickCell:
        ClickCell(*grid, c.toRow, c.toColumn);
        break;
    }

    EXPECT_EQ(grid->text(1, kDev), c.developer);
    EXPECT_EQ(grid->text(1, kProp), c.property);
    EXPECT_EQ(grid->text(2, kDev), QStringLiteral("70"));
    EXPECT_EQ(grid->text(2, kProp), QStringLiteral("30"));
    EXPECT_EQ(messages.texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
    const bool taken = c.message.isEmpty();
    if (c.editorRow < 0) {
        EXPECT_FALSE(editor->isVisible());
    } else {
        ASSERT_TRUE(editor->isVisible());
        EXPECT_TRUE(editor->hasFocus());
        EXPECT_EQ(grid->currentRow(), c.editorRow);
        EXPECT_EQ(grid->currentColumn(), c.editorColumn);
        EXPECT_EQ(editor->geometry(), grid->cellRect(c.editorRow, c.editorColumn));
        EXPECT_EQ(editor->text(), c.editorText);
        EXPECT_EQ(editor->selectedText(), c.editorText);
    }
    // Where the leaving went, only when the text was taken.
    if (c.leave == Leave::ClickButton) {
        EXPECT_EQ(buttonClicks, taken ? 1 : 0);
    } else if (c.leave == Leave::Tab && taken) {
        EXPECT_TRUE(button->hasFocus());
    } else if (c.leave == Leave::Backtab && taken) {
        EXPECT_TRUE(grid->hasFocus());
    }
}

const QString kSum = QStringLiteral("分成比例总和必须等于100,请重新设置分成比例!");
const QString kEntry = QStringLiteral("分成比例必须是0到100之间的数字,请重新输入!");

INSTANTIATE_TEST_SUITE_P(Leaves, SplitRatioLeaving,
    ::testing::Values(
        LeaveCase{"TabTakesTheDeveloper", kDev, QStringLiteral("60"), Leave::Tab, 0, 0, QStringLiteral("60"), QStringLiteral("30"), {}, -1, -1, {}},
        LeaveCase{"ShiftTabTakesTheDeveloper", kDev, QStringLiteral("60"), Leave::Backtab, 0, 0, QStringLiteral("60"), QStringLiteral("30"), {}, -1, -1, {}},
        LeaveCase{"TabRefusesLetters", kDev, QStringLiteral("abc"), Leave::Tab, 0, 0, QStringLiteral("70"), QStringLiteral("30"), kEntry, 1, kDev, QStringLiteral("70")},
        LeaveCase{"TabChecksTheSum", kProp, QStringLiteral("50"), Leave::Tab, 0, 0, QStringLiteral("70"), QStringLiteral("50"), kSum, 1, kDev, QStringLiteral("70")},
        LeaveCase{"ButtonTakesABalancedPair", kProp, QStringLiteral("30.0"), Leave::ClickButton, 0, 0, QStringLiteral("70"), QStringLiteral("30.0"), {}, -1, -1, {}},
        LeaveCase{"ButtonTakesTheDeveloper", kDev, QStringLiteral("100"), Leave::ClickButton, 0, 0, QStringLiteral("100"), QStringLiteral("30"), {}, -1, -1, {}},
        LeaveCase{"ButtonRefusesLetters", kDev, QStringLiteral("abc"), Leave::ClickButton, 0, 0, QStringLiteral("70"), QStringLiteral("30"), kEntry, 1, kDev, QStringLiteral("70")},
        LeaveCase{"ButtonRefusesOverHundred", kProp, QStringLiteral("110"), Leave::ClickButton, 0, 0, QStringLiteral("70"), QStringLiteral("30"), kEntry, 1, kProp, QStringLiteral("30")},
        LeaveCase{"ButtonChecksTheSum", kProp, QStringLiteral("40"), Leave::ClickButton, 0, 0, QStringLiteral("70"), QStringLiteral("40"), kSum, 1, kDev, QStringLiteral("70")},
        LeaveCase{"ButtonRefusesASumThatOnlyRoundsTo100", kProp, QStringLiteral("29.99995"), Leave::ClickButton, 0, 0, QStringLiteral("70"), QStringLiteral("29.99995"), kSum, 1, kDev, QStringLiteral("70")},
        LeaveCase{"TabRefusesASumOverAtTheThirtiethDecimal", kProp, QStringLiteral("30.000000000000000000000000000001"), Leave::Tab, 0, 0, QStringLiteral("70"), QStringLiteral("30.000000000000000000000000000001"), kSum, 1, kDev, QStringLiteral("70")},
        LeaveCase{"PartnerCellSkipsTheSum", kProp, QStringLiteral("40"), Leave::ClickCell, 1, kDev, QStringLiteral("70"), QStringLiteral("40"), {}, 1, kDev, QStringLiteral("70")},
        LeaveCase{"PartnerCellTakesTheDeveloper", kDev, QStringLiteral("60"), Leave::ClickCell, 1, kProp, QStringLiteral("60"), QStringLiteral("30"), {}, 1, kProp, QStringLiteral("30")},
        LeaveCase{"PartnerCellRefusesLetters", kProp, QStringLiteral("abc"), Leave::ClickCell, 1, kDev, QStringLiteral("70"), QStringLiteral("30"), kEntry, 1, kProp, QStringLiteral("30")},
        LeaveCase{"OtherRowTakesTheDeveloper", kDev, QStringLiteral("60"), Leave::ClickCell, 2, kProp, QStringLiteral("60"), QStringLiteral("30"), {}, 2, kProp, QStringLiteral("30")},
        LeaveCase{"OtherRowChecksTheSum", kProp, QStringLiteral("40"), Leave::ClickCell, 2, kDev, QStringLiteral("70"), QStringLiteral("40"), kSum, 1, kDev, QStringLiteral("70")},
        LeaveCase{"OtherRowRefusesOverHundred", kDev, QStringLiteral("110"), Leave::ClickCell, 2, kProp, QStringLiteral("70"), QStringLiteral("30"), kEntry, 1, kDev, QStringLiteral("70")},
        LeaveCase{"NameCellTakesABalancedPair", kProp, QStringLiteral("30.0"), Leave::ClickCell, 1, SplitRatioGrid::NameColumn, QStringLiteral("70"), QStringLiteral("30.0"), {}, -1, -1, {}},
        LeaveCase{"SerialCellChecksTheSum", kProp, QStringLiteral("5"), Leave::ClickCell, 2, SplitRatioGrid::SerialColumn, QStringLiteral("70"), QStringLiteral("5"), kSum, 1, kDev, QStringLiteral("70")},
        LeaveCase{"HeaderCellRefusesLetters", kDev, QStringLiteral("abc"), Leave::ClickCell, 0, kProp, QStringLiteral("70"), QStringLiteral("30"), kEntry, 1, kDev, QStringLiteral("70")}),
    [](const ::testing::TestParamInfo<LeaveCase>& info) { return std::string(info.param.name); });

// Enter moves the editor from the developer's cell, opened by a click, to the property
// company's; a text refused there keeps a click back on the developer's cell from opening it.
TEST_F(SplitRatioLeaving, ARefusedClickBackOnTheCellFirstClickedOpensNothing)
{
    QLineEdit* editor = grid->editor();
    ClickCell(*grid, 1, kDev);
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_EQ(grid->currentColumn(), kProp);
    TypeOver(editor, QStringLiteral("abc"));
    ClickCell(*grid, 1, kDev);
    EXPECT_EQ(messages.texts(), QStringList{kEntry});
    EXPECT_EQ(grid->currentColumn(), kProp);
    EXPECT_EQ(editor->text(), QStringLiteral("30"));
    EXPECT_TRUE(editor->hasFocus());

    // The next click acts again.
    ClickCell(*grid, 2, kDev);
    EXPECT_EQ(messages.texts(), QStringList{kEntry});
    EXPECT_EQ(grid->currentRow(), 2);
    EXPECT_EQ(grid->currentColumn(), kDev);
}

// The window going to the background, or a focus the program moves, leaves the editor as
// it is: open over its cell, the text typed kept, the cell unchanged.
TEST_F(SplitRatioLeaving, AFocusChangeNotOfTheUsersLeavesTheEditorOpen)
{
    QLineEdit* editor = grid->editor();
    ClickCell(*grid, 1, kDev);
    TypeOver(editor, QStringLiteral("abc"));
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_TRUE(editor->hasFocus());
    button->setFocus(Qt::OtherFocusReason);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->text(), QStringLiteral("abc"));
    EXPECT_EQ(grid->text(1, kDev), QStringLiteral("70"));
    EXPECT_TRUE(messages.boxes.isEmpty());
}

} // namespace

} // namespace kestrune
