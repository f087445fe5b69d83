#pragma once

#include <QString>

namespace kestrune {

// What the system-information launcher needs of the platform: the registry (Windows), the
// file system, the program search path and starting a program. Tests install a fake.
class SystemInfoPort {
public:
    virtual ~SystemInfoPort() = default;

    // Reads the text value `valueName` of `key` below HKEY_LOCAL_MACHINE, opening the key
    // for reading only. False, with `value` empty, when the key or value is missing,
    // unreadable or not text. Always false where there is no registry.
    virtual bool readMachineText(const QString& key, const QString& valueName, QString* value) = 0;
    // True when `path` names an ordinary file.
    virtual bool isFile(const QString& path) = 0;
    // The full path of `program` found on the program search path, or an empty text.
    virtual QString findOnPath(const QString& program) = 0;
    // Starts the program without waiting for it; false when it could not be started.
    virtual bool start(const QString& program) = 0;
};

// The port in use: the platform's own unless a test installed one.
SystemInfoPort& systemInfo();
// Installs a port (nullptr restores the platform's); returns the previous one.
SystemInfoPort* setSystemInfoPort(SystemInfoPort* port);

} // namespace kestrune
