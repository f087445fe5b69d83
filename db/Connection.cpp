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
            return settingError(settings, QStringLiteral("设置中的%1含有“};”（右花括号后紧接分号），数据库驱动无法原样传送，请修改这项设置")
                                              .arg(label));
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
const QString kDamagedFile = QStringLiteral("数据库文件已损坏");
const QString kNotADatabase = QStringLiteral("不是数据库文件");
const QString kUnreadableFile = QStringLiteral("无法读取数据库文件");
const QString kFileDenied = QStringLiteral("没有读取数据库文件的权限");
const QString kServerUnreachable = QStringLiteral("无法连接数据库服务器");
const QString kServerNotFound = QStringLiteral("找不到数据库服务器");
const QString kFileLocked = QStringLiteral("数据库文件正被其他程序锁定");
const QString kConnectionLost = QStringLiteral("与数据库服务器的连接已断开");
const QString kServerDenied = QStringLiteral("没有读取数据的权限，数据库服务器拒绝了查询");

// The cause of an SQLite failure by its primary result code; empty for the others. A
// statement stopped for its time-out (SQLITE_INTERRUPT) is worded where it is stopped.
QString sqliteCause(int code)
{
    switch (code & 0xff) {
    case SQLITE_CORRUPT:
        return kDamagedFile;
    case SQLITE_NOTADB:
        return kNotADatabase;
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
        return kUnreadableFile;
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return kFileDenied;
    case SQLITE_BUSY: // another program holds a write lock past the driver's busy wait
        return kFileLocked;
    default:
        return QString();
    }
}

// The cause of a SQL Server failure by the server's error number or FreeTDS's own message
// number; empty for the others.
QString sqlServerCause(int number)
{
    switch (number) {
    case 229: // the permission was denied on an object
    case 230: // ... on a column
    case 262: // ... in the database
    case 297: // the user has no permission to perform the action
    case 916: // the login cannot access the database
        return kServerDenied;
    case 20009: // unable to connect: the server is unavailable or does not exist
        return kServerUnreachable;
    case 20013: // unknown host machine name: the server's name does not resolve
        return kServerNotFound;
    case 20004: // read from the server failed
    case 20006: // write to the server failed
    case 20017: // unexpected EOF from the server
    case 20047: // the connection is dead
        return kConnectionLost;
    default:
        return QString();
    }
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

} // namespace

DbError Connection::errorFrom(const QSqlError& error) const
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
    // The cause in the user's words first, then the driver's text.
    if (mDialect.isSqlServer()) {
        QString cause = sqlServerCause(result.number);
        if (cause.isEmpty() && mRegistered && odbcConnectionDead(database()))
            cause = kConnectionLost;
        if (!cause.isEmpty())
            description = cause + QStringLiteral("：") + description;
    } else if (const QString cause = sqliteCause(result.number); !cause.isEmpty()) {
        description = QStringLiteral("%1（%2）：%3").arg(cause, mSqlitePath, description);
    }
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
        return DbError{-1, QStringLiteral("不是数据库文件，而是一个文件夹：%1").arg(path)};
    if (!file.exists())
        return DbError{-1, QStringLiteral("数据库文件不存在：%1").arg(path)};
    if (file.size() == 0)
        return DbError{-1, QStringLiteral("数据库文件是空文件，不是数据库：%1").arg(path)};
    // The QSqlDatabase handle lives only inside this block, so that a failed open can
    // remove the connection afterwards without Qt warning that it is still in use.
    const Status opened = [&]() -> Status {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), mName);
        mRegistered = true;
        if (!db.isValid())
            return DbError{-1, QStringLiteral("SQLite 数据库驱动不可用")};
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open()) {
            DbError error = errorFrom(db.lastError());
            if (!error.description.contains(path))
                error.description = QStringLiteral("%1 (%2)").arg(error.description, path);
            return error;
        }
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
    // A setting at fault is reported as such, whether or not the driver is there.
    const Result<QString> text = composeOdbcConnectionString(settings);
    if (!text)
        return text.error();
    const Status opened = [&]() -> Status {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), mName);
        mRegistered = true;
        if (!db.isValid())
            return DbError{-1, QStringLiteral("ODBC 数据库驱动不可用")};
        mSecret = settings.password;
        db.setDatabaseName(*text);
        db.setConnectOptions(
            QStringLiteral("SQL_ATTR_ACCESS_MODE=SQL_MODE_READ_ONLY;SQL_ATTR_LOGIN_TIMEOUT=%1;SQL_ATTR_CONNECTION_TIMEOUT=%1")
                .arg(kConnectTimeoutSeconds));
        const bool ok = db.open();
        // The connection text holds the password; it is not kept once the connection is open.
        db.setDatabaseName(QString());
        if (!ok)
            return errorFrom(db.lastError());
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
    if (mDialect.isSqlServer()) {
        DbError error = probed.error();
        error.description = QStringLiteral("无法读取%1表：%2").arg(schema::票据开票数据::表, error.description);
        return error;
    }
    // A file that is not a database, damaged or unreadable: the error names the cause.
    if (!sqliteCause(probed.error().number).isEmpty())
        return probed.error();
    QueryBuilder table(mDialect);
    table.sql(QStringLiteral("Select Count(*) From sqlite_master Where sqlite_master.type In ('table','view') And sqlite_master.name="))
        .value(schema::票据开票数据::表);
    bool missing = false;
    const Status counted = ReadEachRow(*this, table.build(), kListQueryTimeout,
                                       [&](const ResultSet& row) { missing = row.value(0).toInt() == 0; });
    if (counted && missing)
        return DbError{-1, QStringLiteral("数据库中缺少%1表：%2").arg(schema::票据开票数据::表, mSqlitePath)};
    const Status again = ReadEachRow(*this, probe.build(), kListQueryTimeout, none);
    DbError error = again ? DbError() : again.error();
    error.description = QStringLiteral("无法读取%1表（%2）：%3").arg(schema::票据开票数据::表, mSqlitePath, error.description);
    return error;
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
    mError = mConnection.errorFrom(error);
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
