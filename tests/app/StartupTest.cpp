/*
 * Tests the program's start: reading section DBConfig from an INI store, opening an SQLite or SQL
 * Server connection, checking the report windows and tables, and the message boxes shown when a
 * step fails. The fixture gives each test its own INI file in a temporary folder. One demo SQLite
 * database is generated once for the whole suite, in a folder whose name holds a comma.
 * RecordingMessages captures every box so its title and text can be compared exactly. After each
 * test the global connection is closed and all top-level windows are hidden, so one test's start
 * does not carry into the next.
 */
#include "app/MDIForm1.h"
#include "app/Startup.h"
#include "support/FakeTdsServer.h"
#include "support/RecordingMessages.h"
#include "tools/gendb/Generator.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <memory>
#include <utility>

namespace kestrune {

namespace {

// Tells whether any top-level widget is shown. A failed start must leave this false, which only
// holds because TearDown hides the main window a successful start showed in an earlier test.
bool anyWindowVisible()
{
    for (const QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible())
            return true;
    }
    return false;
}

// Each test reads its settings from an INI file of its own, never from the user's store.
class StartupTest : public ::testing::Test {
protected:
    // Runs once for the suite. sDir owns the folder, so the demo file lives until
    // TearDownTestSuite resets it. If generating the 300 bills fails, the ASSERT stops the setup
    // and prints the generator's error.
    static void SetUpTestSuite()
    {
        sDir = std::make_unique<QTemporaryDir>();
        // A folder name with a comma: an INI store splits such an unquoted value.
        ASSERT_TRUE(QDir(sDir->path()).mkdir(QStringLiteral("演示,数据")));
        // The comma in this path reaches every test that stores the path in an INI value, where an
        // unquoted comma would split it.
        sDemoPath = sDir->filePath(QStringLiteral("演示,数据/demo.sqlite"));
        GeneratorOptions options;
        options.bills = 300;
        QString error;
        // A failed ASSERT here leaves sDemoPath naming no database, and the tests that open it
        // then fail on their own checks.
        ASSERT_TRUE(GenerateDatabase(sDemoPath, options, &error)) << error.toStdString();
    }
    static void TearDownTestSuite() { sDir.reset(); }

    // gConnection is global. Left open, the next test's isOpen checks and its call to Main would
    // start from this test's connection.
    void TearDown() override
    {
        gConnection.close();
        for (QWidget* w : QApplication::topLevelWidgets())
            w->hide();
    }

    // A store holding the given keys of section "DBConfig".
    QSettings& store(const QList<std::pair<QString, QString>>& values)
    {
        // Every call opens the same Vollmark.ini in the test's folder. setValue only adds or
        // replaces the keys given, so keys written by an earlier call in the same test stay in the
        // file.
        mStore = std::make_unique<QSettings>(mDir.filePath(QStringLiteral("Vollmark.ini")), QSettings::IniFormat);
        mStore->beginGroup(QStringLiteral("DBConfig"));
        for (const auto& [key, value] : values)
            mStore->setValue(key, value);
        mStore->endGroup();
        // sync writes the keys to disk, so mStore->fileName() names a file that exists and holds
        // them.
        mStore->sync();
        return *mStore;
    }
    // A store read from INI text as a person would write it.
    QSettings& storeFromText(const QByteArray& text)
    {
        // Writes raw bytes rather than calling setValue, so the test picks the quoting and
        // backslashes that the INI parser must read. setValue would choose its own quoting.
        const QString path = mDir.filePath(QStringLiteral("hand.ini"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.close();
        // Opened only after the file is closed, so QSettings reads the whole text that was
        // written.
        mStore = std::make_unique<QSettings>(path, QSettings::IniFormat);
        return *mStore;
    }

    static std::unique_ptr<QTemporaryDir> sDir;
    static QString sDemoPath;
    QTemporaryDir mDir;
    std::unique_ptr<QSettings> mStore;
};
std::unique_ptr<QTemporaryDir> StartupTest::sDir;
QString StartupTest::sDemoPath;

// A report menu entry that could not open its window stops the start with the fault; the
// program's own entries pass.
TEST_F(StartupTest, AReportEntryWithoutAWindowStopsTheStart)
{
    RecordingMessages recorded;
    // The program's own list must pass without a single box, so every shipped entry has a window
    // to create.
    EXPECT_TRUE(CheckReportWindows(reportWindows()));
    EXPECT_TRUE(recorded.boxes.isEmpty());

    // An entry with a caption and permission key but a null create function, the one case
    // CheckReportWindows must refuse.
    const QList<ReportWindowEntry> withoutWindow = {
        {.caption = QStringLiteral("停车费明细表"), .permissionKey = QStringLiteral("停车费明细表"), .create = nullptr}};
    EXPECT_FALSE(CheckReportWindows(withoutWindow));
    ASSERT_EQ(recorded.boxes.size(), 1);
    EXPECT_EQ(recorded.boxes[0].title, QStringLiteral("Kestrune"));
    EXPECT_EQ(recorded.boxes[0].text, QStringLiteral("报表菜单项“停车费明细表”没有报表窗口。\n程序无法启动。"));
    EXPECT_FALSE(recorded.boxes[0].question);
    // The refusal comes before any window is shown.
    EXPECT_FALSE(anyWindowVisible());
}

TEST_F(StartupTest, EmptySettingsShowTheTwoBoxesInOrderAndNoWindow)
{
    RecordingMessages recorded;
    // An empty store has no Svr key. Main returns false after two boxes, the cause first and the
    // general connection-failed box second.
    EXPECT_FALSE(Main(store({})));
    ASSERT_EQ(recorded.boxes.size(), 2);
    EXPECT_EQ(recorded.boxes[0].title, QStringLiteral("信息文本"));
    EXPECT_TRUE(recorded.boxes[0].text.startsWith(QStringLiteral("错误信息：")));
    // The cause, and the settings file to put the server's name in.
    EXPECT_EQ(recorded.boxes[0].text,
              QStringLiteral("错误信息：设置中没有数据库服务器名（Svr）。设置文件：") + QDir::toNativeSeparators(mStore->fileName()));
    // The box must name an absolute path, so the user can find the file to edit.
    EXPECT_TRUE(QFileInfo(mStore->fileName()).isAbsolute());
    EXPECT_EQ(recorded.boxes[1].title, QStringLiteral("连接提示"));
    EXPECT_EQ(recorded.boxes[1].text, QStringLiteral("数据库连接失败!"));
    EXPECT_FALSE(recorded.boxes[0].question || recorded.boxes[1].question);
    EXPECT_FALSE(anyWindowVisible());
    EXPECT_FALSE(gConnection.isOpen());
}

TEST_F(StartupTest, AHostilePasswordIsNeverShown)
{
    // Each password holds ";", "=", "}" or braces, characters that could end or split a value in
    // an ODBC connection string.
    for (const QString& password : {QStringLiteral("Pw;d=1}x"), QStringLiteral("S3cr=t;}}"), QStringLiteral("{密码};PWD=x")}) {
        RecordingMessages recorded;
        // A server that refuses at once, and an SQLite file that does not exist.
        for (const QString& server : {QStringLiteral("127.0.0.1,1"), QStringLiteral("sqlite:") + mDir.filePath(QStringLiteral("none.sqlite"))}) {
            EXPECT_FALSE(Main(store({{QStringLiteral("Svr"), server},
                                     {QStringLiteral("UID"), QStringLiteral("sa")},
                                     {QStringLiteral("PWD"), password},
                                     {QStringLiteral("DBname"), QStringLiteral("charging")}})));
        }
        // Two servers, each giving two boxes, make 4 boxes for each password.
        ASSERT_EQ(recorded.boxes.size(), 4);
        for (const RecordingMessages::Box& box : recorded.boxes) {
            EXPECT_FALSE(box.text.contains(password)) << box.text.toStdString();
            EXPECT_FALSE(box.title.contains(password));
        }
        EXPECT_FALSE(anyWindowVisible());
    }
}

TEST_F(StartupTest, AMissingDemoFileIsNotCreated)
{
    RecordingMessages recorded;
    const QString missing = mDir.filePath(QStringLiteral("missing.sqlite"));
    // The settings are the server followed by three empty fields, the login, password and
    // database.
    EXPECT_FALSE(OpenConnection({QStringLiteral("sqlite:") + missing, {}, {}, {}}));
    ASSERT_EQ(recorded.boxes.size(), 1);
    EXPECT_EQ(recorded.boxes[0].title, QStringLiteral("信息文本"));
    EXPECT_TRUE(recorded.boxes[0].text.startsWith(QStringLiteral("错误信息：")));
    // The open must fail on a missing file rather than create an empty database there.
    EXPECT_FALSE(QFile::exists(missing));
}

TEST_F(StartupTest, OpensTheDemoDatabaseAndReadsEveryTable)
{
    RecordingMessages recorded;
    ASSERT_TRUE(OpenConnection({QStringLiteral("sqlite:") + sDemoPath, {}, {}, {}}));
    EXPECT_TRUE(recorded.boxes.isEmpty());

    QStringList schemaTables;
    // Takes the third blank-separated word of each CREATE TABLE line. For example, "CREATE TABLE
    // 票据 (" gives 票据.
    for (const QString& line : GeneratorSchemaText().split(u'\n')) {
        if (line.startsWith(QStringLiteral("CREATE TABLE ")))
            schemaTables << line.section(u' ', 2, 2);
    }
    // The schema text must hold exactly 20 tables, so a change to the schema also shows up here.
    ASSERT_EQ(schemaTables.size(), 20);

    QStringList tables;
    // The table list comes from the opened file itself, not from the schema text.
    ResultSet list(gConnection, {QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"), {}}, kListQueryTimeout);
    while (list.next())
        tables << list.value(0).toString();
    ASSERT_TRUE(list.ok()) << list.error().description.toStdString();
    for (const QString& table : schemaTables)
        EXPECT_TRUE(tables.contains(table)) << table.toStdString();

    for (const QString& table : tables) {
        // The name in double quotes runs as an identifier whatever characters it holds.
        ResultSet rows(gConnection, {QStringLiteral("SELECT * FROM \"%1\"").arg(table), {}}, kListQueryTimeout);
        int count = 0;
        while (rows.next())
            ++count;
        EXPECT_TRUE(rows.ok()) << table.toStdString() << ": " << rows.error().description.toStdString();
        // Every table must hold at least one row, so the generated demo fills all of them.
        EXPECT_GT(count, 0) << table.toStdString();
    }

    // Read-only: the program cannot change the charging database.
    ResultSet write(gConnection, {QStringLiteral("DELETE FROM 票据"), {}}, kListQueryTimeout);
    // The DELETE fails because the connection is read-only.
    EXPECT_FALSE(write.ok());
}

// Writes an SQLite database holding only the given statements' tables.
void writeSqlite(const QString& path, const char* statements)
{
    // An ASSERT inside a void helper returns from the helper only. The test then goes on with a
    // file that may be missing.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, statements, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

QByteArray contents(const QString& path)
{
    // A missing path or a folder gives an empty array, so the before and after comparison works
    // for every case, even where no file exists.
    if (!QFileInfo(path).isFile())
        return {};
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A database the reports cannot read ends the start with its cause, before any window,
// and is left as it was.
TEST_F(StartupTest, ADatabaseTheReportsCannotReadEndsTheStartWithItsCause)
{
    const QString folder = mDir.filePath(QStringLiteral("文件夹"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString empty = mDir.filePath(QStringLiteral("empty.sqlite"));
    {
        QFile file(empty);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QString garbage = mDir.filePath(QStringLiteral("garbage.sqlite"));
    {
        QFile file(garbage);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
    }
    const QString otherTables = mDir.filePath(QStringLiteral("other.sqlite"));
    writeSqlite(otherTables, "CREATE TABLE 票据 (票据编号 TEXT); INSERT INTO 票据 VALUES ('A1');");
    // A database whose first page, which holds the table list, is overwritten.
    const QString damaged = mDir.filePath(QStringLiteral("damaged.sqlite"));
    // Overwrites 3000 bytes starting at byte 100, just past SQLite's 100-byte header. The header
    // still reads as SQLite, but the page after it does not.
    QFile::copy(sDemoPath, damaged);
    {
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.seek(100);
        file.write(QByteArray(3000, char(0xee)));
    }

    // Wraps a path in the bracketed suffix that each expected description ends with.
    const auto at = [](const QString& path) { return QStringLiteral("（路径“%1”）").arg(path); };
    const struct {
        QString server;
        QString described; // whole, or the start of it when the driver's words follow
        // When set, only a prefix is compared, because the driver's own words follow and are not
        // fixed.
        bool driverWordsFollow = false;
    } cases[] = {
        {QStringLiteral("sqlite:"), QStringLiteral("没有指定数据库文件（Svr 设置的 sqlite: 之后缺少文件路径）。设置文件：")
                                        + QDir::toNativeSeparators(mDir.filePath(QStringLiteral("Vollmark.ini")))},
        {QStringLiteral("sqlite:") + mDir.filePath(QStringLiteral("missing.sqlite")),
         QStringLiteral("数据库文件不存在") + at(mDir.filePath(QStringLiteral("missing.sqlite")))},
        {QStringLiteral("sqlite:") + folder, QStringLiteral("不是数据库文件，而是一个文件夹") + at(folder)},
        {QStringLiteral("sqlite:") + empty, QStringLiteral("数据库文件是空文件，不是数据库") + at(empty)},
        {QStringLiteral("sqlite:") + garbage, QStringLiteral("不是数据库文件") + at(garbage) + QStringLiteral("："), true},
        {QStringLiteral("sqlite:") + damaged, QStringLiteral("数据库文件已损坏") + at(damaged) + QStringLiteral("："), true},
        {QStringLiteral("sqlite:") + otherTables, QStringLiteral("数据库中缺少票据开票数据表") + at(otherTables)},
    };
    for (const auto& [server, described, driverWordsFollow] : cases) {
        // Drops the 7 characters of "sqlite:". For the bare "sqlite:" case the path is empty and
        // its contents() is empty.
        const QString path = server.mid(7);
        // Recorded before Main runs, so the check afterwards can tell whether a file was created
        // at the path.
        const bool isFile = QFileInfo(path).isFile();
        const QByteArray before = contents(path);
        RecordingMessages recorded;
        // Only Svr is set, because an SQLite server needs no login, password or database.
        EXPECT_FALSE(Main(store({{QStringLiteral("Svr"), server}}))) << server.toStdString();
        ASSERT_EQ(recorded.boxes.size(), 2) << server.toStdString();
        EXPECT_EQ(recorded.boxes[0].title, QStringLiteral("信息文本"));
        const QString shown = QStringLiteral("错误信息：") + described;
        if (driverWordsFollow)
            EXPECT_TRUE(recorded.boxes[0].text.startsWith(shown)) << recorded.boxes[0].text.toStdString();
        else
            EXPECT_EQ(recorded.boxes[0].text.toStdString(), shown.toStdString());
        EXPECT_EQ(recorded.boxes[1].title, QStringLiteral("连接提示"));
        EXPECT_EQ(recorded.boxes[1].text, QStringLiteral("数据库连接失败!"));
        EXPECT_FALSE(anyWindowVisible());
        EXPECT_FALSE(gConnection.isOpen());
        // A missing or folder path must not turn into a file, and an existing file keeps its kind.
        EXPECT_EQ(QFileInfo(path).isFile(), isFile) << "a file was created: " << path.toStdString();
        // Byte for byte, so even a header rewrite of a damaged file counts as a change.
        EXPECT_EQ(contents(path), before) << "the file was changed: " << path.toStdString();
    }
}

// The server a connection failed to reach is named as it was read from the settings file:
// a backslash written once, in quotes too, is taken there for the start of an escape and
// lost with the letter after it, which the name shows; written twice, it stays and names
// an instance.
TEST_F(StartupTest, AFailedConnectionNamesTheServerAsTheSettingsFileGivesIt)
{
    // The port is read back with port() and put into the server string below.
    FakeTdsServer closing; // closes the connection after the login
    ASSERT_TRUE(closing.isListening());
    const QString closingServer = QStringLiteral("127.0.0.1,%1").arg(closing.port());
    const QString cannotConnect = QStringLiteral("[FreeTDS][SQL Server]Unable to connect to data source");
    // The three driver records are joined by single blanks, after a full-width colon.
    const QString unknownHost = QStringLiteral("：") + cannotConnect
                                + QStringLiteral(" [FreeTDS][SQL Server]Unable to connect: Adaptive Server is unavailable or does not exist"
                                                 " [FreeTDS][SQL Server]Unknown host machine name.");
    const struct {
        QByteArray svr; // as written in the file
        QString shown;
    } cases[] = {
        {R"("no-such-host.invalid\SQLEXPRESS")", QStringLiteral("错误信息：找不到数据库服务器（服务器“no-such-host.invalidQLEXPRESS”）") + unknownHost},
        {R"("no-such-host.invalid\\SQLEXPRESS")", QStringLiteral("错误信息：找不到数据库服务器（服务器“no-such-host.invalid\\SQLEXPRESS”）") + unknownHost},
        {"127.0.0.1,1", QStringLiteral("错误信息：无法连接数据库服务器（服务器“127.0.0.1,1”）：") + cannotConnect
                            + QStringLiteral(" [FreeTDS][SQL Server]Unable to connect: Adaptive Server is unavailable or does not exist")},
        {closingServer.toUtf8(), QStringLiteral("错误信息：数据库服务器在登录完成前断开了连接（服务器“%1”）：").arg(closingServer) + cannotConnect
                                     + QStringLiteral(" [FreeTDS][SQL Server]Unexpected EOF from the server"
                                                      " [FreeTDS][SQL Server]Adaptive Server connection failed")},
    };
    for (const auto& [svr, shown] : cases) {
        RecordingMessages recorded;
        // The password is quoted because it holds ";". Each case writes a new hand.ini with only
        // its Svr changed.
        EXPECT_FALSE(Main(storeFromText("[DBConfig]\nSvr=" + svr + "\nUID=sa\nPWD=\"S3cret;pw\"\nDBname=charging\n")));
        ASSERT_EQ(recorded.boxes.size(), 2) << svr.toStdString();
        EXPECT_EQ(recorded.boxes[0].title, QStringLiteral("信息文本"));
        // Compared whole, so a lost or doubled backslash in the server's name fails here.
        EXPECT_EQ(recorded.boxes[0].text.toStdString(), shown.toStdString());
        EXPECT_EQ(recorded.boxes[1].title, QStringLiteral("连接提示"));
        EXPECT_EQ(recorded.boxes[1].text, QStringLiteral("数据库连接失败!"));
        EXPECT_FALSE(anyWindowVisible());
        EXPECT_FALSE(gConnection.isOpen());
    }
}

TEST_F(StartupTest, ASqlServerDatabaseWithoutTheInvoiceLinesEndsTheStart)
{
    // The port is read back with port(). Accept lets the login through, so the failure comes from
    // the table check that follows.
    FakeTdsServer server(0, FakeTdsServer::Logins::Accept);
    ASSERT_TRUE(server.isListening());
    // Any statement holding this table name is answered with error 208 and the given message.
    server.failStatementsHolding(QStringLiteral("票据开票数据"), 208, QStringLiteral("Invalid object name '票据开票数据'."));
    RecordingMessages recorded;
    EXPECT_FALSE(Main(store({{QStringLiteral("Svr"), QStringLiteral("127.0.0.1,%1").arg(server.port())},
                             {QStringLiteral("UID"), QStringLiteral("sa")},
                             {QStringLiteral("PWD"), QStringLiteral("pw")},
                             {QStringLiteral("DBname"), QStringLiteral("other")}})));
    // One login shows that the start got past the login and stopped at the table check.
    ASSERT_EQ(server.logins().size(), 1) << "the login went through";
    ASSERT_EQ(recorded.boxes.size(), 2);
    // The database named in the settings may be the wrong one: it is named with the server.
    EXPECT_EQ(recorded.boxes[0].text.toStdString(),
              QStringLiteral("错误信息：无法读取票据开票数据表（服务器“127.0.0.1,%1”，数据库“other”）：[FreeTDS][SQL Server]Invalid object name '票据开票数据'.")
                  .arg(server.port())
                  .toStdString());
    EXPECT_EQ(recorded.boxes[1].text, QStringLiteral("数据库连接失败!"));
    EXPECT_FALSE(anyWindowVisible());
    EXPECT_FALSE(gConnection.isOpen());
}

TEST_F(StartupTest, ASqlServerDatabaseWithTheInvoiceLinesShowsTheMainWindow)
{
    FakeTdsServer server(0, FakeTdsServer::Logins::Accept);
    ASSERT_TRUE(server.isListening());
    RecordingMessages recorded;
    // Main returns true only after the login and the table check both pass.
    EXPECT_TRUE(Main(store({{QStringLiteral("Svr"), QStringLiteral("127.0.0.1,%1").arg(server.port())},
                            {QStringLiteral("UID"), QStringLiteral("sa")},
                            {QStringLiteral("PWD"), QStringLiteral("pw")},
                            {QStringLiteral("DBname"), QStringLiteral("charging")}})));
    EXPECT_TRUE(recorded.boxes.isEmpty());
    EXPECT_TRUE(gConnection.isOpen());
    gConnection.close(); // before the fake server goes
}

TEST_F(StartupTest, SettingsOnTheDemoDatabaseShowTheMainWindow)
{
    RecordingMessages recorded;
    // ASSERT, because the checks below need the main window that a successful start shows.
    ASSERT_TRUE(Main(store({{QStringLiteral("Svr"), QStringLiteral("sqlite:") + sDemoPath}})));
    EXPECT_TRUE(recorded.boxes.isEmpty());
    EXPECT_TRUE(gConnection.isOpen());
    // MDIForm1 is a single instance. TearDown hides it again for the next test.
    EXPECT_TRUE(MDIForm1::instance().isVisible());
    EXPECT_EQ(MDIForm1::instance().windowTitle(), QStringLiteral("Kestrune"));
}

TEST_F(StartupTest, AHandWrittenServerWithACommaReadsWhole)
{
    // Written without quotes, as a person edits the file; the path holds a comma.
    QSettings& hand = storeFromText("[DBConfig]\nSvr=sqlite:" + sDemoPath.toUtf8() + "\nUID=\n");
    // Written unquoted, the demo path's comma would let the INI store read a list.
    // ReadConnectionSettings still returns the whole string.
    EXPECT_EQ(ReadConnectionSettings(hand).server, QStringLiteral("sqlite:") + sDemoPath);
    RecordingMessages recorded;
    EXPECT_TRUE(Main(hand));
    EXPECT_TRUE(recorded.boxes.isEmpty());
}

TEST_F(StartupTest, ReadsTheFourKeysOfItsSectionOnly)
{
    // Svr in General and PWD in Other must be ignored. The quotes keep the trailing blank of "sa "
    // and the ";", "=" and "}" in the password.
    QSettings& hand = storeFromText("[General]\nSvr=elsewhere\n"
                                    "[Other]\nPWD=not-this\n"
                                    "[DBConfig]\nSvr=db.example,1433\nUID=\"sa \"\nPWD=\"a;b=c}\"\nDBname=收费\n");
    const ConnectionSettings settings = ReadConnectionSettings(hand);
    EXPECT_EQ(settings.server, QStringLiteral("db.example,1433"));
    EXPECT_EQ(settings.login, QStringLiteral("sa "));
    EXPECT_EQ(settings.password, QStringLiteral("a;b=c}"));
    EXPECT_EQ(settings.database, QStringLiteral("收费"));

    // Keys missing from the section read as empty strings, not as a failure.
    const ConnectionSettings absent = ReadConnectionSettings(storeFromText("[DBConfig]\nSvr=only\n"));
    EXPECT_EQ(absent.server, QStringLiteral("only"));
    EXPECT_TRUE(absent.login.isEmpty() && absent.password.isEmpty() && absent.database.isEmpty());
}

TEST_F(StartupTest, AHandWrittenValueWithAPartStartingWithAtReadsWhole)
{
    // A part after a comma that starts with "@" makes the INI store read a list of variants.
    const ConnectionSettings settings =
        ReadConnectionSettings(storeFromText("[DBConfig]\nSvr=db,@1433\nUID=@sa,x\nPWD=wap,@\nDBname=收,@费,@\n"));
    EXPECT_EQ(settings.server, QStringLiteral("db,@1433"));
    EXPECT_EQ(settings.login, QStringLiteral("@sa,x"));
    EXPECT_EQ(settings.password, QStringLiteral("wap,@"));
    EXPECT_EQ(settings.database, QStringLiteral("收,@费,@"));
}

} // namespace

} // namespace kestrune
