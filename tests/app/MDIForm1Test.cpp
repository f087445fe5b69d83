/*
 * Tests MDIForm1, the main window: its menu bar, the report windows its 统计报表 menu opens in the MDI
 * workspace, the exit paths, the workspace picture and the banner. MainWindow builds a form on a
 * picture file, by default one that does not exist, counts program ends through setEndProgram
 * instead of ending, and destroys the form and its deferred deletions with the fixture. Entries
 * given to setReportWindows make up the report menu; DummyWindows supplies entries whose windows
 * are line edits, so a test can tell a reused window, by its text, from a new one, by the load
 * count. RecordingMessages captures message boxes and supplies answers to questions.
 */
#include "app/MDIForm1.h"
#include "app/WindowOpener.h"
#include "support/RecordingMessages.h"
#include "support/SqliteFixture.h"
#include "app/QStringPrinter.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace kestrune {

namespace {

// Windows closed through deleteLater only go once deferred deletions are delivered; tests call
// this before checking that a window is gone.
void processDeletions()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A main window without a workspace picture whose program end is counted, not performed.
struct MainWindow {
    QTemporaryDir dir;
    std::unique_ptr<MDIForm1> form;
    int ended = 0;

    // An empty pictureFile means MDI.BMP in the empty temporary directory, so no picture exists
    // and the workspace stays plain.
    explicit MainWindow(const QString& pictureFile = {})
    {
        form = std::make_unique<MDIForm1>(pictureFile.isEmpty() ? dir.filePath(QStringLiteral("MDI.BMP")) : pictureFile,
                                          nullptr);
        // The form calls this instead of ending the program, so exits can be counted and the test
        // process goes on.
        form->setEndProgram([this] { ++ended; });
        form->show();
    }
    ~MainWindow()
    {
        form.reset();
        processDeletions();
    }

    // ASSERT_NE is usable here only because the function returns void; a missing entry fails the
    // test and skips the trigger.
    void choose(const QString& entry)
    {
        QAction* action = form->menuEntry(entry);
        ASSERT_NE(action, nullptr) << entry.toStdString();
        action->trigger();
    }
    QList<QMdiSubWindow*> children() const { return form->workspace()->subWindowList(); }
};

TEST(MDIForm1, MenuBarHasTheEntriesInOrder)
{
    MainWindow main;
    // "-" in this table marks a separator entry.
    const QList<QPair<QString, QStringList>> expected = {
        {QStringLiteral("统计报表"),
         {QStringLiteral("停车费明细表"), QStringLiteral("增值税开票明细表"), QStringLiteral("增值税预开明细表"),
          QStringLiteral("开票票据核对表"), QStringLiteral("增值税开票统计汇总表"), QStringLiteral("-"),
          QStringLiteral("预开票汇总表")}},
        {QStringLiteral("退出系统"), {QStringLiteral("退出")}},
        {QStringLiteral("关于"), {QStringLiteral("关于软件"), QStringLiteral("联系我们")}},
    };
    EXPECT_EQ(main.form->windowTitle(), QStringLiteral("Kestrune"));
    const QList<QAction*> menus = main.form->menuBar()->actions();
    ASSERT_EQ(menus.size(), expected.size());
    for (int m = 0; m < menus.size(); ++m) {
        EXPECT_EQ(menus[m]->text(), expected[m].first);
        EXPECT_EQ(menus[m]->objectName(), expected[m].first);
        ASSERT_NE(menus[m]->menu(), nullptr);
        const QList<QAction*> entries = menus[m]->menu()->actions();
        ASSERT_EQ(entries.size(), expected[m].second.size()) << m;
        for (int e = 0; e < entries.size(); ++e) {
            const QString& name = expected[m].second[e];
            if (name == QStringLiteral("-")) {
                EXPECT_TRUE(entries[e]->isSeparator()) << e;
                continue;
            }
            EXPECT_FALSE(entries[e]->isSeparator());
            EXPECT_EQ(entries[e]->text(), name);
            EXPECT_EQ(entries[e]->objectName(), name);
            EXPECT_TRUE(entries[e]->isEnabled());
            // No caption carries an '&' mnemonic marker.
            EXPECT_FALSE(entries[e]->text().contains(u'&'));
        }
    }
}

// A report window stand-in: a line edit holds its state, the counter its load steps.
struct DummyWindows {
    int loads = 0;
    // Each created window is a QLineEdit titled 报表 plus the running load count, so the first is
    // 报表1; text a test sets survives only if the same window is reused.
    QList<ReportWindowEntry> table(const QString& entry, bool maximised = false)
    {
        return {{.caption = entry,
                 .permissionKey = entry,
                 .create =
                     [this] {
                         ++loads;
                         auto* w = new QLineEdit;
                         w->setWindowTitle(QStringLiteral("报表%1").arg(loads));
                         return w;
                     },
                 .maximisedWhenActive = maximised}};
    }
};

// Choosing an open report again creates nothing: the load count stays 1, the same widget keeps its
// text and title, and its frame becomes active.
TEST(MDIForm1, ReportWindowExistsOnceAndKeepsItsState)
{
    MainWindow main;
    DummyWindows dummy;
    main.form->setReportWindows(dummy.table(QStringLiteral("增值税开票明细表")));

    main.choose(QStringLiteral("增值税开票明细表"));
    ASSERT_EQ(main.children().size(), 1);
    QPointer<QLineEdit> first = qobject_cast<QLineEdit*>(main.children().first()->widget());
    ASSERT_TRUE(first);
    first->setText(QStringLiteral("已选部门"));

    main.choose(QStringLiteral("增值税开票明细表"));
    EXPECT_EQ(dummy.loads, 1);
    ASSERT_EQ(main.children().size(), 1);
    EXPECT_EQ(main.children().first()->widget(), first.data());
    EXPECT_EQ(first->text(), QStringLiteral("已选部门"));
    EXPECT_EQ(main.form->workspace()->activeSubWindow(), main.children().first());
    EXPECT_EQ(main.children().first()->windowTitle(), QStringLiteral("报表1"));
}

TEST(MDIForm1, ClosedReportWindowIsLoadedAnew)
{
    // A report window's 退出 closes the window itself; the close box closes its frame.
    const QList<QPair<const char*, std::function<void(QMdiSubWindow*)>>> ways = {
        {"window closes itself", [](QMdiSubWindow* frame) { frame->widget()->close(); }},
        {"frame's close box", [](QMdiSubWindow* frame) { frame->close(); }},
    };
    // Both ways must remove the frame as well as the window, so the next choice loads a fresh,
    // empty, visible window.
    for (const auto& [way, closeIt] : ways) {
        MainWindow main;
        DummyWindows dummy;
        main.form->setReportWindows(dummy.table(QStringLiteral("停车费明细表")));

        main.choose(QStringLiteral("停车费明细表"));
        QPointer<QMdiSubWindow> frame = main.children().value(0);
        ASSERT_TRUE(frame) << way;
        QPointer<QWidget> window = frame->widget();
        qobject_cast<QLineEdit*>(window.data())->setText(QStringLiteral("旧"));

        closeIt(frame);
        // The deletions are deferred, so they are delivered before checking that both pointers are
        // null.
        processDeletions();
        EXPECT_TRUE(frame.isNull()) << way << ": the frame stayed behind";
        EXPECT_TRUE(window.isNull()) << way;
        EXPECT_TRUE(main.children().isEmpty()) << way;

        main.choose(QStringLiteral("停车费明细表"));
        EXPECT_EQ(dummy.loads, 2) << way;
        ASSERT_EQ(main.children().size(), 1) << way;
        auto* fresh = qobject_cast<QLineEdit*>(main.children().first()->widget());
        ASSERT_NE(fresh, nullptr) << way;
        EXPECT_EQ(fresh->text(), QString()) << way;
        EXPECT_TRUE(fresh->isVisible()) << way;
    }
}

// Shading or minimising a frame is not taken for closing it; choosing the entry afterwards
// restores the same frame instead of loading a new one.
TEST(MDIForm1, MinimisedOrShadedReportWindowStaysOpen)
{
    MainWindow main;
    DummyWindows dummy;
    main.form->setReportWindows(dummy.table(QStringLiteral("增值税预开明细表")));
    main.choose(QStringLiteral("增值税预开明细表"));
    QPointer<QMdiSubWindow> frame = main.children().value(0);
    ASSERT_TRUE(frame);
    frame->showShaded();
    processDeletions();
    ASSERT_TRUE(frame);
    frame->showNormal();
    frame->showMinimized();
    processDeletions();
    ASSERT_TRUE(frame);

    main.choose(QStringLiteral("增值税预开明细表"));
    EXPECT_EQ(dummy.loads, 1);
    EXPECT_FALSE(frame->isMinimized());
    EXPECT_TRUE(frame->widget()->isVisible());
}

// The size the factory gives the window, 700 x 400, is kept as the client size inside its frame.
TEST(MDIForm1, ReportWindowKeepsItsDesignSize)
{
    MainWindow main;
    main.form->setReportWindows({{.caption = QStringLiteral("增值税开票明细表"),
                                  .permissionKey = QStringLiteral("增值税开票明细表"),
                                  .create = [] {
                                      auto* w = new QWidget;
                                      w->resize(700, 400);
                                      return w;
                                  }}});
    main.choose(QStringLiteral("增值税开票明细表"));
    ASSERT_EQ(main.children().size(), 1);
    EXPECT_EQ(main.children().first()->widget()->size(), QSize(700, 400));
}

// The menu 统计报表 is the list of entries: captions, object names, the separator and the
// window each entry opens all come from it.
TEST(MDIForm1, ReportMenuIsBuiltFromItsEntries)
{
    MainWindow main;
    int firstLoads = 0;
    int secondLoads = 0;
    const QList<ReportWindowEntry> entries = {
        {.caption = QStringLiteral("甲表"),
         .permissionKey = QStringLiteral("甲"),
         .create = [&firstLoads] { ++firstLoads; return new QWidget; }},
        {.caption = QStringLiteral("乙表"),
         .permissionKey = QStringLiteral("乙"),
         .separatorBefore = true,
         .create = [&secondLoads] { ++secondLoads; return new QWidget; }},
    };
    // An empty string from setReportWindows means the entries were accepted.
    ASSERT_EQ(main.form->setReportWindows(entries), QString());

    const QList<QAction*> items = main.form->menuEntry(QStringLiteral("统计报表"))->menu()->actions();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0]->text(), QStringLiteral("甲表"));
    // The caption becomes the entry's text and the permission key its object name, which menuEntry
    // looks up, as the choice of 乙 below shows.
    EXPECT_EQ(items[0]->objectName(), QStringLiteral("甲"));
    EXPECT_TRUE(items[1]->isSeparator());
    EXPECT_EQ(items[2]->text(), QStringLiteral("乙表"));
    EXPECT_EQ(items[2]->objectName(), QStringLiteral("乙"));
    // The new list replaces the menu: the entry added at construction is gone.
    EXPECT_EQ(main.form->menuEntry(QStringLiteral("停车费明细表")), nullptr);

    // Windows are created only on their first choice, and each entry calls its own factory.
    main.choose(QStringLiteral("乙"));
    EXPECT_EQ(secondLoads, 1);
    EXPECT_EQ(firstLoads, 0);
    // windows() finds an open report window by its permission key.
    EXPECT_NE(main.form->windows().window(QStringLiteral("乙")), nullptr);
    main.choose(QStringLiteral("甲"));
    EXPECT_EQ(firstLoads, 1);
    EXPECT_EQ(main.children().size(), 2);
}

// An entry that could not open a window is refused with the fault: the menu keeps the
// entries it had and each still opens its window.
TEST(MDIForm1, ReportEntriesWithAFaultAreRefused)
{
    MainWindow main;
    DummyWindows dummy;
    ASSERT_EQ(main.form->setReportWindows(dummy.table(QStringLiteral("停车费明细表"))), QString());
    const WindowFactory window = [] { return new QWidget; };
    const auto entry = [&window](const QString& caption, const QString& key) {
        return ReportWindowEntry{.caption = caption, .permissionKey = key, .create = window};
    };
    // An entry with a null factory, which setReportWindows must refuse.
    ReportWindowEntry withoutWindow = entry(QStringLiteral("预开票汇总表"), QStringLiteral("预开票汇总表"));
    withoutWindow.create = nullptr;
    // Each case pairs a list with its fault text: no window, a permission key used twice (named by
    // the key although the captions differ), an empty caption at 1-based position 2, and an empty
    // permission key at position 1, reported as the same missing name.
    const QList<std::pair<QList<ReportWindowEntry>, QString>> cases = {
        {{entry(QStringLiteral("停车费明细表"), QStringLiteral("停车费明细表")), withoutWindow},
         QStringLiteral("报表菜单项“预开票汇总表”没有报表窗口。")},
        {{entry(QStringLiteral("停车费明细表"), QStringLiteral("停车费明细表")),
          entry(QStringLiteral("停车费明细"), QStringLiteral("停车费明细表"))},
         QStringLiteral("报表菜单项“停车费明细表”出现了不止一次。")},
        {{entry(QStringLiteral("停车费明细表"), QStringLiteral("停车费明细表")), entry(QString(), QStringLiteral("甲"))},
         QStringLiteral("报表菜单的第2项没有名称。")},
        {{entry(QStringLiteral("停车费明细表"), QString())}, QStringLiteral("报表菜单的第1项没有名称。")},
    };
    for (const auto& [entries, fault] : cases) {
        SCOPED_TRACE(fault.toStdString());
        EXPECT_EQ(main.form->setReportWindows(entries), fault);
        // After each refusal the menu still holds only the 停车费明细表 entry accepted first.
        const QList<QAction*> items = main.form->menuEntry(QStringLiteral("统计报表"))->menu()->actions();
        ASSERT_EQ(items.size(), 1);
        EXPECT_EQ(items[0]->objectName(), QStringLiteral("停车费明细表"));
    }

    // The accepted entry still opens its window, 联系我们 raises no message box, and nothing ends the
    // program.
    RecordingMessages recorder;
    main.choose(QStringLiteral("停车费明细表"));
    main.choose(QStringLiteral("联系我们"));
    EXPECT_EQ(dummy.loads, 1);
    EXPECT_EQ(main.children().size(), 1);
    EXPECT_TRUE(recorder.boxes.isEmpty());
    EXPECT_EQ(main.ended, 0);
}

TEST(MDIForm1, SeveralWindowsOpenAndTheChosenComesToTheFront)
{
    MainWindow main;
    DummyWindows dummy;
    QList<ReportWindowEntry> table = dummy.table(QStringLiteral("停车费明细表"));
    table += dummy.table(QStringLiteral("增值税开票明细表"));
    main.form->setReportWindows(table);

    main.choose(QStringLiteral("停车费明细表"));
    QMdiSubWindow* parking = main.form->workspace()->activeSubWindow();
    main.choose(QStringLiteral("增值税开票明细表"));
    QMdiSubWindow* vat = main.form->workspace()->activeSubWindow();
    ASSERT_NE(parking, vat);
    EXPECT_EQ(main.children().size(), 2);

    main.choose(QStringLiteral("停车费明细表"));
    EXPECT_EQ(main.form->workspace()->activeSubWindow(), parking);
    // The last window in stacking order is the topmost, so choosing 停车费明细表 again raised the
    // existing frame without a third load.
    EXPECT_EQ(main.form->workspace()->subWindowList(QMdiArea::StackingOrder).last(), parking);
    EXPECT_EQ(dummy.loads, 2);
}

// An entry marked maximisedWhenActive is maximised each time it becomes active, by the menu or by
// setActiveSubWindow, but is left normal while another window is active.
TEST(MDIForm1, SummaryWindowsMaximiseWheneverActive)
{
    MainWindow main;
    DummyWindows dummy;
    QList<ReportWindowEntry> table = dummy.table(QStringLiteral("预开票汇总表"), true);
    table += dummy.table(QStringLiteral("停车费明细表"));
    main.form->setReportWindows(table);

    main.choose(QStringLiteral("预开票汇总表"));
    QMdiSubWindow* summary = main.form->workspace()->activeSubWindow();
    ASSERT_NE(summary, nullptr);
    EXPECT_TRUE(summary->isMaximized());

    summary->showNormal();
    main.choose(QStringLiteral("停车费明细表"));
    EXPECT_FALSE(summary->isMaximized());
    main.form->workspace()->setActiveSubWindow(summary);
    EXPECT_TRUE(summary->isMaximized());

    summary->showNormal();
    main.choose(QStringLiteral("预开票汇总表"));
    EXPECT_TRUE(summary->isMaximized());
}

TEST(MDIForm1, CloseAsksAndNoKeepsTheProgram)
{
    MainWindow main;
    RecordingMessages recorder;
    // The queued answer false replies No to the confirmation, so close() is refused and no end is
    // counted.
    recorder.answers = {false};
    EXPECT_FALSE(main.form->close());
    EXPECT_TRUE(main.form->isVisible());
    EXPECT_EQ(main.ended, 0);
    ASSERT_EQ(recorder.boxes.size(), 1);
    EXPECT_TRUE(recorder.boxes[0].question);
    EXPECT_EQ(recorder.boxes[0].title, QStringLiteral("Kestrune"));
    EXPECT_EQ(recorder.boxes[0].text, QStringLiteral("确认要退出系统吗？"));
    EXPECT_EQ(recorder.boxes[0].icon, MessagePort::Icon::Information);
}

TEST(MDIForm1, CloseAnsweredYesEndsTheProgram)
{
    MainWindow main;
    RecordingMessages recorder;
    recorder.answers = {true};
    // Yes lets close() succeed and the end callback run once, after the single question.
    EXPECT_TRUE(main.form->close());
    EXPECT_EQ(main.ended, 1);
    EXPECT_EQ(recorder.boxes.size(), 1);
}

// The 退出 entry ends through the same callback but asks nothing.
TEST(MDIForm1, ExitEntryEndsWithoutAQuestion)
{
    MainWindow main;
    RecordingMessages recorder;
    main.choose(QStringLiteral("退出"));
    EXPECT_EQ(main.ended, 1);
    EXPECT_TRUE(recorder.boxes.isEmpty());
}

TEST(MDIForm1, MissingWorkspacePictureLeavesAPlainWorkspace)
{
    RecordingMessages recorder;
    QTemporaryDir dir;
    const QString garbage = dir.filePath(QStringLiteral("MDI.BMP"));
    {
        QFile file(garbage);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a bitmap");
    }
    // A path in a missing folder and a file that is not a bitmap both leave a solid background
    // with no texture and no message.
    for (const QString& file : {dir.filePath(QStringLiteral("missing/MDI.BMP")), garbage}) {
        MainWindow main(file);
        const QBrush background = main.form->workspace()->background();
        EXPECT_EQ(background.style(), Qt::SolidPattern) << file.toStdString();
        EXPECT_TRUE(background.textureImage().isNull());
    }
    EXPECT_TRUE(recorder.boxes.isEmpty());
}

TEST(MDIForm1, WorkspacePictureIsStretchedOverTheWorkspace)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("MDI.BMP"));
    // Two pixels, left red and right blue, so a stretched copy is red on its left half and blue on
    // its right.
    QImage picture(2, 1, QImage::Format_RGB32); // left red, right blue
    picture.setPixel(0, 0, qRgb(255, 0, 0));
    picture.setPixel(1, 0, qRgb(0, 0, 255));
    ASSERT_TRUE(picture.save(file, "BMP"));

    MainWindow main(file);
    for (const QSize size : {QSize(900, 600), QSize(1300, 900)}) {
        main.form->resize(size);
        const QSize workspace = main.form->workspace()->viewport()->size();
        const QImage shown = main.form->workspace()->background().textureImage();
        ASSERT_EQ(shown.size(), workspace);
        // Sampled two pixels in from opposite corners, well inside each colour half, so blending
        // where the halves meet does not matter; repeating at a second size shows the texture
        // follows the viewport.
        const QColor left = shown.pixelColor(2, workspace.height() - 1);
        const QColor right = shown.pixelColor(workspace.width() - 3, 0);
        EXPECT_GT(left.red(), 200);
        EXPECT_LT(left.blue(), 50);
        EXPECT_GT(right.blue(), 200);
        EXPECT_LT(right.red(), 50);
    }
}

// The picture file is read again on resize: a replaced file shows its new colour, a removed file
// gives the plain workspace, and a restored one shows once more.
TEST(MDIForm1, AReplacedWorkspacePictureShowsAtTheNextResize)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("MDI.BMP"));
    const auto save = [&file](int width, QRgb colour) {
        QImage picture(width, 1, QImage::Format_RGB32);
        picture.fill(colour);
        return picture.save(file, "BMP");
    };
    const auto centre = [](const MainWindow& main) {
        const QImage shown = main.form->workspace()->background().textureImage();
        // The centre pixel of the texture, or an invalid colour when there is no texture.
        return shown.isNull() ? QColor() : shown.pixelColor(shown.width() / 2, shown.height() / 2);
    };
    ASSERT_TRUE(save(2, qRgb(255, 0, 0)));
    MainWindow main(file);
    main.form->resize(1000, 700);
    EXPECT_EQ(centre(main), QColor(255, 0, 0));

    ASSERT_TRUE(save(3, qRgb(0, 0, 255)));
    main.form->resize(1100, 700);
    EXPECT_EQ(centre(main), QColor(0, 0, 255));

    // Gone: a plain workspace, and the picture shows again once the file is back.
    ASSERT_TRUE(QFile::remove(file));
    main.form->resize(1000, 700);
    EXPECT_EQ(main.form->workspace()->background().style(), Qt::SolidPattern);
    EXPECT_TRUE(main.form->workspace()->background().textureImage().isNull());
    ASSERT_TRUE(save(2, qRgb(0, 255, 0)));
    main.form->resize(1100, 700);
    EXPECT_EQ(centre(main), QColor(0, 255, 0));
}

// Report windows open wholly inside the workspace: at their design size where that fits,
// otherwise fitted to the workspace, at the main window's first size and in smaller ones.
TEST(MDIForm1, ReportWindowsOpenWhollyInsideTheWorkspace)
{
    // Real report windows are opened here, so a SQLite database is opened for them and messages
    // are recorded instead of shown.
    SqliteFixture db;
    db.openGlobal();
    RecordingMessages recorder;
    // Design client areas at 96 DPI (15 twips to a pixel).
    const QList<QPair<QString, QSize>> windows = {
        {QStringLiteral("增值税开票明细表"), QSize(1208, 730)}, // 18120 x 10950 twips
        {QStringLiteral("停车费明细表"), QSize(1016, 730)},     // 15240 x 10950
        {QStringLiteral("开票票据核对表"), QSize(1016, 612)},   // 15240 x 9180
    };
    // The main window's first size, a smaller one and a larger one.
    for (const QSize size : {QSize(1280, 800), QSize(950, 600), QSize(1700, 1100)}) {
        MainWindow main;
        main.form->resize(size);
        // Lets the resize settle before the viewport size is read.
        QCoreApplication::processEvents();
        const QRect space(QPoint(0, 0), main.form->workspace()->viewport()->size());
        for (const auto& [entry, design] : windows) {
            main.choose(entry);
            QMdiSubWindow* frame = main.form->workspace()->activeSubWindow();
            ASSERT_NE(frame, nullptr) << entry.toStdString();
            // The design sizes in the table hold only at 96 DPI.
            ASSERT_EQ(frame->widget()->logicalDpiX(), 96);
            EXPECT_TRUE(space.contains(frame->geometry())) << entry.toStdString() << " in " << size.width() << "x" << size.height();
            const QSize decoration = frame->size() - frame->widget()->size();
            // Expected frame size is the design client area plus the frame's own decoration, cut
            // to the viewport: in the 950 x 600 main window the 1208-wide window cannot fit, so
            // its frame's width equals the viewport's.
            EXPECT_EQ(frame->size(), (design + decoration).boundedTo(space.size()))
                << entry.toStdString() << " in " << size.width() << "x" << size.height();
        }
        // However small the frame is made, its window keeps its narrowest width.
        for (QMdiSubWindow* frame : main.children()) {
            frame->resize(200, 300);
            EXPECT_GE(frame->widget()->width(), frame->widget()->minimumWidth()) << frame->windowTitle().toStdString();
            EXPECT_GT(frame->widget()->minimumWidth(), 700);
        }
    }
}

TEST(MDIForm1, BannerSpansTheWorkspaceWidth)
{
    MainWindow main;
    // The banner is found by its object name, Picture1.
    auto* banner = main.form->findChild<QWidget*>(QStringLiteral("Picture1"));
    ASSERT_NE(banner, nullptr);
    main.form->resize(1000, 700);
    EXPECT_EQ(banner->width(), main.form->workspace()->width());
    // QRect::bottom() is the last row inside, so bottom + 1 equal to the workspace's top means the
    // banner sits directly above it with no gap or overlap.
    EXPECT_EQ(banner->geometry().bottom() + 1, main.form->workspace()->geometry().top());
}

} // namespace

} // namespace kestrune
