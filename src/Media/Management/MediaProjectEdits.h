#pragma once

#include "Media/Management/IngestedFile.h"

#include <QHash>
#include <QList>
#include <QString>

namespace oryn {

class EditorStore;

/// What the media panels write into the open project's assets: the file an
/// asset now points at (its proxy, made from the old file, is dropped) and the
/// files an ingest copied. Each call is one document change.
namespace MediaProjectEdits {

/// Points each asset of `relinks` (asset id to path) at its new file, as one undo
/// step named for how many changed; returns how many assets changed. Ids of no
/// asset are passed over.
int relinkAssets(EditorStore& store, const QHash<QString, QString>& relinks);

/// Adds an asset for each copy the project does not hold yet (by path), with the
/// facts its probe read and the proxy the ingest made; returns how many were added.
int addIngestedFiles(EditorStore& store, const QList<IngestedFile>& files);

} // namespace MediaProjectEdits

} // namespace oryn
