#include "app/WorkspacePicture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>

namespace kestrune {

QString DefaultWorkspacePictureFile()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("MDI.BMP"));
}

QImage LoadWorkspacePicture(const QString& file)
{
    QImageReader reader(file);
    reader.setAutoTransform(false);
    return reader.read(); // null on any failure
}

WorkspacePictureFile::WorkspacePictureFile(const QString& file) : mFile(file)
{
    read();
}

const QImage& WorkspacePictureFile::current()
{
    const QFileInfo info(mFile);
    if (info.exists() != mExists || (mExists && (info.lastModified() != mModified || info.size() != mSize)))
        read();
    return mPicture;
}

void WorkspacePictureFile::read()
{
    // The file's state is taken before it is read: a change made while reading shows at
    // the next check rather than being taken for already read.
    const QFileInfo info(mFile);
    mExists = info.exists();
    mModified = mExists ? info.lastModified() : QDateTime();
    mSize = mExists ? info.size() : -1;
    mPicture = mExists ? LoadWorkspacePicture(mFile) : QImage();
}

QImage StretchedWorkspacePicture(const QImage& picture, const QSize& size)
{
    if (picture.isNull() || size.isEmpty())
        return {};
    return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace kestrune
