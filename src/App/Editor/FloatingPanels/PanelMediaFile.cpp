#include "App/Editor/FloatingPanels/PanelMediaFile.h"

#include "Media/MediaImportRules.h"
#include "Media/MediaProbe.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Foundation/RegularFile.h"

#include <QFileInfo>
#include <QUrl>

namespace oryn {
namespace {

constexpr qsizetype kLongestPath = 4096;

QString kindName(NLEMediaAssetType kind)
{
    switch (kind) {
    case NLEMediaAssetType::audio: return QStringLiteral("an audio");
    case NLEMediaAssetType::image: return QStringLiteral("an image");
    case NLEMediaAssetType::video: return QStringLiteral("a video");
    }
    return QStringLiteral("a media");
}

} // namespace

PanelMediaFile::Result PanelMediaFile::assetForNow(const QString& path, std::optional<NLEMediaAssetType> kind)
{
    const QString name = QFileInfo(path).fileName().isEmpty() ? path.left(80) : QFileInfo(path).fileName().left(80);
    const auto refuse = [&](const QString& why) -> Result {
        return std::unexpected(QString(QStringLiteral("'") + name + why));
    };
    if (path.isEmpty() || path.toUtf8().size() > kLongestPath || path.contains(QChar(0)))
        return refuse(QStringLiteral("' is not a usable file path."));
    if (!RegularFile::check(path))
        return refuse(QStringLiteral("' is not a readable file."));
    const NLEMediaAssetType type = MediaImportRules::typeForExtension(QFileInfo(path).suffix());
    if (kind && type != *kind)
        return refuse(QStringLiteral("' is not ") + kindName(*kind) + QStringLiteral(" file."));
    const MediaProbe::Result probed = MediaProbe::probeNow(QUrl::fromLocalFile(path));
    if (!probed)
        return refuse(QStringLiteral("' could not be read as media."));
    return MediaImportRules::assetFor(path, *probed);
}

QFuture<PanelMediaFile::Result> PanelMediaFile::assetFor(const QString& path, std::optional<NLEMediaAssetType> kind)
{
    return JobRegistry::media().start([path, kind](JobContext&) { return assetForNow(path, kind); }).future();
}

} // namespace oryn
