/*
 * Finds a system information program and starts it through SystemInfoPort, looking in the registry
 * on Windows and along the search path elsewhere.
 */
#include "app/SystemInfoTool.h"

namespace kestrune {

const QStringList& SystemInfoPrograms()
{
    static const QStringList programs = {
        QStringLiteral("kinfocenter"),
        QStringLiteral("hardinfo2"),
        QStringLiteral("hardinfo"),
        QStringLiteral("gnome-system-monitor"),
    };
    return programs;
}

QString FindSystemInfoToolInRegistry(SystemInfoPort& port)
{
    QString path;
    // A path from the first registry value is returned as read, without an isFile check; otherwise
    // the shared tools folder plus MSINFO32.EXE is used only if that file exists.
    if (port.readMachineText(kMsinfoKey, kMsinfoValue, &path))
        return path;
    QString folder;
    if (!port.readMachineText(kSharedToolsKey, kSharedToolsValue, &folder))
        return {};
    const QString tool = folder + QStringLiteral("\\MSINFO32.EXE");
    return port.isFile(tool) ? tool : QString();
}

QString FindSystemInfoToolOnPath(SystemInfoPort& port)
{
    // Candidates are tried in list order, so the first one found on the path wins.
    for (const QString& program : SystemInfoPrograms()) {
        const QString path = port.findOnPath(program);
        if (!path.isEmpty())
            return path;
    }
    return {};
}

QString FindSystemInfoTool(SystemInfoPort& port)
{
#ifdef Q_OS_WIN
    return FindSystemInfoToolInRegistry(port);
#else
    return FindSystemInfoToolOnPath(port);
#endif
}

bool LaunchSystemInfoTool(SystemInfoPort& port)
{
    const QString tool = FindSystemInfoTool(port);
    return !tool.isEmpty() && port.start(tool);
}

} // namespace kestrune
