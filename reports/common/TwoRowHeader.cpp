/*
 * Walks the columns once from left to right, giving a two-row span for each single column and a
 * row-0 span for each run of two or more adjacent members that share a title and a group.
 */
#include "reports/common/TwoRowHeader.h"

namespace kestrune {

QList<CellSpan> ComputeHeaderSpans(const QList<HeaderColumn>& columns)
{
    QList<CellSpan> spans;
    const int count = int(columns.size());
    for (int col = 0; col < count;) {
        if (columns[col].Single) {
            spans.append({0, col, 2, 1});
            ++col;
            continue;
        }
        int end = col + 1;
        while (end < count && !columns[end].Single && columns[end].Title == columns[col].Title
               && columns[end].Group == columns[col].Group)
            ++end;
        if (end - col > 1)
            spans.append({0, col, 1, end - col});
        col = end;
    }
    return spans;
}

} // namespace kestrune
