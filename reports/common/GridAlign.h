#pragma once

#include <QString>
#include <Qt>

namespace kestrune {

// How a grid cell's text sits in it (always centred vertically). General puts text that
// reads as a number on the right and any other text on the left.
enum class GridAlign { General, Left, Centre, Right };

// The Qt alignment a cell with this text is drawn with.
Qt::Alignment ResolveAlignment(GridAlign align, const QString& text);

} // namespace kestrune
