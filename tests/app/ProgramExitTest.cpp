#include "tools/gendb/Generator.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kestrune {

namespace {

// How long a start, a wait for a window or an end may take: generous, for the sanitizer
// build on a busy machine.
constexpr int kWaitMs = 60000;

// A private virtual X display. Xvfb chooses a free display number and writes it to its
// standard output once it accepts connections.
class VirtualDisplay {
public:
    VirtualDisplay()
    {
        mServer.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                               QStringLiteral("0"), QStringLiteral("1366x768x24"), QStringLiteral("-nolisten"),
                                               QStringLiteral("tcp")});
        if (!mServer.waitForStarted(kWaitMs))
            return;
        while (!mServer.canReadLine() && mServer.waitForReadyRead(kWaitMs)) {
        }
        const QString number = QString::fromLatin1(mServer.readLine()).trimmed();
        if (!number.isEmpty())
            mName = u':' + number;
    }
    ~VirtualDisplay() { end(); }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // ":<number>"; empty when the server did not start.
    QString name() const { return mName; }
    QString serverOutput() { return QString::fromLocal8Bit(mServer.readAllStandardError()); }

    // Ends the server: its clients' connections break.
    void end()
    {
        if (mServer.state() == QProcess::NotRunning)
            return;
        mServer.terminate();
        if (!mServer.waitForFinished(kWaitMs))
            mServer.kill();
        mServer.waitForFinished(kWaitMs);
    }

private:
    QProcess mServer;
    QString mName;
};

// Waits until a visible window titled `title` is on `display`.
bool windowAppears(const QString& display, const QString& title)
{
    QProcess search;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    search.setProcessEnvironment(environment);
    search.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                                             QStringLiteral("--name"), u'^' + title + u'$'});
    if (!search.waitForFinished(kWaitMs)) {
        search.kill();
        search.waitForFinished(kWaitMs);
        return false;
    }
    return search.exitStatus() == QProcess::NormalExit && search.exitCode() == 0;
}

// The program with settings of its own on a private virtual display.
class ProgramOnADisplay : public ::testing::Test {
protected:
    // Starts the program on settings that name `server` and waits until a window titled
    // `title` shows.
    void start(const QString& server, const QString& title)
    {
        ASSERT_TRUE(mDir.isValid());
        const QString config = mDir.filePath(QStringLiteral("config"));
        {
            QSettings settings(config + QStringLiteral("/Vollmark/Vollmark.conf"), QSettings::IniFormat);
            settings.setValue(QStringLiteral("DBConfig/Svr"), server);
        }
        ASSERT_FALSE(mDisplay.name().isEmpty()) << "Xvfb did not start: " << mDisplay.serverOutput().toStdString();

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        environment.insert(QStringLiteral("DISPLAY"), mDisplay.name());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
        environment.insert(QStringLiteral("HOME"), mDir.path());
        // In the sanitizer build: memory errors and undefined behaviour still end the program
        // with a report (checked below); which of Qt's allocations a process that Qt ends
        // from inside its event loop leaves behind is not what this test is about. Qt's X11
        // platform reads the keyboard map through libxkbcommon-x11, which copies a string of
        // known length with strndup from a buffer without a final NUL: the strict string
        // checks would take that for an overflow.
        environment.insert(QStringLiteral("ASAN_OPTIONS"),
                           environment.value(QStringLiteral("ASAN_OPTIONS"))
                               + QStringLiteral(":detect_leaks=0:strict_string_checks=0"));
        mProgram.setProcessEnvironment(environment);
        mProgram.start(QStringLiteral(KESTRUNE_PROGRAM), {QStringLiteral("-platform"), QStringLiteral("xcb")});
        ASSERT_TRUE(mProgram.waitForStarted(kWaitMs));
        ASSERT_TRUE(windowAppears(mDisplay.name(), title))
            << "no window " << title.toStdString() << ": " << mProgram.readAllStandardError().toStdString();
    }

    // The demo database, written for the test.
    QString demoDatabase()
    {
        const QString database = mDir.filePath(QStringLiteral("demo.sqlite"));
        GeneratorOptions options;
        options.bills = 100;
        QString error;
        EXPECT_TRUE(GenerateDatabase(database, options, &error)) << error.toStdString();
        return database;
    }

    void TearDown() override
    {
        if (mProgram.state() != QProcess::NotRunning) {
            mProgram.kill();
            mProgram.waitForFinished(kWaitMs);
        }
    }

    // Waits for the program's end: it ends by itself, without a signal or a sanitizer's
    // report.
    void expectNormalEnd()
    {
        ASSERT_TRUE(mProgram.waitForFinished(kWaitMs)) << "the program did not end";
        const QString output = QString::fromLocal8Bit(mProgram.readAllStandardError());
        EXPECT_EQ(mProgram.exitStatus(), QProcess::NormalExit) << "ended by a signal:\n" << output.toStdString();
        EXPECT_FALSE(output.contains(QStringLiteral("Sanitizer")) || output.contains(QStringLiteral("runtime error")))
            << output.toStdString();
    }

    QTemporaryDir mDir;
    VirtualDisplay mDisplay;
    QProcess mProgram;
};

// The display goes away under the open connection (the X server ends, a remote session
// drops): Qt ends the process from inside its event loop.
TEST_F(ProgramOnADisplay, EndsWithoutASignalWhenTheDisplayGoesAway)
{
    ASSERT_NO_FATAL_FAILURE(start(QStringLiteral("sqlite:") + demoDatabase(), QStringLiteral("Kestrune")));
    mDisplay.end();
    expectNormalEnd();
}

// The same while the start-up's failure box waits for the user, with no connection open.
TEST_F(ProgramOnADisplay, EndsWithoutASignalWhenTheDisplayGoesAwayDuringAFailedStart)
{
    ASSERT_NO_FATAL_FAILURE(start(QStringLiteral("sqlite:") + mDir.filePath(QStringLiteral("missing.sqlite")), QStringLiteral("信息文本")));
    mDisplay.end();
    expectNormalEnd();
}

} // namespace

} // namespace kestrune
