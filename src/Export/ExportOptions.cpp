#include "Export/ExportBitrateMode.h"
#include "Export/ExportFrameRate.h"
#include "Export/ExportPreset.h"
#include "Export/TimelineExportError.h"

#include <QFileInfo>

namespace oryn {

QSize renderSize(ExportPreset preset)
{
    return QSize(preset == ExportPreset::youtube16x9 ? 1920 : 1080, preset == ExportPreset::reels9x16 ? 1920 : 1080);
}

QString resolution(ExportPreset preset)
{
    const QSize s = renderSize(preset);
    return QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
}

MediaTime frameDuration(ExportFrameRate rate)
{
    switch (rate) {
    case ExportFrameRate::fps24: return MediaTime(1, 24);
    case ExportFrameRate::fps30: return MediaTime(1, 30);
    case ExportFrameRate::fps60: return MediaTime(1, 60);
    }
    return MediaTime(1, 30);
}

qint64 targetBitrate(ExportBitrateMode mode)
{
    switch (mode) {
    case ExportBitrateMode::low: return 4'000'000;
    case ExportBitrateMode::medium: return 8'000'000;
    case ExportBitrateMode::high: return 16'000'000;
    }
    return 8'000'000;
}

QString TimelineExportError::description() const
{
    switch (kind) {
    case Kind::noVideoTrack: return QStringLiteral("No video track found for %1.").arg(QFileInfo(payload).fileName());
    case Kind::exportFailed: return QStringLiteral("Export failed: ") + payload;
    case Kind::emptyTimeline: return QStringLiteral("No timeline clips to export.");
    case Kind::exportSessionUnavailable: return QStringLiteral("Could not start local export session.");
    case Kind::cancelled: return QStringLiteral("Export was cancelled.");
    }
    return {};
}

} // namespace oryn
