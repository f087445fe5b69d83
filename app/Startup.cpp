#include "app/Startup.h"

#include "app/MDIForm1.h"
#include "ports/Messages.h"

#include <QSettings>

namespace {

const QString kSection = QStringLiteral("DBConfig");

} // namespace

ConnectionSettings ReadConnectionSettings(QSettings& store)
{
    store.beginGroup(kSection);
    ConnectionSettings settings;
    settings.server = store.value(QStringLiteral("Svr")).toString();
    settings.login = store.value(QStringLiteral("UID")).toString();
    settings.password = store.value(QStringLiteral("PWD")).toString();
    settings.database = store.value(QStringLiteral("DBname")).toString();
    store.endGroup();
    return settings;
}

ConnectionSettings ReadConnectionSettings()
{
#ifdef Q_OS_WIN
    // The place where the charging office's machines already keep these settings.
    QSettings store(QStringLiteral("HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\Vollmark"),
                    QSettings::NativeFormat);
#else
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Vollmark"), QStringLiteral("Vollmark"));
#endif
    return ReadConnectionSettings(store);
}

bool OpenConnection(const QString& login, const QString& password, const QString& database, const QString& server)
{
    DbError error;
    if (gConnection.open({server, login, password, database}, &error))
        return true;
    messages().information(nullptr, QStringLiteral("信息文本"), QStringLiteral("错误信息：") + error.description);
    return false;
}

bool Main()
{
    ConnectionSettings settings = ReadConnectionSettings();
    const bool opened = OpenConnection(settings.login, settings.password, settings.database, settings.server);
    settings.password.fill(u'\0');
    settings.password.clear();
    if (!opened) {
        messages().information(nullptr, QStringLiteral("连接提示"), QStringLiteral("数据库连接失败!"));
        return false;
    }
    MDIForm1::instance().show();
    return true;
}
