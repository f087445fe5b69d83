#pragma once

#include <QDateTime>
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

// The workspace picture as its file holds it now: read at construction and read again
// when the file has changed since (another modification time or size, or the file
// appeared or went away), so a replaced MDI.BMP shows without a restart.
class WorkspacePictureFile {
public:
    explicit WorkspacePictureFile(const QString& file);

    // The picture, read again first when the file changed; null without a readable file.
    const QImage& current();

private:
    void read();

    QString mFile;
    QImage mPicture;
    bool mExists = false;
    QDateTime mModified;
    qint64 mSize = -1;
};

} // namespace kestrune
