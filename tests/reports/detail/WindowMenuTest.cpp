/*
 * Checks that the main window's menu opens each of the three detail report windows, and that
 * choosing an entry again returns the window already open. It also drives the VAT detail window
 * from the menu: extraction, split-ratio checking, and a blank window after 退出. The fixture fills
 * a SQLite database, opens it globally and only then builds and shows MDIForm1. Each test reaches
 * its windows through choose, which triggers the menu action and looks the result up in the form's
 * window registry. RecordingMessages collects the message boxes that the tests assert on.
 */
#include "app/MDIForm1.h"
#include "app/WindowOpener.h"
#include "reports/common/windows/DatePicker.h"
#include "reports/common/windows/ReportGrid.h"
#include "reports/detail/windows/SplitRatioGrid.h"
#include "reports/detail/windows/frm停车费明细表New.h"
#include "reports/detail/windows/frm票据开票明细表New.h"
#include "reports/detail/windows/frm票据预开明细表New.h"
#include "support/RecordingMessages.h"
#include "support/SqliteFixture.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace kestrune {

namespace {

// The main window over a database with department 10 (东区管理处) and one March 2024 bill
// carrying a property fee and a parking fee.
class WindowMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db.insert(QStringLiteral("职能部门new"), {QStringLiteral("职能部门编号")}, {QStringLiteral("10")});
        db.insert(QStringLiteral("设置管理处"), {QStringLiteral("GYD_DH"), QStringLiteral("GYD_Name"), QStringLiteral("对应部门代号")},
                  {QStringLiteral("G1"), QStringLiteral("东区管理处"), QStringLiteral("10")});
        db.insert(QStringLiteral("票据入库单"), {QStringLiteral("入库单编号"), QStringLiteral("票据类型编号")},
                  {QStringLiteral("S1"), QStringLiteral("01")});
        const QStringList itemColumns{QStringLiteral("dh"), QStringLiteral("XM"), QStringLiteral("税率"), QStringLiteral("收费类别")};
        db.insert(QStringLiteral("setupsfxm"), itemColumns, {QStringLiteral("001"), QStringLiteral("物业费"), 0.06, QStringLiteral("物业费")});
        db.insert(QStringLiteral("setupsfxm"), itemColumns, {QStringLiteral("002"), QStringLiteral("车位费"), 0.09, QStringLiteral("停车费")});
        db.insert(QStringLiteral("票据"),
                  {QStringLiteral("票据编号"), QStringLiteral("入库单编号"), QStringLiteral("开票部门编号"), QStringLiteral("开票日期")},
                  {QStringLiteral("B1"), QStringLiteral("S1"), QStringLiteral("10"), QStringLiteral("2024-03-10 10:00:00")});
        for (const QString& code : {QStringLiteral("001"), QStringLiteral("002")}) {
            db.insert(QStringLiteral("票据开票数据"),
                      {QStringLiteral("票据编号"), QStringLiteral("入库单编号"), QStringLiteral("收费项目代号"), QStringLiteral("金额")},
                      {QStringLiteral("B1"), QStringLiteral("S1"), code, 100.0});
        }
        // Opened only after every row is inserted and before the form is constructed, so the form
        // sees the complete data from the start.
        db.openGlobal();
        form = std::make_unique<MDIForm1>(dir.filePath(QStringLiteral("MDI.BMP")), nullptr);
        // An empty callback, so a request to end the program during a test does nothing beyond the
        // form itself.
        form->setEndProgram([] {});
        form->show();
    }
    void TearDown() override
    {
        // The form goes first, then deferred deletes are flushed, so windows scheduled with
        // deleteLater are really destroyed while the database and message recorder members still
        // exist.
        form.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QWidget* choose(const QString& entry)
    {
        QAction* action = form->menuEntry(entry);
        // EXPECT rather than ASSERT: gtest's fatal assertions only work in functions returning
        // void, and this helper returns a pointer.
        EXPECT_NE(action, nullptr) << entry.toStdString();
        if (!action)
            return nullptr;
        action->trigger();
        // Null when the action registered no window under this entry, which makes the
        // dynamic_casts in the tests fail their checks.
        return form->windows().window(entry);
    }

    QTemporaryDir dir;
    SqliteFixture db;
    RecordingMessages messages;
    std::unique_ptr<MDIForm1> form;
};

TEST_F(WindowMenuTest, EachEntryOpensItsDetailWindowOnce)
{
    QWidget* vat = choose(QStringLiteral("增值税开票明细表"));
    EXPECT_NE(dynamic_cast<frm票据开票明细表New*>(vat), nullptr);
    EXPECT_NE(dynamic_cast<frm票据预开明细表New*>(choose(QStringLiteral("增值税预开明细表"))), nullptr);
    EXPECT_NE(dynamic_cast<frm停车费明细表New*>(choose(QStringLiteral("停车费明细表"))), nullptr);
    // The same pointer: an open window is brought back rather than created a second time.
    EXPECT_EQ(choose(QStringLiteral("增值税开票明细表")), vat);
    EXPECT_TRUE(messages.boxes.isEmpty());
}

TEST_F(WindowMenuTest, TheVatWindowFromTheMenuExtractsEditsRatiosAndReopensFresh)
{
    auto* window = dynamic_cast<frm票据开票明细表New*>(choose(QStringLiteral("增值税开票明细表")));
    ASSERT_NE(window, nullptr);
    auto* list = window->findChild<QListWidget*>(QStringLiteral("List1"));
    // Row 0 is the only office, 东区管理处 under department 10, and selecting it puts the office name
    // into the title label.
    list->setCurrentRow(0);
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("Label1_0"))->text(), QStringLiteral("【东区管理处】增值税开票明细表"));
    window->findChild<DatePicker*>(QStringLiteral("DTPicker1_0"))->setDate(QDate(2024, 3, 1));
    window->findChild<DatePicker*>(QStringLiteral("DTPicker1_1"))->setDate(QDate(2024, 3, 31));
    // Command3 extracts March 2024; it enables Command6 and gives the 14-column result grid.
    window->findChild<QPushButton*>(QStringLiteral("Command3"))->click();
    EXPECT_TRUE(window->findChild<QPushButton*>(QStringLiteral("Command6"))->isEnabled());
    EXPECT_EQ(window->findChild<ReportGrid*>(QStringLiteral("MSFlexGrid1"))->columnCount(), 14);

    // The developer's 60 and the property company's 30 do not sum to 100.
    auto* ratios = window->findChild<SplitRatioGrid*>(QStringLiteral("MSFlexGrid2"));
    ASSERT_EQ(ratios->rowCount(), 2);
    QLineEdit* editor = ratios->editor();
    // Opens the editor on row 1, column 2. Each Return commits the text and moves the editor one
    // column right, so 60 lands in column 2 and 30 in column 3. Their sum of 90 raises the one
    // message, and both entries stay.
    ratios->MSFlexGrid2_Click(1, 2);
    editor->setText(QStringLiteral("60"));
    QTest::keyClick(editor, Qt::Key_Return);
    editor->setText(QStringLiteral("30"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("分成比例总和必须等于100,请重新设置分成比例!")});
    EXPECT_EQ(ratios->text(1, 2), QStringLiteral("60"));
    EXPECT_EQ(ratios->text(1, 3), QStringLiteral("30"));

    // 退出 ends the opening; the next choice loads the window anew.
    window->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    // 退出 deletes the window later; flushing the deferred deletes is what removes it from the
    // registry.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(form->windows().window(QStringLiteral("增值税开票明细表")), nullptr);
    // A new instance: default title, no office selected, Command6 disabled, no items or department
    // code, and the ratio grid back to one row from the two shown after extraction.
    auto* fresh = dynamic_cast<frm票据开票明细表New*>(choose(QStringLiteral("增值税开票明细表")));
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->findChild<QLabel*>(QStringLiteral("Label1_0"))->text(), QStringLiteral("增值税开票明细表"));
    EXPECT_TRUE(fresh->findChild<QListWidget*>(QStringLiteral("List1"))->selectedItems().isEmpty());
    EXPECT_FALSE(fresh->findChild<QPushButton*>(QStringLiteral("Command6"))->isEnabled());
    EXPECT_TRUE(fresh->Items().isEmpty());
    EXPECT_TRUE(fresh->DeptCode().isEmpty());
    EXPECT_EQ(fresh->findChild<SplitRatioGrid*>(QStringLiteral("MSFlexGrid2"))->rowCount(), 1);
}

} // namespace

} // namespace kestrune
