#include "reports/detail/windows/frm票据预开明细表New.h"

#include "reports/detail/PreIssuedDetail.h"

namespace kestrune {

// The run of the pre-issued VAT invoice detail: the department and items of the last
// extraction, the dates and split ratios as they stand now.

Status frm票据预开明细表New::QueryDetailRows()
{
    const PreIssuedInputs inputs{mDeptCode, StartDate(), EndDate(), mInvoiceTypeList, mItems, SplitPropertyShares()};
    gConnection.setCommandTimeout(0);
    return TakeRunRows(QueryPreIssuedRows(gConnection, inputs));
}

} // namespace kestrune
