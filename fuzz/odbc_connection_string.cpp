// The ODBC connection string. Properties: read back, it holds exactly the driver, the
// server (and its port when the server names one), the database, the login, the password
// and the character set, each with the value it was composed from, whatever the settings
// hold.
#include "FuzzInput.h"

#include "db/Connection.h"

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
    const QString composed = composeOdbcConnectionString(settings);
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
    if (keys.contains(QStringLiteral("PORT"))) {
        // "host,port": the host before the last comma, the port number after it.
        const QString port = keys.value(QStringLiteral("PORT"));
        const qsizetype comma = settings.server.lastIndexOf(u',');
        bool numeric = false;
        port.toUInt(&numeric);
        Check(comma > 0 && server == settings.server.left(comma) && numeric &&
                  settings.server.mid(comma + 1).trimmed() == port,
              "a server with a port is split at its last comma", composed, server + u'|' + port, settings.server);
    } else {
        Check(server == settings.server, "the server", composed, server, settings.server);
    }
    return 0;
}
