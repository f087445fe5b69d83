/*
 * Holds the program's fixed list of report menu entries, built once and returned by reference, and
 * checks any such list for entries that could not be used.
 */
#include "app/ReportWindows.h"

// The report windows, one include per window class.
#include "reports/check/windows/frm票据核对表.h"
#include "reports/detail/windows/frm停车费明细表New.h"
#include "reports/detail/windows/frm票据开票明细表New.h"
#include "reports/detail/windows/frm票据预开明细表New.h"
#include "reports/summary/windows/frm预开票汇总表.h"
#include "reports/totals/windows/frm部门开票分税率统计表.h"

#include <QSet>

namespace kestrune {

// The table is a function-local static, so it is built on the first call and the returned
// reference stays valid afterwards.
const QList<ReportWindowEntry>& reportWindows()
{
    // The menu 统计报表 lists these in this order. The permission table names each entry by
    // its caption, so caption and permission key are the same text here.
    static const QList<ReportWindowEntry> table = {
        {.caption = QStringLiteral("停车费明细表"),
         .permissionKey = QStringLiteral("停车费明细表"),
         .create = createWindow<frm停车费明细表New>},
        {.caption = QStringLiteral("增值税开票明细表"),
         .permissionKey = QStringLiteral("增值税开票明细表"),
         .create = createWindow<frm票据开票明细表New>},
        {.caption = QStringLiteral("增值税预开明细表"),
         .permissionKey = QStringLiteral("增值税预开明细表"),
         .create = createWindow<frm票据预开明细表New>},
        {.caption = QStringLiteral("开票票据核对表"),
         .permissionKey = QStringLiteral("开票票据核对表"),
         .create = createWindow<frm票据核对表>},
        {.caption = QStringLiteral("增值税开票统计汇总表"),
         .permissionKey = QStringLiteral("增值税开票统计汇总表"),
         .create = createWindow<frm部门开票分税率统计表>,
         .maximisedWhenActive = true},
        {.caption = QStringLiteral("预开票汇总表"),
         .permissionKey = QStringLiteral("预开票汇总表"),
         .separatorBefore = true,
         .create = createWindow<frm预开票汇总表>,
         .maximisedWhenActive = true},
    };
    return table;
}

QString ReportWindowsFault(const QList<ReportWindowEntry>& windows)
{
    QSet<QString> keys;
    // Checking stops at the first fault in list order, so only one message is returned; entry
    // positions in it count from 1.
    for (qsizetype i = 0; i < windows.size(); ++i) {
        const ReportWindowEntry& entry = windows[i];
        if (entry.caption.isEmpty() || entry.permissionKey.isEmpty())
            return QStringLiteral("报表菜单的第%1项没有名称。").arg(i + 1);
        // Keys are compared exactly as text; a duplicate is reported at its second occurrence,
        // before that entry's factory is checked.
        if (keys.contains(entry.permissionKey))
            return QStringLiteral("报表菜单项“%1”出现了不止一次。").arg(entry.permissionKey);
        keys.insert(entry.permissionKey);
        if (!entry.create)
            return QStringLiteral("报表菜单项“%1”没有报表窗口。").arg(entry.caption);
    }
    return {};
}

} // namespace kestrune
