#include "reports/detail/frm票据预开明细表New.h"

#include "reports/detail/PreIssuedDetail.h"

// The run of the pre-issued VAT invoice detail: the department and items of the last
// extraction, the dates and split ratios as they stand now.

DetailRunResult frm票据预开明细表New::QueryDetailRows()
{
    mRows.clear();
    const PreIssuedInputs inputs{mDeptCode, StartDate(), EndDate(), mInvoiceTypeList, mItems, SplitPropertyShares()};
    gConnection.setCommandTimeout(0);
    PreIssuedResult result = QueryPreIssuedRows(gConnection, inputs);
    if (!result.ok())
        return DetailRunResult::failed(*result.Error);
    if (result.Rows.isEmpty())
        return DetailRunResult::noRows();
    mRows = std::move(result.Rows);
    return DetailRunResult::rows();
}
