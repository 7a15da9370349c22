#pragma once

#include <QString>

namespace oryn {

class EditorStore;

/// New Compound Clip, as the Clip menu and a clip's context menu both run it:
/// the selected clips move into the timeline of one new compound clip named
/// "Compound Clip N" (`EditorStore::makeCompoundClip`), which takes their place,
/// so the programme plays as it did. One undo step.
namespace NewCompoundClip {

struct CompoundMade {
    bool made = false;
    /// What the status says: the new clip's name, or why nothing was made.
    QString message;
};

CompoundMade run(EditorStore& store);

} // namespace NewCompoundClip

} // namespace oryn
