#pragma once

#include "Core/Store/ClipMetadata/ClipTag.h"
#include "Core/Store/ClipMetadata/SmartBin.h"
#include "Platform/Vision/ImageClassification.h"

#include <QList>
#include <QMap>
#include <QString>

namespace oryn {

struct MediaAsset;

/// The rules of clip tagging, as pure functions: which category a label files
/// under, which classifier labels become tags, how a new analysis joins the tags an
/// asset had, and the five smart bins.
namespace ClipTagging {

/// Only labels surer than this become tags (compared in single precision).
inline constexpr float kMinimumConfidence = 0.07f;
inline constexpr qsizetype kMaximumTags = 10;

/// The category keyword table: the lower-cased label is tested for the keywords of
/// each group in turn (person, action, scene, emotion, audio, technical); the first
/// group with a keyword in it decides, otherwise the label is an object.
ClipTagCategory tagCategory(const QString& label);
/// "low_light" → "Low Light": underscores become blanks, each word capitalised.
QString displayName(const QString& identifier);
/// The labels surer than the minimum, in delivered order, at most ten, as new tags.
QList<ClipTag> tagsFromLabels(const QList<ImageClassification>& labels);
/// What an asset keeps after an analysis found `found`: the new classifier tags,
/// then every tag the user made, in their order. Earlier classifier tags go.
QList<ClipTag> merged(const QList<ClipTag>& previous, const QList<ClipTag>& found);
/// "Speaker", "Interview", "Outdoor", "4K", "B-Roll": the assets (in list order)
/// with a tag whose name contains the query, ignoring case, each listed once.
QList<SmartBin> smartBins(const QList<MediaAsset>& assets, const QMap<QString, QList<ClipTag>>& tagsByClip);

} // namespace ClipTagging

} // namespace oryn
