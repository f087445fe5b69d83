#include "app/WorkspacePicture.h"

#include <QCoreApplication>
#include <QDir>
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

QImage StretchedWorkspacePicture(const QImage& picture, const QSize& size)
{
    if (picture.isNull() || size.isEmpty())
        return {};
    return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace kestrune
