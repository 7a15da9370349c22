#pragma once

#include "Core/Models/Export/RenderCacheSegment.h"
#include "Platform/Foundation/Json.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace oryn {

class EditorStore;

/// The render cache: finished renders of timeline ranges, each a movie
/// "<key>.mov" beside its manifest "<key>.json", which names the timeline and the
/// range the movie shows. The key is a digest of what the range draws and sounds
/// like (the clips that reach into it, their media, the mixer, the picture size),
/// so any change to one of those clips gives another key and the old render no
/// longer counts; selecting clips or renaming the project does not.
///
/// Only files the cache made are ever removed: a movie whose name is a key and
/// whose manifest names that key. Anything else in the folder is left alone.
namespace RenderCache {

/// "RenderCache" in the application-support folder (empty when there is none).
QString defaultFolder();

/// The digest of a queued timeline render's source (see `QueuedExport::fromStore`),
/// as 64 hexadecimal characters.
QString keyOf(const Json& source);
/// Whether `key` has the form `keyOf` gives.
bool isKey(const QString& key);
QString moviePath(const QString& folder, const QString& key);
QString manifestPath(const QString& folder, const QString& key);

/// Writes the manifest of a finished movie, atomically.
bool writeManifest(const QString& folder, const RenderCacheSegment& segment);
/// Every segment whose movie and manifest are both there and agree.
QList<RenderCacheSegment> segments(const QString& folder);

/// The queued render source of the store's current timeline between `startFrame`
/// and `endFrame`; none without a timeline or when the range is empty.
std::optional<Json> rangeSource(const EditorStore& store, qint64 startFrame, qint64 endFrame);
/// The segment in `folder` that shows `frame` of the store's current timeline as
/// it is now; none when no render there is current.
std::optional<RenderCacheSegment> currentAt(const EditorStore& store, qint64 frame, const QString& folder);
/// Every segment in `folder` that still shows the store's current timeline as it
/// is now, in the order of their ranges.
QList<RenderCacheSegment> currentSegments(const EditorStore& store, const QString& folder);
/// The same answer in two steps: on the store's thread this lists the folder's
/// renders of the current timeline and copies what their keys digest; the work it
/// returns compares the keys and may run on any thread. Null when the folder holds
/// no render of this timeline (nothing is current).
std::function<QList<RenderCacheSegment>()> currentCheck(const EditorStore& store, const QString& folder);
/// As `currentCheck` for renders listed already (`segments`, which reads the disk,
/// on any thread): those of the current timeline are compared.
std::function<QList<RenderCacheSegment>()> currentCheck(const EditorStore& store,
                                                        const QList<RenderCacheSegment>& listed);

/// Removes the cache's own movies and manifests from `folder`; returns how many
/// movies went. `stop` is asked between two files.
qsizetype clear(const QString& folder, const std::function<bool()>& stop = {});

} // namespace RenderCache

} // namespace oryn
