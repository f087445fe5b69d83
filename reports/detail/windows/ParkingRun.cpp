#include "reports/detail/windows/frm停车费明细表New.h"

#include "reports/detail/ParkingDetail.h"

namespace kestrune {

// The run of the parking-fee detail: the department and items of the last extraction, the
// dates and split ratios as they stand now.

Status frm停车费明细表New::QueryDetailRows()
{
    const ParkingInputs inputs{mDeptCode, StartDate(), EndDate(), mItems, SplitPropertyShares()};
    gConnection.setCommandTimeout(0);
    return TakeRunRows(QueryParkingRows(gConnection, inputs));
}

} // namespace kestrune
