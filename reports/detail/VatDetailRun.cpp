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

} // namespace

DetailRunResult frm票据开票明细表New::QueryDetailRows()
{
    mInternalExchangeList.clear();
    gConnection.setCommandTimeout(0);
    VatDetailResult result = ::QueryDetailRows(gConnection, RunInput(*this));
    mInternalExchangeList = result.InternalExchanges;
    return TakeRunResult(std::move(result));
}

DetailRunResult frm票据开票明细表New::QueryDetailRowsByBatch()
{
    gConnection.setCommandTimeout(0);
    return TakeRunResult(::QueryDetailRowsByBatch(gConnection, RunInput(*this)));
}
