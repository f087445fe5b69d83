#pragma once

#include "db/Query.h"
#include "db/Result.h"
#include "db/SqlDialect.h"

#include <QMap>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <memory>

namespace kestrune {

// The four connection settings as the settings store holds them.
struct ConnectionSettings {
    QString server;
    QString login;
    QString password;
    QString database;
};

// The prefix of a "Svr" value that names an SQLite file instead of a SQL Server.
inline constexpr QStringView kSqlitePrefix = u"sqlite:";

// The ODBC connection string for SQL Server through the FreeTDS driver. Every value is
// enclosed in braces with "}" doubled, so that no setting can add, drop or change a key.
QString composeOdbcConnectionString(const ConnectionSettings& settings);
// Reads a connection string back into its keys (upper-cased) and values.
QMap<QString, QString> parseOdbcConnectionString(const QString& text);

// The program's database connection: SQL Server through ODBC, or an SQLite file; always
// opened read-only.
class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens the backend that `settings.server` names. On failure returns the error; the
    // connection then stays closed.
    Status open(const ConnectionSettings& settings);
    Status openSqlite(const QString& path);
    void close();

    bool isOpen() const;
    SqlDialect dialect() const { return mDialect; }
    QSqlDatabase database() const;

    // Seconds a statement may run (0 = no limit). Report windows set it before their long
    // queries. Neither Qt SQL driver here offers a statement time-out, so the value is kept
    // for the backends that can use it.
    void setCommandTimeout(int seconds) { mCommandTimeout = seconds; }
    int commandTimeout() const { return mCommandTimeout; }

    static constexpr int kConnectTimeoutSeconds = 30;
    static constexpr int kDefaultCommandTimeoutSeconds = 30;

private:
    friend class ResultSet;
    DbError errorFrom(const class QSqlError& error) const;

    QString mName;
    bool mRegistered = false; // added to Qt's list of connections
    SqlDialect mDialect;
    int mCommandTimeout = kDefaultCommandTimeoutSeconds;
    QString mSecret; // only while opening, to scrub the driver's messages
};

// A forward-only, read-only result of one query. Construction runs the query.
class ResultSet {
public:
    ResultSet(Connection& connection, const Query& query);

    bool ok() const { return !mFailed; }
    const DbError& error() const { return mError; }

    // Moves to the next row; false at the end or on a failure (then ok() is false).
    bool next();
    QVariant value(int column) const { return mQuery.value(column); }
    QVariant value(const QString& name) const { return mQuery.value(name); }
    int columnCount() const;

private:
    Connection& mConnection;
    QSqlQuery mQuery;
    bool mFailed = false;
    DbError mError;
};

// The one connection of the program, opened at start-up and kept until it ends; main()
// closes it before Qt's own statics go.
extern Connection gConnection;

} // namespace kestrune
