#include "reports/detail/frm票据预开明细表New.h"

// The run of the pre-issued VAT invoice detail. Until it is built it finds nothing.

DetailRunResult frm票据预开明细表New::QueryDetailRows()
{
    mRows.clear();
    return DetailRunResult::noRows();
}
