#include "app/Startup.h"

#include "app/MDIForm1.h"
#include "ports/windows/Messages.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <memory>

namespace kestrune {

namespace {

const QString kSection = QStringLiteral("DBConfig");

// The user's own settings store.
std::unique_ptr<QSettings> userSettings()
{
#ifdef Q_OS_WIN
    // The place where the charging office's machines already keep these settings.
    return std::make_unique<QSettings>(QStringLiteral("HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\Vollmark"),
                                       QSettings::NativeFormat);
#else
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Vollmark"),
                                       QStringLiteral("Vollmark"));
#endif
}

QString settingText(const QSettings& store, const QString& key)
{
    return SettingText(store.value(key));
}

// Where `store` keeps the settings, as the user would look for it: a file's full path, or
// the registry key.
QString settingsSource(const QSettings& store)
{
#ifdef Q_OS_WIN
    if (store.format() == QSettings::NativeFormat)
        return store.fileName();
#endif
    return QDir::toNativeSeparators(QFileInfo(store.fileName()).absoluteFilePath());
}

} // namespace

ConnectionSettings ReadConnectionSettings(QSettings& store)
{
    store.beginGroup(kSection);
    ConnectionSettings settings;
    settings.server = settingText(store, QStringLiteral("Svr"));
    settings.login = settingText(store, QStringLiteral("UID"));
    settings.password = settingText(store, QStringLiteral("PWD"));
    settings.database = settingText(store, QStringLiteral("DBname"));
    store.endGroup();
    settings.source = settingsSource(store);
    return settings;
}

ConnectionSettings ReadConnectionSettings()
{
    return ReadConnectionSettings(*userSettings());
}

bool OpenConnection(const ConnectionSettings& settings)
{
    Status opened = gConnection.open(settings);
    // A database that opens but that the reports cannot read fails here, with its cause,
    // rather than when the first report window opens.
    if (opened)
        opened = gConnection.checkReportTables();
    if (opened)
        return true;
    gConnection.close();
    messages().information(nullptr, QStringLiteral("信息文本"), QStringLiteral("错误信息：") + opened.error().description);
    return false;
}

bool CheckReportWindows(const QList<ReportWindowEntry>& windows)
{
    const QString fault = ReportWindowsFault(windows);
    if (fault.isEmpty())
        return true;
    messages().information(nullptr, QStringLiteral("Kestrune"), fault + QStringLiteral("\n程序无法启动。"));
    return false;
}

bool Main()
{
    return Main(*userSettings());
}

bool Main(QSettings& store)
{
    if (!CheckReportWindows(reportWindows()))
        return false;
    ConnectionSettings settings = ReadConnectionSettings(store);
    const bool opened = OpenConnection(settings);
    settings.password.fill(u'\0');
    settings.password.clear();
    if (!opened) {
        messages().information(nullptr, QStringLiteral("连接提示"), QStringLiteral("数据库连接失败!"));
        return false;
    }
    MDIForm1::instance().show();
    return true;
}

} // namespace kestrune
