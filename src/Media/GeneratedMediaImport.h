#pragma once

#include "Core/Models/Media/MediaAsset.h"

#include <QString>

#include <expected>
#include <functional>

class QObject;

namespace oryn {

class EditorStore;

/// A generated sound joining the open project's media, as an import does: the
/// file is probed off the GUI thread and added to the media pool (a document
/// change outside the undo history). Unlike a user's import it is strict: a file
/// that does not probe, or holds no sound, is refused with a readable reason and
/// nothing is added. Main thread; `done` runs once from the event loop unless
/// `context` is gone by then.
namespace GeneratedMediaImport {

struct ImportedAsset {
    MediaAsset asset;
    /// The length the probe read.
    double durationSeconds = 0;
};

using Done = std::function<void(const std::expected<ImportedAsset, QString>&)>;

void import(EditorStore& store, const QString& path, QObject* context, Done done);

} // namespace GeneratedMediaImport

} // namespace oryn
