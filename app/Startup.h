#pragma once

#include "app/ReportWindows.h"
#include "db/Connection.h"

#include <QStringList>
#include <QVariant>

class QSettings;

namespace kestrune {

// A setting's text as the settings store gives it. An INI store reads an unquoted value
// with commas ("host,1433", as SQL Server names a port) as a list, of variants rather than
// texts when a part starts with "@"; its parts are joined back into the text that was
// written.
inline QString SettingText(const QVariant& value)
{
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(u',');
    if (value.typeId() == QMetaType::QVariantList) {
        QStringList parts;
        for (const QVariant& part : value.toList())
            parts << part.toString();
        return parts.join(u',');
    }
    return value.toString();
}

// Where the connection settings live: application "Vollmark", section "DBConfig".
ConnectionSettings ReadConnectionSettings(QSettings& store);
ConnectionSettings ReadConnectionSettings();

// Opens gConnection and checks that it reads the invoice lines, a table every report
// reads. On failure closes it, shows "错误信息：" with the cause (title "信息文本") and
// returns false.
bool OpenConnection(const ConnectionSettings& settings);

// Checks the entries of the report menu before anything else starts: a list with a fault
// (ReportWindowsFault) is shown, titled "Kestrune", and false returned.
bool CheckReportWindows(const QList<ReportWindowEntry>& windows);

// The program's start: checks the report menu, reads the settings, opens the connection
// and shows the main window. Returns false when the program must end (the user has been
// told why).
bool Main();
// The same start with the settings read from `store` (tests give a store of their own, so
// that the user's settings are never read).
bool Main(QSettings& store);

} // namespace kestrune
