#pragma once

#include <QtGlobal>

namespace oryn {

class EditorStore;
struct ChannelStyleProfile;

/// A creator style brought to bear on the editor: it steers the AI features, and an
/// inspired edit applies it to a store's current timeline.
namespace InspiredEdit {

/// Makes the profile steer the AI features: installs its thresholds as the shared
/// learning override (labelled with the channel name) and logs the activity. Never
/// touches a timeline.
void applyCreatorStyle(const ChannelStyleProfile& profile);
/// Applies the style, then edits the current timeline the way the style would
/// (ducking, loudness, grade, transitions, chapters for cut-heavy material), each
/// change its own AI-marked undo step, and logs a summary. Returns the number of
/// items changed or added; 0 without a timeline, before anything is touched.
qint64 generate(EditorStore& store, const ChannelStyleProfile& style);

} // namespace InspiredEdit

} // namespace oryn
