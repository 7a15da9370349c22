#include "Core/Engine/ProxyPlayback.h"

#include "Core/Models/Media/MediaAsset.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace oryn::ProxyPlayback {

QString markerPath(const QString& proxyPath)
{
    return proxyPath + QStringLiteral(".source");
}

QString markedSource(const QString& proxyPath)
{
    QFile marker(markerPath(proxyPath));
    if (!QFileInfo(marker).isFile() || marker.size() > 64 * 1024 || !marker.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(marker.readAll());
}

QString markerForm(const QString& sourcePath)
{
    const QFileInfo info(sourcePath);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

PlaybackFile choose(const MediaAsset& asset, const Exists& exists, const Marked& marked)
{
    const PlaybackFile original{asset.filePath, false, false};
    if (asset.useProxy == false)
        return original;
    const bool hasProxy = asset.proxyFilePath && !asset.proxyFilePath->isEmpty()
        && (exists ? exists(*asset.proxyFilePath) : QFileInfo(*asset.proxyFilePath).isFile());
    if (asset.useProxy == true)
        return hasProxy ? PlaybackFile{*asset.proxyFilePath, true, false} : PlaybackFile{asset.filePath, false, true};
    if (!hasProxy)
        return original;
    const QString source = marked ? marked(*asset.proxyFilePath) : markedSource(*asset.proxyFilePath);
    if (source.isEmpty() || source != markerForm(asset.filePath))
        return original;
    return PlaybackFile{*asset.proxyFilePath, true, false};
}

} // namespace oryn::ProxyPlayback
