#include "app/ReportWindows.h"

// The report windows, one include per window class.
#include "reports/check/windows/frm票据核对表.h"
#include "reports/detail/windows/frm停车费明细表New.h"
#include "reports/detail/windows/frm票据开票明细表New.h"
#include "reports/detail/windows/frm票据预开明细表New.h"
#include "reports/summary/windows/frm预开票汇总表.h"
#include "reports/totals/windows/frm部门开票分税率统计表.h"

namespace kestrune {

const QList<ReportWindowEntry>& reportWindows()
{
    // Menu entry, factory (createWindow<WindowClass>; nullptr while the window is not
    // available), maximised whenever active.
    static const QList<ReportWindowEntry> table = {
        {QStringLiteral("停车费明细表"), createWindow<frm停车费明细表New>, false},
        {QStringLiteral("增值税开票明细表"), createWindow<frm票据开票明细表New>, false},
        {QStringLiteral("增值税预开明细表"), createWindow<frm票据预开明细表New>, false},
        {QStringLiteral("开票票据核对表"), createWindow<frm票据核对表>, false},
        {QStringLiteral("增值税开票统计汇总表"), createWindow<frm部门开票分税率统计表>, true},
        {QStringLiteral("预开票汇总表"), createWindow<frm预开票汇总表>, true},
    };
    return table;
}

} // namespace kestrune
