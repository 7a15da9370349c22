#include "App/Launch/ProjectThumbnailLoader.h"

#include "Platform/Media/StillPicture.h"

namespace oryn {

ProjectThumbnailLoader::ProjectThumbnailLoader(QObject* parent)
    : QObject(parent)
{
}

ProjectThumbnailLoader::~ProjectThumbnailLoader() = default;

QImage ProjectThumbnailLoader::read(const QString& path, const QSize& targetSize)
{
    const QImage image = StillPicture::read(path, targetSize, Qt::KeepAspectRatioByExpanding, {kMaxBytes, kMaxPixels});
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
