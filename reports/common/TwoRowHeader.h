#pragma once

#include "reports/common/GridAlign.h"

#include <QList>
#include <QString>

namespace kestrune {

// One column of a report grid's two-row header. A single column shows its caption in both
// rows as one cell; a group member shows its group's title in row 0 (merged with the equal
// titles of its neighbours) and its own caption in row 1.
struct HeaderColumn {
    QString Title;    // row 0
    QString Caption;  // row 1; equal to Title for a single column
    int Width = 0;    // twips
    bool Single = false;
    GridAlign Align = GridAlign::Centre; // alignment of the column's header cells
    // Adjacent members merge across row 0 only within one group (-1: any equal title).
    int Group = -1;

    static HeaderColumn single(const QString& caption, int width)
    {
        return {caption, caption, width, true, GridAlign::Centre, -1};
    }
    static HeaderColumn member(const QString& title, const QString& caption, int width, int group = -1)
    {
        return {title, caption, width, false, GridAlign::Centre, group};
    }
    friend bool operator==(const HeaderColumn&, const HeaderColumn&) = default;
};

// A merged block of grid cells: top-left cell and its extent.
struct CellSpan {
    int Row = 0;
    int Col = 0;
    int RowSpan = 1;
    int ColSpan = 1;
    friend bool operator==(const CellSpan&, const CellSpan&) = default;
};

// The merged cells of a two-row header: each single column spans rows 0 and 1; each run
// of adjacent group members with equal titles and the same group spans across row 0 (runs
// of one column give no span). Row 1 never merges across.
QList<CellSpan> ComputeHeaderSpans(const QList<HeaderColumn>& columns);

} // namespace kestrune
