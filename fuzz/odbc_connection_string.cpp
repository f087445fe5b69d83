// The ODBC connection string. Properties: it is refused only for settings the driver
// cannot carry (a value holding "};", no server, no login); read back, it holds exactly the
// driver, the server and its port (the one the server names, else 1433 unless it names an
// instance), the database, the login, the password and the character set, each with the
// value it was composed from.
#include "FuzzInput.h"

#include "db/Connection.h"
#include "support/OdbcConnectionString.h"

#include <algorithm>

using namespace kestrune;
using kestrune::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QStringList fields = kestrune::fuzz::Fields(data, size, 4);
    ConnectionSettings settings;
    settings.server = fields[0];
    settings.login = fields[1];
    settings.password = fields[2];
    settings.database = fields[3];
    const Result<QString> result = composeOdbcConnectionString(settings);
    if (!result) {
        const bool uncarriable = std::any_of(fields.begin(), fields.end(), [](const QString& field) {
            return field.contains(QStringLiteral("};"));
        });
        Check(uncarriable || settings.server.isEmpty() || settings.login.isEmpty(),
              "only settings the driver cannot carry are refused", fields.join(u'|'), result.error().description);
        return 0;
    }
    const QString composed = *result;
    const QMap<QString, QString> keys = parseOdbcConnectionString(composed);

    QStringList expectedKeys{QStringLiteral("CLIENTCHARSET"), QStringLiteral("DATABASE"), QStringLiteral("DRIVER"),
                             QStringLiteral("PWD"), QStringLiteral("SERVER"), QStringLiteral("UID")};
    if (keys.contains(QStringLiteral("PORT")))
        expectedKeys << QStringLiteral("PORT");
    expectedKeys.sort();
    Check(keys.keys() == expectedKeys, "exactly the keys composed", composed, keys.keys().join(u' '),
          expectedKeys.join(u' '));
    Check(keys.value(QStringLiteral("DRIVER")) == QStringLiteral("FreeTDS"), "the driver", composed);
    Check(keys.value(QStringLiteral("CLIENTCHARSET")) == QStringLiteral("UTF-8"), "the character set", composed);
    Check(keys.value(QStringLiteral("UID")) == settings.login, "the login", composed, keys.value(QStringLiteral("UID")),
          settings.login);
    Check(keys.value(QStringLiteral("PWD")) == settings.password, "the password", composed);
    Check(keys.value(QStringLiteral("DATABASE")) == settings.database, "the database", composed,
          keys.value(QStringLiteral("DATABASE")), settings.database);

    const QString server = keys.value(QStringLiteral("SERVER"));
    const QString port = keys.value(QStringLiteral("PORT"));
    // "host,port": the host before the last comma, the port number after it.
    const qsizetype comma = settings.server.lastIndexOf(u',');
    bool namesPort = false;
    if (comma > 0)
        settings.server.mid(comma + 1).trimmed().toUInt(&namesPort);
    if (namesPort) {
        Check(server == settings.server.left(comma) && port == settings.server.mid(comma + 1).trimmed(),
              "a server with a port is split at its last comma", composed, server + u'|' + port, settings.server);
    } else {
        Check(server == settings.server, "the server", composed, server, settings.server);
        // Without a port of its own a host is reached on SQL Server's default port; an
        // instance gets its port from the server's browser service.
        const bool instance = server.contains(u'\\');
        Check(instance ? !keys.contains(QStringLiteral("PORT")) : port == QStringLiteral("1433"),
              "the default port for a bare host, none for an instance", composed, port);
    }
    return 0;
}
