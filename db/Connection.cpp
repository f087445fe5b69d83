#include "db/Connection.h"

#include "db/RowReader.h"
#include "db/Schema.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QSqlResult>

#include <sqlite3.h>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif
#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <optional>
#include <span>
#include <utility>

namespace kestrune {

Connection& gConnection = *new Connection;

namespace {

// FreeTDS reads a braced value up to the first "}" that a ";" follows, and takes every
// character before it as it stands ("}}" stays two braces).
const QString kBracedValueEnd = QStringLiteral("};");

QString braced(const QString& value)
{
    return u'{' + value + u'}';
}

QString uniqueConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("kestrune-%1").arg(counter.fetchAndAddRelaxed(1));
}

// An error about a setting: `text`, and where the settings are kept when that is known.
DbError settingError(const ConnectionSettings& settings, const QString& text)
{
    if (settings.source.isEmpty())
        return DbError{-1, text};
    return DbError{-1, QStringLiteral("%1。设置文件：%2").arg(text, settings.source)};
}

// A failure's description: the cause in the user's words, where it happened, and the
// driver's own text when there is one.
QString described(QStringView cause, const QString& place, const QString& driverText = {})
{
    const QString text = QStringLiteral("%1（%2）").arg(cause, place);
    return driverText.isEmpty() ? text : text + QStringLiteral("：") + driverText;
}

// The server as the settings name it, in a message.
QString serverPlace(const QString& server)
{
    return QStringLiteral("服务器“%1”").arg(server);
}

const QString kNoSqlitePath = QStringLiteral("没有指定数据库文件（Svr 设置的 sqlite: 之后缺少文件路径）");

} // namespace

Result<QString> composeOdbcConnectionString(const ConnectionSettings& settings)
{
    const std::pair<QString, const QString*> values[] = {
        {QStringLiteral("服务器名"), &settings.server},
        {QStringLiteral("用户名"), &settings.login},
        {QStringLiteral("密码"), &settings.password},
        {QStringLiteral("数据库名"), &settings.database},
    };
    for (const auto& [label, value] : values) {
        if (value->contains(kBracedValueEnd)) {
            const QString text =
                QStringLiteral("设置中的%1含有“};”（右花括号后紧接分号），数据库驱动无法原样传送，请修改这项设置").arg(label);
            // The server is named as it was read; no other value is shown.
            return settingError(settings, value == &settings.server ? described(text, serverPlace(settings.server)) : text);
        }
    }
    if (settings.server.isEmpty())
        return settingError(settings, QStringLiteral("设置中没有数据库服务器名（Svr）"));
    if (settings.login.isEmpty())
        return settingError(settings, QStringLiteral("设置中的用户名为空，数据库驱动不能用空用户名登录 SQL Server"));

    QString server = settings.server;
    QString port;
    // "host,port" is SQL Server's way of naming a port; FreeTDS takes it as a key of its own.
    if (const qsizetype comma = server.lastIndexOf(u','); comma > 0) {
        bool numeric = false;
        server.mid(comma + 1).trimmed().toUInt(&numeric);
        if (numeric) {
            port = server.mid(comma + 1).trimmed();
            server = server.left(comma);
        }
    }
    // "host\instance" leaves the port to the server's browser service; FreeTDS refuses a
    // bare host without a port, which SQL Server clients reach on the default port.
    if (port.isEmpty() && !server.contains(u'\\'))
        port = QString::number(kDefaultSqlServerPort);
    QStringList pairs{
        QStringLiteral("DRIVER={FreeTDS}"),
        QStringLiteral("SERVER=") + braced(server),
    };
    if (!port.isEmpty())
        pairs << QStringLiteral("PORT=") + braced(port);
    pairs << QStringLiteral("DATABASE=") + braced(settings.database)
          << QStringLiteral("UID=") + braced(settings.login)
          << QStringLiteral("PWD=") + braced(settings.password)
          << QStringLiteral("ClientCharset={UTF-8}");
    return pairs.join(u';') + u';';
}

namespace {

const QString kHiddenPassword = QStringLiteral("******");

// Where a connection-string value that starts at `from` ends: a braced value at the first
// "}" that a ";" or the end of the text follows, as the driver reads it; in a message that
// cut it short, at the first "}" that a blank follows, else at its first "}", else with the
// text. A quoted one ends at its closing quote (a doubled quote stays inside), a bare one
// at the next ";".
qsizetype valueEnd(const QString& text, qsizetype from)
{
    if (from >= text.size())
        return from;
    const QChar first = text[from];
    if (first == u'{') {
        const qsizetype firstBrace = text.indexOf(u'}', from + 1);
        if (firstBrace < 0)
            return text.size();
        qsizetype beforeBlank = -1;
        for (qsizetype i = firstBrace; i >= 0; i = text.indexOf(u'}', i + 1)) {
            if (i + 1 == text.size() || text[i + 1] == u';')
                return i + 1;
            if (beforeBlank < 0 && text[i + 1].isSpace())
                beforeBlank = i;
        }
        return (beforeBlank >= 0 ? beforeBlank : firstBrace) + 1;
    }
    if (first == u'"' || first == u'\'') {
        for (qsizetype i = from + 1; i < text.size(); ++i) {
            if (text[i] != first)
                continue;
            if (i + 1 < text.size() && text[i + 1] == first) {
                ++i;
                continue;
            }
            return i + 1;
        }
        return text.size();
    }
    const qsizetype semi = text.indexOf(u';', from);
    return semi < 0 ? text.size() : semi;
}

// The ways `password` can stand after its attribute: braced as this program sends it (or
// with its closing brace cut off), quoted (the quote doubled inside), or bare.
QStringList writtenForms(const QString& password)
{
    if (password.isEmpty())
        return {};
    const auto quoted = [&password](QChar quote) {
        QString inner = password;
        inner.replace(quote, QString(2, quote));
        return quote + inner + quote;
    };
    return {braced(password), u'{' + password, quoted(u'"'), quoted(u'\''), password};
}

} // namespace

QString withoutPasswordValues(const QString& text, const QString& password)
{
    static const QRegularExpression attribute(QStringLiteral("(?<!\\w)(?:pwd|password)\\s*=\\s*"),
                                              QRegularExpression::CaseInsensitiveOption);
    const QStringList forms = writtenForms(password);
    QString result;
    qsizetype copied = 0;
    for (QRegularExpressionMatchIterator it = attribute.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const qsizetype from = match.capturedEnd();
        qsizetype end = valueEnd(text, from);
        for (const QString& form : forms) {
            if (QStringView(text).sliced(from).startsWith(form))
                end = std::max(end, from + form.size());
        }
        // An attribute that stands inside a value already taken out still has its whole
        // value taken out: that value may have ended too early (a quote inside another
        // value reads as the start of a quoted one).
        if (match.capturedStart() < copied) {
            copied = std::max(copied, end);
            continue;
        }
        result += QStringView(text).sliced(copied, from - copied);
        result += kHiddenPassword;
        copied = end;
    }
    result += QStringView(text).sliced(copied);
    return result;
}

Connection::Connection() : mName(uniqueConnectionName()) {}

Connection::~Connection()
{
    close();
}

QSqlDatabase Connection::database() const
{
    return QSqlDatabase::database(mName, false);
}

bool Connection::isOpen() const
{
    return mRegistered && database().isOpen();
}

void Connection::close()
{
    if (mRegistered) {
        mRegistered = false;
        {
            QSqlDatabase db = QSqlDatabase::database(mName, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(mName);
    }
    mSecret.clear();
}

namespace {

// The causes users meet most, in their words, put before the driver's own text.
constexpr QStringView kDamagedFile = u"数据库文件已损坏";
constexpr QStringView kNotADatabase = u"不是数据库文件";
constexpr QStringView kUnreadableFile = u"无法读取数据库文件";
constexpr QStringView kFileDenied = u"没有读取数据库文件的权限";
constexpr QStringView kFileLocked = u"数据库文件正被其他程序锁定";
constexpr QStringView kConnectionLost = u"与数据库服务器的连接已断开";
constexpr QStringView kServerDenied = u"没有读取数据的权限，数据库服务器拒绝了查询";
constexpr QStringView kNotOpened = u"无法打开数据库连接";

// A failure's cause in the user's words, and whether the database it concerns is named
// with the server.
struct Cause {
    QStringView text;
    bool namesDatabase = false;
};

// The cause of an SQLite failure by its primary result code; none for the others. A
// statement stopped for its time-out (SQLITE_INTERRUPT) is worded where it is stopped.
std::optional<Cause> sqliteCause(int code)
{
    switch (code & 0xff) {
    case SQLITE_CORRUPT:
        return Cause{kDamagedFile};
    case SQLITE_NOTADB:
        return Cause{kNotADatabase};
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
        return Cause{kUnreadableFile};
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return Cause{kFileDenied};
    case SQLITE_BUSY: // another program holds a write lock past the driver's busy wait
        return Cause{kFileLocked};
    default:
        return std::nullopt;
    }
}

// A kind of SQL Server failure: the number the server or FreeTDS gives it, the words by
// which FreeTDS's text names it (empty: known by its number only), and its cause.
struct FailureKind {
    int number;
    QLatin1String words;
    Cause cause;
};

// The ways opening a connection to SQL Server fails. The driver reports a failure as a
// list of records, of which Qt gives the number of the last only; an earlier record's
// words say more ("Unexpected EOF from the server" before "Adaptive Server connection
// failed" when the server closes the connection during the login or the start of its
// encryption; a missing database before the refused login), so the kinds are looked for
// in this order, each by its number or by its words.
const FailureKind kOpeningFailures[] = {
    // The server's refusals of the login.
    {4060, QLatin1String("Cannot open database"), {u"数据库不存在，或这个用户名无权打开它", true}},
    {4064, QLatin1String("Cannot open user default database"), {u"无法打开这个用户名的默认数据库", true}},
    {916, QLatin1String("is not able to access the database"), {u"这个用户名无权打开数据库", true}},
    {18486, QLatin1String("account is currently locked out"), {u"这个用户名已被锁定，数据库服务器拒绝了登录"}},
    {18470, QLatin1String("account is disabled"), {u"这个用户名已被停用，数据库服务器拒绝了登录"}},
    {18487, QLatin1String("password of the account has expired"), {u"这个用户名的密码已过期，数据库服务器拒绝了登录"}},
    {18488, QLatin1String("password of the account must be changed"), {u"这个用户名的密码须先修改，数据库服务器拒绝了登录"}},
    {18452, QLatin1String("login is from an untrusted domain"), {u"数据库服务器不接受这种登录方式"}},
    {18456, QLatin1String("Login failed for user"), {u"用户名或密码不对，数据库服务器拒绝了登录", true}},
    // FreeTDS's own messages.
    {2500, QLatin1String("Both port and instance specified"), {u"服务器名同时写了实例名和端口，只能写其中之一"}},
    {20214, QLatin1String("Local configuration error"), {u"本机的数据库驱动设置有误"}},
    {20012, QLatin1String("Server name not found in configuration files"), {u"找不到数据库服务器"}},
    {20013, QLatin1String("Unknown host machine name"), {u"找不到数据库服务器"}},
    {20003, QLatin1String("Adaptive Server connection timed out"), {u"连接数据库服务器超时"}},
    {20017, QLatin1String("Unexpected EOF from the server"), {u"数据库服务器在登录完成前断开了连接"}},
    {20004, QLatin1String("Read from the server failed"), {u"数据库服务器在登录完成前断开了连接"}},
    {20006, QLatin1String("Write to the server failed"), {u"数据库服务器在登录完成前断开了连接"}},
    {20146, QLatin1String("Unrecognized TDS version"), {u"数据库服务器的版本不受支持"}},
    {20210, QLatin1String("Negotiated login attempt failed"), {u"登录数据库服务器失败"}},
    {20014, QLatin1String("Login incorrect"), {u"登录数据库服务器失败"}},
    {20008, QLatin1String("Unable to open socket"), {u"无法连接数据库服务器"}},
    {20009, QLatin1String("Adaptive Server is unavailable or does not exist"), {u"无法连接数据库服务器"}},
    // Alone, as when the server closes the connection before it answers at all.
    {20002, QLatin1String("Adaptive Server connection failed"), {u"未能与数据库服务器建立连接"}},
};

// The ways a statement fails on an open connection that have a cause of their own, by
// number.
const FailureKind kStatementFailures[] = {
    {229, {}, {kServerDenied, true}},   // the permission was denied on an object
    {230, {}, {kServerDenied, true}},   // ... on a column
    {262, {}, {kServerDenied, true}},   // ... in the database
    {297, {}, {kServerDenied, true}},   // the user has no permission to perform the action
    {916, {}, {kServerDenied, true}},   // the login cannot access the database
    {20004, {}, {kConnectionLost}},     // read from the server failed
    {20006, {}, {kConnectionLost}},     // write to the server failed
    {20017, {}, {kConnectionLost}},     // unexpected EOF from the server
    {20047, {}, {kConnectionLost}},     // the connection is dead
};

// The first kind of `kinds` that `number` or the driver's `text` names.
std::optional<Cause> causeAmong(std::span<const FailureKind> kinds, int number, const QString& text)
{
    for (const FailureKind& kind : kinds) {
        if (kind.number == number || (!kind.words.isEmpty() && text.contains(kind.words)))
            return kind.cause;
    }
    return std::nullopt;
}

// Whether the driver found the open ODBC connection dead (the server went away or the
// network dropped); its messages then often say no more than "Unknown error".
bool odbcConnectionDead(const QSqlDatabase& db)
{
    if (!db.isOpen() || !db.driver())
        return false;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || handle.metaType() != QMetaType::fromType<void*>())
        return false;
    SQLHANDLE connection = *static_cast<void* const*>(handle.constData());
    SQLUINTEGER dead = SQL_CD_FALSE;
    if (!connection || !SQL_SUCCEEDED(SQLGetConnectAttr(connection, SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr)))
        return false;
    return dead == SQL_CD_TRUE;
}

// The driver's text with each of its diagnostic records once: the ODBC driver repeats a
// record ("[FreeTDS][SQL Server]Unable to connect: ..." twice) when several layers report it.
QString withoutRepeatedRecords(const QString& text)
{
    static const QRegularExpression recordStart(QStringLiteral("\\s+(?=(\\[[^\\[\\]]+\\]){2,})"));
    QStringList records;
    for (const QString& record : text.split(recordStart, Qt::SkipEmptyParts)) {
        if (!records.contains(record))
            records.append(record);
    }
    return records.join(u' ');
}

// The cause of a failure the driver reports with `number` and `text`, while the connection
// is being opened or (`opening` false) when a statement fails on it; `dead`: the driver
// found the open connection dead. None for a statement failure without a cause of its own.
std::optional<Cause> causeOf(const SqlDialect& dialect, int number, const QString& text, bool opening, bool dead)
{
    if (!dialect.isSqlServer()) {
        const std::optional<Cause> cause = sqliteCause(number);
        return cause || !opening ? cause : Cause{kUnreadableFile};
    }
    if (opening)
        return causeAmong(kOpeningFailures, number, text).value_or(Cause{kNotOpened});
    if (const std::optional<Cause> cause = causeAmong(kStatementFailures, number, text))
        return cause;
    // The server went away or the network dropped; the driver's messages then often say
    // no more than "Unknown error".
    if (dead)
        return Cause{kConnectionLost};
    return std::nullopt;
}

} // namespace

QString Connection::place(bool withDatabase) const
{
    if (!mDialect.isSqlServer())
        return QStringLiteral("路径“%1”").arg(mSqlitePath);
    if (!withDatabase)
        return serverPlace(mServer);
    return serverPlace(mServer) + QStringLiteral("，数据库“%1”").arg(mDatabase);
}

bool Connection::connectionDead() const
{
    return mRegistered && mDialect.isSqlServer() && odbcConnectionDead(database());
}

DbError Connection::errorFrom(const QSqlError& error, bool opening) const
{
    DbError result;
    bool numeric = false;
    result.number = error.nativeErrorCode().toInt(&numeric);
    if (!numeric)
        result.number = -1;
    QString description = error.databaseText().trimmed();
    if (description.isEmpty())
        description = error.text().trimmed();
    if (description.isEmpty())
        description = error.driverText().trimmed();
    description = withoutRepeatedRecords(description);
    description = withoutPasswordValues(description, mSecret);
    // The cause in the user's words and where it happened first, then the driver's text.
    if (const std::optional<Cause> cause = causeOf(mDialect, result.number, description, opening, !opening && connectionDead()))
        description = described(cause->text, place(cause->namesDatabase), description);
    result.description = description;
    return result;
}

Status Connection::openSqlite(const QString& path)
{
    close();
    mDialect = SqlDialect::sqlite();
    mSqlitePath = path;
    // SQLite would take an empty name for a new database of its own, and reports a folder
    // or an empty file only when a query runs, with a message that does not say why.
    const QFileInfo file(path);
    if (path.isEmpty())
        return DbError{-1, kNoSqlitePath};
    if (file.isDir())
        return DbError{-1, described(u"不是数据库文件，而是一个文件夹", place())};
    if (!file.exists())
        return DbError{-1, described(u"数据库文件不存在", place())};
    if (file.size() == 0)
        return DbError{-1, described(u"数据库文件是空文件，不是数据库", place())};
    // The QSqlDatabase handle lives only inside this block, so that a failed open can
    // remove the connection afterwards without Qt warning that it is still in use.
    const Status opened = [&]() -> Status {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), mName);
        mRegistered = true;
        if (!db.isValid())
            return DbError{-1, described(u"SQLite 数据库驱动不可用", place())};
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open())
            return errorFrom(db.lastError(), true);
        return {};
    }();
    if (!opened)
        close();
    return opened;
}

Status Connection::open(const ConnectionSettings& settings)
{
    if (settings.server.startsWith(kSqlitePrefix)) {
        const QString path = settings.server.mid(kSqlitePrefix.size());
        if (path.isEmpty()) {
            close();
            return settingError(settings, kNoSqlitePath);
        }
        return openSqlite(path);
    }

    close();
    mDialect = SqlDialect::sqlServer();
    mServer = settings.server;
    mDatabase = settings.database;
    // A setting at fault is reported as such, whether or not the driver is there.
    const Result<QString> text = composeOdbcConnectionString(settings);
    if (!text)
        return text.error();
    const Status opened = [&]() -> Status {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), mName);
        mRegistered = true;
        if (!db.isValid())
            return DbError{-1, described(u"ODBC 数据库驱动不可用", place())};
        mSecret = settings.password;
        db.setDatabaseName(*text);
        db.setConnectOptions(
            QStringLiteral("SQL_ATTR_ACCESS_MODE=SQL_MODE_READ_ONLY;SQL_ATTR_LOGIN_TIMEOUT=%1;SQL_ATTR_CONNECTION_TIMEOUT=%1")
                .arg(kConnectTimeoutSeconds));
        const bool ok = db.open();
        // The connection text holds the password; it is not kept once the connection is open.
        db.setDatabaseName(QString());
        if (!ok)
            return errorFrom(db.lastError(), true);
        return {};
    }();
    mSecret.clear();
    if (!opened)
        close();
    return opened;
}

Status Connection::checkReportTables()
{
    QueryBuilder probe(mDialect);
    probe << QStringLiteral("Select ") << schema::票据开票数据::票据编号 << QStringLiteral(" From ") << schema::票据开票数据::表
          << QStringLiteral(" Where 1=0");
    const auto none = [](const ResultSet&) {};
    const Status probed = ReadEachRow(*this, probe.build(), kListQueryTimeout, none);
    if (probed)
        return {};
    // A connection lost, a file that is not a database, damaged or unreadable: the error
    // names the cause.
    const DbError& error = probed.error();
    if (causeOf(mDialect, error.number, error.description, false, connectionDead()))
        return error;
    const QString unreadable = QStringLiteral("无法读取%1表").arg(schema::票据开票数据::表);
    // On SQL Server the database named in the settings may be the wrong one.
    if (mDialect.isSqlServer())
        return DbError{error.number, described(unreadable, place(true), error.description)};
    QueryBuilder table(mDialect);
    table.sql(QStringLiteral("Select Count(*) From sqlite_master Where sqlite_master.type In ('table','view') And sqlite_master.name="))
        .value(schema::票据开票数据::表);
    bool missing = false;
    const Status counted = ReadEachRow(*this, table.build(), kListQueryTimeout,
                                       [&](const ResultSet& row) { missing = row.value(0).toInt() == 0; });
    if (counted && missing)
        return DbError{-1, described(QStringLiteral("数据库中缺少%1表").arg(schema::票据开票数据::表), place())};
    const Status again = ReadEachRow(*this, probe.build(), kListQueryTimeout, none);
    const DbError last = again ? DbError() : again.error();
    return DbError{last.number, described(unreadable, place(), last.description)};
}

namespace {

// How many SQLite virtual-machine steps pass between two looks at the clock.
constexpr int kSqliteStepsPerCheck = 1000;

sqlite3* sqliteHandle(const QSqlDatabase& db)
{
    const QVariant handle = db.driver()->handle();
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
        return *static_cast<sqlite3* const*>(handle.constData());
    return nullptr;
}

SQLHANDLE odbcStatementHandle(const QSqlQuery& query)
{
    const QVariant handle = query.result() ? query.result()->handle() : QVariant();
    if (handle.isValid() && handle.metaType() == QMetaType::fromType<void*>())
        return *static_cast<void* const*>(handle.constData());
    return nullptr;
}

int stopWhenDue(void* deadline)
{
    return static_cast<const QDeadlineTimer*>(deadline)->hasExpired() ? 1 : 0;
}

} // namespace

ResultSet::ResultSet(Connection& connection, const Query& query, QueryTimeout timeout)
    : mConnection(connection), mQuery(connection.database()), mTimeoutSeconds(timeout.seconds)
{
    mQuery.setForwardOnly(true);
    mQuery.setNumericalPrecisionPolicy(QSql::HighPrecision);
    run(query);
}

bool ResultSet::runAgain(const Query& query)
{
    return run(query);
}

bool ResultSet::run(const Query& query)
{
    mFailed = false;
    mError = {};
    mTimedOut = false;
    if (!mConnection.isOpen()) {
        mFailed = true;
        mError = {-1, QStringLiteral("数据库连接未打开")};
        return false;
    }
    if (!mPrepared || query.text != mText) {
        mPrepared = false;
        if (!mQuery.prepare(query.text)) {
            fail(mQuery.lastError());
            return false;
        }
        mPrepared = true;
        mText = query.text;
        if (!mConnection.dialect().isSqlServer())
            mSqlite = sqliteHandle(mConnection.database());
    }
    if (mConnection.dialect().isSqlServer()) {
        // The driver stops a statement whose answer takes longer and reports a time-out.
        if (SQLHANDLE statement = odbcStatementHandle(mQuery)) {
            SQLSetStmtAttr(statement, SQL_ATTR_QUERY_TIMEOUT,
                           reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(std::max(mTimeoutSeconds, 0))), 0);
        }
    }
    for (qsizetype i = 0; i < query.values.size(); ++i)
        mQuery.bindValue(int(i), query.values[i]);
    if (mConnection.mWatcher)
        mConnection.mWatcher(query, QueryTimeout{mTimeoutSeconds});
    if (!runTimed(&QSqlQuery::exec))
        fail(mQuery.lastError());
    return !mFailed;
}

bool ResultSet::runTimed(bool (QSqlQuery::*step)())
{
    if (mTimeoutSeconds <= 0)
        return (mQuery.*step)();
    mDeadline.setRemainingTime(std::chrono::seconds(mTimeoutSeconds));
    // SQLite has no statement time-out: a progress handler interrupts the statement once
    // it has made the program wait longer than the limit for its answer. The ODBC driver
    // applies the statement's own query time-out.
    if (mSqlite)
        sqlite3_progress_handler(mSqlite, kSqliteStepsPerCheck, &stopWhenDue, &mDeadline);
    const bool done = (mQuery.*step)();
    if (mSqlite)
        sqlite3_progress_handler(mSqlite, 0, nullptr, nullptr);
    // A step that failed once its time was up was stopped for it.
    if (!done && mDeadline.hasExpired())
        mTimedOut = true;
    return done;
}

void ResultSet::fail(const QSqlError& error)
{
    mFailed = true;
    mError = mConnection.errorFrom(error, false);
    if (mTimedOut) {
        mError.description =
            QStringLiteral("查询超时：数据库在 %1 秒内没有给出结果，查询已停止（%2）").arg(mTimeoutSeconds).arg(mError.description);
    }
}

bool ResultSet::next()
{
    if (mFailed)
        return false;
    if (runTimed(&QSqlQuery::next))
        return true;
    if (mQuery.lastError().isValid())
        fail(mQuery.lastError());
    return false;
}

int ResultSet::columnCount() const
{
    return mQuery.record().count();
}

} // namespace kestrune
