#pragma once

#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <atomic>
#include <thread>

class QTcpSocket;

namespace kestrune {

// What a client sent in its TDS login packet, as the server decoded it.
struct TdsLogin {
    QString user;
    QString password;
    QString database;
    quint16 port = 0; // the server port the client reached
};

// A stand-in for SQL Server that lets the real driver stack (Qt's ODBC driver, the ODBC
// driver manager, FreeTDS) connect to it: a TCP listener on 127.0.0.1 that answers the
// pre-login packet without encryption and decodes the login packet that follows. Runs on
// a thread of its own.
class FakeTdsServer {
public:
    enum class Logins {
        Refuse, // closes the connection after the login packet: the client's open fails
        Accept, // accepts it, answers every request with an empty result, except that a
                // statement holding "WAITFOR" never gets an answer (until it is cancelled)
        CloseAtOnce, // closes each connection as soon as it is made, before any packet
        RequireEncryption, // answers the pre-login that the server requires encryption,
                           // and closes the connection when the client begins it
    };

    // Listens on `port`, or on a free port when it is 0.
    explicit FakeTdsServer(quint16 port = 0, Logins logins = Logins::Refuse);
    ~FakeTdsServer();
    FakeTdsServer(const FakeTdsServer&) = delete;
    FakeTdsServer& operator=(const FakeTdsServer&) = delete;

    bool isListening() const { return mPort != 0; }
    quint16 port() const { return mPort; }

    // The logins decoded so far, oldest first.
    QList<TdsLogin> logins() const;
    // The bodies of the requests (SQL batches and remote procedure calls) that came after
    // the login, oldest first, as they arrived.
    QList<QByteArray> requests() const;

    // With logins refused: the login gets the error `number` with `message` in its answer
    // before the connection is closed, as SQL Server refuses a login or a database; each
    // call adds one error, answered in the order given.
    void refuseLoginsWith(int number, const QString& message);

    // With logins accepted: a statement that holds `text` gets the error `number` with
    // `message` as its answer, as SQL Server reports a missing table.
    void failStatementsHolding(const QString& text, int number, const QString& message);
    // With logins accepted: a statement that holds `text` (in its text or a bound value, in
    // UTF-16 or UTF-8) gets its (empty) answer only after `milliseconds`, as a slow query would.
    void answerLate(const QString& text, int milliseconds);

private:
    struct Failure {
        QString text;
        int number = 0;
        QString message;
    };
    void serveRequests(QTcpSocket& socket);

    Failure mFailure; // guarded by mMutex
    QList<Failure> mLoginFailures; // guarded by mMutex
    QString mLateText; // guarded by mMutex
    int mLateMs = 0;
    std::atomic<quint16> mPort{0};
    std::atomic<bool> mStop{false};
    mutable QMutex mMutex;
    QList<TdsLogin> mLogins;
    QList<QByteArray> mRequests; // guarded by mMutex
    std::thread mThread;
};

// A stand-in for the SQL Server Browser service on 127.0.0.1, UDP port 1434: answers a
// client's question for an instance's port with `tcpPort`. Binding fails where the port is
// taken or may not be bound; isListening() then says so.
class FakeSqlBrowser {
public:
    explicit FakeSqlBrowser(quint16 tcpPort);
    ~FakeSqlBrowser();
    FakeSqlBrowser(const FakeSqlBrowser&) = delete;
    FakeSqlBrowser& operator=(const FakeSqlBrowser&) = delete;

    static constexpr quint16 kPort = 1434;

    bool isListening() const { return mListening; }
    // The instance names clients asked for.
    QStringList instancesAsked() const;

private:
    std::atomic<bool> mListening{false};
    std::atomic<bool> mStop{false};
    mutable QMutex mMutex;
    QStringList mInstances;
    std::thread mThread;
};

} // namespace kestrune
