#include "reports/detail/windows/frm票据开票明细表New.h"

namespace kestrune {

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

Status frm票据开票明细表New::QueryDetailRows()
{
    mInternalExchangeList.clear();
    gConnection.setCommandTimeout(0);
    Result<VatDetailResult> result = kestrune::QueryDetailRows(gConnection, RunInput(*this));
    if (!result)
        return TakeRunRows(result.error());
    mInternalExchangeList = result->InternalExchanges;
    return TakeRunRows(std::move(result->Rows));
}

Status frm票据开票明细表New::QueryDetailRowsByBatch()
{
    gConnection.setCommandTimeout(0);
    Result<VatDetailResult> result = kestrune::QueryDetailRowsByBatch(gConnection, RunInput(*this));
    if (!result)
        return TakeRunRows(result.error());
    return TakeRunRows(std::move(result->Rows));
}

} // namespace kestrune
