#include "db/Connection.h"

#include <QAtomicInt>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>

namespace kestrune {

Connection gConnection;

namespace {

QString braced(const QString& value)
{
    QString escaped = value;
    escaped.replace(u'}', QStringLiteral("}}"));
    return u'{' + escaped + u'}';
}

QString uniqueConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("kestrune-%1").arg(counter.fetchAndAddRelaxed(1));
}

} // namespace

QString composeOdbcConnectionString(const ConnectionSettings& settings)
{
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

QMap<QString, QString> parseOdbcConnectionString(const QString& text)
{
    QMap<QString, QString> keys;
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype eq = text.indexOf(u'=', i);
        if (eq < 0)
            break;
        const QString key = text.mid(i, eq - i).trimmed().toUpper();
        i = eq + 1;
        QString value;
        if (i < text.size() && text[i] == u'{') {
            ++i;
            while (i < text.size()) {
                if (text[i] == u'}') {
                    if (i + 1 < text.size() && text[i + 1] == u'}') {
                        value += u'}';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += text[i++];
            }
            // Skip to the separator.
            const qsizetype semi = text.indexOf(u';', i);
            i = semi < 0 ? text.size() : semi + 1;
        } else {
            const qsizetype semi = text.indexOf(u';', i);
            value = text.mid(i, (semi < 0 ? text.size() : semi) - i);
            i = semi < 0 ? text.size() : semi + 1;
        }
        keys.insert(key, value);
    }
    return keys;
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
    if (!mSecret.isEmpty())
        description.replace(mSecret, QStringLiteral("******"));
    result.description = description;
    return result;
}

Status Connection::openSqlite(const QString& path)
{
    close();
    mDialect = SqlDialect::sqlite();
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
    if (settings.server.startsWith(kSqlitePrefix))
        return openSqlite(settings.server.mid(kSqlitePrefix.size()));

    close();
    mDialect = SqlDialect::sqlServer();
    const Status opened = [&]() -> Status {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), mName);
        mRegistered = true;
        if (!db.isValid())
            return DbError{-1, QStringLiteral("ODBC 数据库驱动不可用")};
        mSecret = settings.password;
        db.setDatabaseName(composeOdbcConnectionString(settings));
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

ResultSet::ResultSet(Connection& connection, const Query& query)
    : mConnection(connection), mQuery(connection.database())
{
    mQuery.setForwardOnly(true);
    mQuery.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!connection.isOpen()) {
        mFailed = true;
        mError = {-1, QStringLiteral("数据库连接未打开")};
        return;
    }
    if (!mQuery.prepare(query.text)) {
        mFailed = true;
        mError = connection.errorFrom(mQuery.lastError());
        return;
    }
    for (const QVariant& v : query.values)
        mQuery.addBindValue(v);
    if (!mQuery.exec()) {
        mFailed = true;
        mError = connection.errorFrom(mQuery.lastError());
    }
}

bool ResultSet::next()
{
    if (mFailed)
        return false;
    if (mQuery.next())
        return true;
    if (mQuery.lastError().isValid()) {
        mFailed = true;
        mError = mConnection.errorFrom(mQuery.lastError());
    }
    return false;
}

int ResultSet::columnCount() const
{
    return mQuery.record().count();
}

} // namespace kestrune
