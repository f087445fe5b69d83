#include "reports/detail/frm票据开票明细表New.h"

// The runs of the VAT invoicing detail: the department and items of the last extraction,
// the dates and split ratios as they stand now. A failure leaves no rows behind.

namespace {

VatDetailInput RunInput(const frm票据开票明细表New& window)
{
    VatDetailInput input;
    input.DeptCode = window.mDeptCode;
    input.StartDate = window.StartDate();
    input.EndDate = window.EndDate();
    input.InvoiceTypes = window.mInvoiceTypeList;
    input.Items = window.mItems;
    input.PropertyShares = window.SplitPropertyShares();
    return input;
}

DetailRunResult Outcome(VatDetailResult&& result, QList<DetailRow>& rows)
{
    if (!result.ok())
        return DetailRunResult::failed(*result.Error);
    if (result.Rows.isEmpty())
        return DetailRunResult::noRows();
    rows = std::move(result.Rows);
    return DetailRunResult::rows();
}

} // namespace

DetailRunResult frm票据开票明细表New::QueryDetailRows()
{
    mRows.clear();
    mInternalExchangeList.clear();
    gConnection.setCommandTimeout(0);
    VatDetailResult result = ::QueryDetailRows(gConnection, RunInput(*this));
    mInternalExchangeList = result.InternalExchanges;
    return Outcome(std::move(result), mRows);
}

DetailRunResult frm票据开票明细表New::QueryDetailRowsByBatch()
{
    mRows.clear();
    gConnection.setCommandTimeout(0);
    return Outcome(::QueryDetailRowsByBatch(gConnection, RunInput(*this)), mRows);
}
