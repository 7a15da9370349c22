#pragma once

namespace oryn {

class EditorStore;
struct ProjectMetadata;

/// What the editor does with saved metadata: a non-empty title becomes the open
/// project's name and non-empty notes its notes, as a document change without an
/// undo step. False (nothing changed) with no project open.
namespace ProjectMetadataApply {
bool apply(EditorStore& store, const ProjectMetadata& metadata);
} // namespace ProjectMetadataApply

} // namespace oryn
