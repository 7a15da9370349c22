#include "Platform/Media/StillPicture.h"

#include "Platform/Foundation/RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace oryn::StillPicture {

QImage read(const QString& path, QSize target, Qt::AspectRatioMode mode, Limits limits)
{
    const QFileInfo info(path);
    // Only regular files (links to them too); no devices, pipes or sockets.
    if (path.isEmpty() || !info.isFile() || info.size() <= 0 || info.size() > limits.maxBytes)
        return {};
    // Nor files the kernel makes up (sysfs ones claim a size).
    if (!RegularFile::check(path))
        return {};
    QFile file(info.canonicalFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&file);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > limits.maxSide || size.height() > limits.maxSide)
        return {};
    if (target.isValid() && !target.isEmpty()) {
        // Decoded no larger than needed.
        const QSize scaled = size.scaled(target, mode).expandedTo(QSize(1, 1));
        if (scaled.width() < size.width() || scaled.height() < size.height())
            reader.setScaledSize(scaled);
    }
    return reader.read();
}

} // namespace oryn::StillPicture
