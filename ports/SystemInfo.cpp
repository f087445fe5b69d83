/*
 * Supplies the platform's system-information port: registry reads on Windows, file checks, path
 * lookup and starting programs, through Qt or the Win32 API. systemInfo and setSystemInfoPort both
 * go through one PortSlot that starts on the platform object, so callers reach whichever port is
 * installed.
 */
#include "ports/SystemInfo.h"
#include "ports/PortSlot.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#ifdef Q_OS_WIN
#include <qt_windows.h>

#include <vector>
#endif

namespace kestrune {

namespace {

class PlatformSystemInfo final : public SystemInfoPort {
public:
    bool readMachineText(const QString& key, const QString& valueName, QString* value) override
    {
        value->clear();
#ifdef Q_OS_WIN
        HKEY handle = nullptr;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, reinterpret_cast<const wchar_t*>(key.utf16()), 0, KEY_QUERY_VALUE,
                          &handle)
            != ERROR_SUCCESS)
            return false;
        const auto name = reinterpret_cast<const wchar_t*>(valueName.utf16());
        DWORD type = 0;
        DWORD size = 0;
        // The first query passes no buffer and only learns the value's size and type; any type
        // other than REG_SZ is refused.
        bool read = RegQueryValueExW(handle, name, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ;
        if (read) {
            // One spare wchar_t past the reported size keeps the text terminated even when the
            // stored value lacks its own NUL.
            std::vector<wchar_t> data(size / sizeof(wchar_t) + 1, L'\0');
            DWORD bytes = DWORD(data.size() * sizeof(wchar_t));
            // The second query fills the buffer, and the type is checked again before the text is
            // used.
            read = RegQueryValueExW(handle, name, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &bytes)
                       == ERROR_SUCCESS
                && type == REG_SZ;
            if (read)
                *value = QString::fromWCharArray(data.data()); // up to the first NUL
        }
        // Reached on both success and failure once the key was opened, so the handle is always
        // released.
        RegCloseKey(handle);
        return read;
#else
        Q_UNUSED(key);
        Q_UNUSED(valueName);
        return false;
#endif
    }

    bool isFile(const QString& path) override
    {
        const QFileInfo info(path);
        return info.exists() && info.isFile();
    }

    QString findOnPath(const QString& program) override { return QStandardPaths::findExecutable(program); }

    // The program is started with no arguments.
    bool start(const QString& program) override { return QProcess::startDetached(program, {}); }
};

PlatformSystemInfo gPlatform;
PortSlot<SystemInfoPort> gSlot(gPlatform);

} // namespace

SystemInfoPort& systemInfo()
{
    return gSlot.get();
}

SystemInfoPort* setSystemInfoPort(SystemInfoPort* port)
{
    return gSlot.install(port);
}

} // namespace kestrune
