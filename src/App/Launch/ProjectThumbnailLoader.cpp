#include "App/Launch/ProjectThumbnailLoader.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace oryn {

ProjectThumbnailLoader::ProjectThumbnailLoader(QObject* parent)
    : QObject(parent)
{
    m_pool.setMaxThreadCount(2);
}

ProjectThumbnailLoader::~ProjectThumbnailLoader()
{
    m_pool.clear();
    m_pool.waitForDone();
}

void ProjectThumbnailLoader::waitForDone()
{
    m_pool.waitForDone();
}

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
    // The destructor waits for the pool, so `this` outlives every read; the queued
    // delivery is dropped by Qt if the loader is gone by then.
    m_pool.start([this, path, targetSize, key] {
        QImage image = read(path, targetSize);
        QMetaObject::invokeMethod(
            this,
            [this, path, key, image = std::move(image)] {
                m_pending.remove(key);
                Q_EMIT loaded(path, image);
            },
            Qt::QueuedConnection);
    });
}

} // namespace oryn
