#pragma once

#include "ports/SystemInfo.h"

#include <QString>
#include <QStringList>

namespace kestrune {

// Where Windows records its system-information tool: the tool's full path, or else the
// folder that holds MSINFO32.EXE.
inline const QString kMsinfoKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO");
inline const QString kMsinfoValue = QStringLiteral("PATH");
inline const QString kSharedToolsKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location");
inline const QString kSharedToolsValue = QStringLiteral("MSINFO");

// Well-known system-information programs of other desktops, in the order they are tried.
const QStringList& SystemInfoPrograms();

// The tool as the Windows registry records it, or an empty text.
QString FindSystemInfoToolInRegistry(SystemInfoPort& port);
// The first of SystemInfoPrograms() on the program search path, or an empty text.
QString FindSystemInfoToolOnPath(SystemInfoPort& port);
// The platform's way: the registry on Windows, the search path elsewhere.
QString FindSystemInfoTool(SystemInfoPort& port);

// Starts the system-information tool; false when none was found or it would not start.
bool LaunchSystemInfoTool(SystemInfoPort& port);

} // namespace kestrune
