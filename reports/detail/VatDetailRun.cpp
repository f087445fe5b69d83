#include "reports/detail/frm票据开票明细表New.h"

// The runs of the VAT invoicing detail. Until they are built they find nothing.

DetailRunResult frm票据开票明细表New::QueryDetailRows()
{
    mRows.clear();
    return DetailRunResult::noRows();
}

DetailRunResult frm票据开票明细表New::QueryDetailRowsByBatch()
{
    mRows.clear();
    return DetailRunResult::noRows();
}
