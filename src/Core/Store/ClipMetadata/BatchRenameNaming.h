#pragma once

#include "Core/Store/ClipMetadata/BatchRenameSettings.h"
#include "Core/Store/ClipMetadata/RenameToken.h"

#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace oryn {

struct MediaAsset;

/// New names for media assets from a token pattern, as pure functions.
///
/// The pattern is read once, left to right: each of the six tokens is replaced by
/// its value and everything else is copied, so text that a value brings in (an
/// asset named "take {index}") is never read as a token. Then find-and-replace
/// (literal, case-sensitive) runs over the result, the prefix and suffix are added
/// and the case mode applies to the whole name.
namespace BatchRenameNaming {

/// Longest pattern, prefix, suffix, find or replace text taken; longer input is cut.
inline constexpr qsizetype kMaxFieldLength = 1000;
/// Longest name handed over as a rename.
inline constexpr qsizetype kMaxNameLength = 255;

/// "{name}", "{index}", "{date}", "{resolution}", "{fps}", "{ext}", in chip order.
const QList<RenameToken>& tokens();

/// "2160p", "1080p", "720p", … from the asset's height; empty when unknown.
QString resolutionText(const MediaAsset& asset);
/// "24fps", "29.97fps" from the asset's rate; empty for sound or without a rate.
QString fpsText(const MediaAsset& asset);
/// The text after the last dot of the path's last component; empty without one
/// or when the only dot starts the name.
QString extension(const QString& filePath);

/// The settings with every text cut to kMaxFieldLength and the numbers in range.
BatchRenameSettings capped(BatchRenameSettings settings);
/// The new name of `asset` at sequence number `index`; `date` is "yyyy-MM-dd" (UTC).
QString buildName(const BatchRenameSettings& settings, const MediaAsset& asset, qint64 index, const QString& date);
/// The new names of all `assets`, numbered from startIndex in list order.
QList<QString> names(const BatchRenameSettings& settings, const QList<MediaAsset>& assets, const QString& date);
/// Why `name` cannot be an asset's name ("/", control characters, too long); none when it can.
std::optional<QString> nameProblem(const QString& name);
/// Asset id to new name for each asset whose name changes to an acceptable one
/// (sequence numbers from startIndex in list order); empty, unchanged and refused
/// names are left out.
QMap<QString, QString> renameMap(const BatchRenameSettings& settings, const QList<MediaAsset>& assets,
                                 const QString& date);

} // namespace BatchRenameNaming

} // namespace oryn
