#include "reports/detail/frm停车费明细表New.h"
#include "reports/detail/frm票据开票明细表New.h"
#include "reports/detail/frm票据预开明细表New.h"

// The exports of the three detail reports. Until they are built the button does nothing.

void frm票据开票明细表New::ExportToExcel()
{
}

void frm票据预开明细表New::ExportToExcel()
{
}

void frm停车费明细表New::ExportToExcel()
{
}
