#pragma once

#include "Core/Models/Timeline/Clip.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace oryn {

/// The selection rules the editor's typed commands use to narrow a timeline's
/// clips down to the ones they act on. Each filter keeps the clips that pass, in
/// their order, as copies; nothing here changes anything or can fail.
///
/// Readings that hold throughout: a clip has an asset when `assetId` is present
/// (its text is not looked at); an unrated clip counts as rated 0; a clip without
/// a role has the empty role.
namespace ClipFilters {

/// Not gaps, and longer than `seconds` at `frameRate` (strictly; the rate as given).
QList<Clip> longClips(const QList<Clip>& clips, double seconds, double frameRate);
/// Not gaps, with an asset.
QList<Clip> mediaClips(const QList<Clip>& clips);
/// Video clips with an asset.
QList<Clip> videoMediaClips(const QList<Clip>& clips);
/// Not gaps, and cut by `frame`: start < frame < end (a clip starting or ending there is not).
QList<Clip> straddlingClips(const QList<Clip>& clips, qint64 frame);
/// Not gaps, at least one frame long.
QList<Clip> nonEmptyClips(const QList<Clip>& clips);
/// Every clip whose id is not `excludedID`.
QList<Clip> otherClips(const QList<Clip>& clips, const QString& excludedID);
/// Rated 1 or lower (unrated included).
QList<Clip> rejectedClips(const QList<Clip>& clips);
/// Rated `atLeast` or higher.
QList<Clip> ratedClips(const QList<Clip>& clips, int atLeast);
/// True when the clip's role, lower-cased, contains one of `keywords` as it is written.
bool clipMatchesRoleKeywords(const Clip& clip, const QStringList& keywords);

} // namespace ClipFilters

} // namespace oryn
