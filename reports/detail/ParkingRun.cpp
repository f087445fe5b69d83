#include "reports/detail/frm停车费明细表New.h"

// The run of the parking-fee detail. Until it is built it finds nothing.

DetailRunResult frm停车费明细表New::QueryDetailRows()
{
    mRows.clear();
    return DetailRunResult::noRows();
}
