#pragma once

#include "Core/Models/Timeline/Clip.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>
#include <utility>

namespace oryn {

struct Timeline;

/// How the group actions read the selection: all clips are the primary storyline
/// followed by the connected clips, and the selected clips are those of that list
/// whose id is selected, in that order.
namespace MulticamSelection {

QList<Clip> selectedClips(const Timeline& timeline, const QSet<QString>& selected);
/// The earliest start S of the clips and the length max(1, E − S) up to the latest end E.
std::pair<qint64, qint64> combinedRange(const QList<Clip>& clips);
/// Stable sort by timeline start.
void sortByStart(QList<Clip>& clips);
/// The first clip of all clips with the id.
std::optional<Clip> clipWithID(const Timeline& timeline, const QString& id);
/// The one id an action takes from a selection (which must not be empty): the
/// first selected clip in timeline order, or, when no selected id names a clip,
/// the smallest id, so the choice never depends on a set's order.
QString firstID(const std::optional<Timeline>& timeline, const QSet<QString>& selected);

} // namespace MulticamSelection

} // namespace oryn
