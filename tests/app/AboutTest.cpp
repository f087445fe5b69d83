/*
 * Tests the About window of the main MDI window and the lookup of the system information tool
 * behind its 系统信息 button. FakeSystemInfo replaces the system info port for its lifetime, so the
 * lookup functions and the button see only the registry values, files and search-path entries a
 * test adds, and it logs every search and start. AboutFixture builds an MDIForm1 whose workspace
 * picture file does not exist, opens the About window through its menu entry and works out where a
 * centred sub-window should sit. Tests check the window's texts and size, its placement on each
 * load, its frame beside maximised report windows, closing on Esc and the tool's start or
 * unavailable message.
 */
#include "app/MDIForm1.h"
#include "app/SystemInfoTool.h"
#include "app/WindowOpener.h"
#include "app/frmAbout.h"
#include "support/RecordingMessages.h"
#include "app/QStringPrinter.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace kestrune {

namespace {

// A registry, file system and search path that hold only what a test puts in them.
class FakeSystemInfo final : public SystemInfoPort {
public:
    // Installs itself as the port and keeps the one it replaced; the destructor puts that back, so
    // instances must end in reverse order of creation, which block scope gives.
    FakeSystemInfo() { mPrevious = setSystemInfoPort(this); }
    ~FakeSystemInfo() override { setSystemInfoPort(mPrevious); }

    // Registry entries are keyed by key and value name joined with '|'; a missing entry writes an
    // empty string into *value and returns false.
    bool readMachineText(const QString& key, const QString& valueName, QString* value) override
    {
        const QString k = key + u'|' + valueName;
        *value = registry.value(k);
        return registry.contains(k);
    }
    bool isFile(const QString& path) override { return files.contains(path); }
    // Every program asked for is logged in searched, found or not, which lets tests see where a
    // search stopped; an unknown program yields an empty string.
    QString findOnPath(const QString& program) override
    {
        searched << program;
        return path.value(program);
    }
    // Logs the program and reports startSucceeds, so a failed start can be tested without a real
    // process.
    bool start(const QString& program) override
    {
        started << program;
        return startSucceeds;
    }

    void setRegistry(const QString& key, const QString& valueName, const QString& value)
    {
        registry.insert(key + u'|' + valueName, value);
    }

    QMap<QString, QString> registry;
    QStringList files;
    QMap<QString, QString> path;
    QStringList searched;
    QStringList started;
    bool startSucceeds = true;

private:
    SystemInfoPort* mPrevious = nullptr;
};

// One row of the registry lookup table: which of the two registry values are present, whether the
// tool exists in the shared folder, and the path expected.
struct RegistryCase {
    const char* name;
    const char* msinfoPath;     // nullptr: value missing
    const char* sharedFolder;   // nullptr: value missing
    bool toolInFolder;
    const char* expected;
};

// The lookup takes the recorded MSINFO PATH as it stands; without it, it appends MSINFO32.EXE to
// the Shared Tools Location folder, but only when that file exists; otherwise the result is empty.
TEST(SystemInfoLookup, RegistryChain)
{
    const RegistryCase cases[] = {
        {"path recorded", "C:\\Tools\\msinfo32.exe", "C:\\Shared", true, "C:\\Tools\\msinfo32.exe"},
        {"folder only", nullptr, "C:\\Shared", true, "C:\\Shared\\MSINFO32.EXE"},
        {"folder without the tool", nullptr, "C:\\Shared", false, ""},
        {"neither key", nullptr, nullptr, false, ""},
    };
    for (const RegistryCase& c : cases) {
        // A fresh port per case, so no registry value or file carries over from one case into the
        // next.
        FakeSystemInfo fake;
        if (c.msinfoPath)
            fake.setRegistry(QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"), QStringLiteral("PATH"),
                             QString::fromUtf8(c.msinfoPath));
        if (c.sharedFolder)
            fake.setRegistry(QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location"), QStringLiteral("MSINFO"),
                             QString::fromUtf8(c.sharedFolder));
        if (c.toolInFolder)
            fake.files << QStringLiteral("C:\\Shared\\MSINFO32.EXE");
        EXPECT_EQ(FindSystemInfoToolInRegistry(fake), QString::fromUtf8(c.expected)) << c.name;
    }
}

// With both programs on the path the first wins; with only the second, the log shows programs[0]
// then programs[1], so the search stops at the first hit; with none, every program is searched.
TEST(SystemInfoLookup, SearchPathChainTakesTheFirstFound)
{
    const QStringList programs = SystemInfoPrograms();
    ASSERT_GE(programs.size(), 2);
    {
        FakeSystemInfo fake;
        fake.path.insert(programs[0], QStringLiteral("/usr/bin/") + programs[0]);
        fake.path.insert(programs[1], QStringLiteral("/usr/bin/") + programs[1]);
        EXPECT_EQ(FindSystemInfoToolOnPath(fake), QStringLiteral("/usr/bin/") + programs[0]);
    }
    {
        FakeSystemInfo fake;
        fake.path.insert(programs[1], QStringLiteral("/opt/bin/") + programs[1]);
        EXPECT_EQ(FindSystemInfoToolOnPath(fake), QStringLiteral("/opt/bin/") + programs[1]);
        EXPECT_EQ(fake.searched, programs.mid(0, 2));
    }
    {
        FakeSystemInfo fake;
        EXPECT_EQ(FindSystemInfoToolOnPath(fake), QString());
        EXPECT_EQ(fake.searched, programs);
    }
}

// The About window as the menu opens it, in a main window without a workspace picture.
struct AboutFixture {
    // Declared before form, so the directory outlives the form; MDI.BMP is never created in it,
    // which gives the plain workspace.
    QTemporaryDir dir;
    std::unique_ptr<MDIForm1> form;

    explicit AboutFixture(QSize size = QSize(1200, 800))
    {
        form = std::make_unique<MDIForm1>(dir.filePath(QStringLiteral("MDI.BMP")), nullptr);
        form->resize(size);
        form->show();
    }
    // The form is destroyed explicitly, then deferred deletions are delivered so no window
    // scheduled with deleteLater outlives the fixture into the next test.
    ~AboutFixture()
    {
        form.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Triggering the entry again while the window is open returns the same sub-window; null means
    // nothing is registered under frmAbout.
    QMdiSubWindow* open()
    {
        form->menuEntry(QStringLiteral("关于软件"))->trigger();
        return form->windows().subWindow(QStringLiteral("frmAbout"));
    }
    // Expected top-left of a centred sub-window in the viewport: a 576-wide frame in a 1000-wide
    // viewport gives x = (1000 - 576) / 2 = 212, and the result goes negative when the frame is
    // the larger.
    QPoint centre(const QMdiSubWindow* sub) const
    {
        const QSize space = form->workspace()->viewport()->size();
        return {(space.width() - sub->width()) / 2, (space.height() - sub->height()) / 2};
    }
};

TEST(frmAbout, ShowsVersionAndProductLine)
{
    AboutFixture about;
    QMdiSubWindow* sub = about.open();
    ASSERT_NE(sub, nullptr);
    QWidget* window = sub->widget();
    EXPECT_EQ(sub->windowTitle(), QStringLiteral("关于Vollmark"));
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("Label7"))->text(), QStringLiteral("系统信息设置系统1.0.0"));
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("lblTitle"))->text(), QStringLiteral("Vollmark的一部分"));
    EXPECT_EQ(window->findChild<QPushButton*>(QStringLiteral("cmdOK"))->text(), QStringLiteral("确定"));
    EXPECT_EQ(window->findChild<QPushButton*>(QStringLiteral("cmdSysInfo"))->text(), QStringLiteral("系统信息"));
    EXPECT_EQ(window->size(), QSize(576, 472)); // 8640 × 7080 twips
    EXPECT_FALSE(window->findChild<QLabel*>(QStringLiteral("Picture1"))->pixmap().isNull());
}

// The position is set only when the window loads: moving it and choosing the entry again keeps the
// user's place, and only after 确定 closes and destroys it does the next open centre it again.
TEST(frmAbout, CentredAtEachLoadAndLeftInPlaceWhileOpen)
{
    AboutFixture about;
    QPointer<QMdiSubWindow> sub = about.open();
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->pos(), about.centre(sub));

    sub->move(10, 20);
    EXPECT_EQ(about.open(), sub.data());
    EXPECT_EQ(sub->pos(), QPoint(10, 20));

    sub->widget()->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    // Closing defers the deletion; until it is delivered the QPointer is not yet null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(sub.isNull());
    EXPECT_TRUE(about.form->workspace()->subWindowList().isEmpty());

    QMdiSubWindow* again = about.open();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->pos(), about.centre(again));
}

TEST(frmAbout, LargerThanTheWorkspaceGoesNegative)
{
    // A 400 x 300 main window has a viewport smaller than the About frame, so centring yields
    // negative coordinates rather than being clamped to zero.
    AboutFixture about(QSize(400, 300));
    QMdiSubWindow* sub = about.open();
    ASSERT_NE(sub, nullptr);
    EXPECT_LT(sub->x(), 0);
    EXPECT_LT(sub->y(), 0);
    EXPECT_EQ(sub->pos(), about.centre(sub));
}

// A report window that maximises itself whenever it is active leaves the About window its
// frame, its size and its close box, whichever of the two opens first.
TEST(frmAbout, KeepsItsFrameBesideMaximisedReportWindows)
{
    // Runs both orders, so the About frame must stay unmaximised whether the self-maximising
    // report opens before or after it.
    for (const bool aboutFirst : {false, true}) {
        AboutFixture about;
        about.form->setReportWindows({{.caption = QStringLiteral("预开票汇总表"),
                                       .permissionKey = QStringLiteral("预开票汇总表"),
                                       .create = [] { return new QWidget; },
                                       .maximisedWhenActive = true}});
        if (aboutFirst)
            about.open();
        about.form->menuEntry(QStringLiteral("预开票汇总表"))->trigger();
        QMdiSubWindow* report = about.form->workspace()->activeSubWindow();
        ASSERT_NE(report, nullptr);
        ASSERT_TRUE(report->isMaximized());

        QMdiSubWindow* sub = about.open();
        ASSERT_NE(sub, nullptr);
        EXPECT_EQ(about.form->workspace()->activeSubWindow(), sub);
        EXPECT_FALSE(sub->isMaximized()) << aboutFirst;
        EXPECT_TRUE(sub->windowFlags().testFlag(Qt::WindowTitleHint));
        EXPECT_TRUE(sub->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        // The frame around the window: its title bar above, its borders beside.
        EXPECT_GT(sub->height(), sub->widget()->height());
        EXPECT_GT(sub->width(), sub->widget()->width());
        EXPECT_EQ(sub->widget()->size(), QSize(576, 472));
        // The client area keeps its design size, and the whole frame stays narrower than the
        // viewport.
        EXPECT_LT(sub->width(), about.form->workspace()->viewport()->width());
    }
}

// Opening the About window leaves a maximised report window maximised behind it, whether
// the user maximised it or it maximises itself; Esc closes the About window and the report
// window is as it was.
TEST(frmAbout, LeavesMaximisedWindowsAsTheyAreAndClosesOnEsc)
{
    // Once with a report the user maximised and once with one that maximises itself.
    for (const bool maximisedWhenActive : {false, true}) {
        SCOPED_TRACE(maximisedWhenActive);
        AboutFixture about;
        // The main window must really be active, or focus and the Esc key press would not reach
        // the About window.
        about.form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(about.form.get()));
        about.form->setReportWindows({{.caption = QStringLiteral("停车费明细表"),
                                       .permissionKey = QStringLiteral("停车费明细表"),
                                       .create = [] { return new QWidget; },
                                       .maximisedWhenActive = maximisedWhenActive}});
        about.form->menuEntry(QStringLiteral("停车费明细表"))->trigger();
        QMdiSubWindow* report = about.form->workspace()->activeSubWindow();
        ASSERT_NE(report, nullptr);
        if (!maximisedWhenActive)
            report->showMaximized();
        ASSERT_TRUE(report->isMaximized());

        QMdiSubWindow* sub = about.open();
        ASSERT_NE(sub, nullptr);
        // Lets pending activation events run before the active sub-window and the maximised states
        // are read.
        QCoreApplication::processEvents();
        EXPECT_EQ(about.form->workspace()->activeSubWindow(), sub);
        EXPECT_TRUE(report->isMaximized());
        EXPECT_FALSE(sub->isMaximized());

        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        EXPECT_TRUE(sub->isAncestorOf(focus));
        // Esc goes to whatever widget holds focus inside the About window, as a user's key press
        // would.
        QTest::keyClick(focus, Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(about.form->windows().subWindow(QStringLiteral("frmAbout")), nullptr);
        EXPECT_EQ(about.form->workspace()->activeSubWindow(), report);
        EXPECT_TRUE(report->isMaximized());
    }
}

// Three cases: the tool found and started with no message, found but failing to start, and not
// found; both failures show the same plain message, and the About window stays open in every case.
TEST(frmAbout, SystemInfoStartsTheToolOrSaysItIsUnavailable)
{
    struct Case {
        bool found;
        bool starts;
        bool message;
    };
    for (const Case c : {Case{true, true, false}, Case{true, false, true}, Case{false, false, true}}) {
        AboutFixture about;
        FakeSystemInfo fake;
        fake.startSucceeds = c.starts;
        if (c.found) {
            // The same path is given on the search path and in the registry, so the expected start
            // holds whichever source the lookup uses.
            fake.path.insert(SystemInfoPrograms().last(), QStringLiteral("/usr/bin/tool"));
            fake.setRegistry(QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"), QStringLiteral("PATH"),
                             QStringLiteral("/usr/bin/tool"));
        }
        // Created before the click so the message box is recorded instead of shown.
        RecordingMessages recorder;
        QMdiSubWindow* sub = about.open();
        ASSERT_NE(sub, nullptr);
        sub->widget()->findChild<QPushButton*>(QStringLiteral("cmdSysInfo"))->click();

        EXPECT_EQ(fake.started, c.found ? QStringList{QStringLiteral("/usr/bin/tool")} : QStringList{});
        if (c.message) {
            ASSERT_EQ(recorder.boxes.size(), 1);
            EXPECT_EQ(recorder.boxes[0].title, QStringLiteral("Kestrune"));
            EXPECT_EQ(recorder.boxes[0].text, QStringLiteral("此时系统信息不可用"));
            EXPECT_EQ(recorder.boxes[0].icon, MessagePort::Icon::None);
        } else {
            EXPECT_TRUE(recorder.boxes.isEmpty());
        }
        EXPECT_EQ(about.form->windows().subWindow(QStringLiteral("frmAbout")), sub); // stays open
    }
}

} // namespace

} // namespace kestrune
