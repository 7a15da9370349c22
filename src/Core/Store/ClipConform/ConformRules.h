#pragma once

#include "Core/Store/ClipConform/ConformIssue.h"

#include <QList>
#include <QString>

#include <optional>

namespace oryn {

struct MediaAsset;
struct SequenceSettings;

/// The three conform checks as pure functions, so a scan only has to read each
/// file's colour primaries and then applies them on the main thread.
namespace ConformRules {

/// "%.3g fps" (29.97 reads "30 fps", 23.976 "24 fps", 59.94 "59.9 fps").
QString rateText(double fps);
/// "16:9", "9:16", "4:3", "1:1" within 0.06 of the ratio, else "2.39:1"; empty for
/// a side below 1.
QString aspectLabel(qint64 width, qint64 height);
/// The conform label of a file's primaries as FFmpeg names them: "bt2020" is
/// "Rec.2020", "smpte431" and "smpte432" are "DCI-P3", anything else or none "Rec.709".
QString colorLabelOfPrimaries(const std::optional<QString>& primaries);
/// The label of a colour space written as text ("Rec.2020", "Display P3", ...).
QString colorLabelOfText(const QString& colorSpace);

std::optional<ConformIssue> frameRateIssue(const MediaAsset& asset, const SequenceSettings& sequence);
std::optional<ConformIssue> aspectRatioIssue(const MediaAsset& asset, const SequenceSettings& sequence);
/// `label` is the file's colour label; none when the file has no readable video.
std::optional<ConformIssue> colorSpaceIssue(const MediaAsset& asset, const std::optional<QString>& label,
                                            const SequenceSettings& sequence);

/// Every issue of the assets in order: asset by asset, and within one the rate,
/// the aspect and the colour. `labels` holds each asset's colour label.
QList<ConformIssue> detectIssues(const QList<MediaAsset>& assets, const QList<std::optional<QString>>& labels,
                                 const SequenceSettings& sequence);

/// Reads one file's colour label without decoding; none for a file that is
/// missing, unreadable, not a regular file or without video. Blocks.
std::optional<QString> readColorLabel(const QString& path);

} // namespace ConformRules

} // namespace oryn
