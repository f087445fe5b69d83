#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace kestrune {

// The workspace background "MDI.BMP" in the folder of the program's executable.
QString DefaultWorkspacePictureFile();

// The picture stretched to exactly `size`; a null image when there is no picture or the
// size is empty (the workspace then stays plain).
QImage StretchedWorkspacePicture(const QImage& picture, const QSize& size);

// Loads the picture file; a null image when it is missing or unreadable.
QImage LoadWorkspacePicture(const QString& file);

} // namespace kestrune
