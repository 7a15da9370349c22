#include "App/Launch/ProjectThumbnailLoader.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace oryn {

ProjectThumbnailLoader::ProjectThumbnailLoader(QObject* parent)
    : QObject(parent)
{
}

ProjectThumbnailLoader::~ProjectThumbnailLoader() = default;

QImage ProjectThumbnailLoader::read(const QString& path, const QSize& targetSize)
{
    const QFileInfo info(path);
    // Only regular files (links to them too); no devices, pipes or sockets.
    if (path.isEmpty() || !info.isFile() || info.size() <= 0 || info.size() > kMaxBytes)
        return {};
    QFile file(info.canonicalFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&file);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kMaxPixels || size.height() > kMaxPixels)
        return {};
    if (targetSize.isValid() && !targetSize.isEmpty()) {
        // Decode no larger than needed to fill the target.
        const QSize scaled = size.scaled(targetSize, Qt::KeepAspectRatioByExpanding);
        if (scaled.width() < size.width())
            reader.setScaledSize(scaled);
    }
    QImage image = reader.read();
    return image.isNull() ? QImage() : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void ProjectThumbnailLoader::request(const QString& path, const QSize& targetSize)
{
    const QString key = path + u'@' + QString::number(targetSize.width()) + u'x' + QString::number(targetSize.height());
    if (m_pending.contains(key))
        return;
    m_pending.insert(key, true);
    m_reads.add(
        [path, targetSize](JobContext& context) { return context.isCancelled() ? QImage() : read(path, targetSize); },
        [this, path, key](const QImage& image) {
            m_pending.remove(key);
            Q_EMIT loaded(path, image);
        });
}

} // namespace oryn
