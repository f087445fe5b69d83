#pragma once

#include "db/Query.h"
#include "db/Result.h"
#include "db/SqlDialect.h"

#include <QDeadlineTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <functional>
#include <memory>

struct sqlite3;

namespace kestrune {

// How long a statement may keep the program waiting for its answer before it is stopped
// with a time-out error. Every statement is run with its own: what ran before it on the
// connection never changes it.
struct QueryTimeout {
    int seconds = 0; // 0: no limit

    friend bool operator==(QueryTimeout, QueryTimeout) = default;
};

// A report's own queries (a run, an extraction, a drill-down) wait as long as the database
// takes.
inline constexpr QueryTimeout kReportQueryTimeout{0};
// The lists a window loads when it opens, the menu permissions and the start-up check of
// the tables stop after 30 seconds with a time-out message.
inline constexpr QueryTimeout kListQueryTimeout{30};

// The four connection settings as the settings store holds them.
struct ConnectionSettings {
    QString server;
    QString login;
    QString password;
    QString database;
    // Where they were read from (a file's full path, or a registry key); an error about a
    // setting names it, so that the user knows what to edit. Empty: not known.
    QString source = {};
};

// The prefix of a "Svr" value that names an SQLite file instead of a SQL Server.
inline constexpr QStringView kSqlitePrefix = u"sqlite:";

// The SQL Server port a server name without one is reached on.
inline constexpr int kDefaultSqlServerPort = 1433;

// The ODBC connection string for SQL Server through the FreeTDS driver. "host,port" names
// the port, "host\instance" a named instance (its port is asked of the server's browser
// service), and a bare host is reached on port 1433. Every value is enclosed in braces and
// arrives as written: FreeTDS ends a braced value at the first "}" followed by ";" and
// undoes no doubling, so a value holding "};" cannot be carried at all. Such a value, or an
// empty login (FreeTDS then tries an integrated login as another identity), gives an error
// that names the setting without showing its value, and where the settings are kept.
Result<QString> composeOdbcConnectionString(const ConnectionSettings& settings);

// A driver's message with the value of every password attribute ("PWD=", "Password=", in
// any case) replaced by asterisks, whether the value is braced, quoted or bare; every other
// character stays as the driver wrote it. `password`, when known, is the value as it was
// sent: where it stands after the attribute, exactly it is removed.
QString withoutPasswordValues(const QString& text, const QString& password = {});

// The program's database connection: SQL Server through ODBC, or an SQLite file; always
// opened read-only.
class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens the backend that `settings.server` names. On failure returns the error, which
    // gives the cause in the user's words and names where the connection was to go (the
    // server as the settings name it, with the database where it is part of the cause, or
    // the SQLite file) before the driver's own words, never the password; the connection
    // then stays closed.
    Status open(const ConnectionSettings& settings);
    Status openSqlite(const QString& path);
    void close();

    bool isOpen() const;
    SqlDialect dialect() const { return mDialect; }
    QSqlDatabase database() const;

    // Checks that the open database is one the reports can read: it answers a cheap query
    // on the invoice lines, a table every report reads. On failure the error names the
    // cause (for an SQLite file: not a database, damaged, lacking the table) and the
    // server and database, or the file.
    Status checkReportTables();

    // Called with each statement just before it runs, and the time-out it runs under; the
    // tests watch with it which queries may stop and which wait. Empty: nobody watches.
    using StatementWatcher = std::function<void(const Query& query, QueryTimeout timeout)>;
    void setStatementWatcher(StatementWatcher watcher) { mWatcher = std::move(watcher); }

    static constexpr int kConnectTimeoutSeconds = 30;

private:
    friend class ResultSet;
    // The driver's error with its cause and where it happened, while the connection is
    // being opened or (`opening` false) when a statement fails on it.
    DbError errorFrom(const class QSqlError& error, bool opening) const;
    // Where the connection goes, for a message: the server as the settings name it (and
    // the database, when it matters to the cause), or the SQLite file.
    QString place(bool withDatabase = false) const;
    // Whether the driver found the open SQL Server connection dead.
    bool connectionDead() const;

    QString mName;
    QString mServer;     // the server and database as the settings name them, for messages
    QString mDatabase;
    QString mSqlitePath; // the file an SQLite connection reads, for its messages
    bool mRegistered = false; // added to Qt's list of connections
    SqlDialect mDialect;
    StatementWatcher mWatcher;
    QString mSecret; // only while opening, to scrub the driver's messages
};

// A forward-only, read-only result of one query. Construction runs the query under
// `timeout`: ODBC applies it as the statement's query time-out; on SQLite a statement that
// makes the program wait past it is interrupted. Reading rows goes through db/RowReader.h.
class ResultSet {
public:
    ResultSet(Connection& connection, const Query& query, QueryTimeout timeout);

    // Runs `query` in place of the last one, under the same time-out; false (with the
    // error) on a failure. A query of the same text reuses the prepared statement with the
    // new values: a read made once per month of a period is prepared once.
    bool runAgain(const Query& query);

    bool ok() const { return !mFailed; }
    const DbError& error() const { return mError; }

    // Moves to the next row; false at the end or on a failure (then ok() is false).
    bool next();
    QVariant value(int column) const { return mQuery.value(column); }
    QVariant value(const QString& name) const { return mQuery.value(name); }
    int columnCount() const;

private:
    bool run(const Query& query);
    // Runs one step of the statement (its execution, or the fetch of the next row) under
    // its time-out.
    bool runTimed(bool (QSqlQuery::*step)());
    void fail(const class QSqlError& error);

    Connection& mConnection;
    QSqlQuery mQuery;
    QString mText;          // the statement prepared, when mPrepared
    bool mPrepared = false;
    bool mFailed = false;
    DbError mError;
    int mTimeoutSeconds = 0; // 0: no limit
    sqlite3* mSqlite = nullptr; // the SQLite connection, to interrupt a step past its time
    QDeadlineTimer mDeadline; // when the running step's time is up (SQLite)
    bool mTimedOut = false;
};

// The one connection of the program, opened at start-up and kept until it ends. It is
// never destroyed: a static object's destructor would run after Qt's own statics are gone
// (when Qt ends the process through exit()) and close a connection Qt no longer holds.
// The program closes it while Qt still runs, however it ends (see main()).
extern Connection& gConnection;

} // namespace kestrune
