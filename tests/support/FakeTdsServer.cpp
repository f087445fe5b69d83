#include "support/FakeTdsServer.h"

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QMutexLocker>
#include <QNetworkDatagram>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>
#include <QtEndian>

#include <chrono>
#include <future>
#include <optional>

namespace kestrune {

namespace {

constexpr int kWaitMs = 5000;
// How long a logged-in client may stay silent: longer than any time-out a test waits for.
constexpr int kIdleMs = 60000;
constexpr int kPollMs = 50;

// TDS packet types.
constexpr quint8 kTabularResult = 0x04;
constexpr quint8 kAttention = 0x06;
constexpr quint8 kLogin7 = 0x10;
constexpr quint8 kPreLogin = 0x12;
constexpr quint8 kEndOfMessage = 0x01;
// Status of a DONE token: the request failed; the answer acknowledges a cancel.
constexpr quint16 kDoneError = 0x0002;
constexpr quint16 kDoneAttention = 0x0020;
// The severity SQL Server gives the errors that refuse a login.
constexpr quint8 kLoginSeverity = 14;

bool readExactly(QTcpSocket& socket, qsizetype size, QByteArray& out, int waitMs = kWaitMs)
{
    out.clear();
    while (out.size() < size) {
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(waitMs))
            return false;
        out += socket.read(size - out.size());
    }
    return true;
}

struct Message {
    quint8 type = 0;
    QByteArray body;
};

// One TDS message: the bodies of its packets up to the one marked end of message.
std::optional<Message> readMessage(QTcpSocket& socket, int waitMs = kWaitMs)
{
    Message message;
    for (;;) {
        QByteArray header;
        if (!readExactly(socket, 8, header, message.body.isEmpty() ? waitMs : kWaitMs))
            return std::nullopt;
        message.type = quint8(header[0]);
        const quint8 status = quint8(header[1]);
        const quint16 length = qFromBigEndian<quint16>(header.constData() + 2);
        if (length < 8)
            return std::nullopt;
        QByteArray body;
        if (!readExactly(socket, length - 8, body))
            return std::nullopt;
        message.body += body;
        if (status & kEndOfMessage)
            return message;
    }
}

// One server message of a single packet.
QByteArray packet(const QByteArray& body)
{
    QByteArray packet;
    const quint16 length = quint16(8 + body.size());
    packet += char(kTabularResult);
    packet += char(kEndOfMessage);
    packet += char(length >> 8);
    packet += char(length & 0xff);
    packet += QByteArray("\x00\x00\x01\x00", 4); // process id, packet number, window
    return packet + body;
}

// A DONE token: the end of a request's answer.
QByteArray doneToken(quint16 status = 0)
{
    QByteArray token(13, '\0');
    token[0] = char(0xfd);
    qToLittleEndian<quint16>(status, token.data() + 1);
    return token; // current command and row count stay 0
}

// LOGINACK for TDS 7.4 from a server named "Fake", version 15.0.2000.
QByteArray loginAckToken()
{
    const QString name = QStringLiteral("Fake");
    QByteArray data;
    data += char(0x01);                          // the interface: Transact-SQL
    data += QByteArray("\x74\x00\x00\x04", 4);   // TDS version
    data += char(name.size());
    data += QByteArray(reinterpret_cast<const char*>(name.utf16()), 2 * name.size());
    data += QByteArray("\x0f\x00\x07\xd0", 4);   // program version
    QByteArray token(3, '\0');
    token[0] = char(0xad);
    qToLittleEndian<quint16>(quint16(data.size()), token.data() + 1);
    return token + data;
}

QByteArray utf16(const QString& text)
{
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), 2 * text.size());
}

// An ERROR token with the number and message given, of severity 16 (an error in a
// statement) unless told.
QByteArray errorToken(int number, const QString& message, quint8 severity = 16)
{
    QByteArray data(4, '\0');
    qToLittleEndian<qint32>(number, data.data());
    data += char(1);  // state
    data += char(severity);
    QByteArray length(2, '\0');
    qToLittleEndian<quint16>(quint16(message.size()), length.data());
    data += length + utf16(message);
    data += char(0);                  // server name: none
    data += char(0);                  // procedure name: none
    data += QByteArray(4, '\0');      // line number
    QByteArray token(3, '\0');
    token[0] = char(0xaa);
    qToLittleEndian<quint16>(quint16(data.size()), token.data() + 1);
    return token + data;
}

// The pre-login answer: a server version and whether the server supports encryption
// (when not, the login packet follows in the clear) or requires it.
QByteArray preLoginResponse(bool encryptionRequired)
{
    const QByteArray version("\x0f\x00\x07\xd0\x00\x00", 6);
    const QByteArray encryption(encryptionRequired ? "\x03" : "\x02", 1);
    const quint16 dataStart = 2 * 5 + 1; // two option entries and the terminator
    QByteArray body;
    const auto option = [&body](quint8 token, quint16 offset, quint16 length) {
        body += char(token);
        body += char(offset >> 8);
        body += char(offset & 0xff);
        body += char(length >> 8);
        body += char(length & 0xff);
    };
    option(0x00, dataStart, quint16(version.size()));
    option(0x01, quint16(dataStart + version.size()), quint16(encryption.size()));
    body += char(0xff);
    body += version + encryption;
    return packet(body);
}

// The little-endian 16-bit number at `at` (the caller checks the size). Read byte by byte:
// GCC's bounds check, with the sanitizers on, takes qFromLittleEndian on a QByteArray's
// data for a read past the one-byte array an empty QByteArray shares.
quint16 littleEndian16(const QByteArray& bytes, int at)
{
    return quint16(quint8(bytes[at]) | quint8(bytes[at + 1]) << 8);
}

// A text of the login packet: its offset and length (in UTF-16 units) stand at `at`.
QString loginText(const QByteArray& login, int at, bool password = false)
{
    if (login.size() < at + 4)
        return {};
    const quint16 offset = littleEndian16(login, at);
    const quint16 length = littleEndian16(login, at + 2);
    QByteArray bytes = login.mid(offset, 2 * length);
    if (password) {
        // The client swapped each byte's halves and then XORed it with 0xA5.
        for (char& c : bytes) {
            const quint8 b = quint8(c) ^ 0xA5;
            c = char(quint8((b << 4) | (b >> 4)));
        }
    }
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
}

} // namespace

FakeTdsServer::FakeTdsServer(quint16 port, Logins logins)
{
    std::promise<void> started;
    std::future<void> ready = started.get_future();
    mThread = std::thread([this, port, logins, &started] {
        QTcpServer server;
        if (server.listen(QHostAddress::LocalHost, port))
            mPort = server.serverPort();
        started.set_value();
        if (!server.isListening())
            return;
        while (!mStop) {
            if (!server.waitForNewConnection(kPollMs))
                continue;
            std::unique_ptr<QTcpSocket> socket(server.nextPendingConnection());
            if (logins == Logins::CloseAtOnce) {
                socket->close();
                continue;
            }
            std::optional<Message> message = readMessage(*socket);
            if (message && message->type == kPreLogin) {
                socket->write(preLoginResponse(logins == Logins::RequireEncryption));
                socket->waitForBytesWritten(kWaitMs);
                if (logins == Logins::RequireEncryption) {
                    // The client's next packet begins the encryption, which this server
                    // cannot do.
                    readMessage(*socket);
                    socket->abort();
                    continue;
                }
                message = readMessage(*socket);
            }
            if (message && message->type == kLogin7) {
                const TdsLogin login{loginText(message->body, 40), loginText(message->body, 44, true),
                                     loginText(message->body, 68), mPort};
                QList<Failure> refusal;
                {
                    QMutexLocker lock(&mMutex);
                    mLogins << login;
                    refusal = mLoginFailures;
                }
                if (logins == Logins::Accept) {
                    socket->write(packet(loginAckToken() + doneToken()));
                    socket->waitForBytesWritten(kWaitMs);
                    serveRequests(*socket);
                } else if (!refusal.isEmpty()) {
                    QByteArray answer;
                    for (const Failure& error : refusal)
                        answer += errorToken(error.number, error.message, kLoginSeverity);
                    socket->write(packet(answer + doneToken(kDoneError)));
                    socket->waitForBytesWritten(kWaitMs);
                }
            }
            socket->close();
        }
    });
    ready.wait();
}

// Answers the requests of a logged-in client until it goes away.
void FakeTdsServer::serveRequests(QTcpSocket& socket)
{
    const QByteArray hang = utf16(QStringLiteral("WAITFOR"));
    // Waits for the next request in short steps, so that a server being destroyed drops its
    // client at once (the client then meets a lost connection) instead of idling it out.
    const auto requestArrives = [&] {
        QDeadlineTimer idle(kIdleMs);
        while (socket.bytesAvailable() == 0) {
            if (mStop || idle.hasExpired() || socket.state() != QAbstractSocket::ConnectedState)
                return false;
            socket.waitForReadyRead(kPollMs);
        }
        return true;
    };
    while (requestArrives()) {
        std::optional<Message> request = readMessage(socket);
        if (!request)
            break;
        Failure failure;
        QString late;
        int lateMs = 0;
        {
            QMutexLocker lock(&mMutex);
            failure = mFailure;
            late = mLateText;
            lateMs = mLateMs;
            if (request->type != kAttention)
                mRequests << request->body;
        }
        if (request->type == kAttention)
            socket.write(packet(doneToken(kDoneAttention)));
        else if (!failure.text.isEmpty() && request->body.contains(utf16(failure.text)))
            socket.write(packet(errorToken(failure.number, failure.message) + doneToken(kDoneError)));
        else if (!late.isEmpty() && (request->body.contains(utf16(late)) || request->body.contains(late.toUtf8()))) {
            std::this_thread::sleep_for(std::chrono::milliseconds(lateMs));
            socket.write(packet(doneToken()));
        } else if (!request->body.contains(hang))
            socket.write(packet(doneToken()));
        socket.waitForBytesWritten(kWaitMs);
    }
}

void FakeTdsServer::failStatementsHolding(const QString& text, int number, const QString& message)
{
    QMutexLocker lock(&mMutex);
    mFailure = {text, number, message};
}

void FakeTdsServer::refuseLoginsWith(int number, const QString& message)
{
    QMutexLocker lock(&mMutex);
    mLoginFailures.append({QString(), number, message});
}

void FakeTdsServer::answerLate(const QString& text, int milliseconds)
{
    QMutexLocker lock(&mMutex);
    mLateText = text;
    mLateMs = milliseconds;
}

FakeTdsServer::~FakeTdsServer()
{
    mStop = true;
    mThread.join();
}

QList<TdsLogin> FakeTdsServer::logins() const
{
    QMutexLocker lock(&mMutex);
    return mLogins;
}

QList<QByteArray> FakeTdsServer::requests() const
{
    QMutexLocker lock(&mMutex);
    return mRequests;
}

FakeSqlBrowser::FakeSqlBrowser(quint16 tcpPort)
{
    std::promise<void> started;
    std::future<void> ready = started.get_future();
    mThread = std::thread([this, tcpPort, &started] {
        QUdpSocket socket;
        mListening = socket.bind(QHostAddress::LocalHost, kPort);
        started.set_value();
        if (!mListening)
            return;
        while (!mStop) {
            if (!socket.waitForReadyRead(kPollMs))
                continue;
            while (socket.hasPendingDatagrams()) {
                const QNetworkDatagram question = socket.receiveDatagram();
                const QByteArray data = question.data();
                // 0x04 asks for one instance: its name follows, ended by a zero byte.
                if (data.isEmpty() || data[0] != 0x04)
                    continue;
                const QString instance = QString::fromLatin1(data.mid(1)).section(QChar(0), 0, 0);
                {
                    QMutexLocker lock(&mMutex);
                    mInstances << instance;
                }
                const QByteArray answer = QStringLiteral("ServerName;KESTRUNE;InstanceName;%1;IsClustered;No;Version;15.0.2000.5;tcp;%2;;")
                                              .arg(instance)
                                              .arg(tcpPort)
                                              .toLatin1();
                QByteArray reply;
                reply += char(0x05);
                reply += char(answer.size() & 0xff);
                reply += char(answer.size() >> 8);
                socket.writeDatagram(reply + answer, question.senderAddress(), quint16(question.senderPort()));
            }
        }
    });
    ready.wait();
}

FakeSqlBrowser::~FakeSqlBrowser()
{
    mStop = true;
    mThread.join();
}

QStringList FakeSqlBrowser::instancesAsked() const
{
    QMutexLocker lock(&mMutex);
    return mInstances;
}

} // namespace kestrune
