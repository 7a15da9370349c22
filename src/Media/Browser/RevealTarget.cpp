/*
 * Turns a path, or the path of the asset with a given id, into a local file URL, or none when a
 * check fails. The first asset with the id decides; later duplicates are not tried.
 */
#include "Media/Browser/RevealTarget.h"

#include "Core/Models/Media/MediaAsset.h"

#include <QDir>
#include <QFileInfo>

namespace oryn {

std::optional<QUrl> RevealTarget::forPath(const QString& path)
{
    if (path.isEmpty() || !QDir::isAbsolutePath(path) || path.contains(QLatin1String("://")))
        return std::nullopt;
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return std::nullopt;
    return QUrl::fromLocalFile(info.absoluteFilePath());
}

std::optional<QUrl> RevealTarget::forAsset(const QList<MediaAsset>& assets, const QString& assetID)
{
    for (const MediaAsset& a : assets)
        if (a.id == assetID)
            return forPath(a.filePath);
    return std::nullopt;
}

} // namespace oryn
