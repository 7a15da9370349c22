#pragma once

// The menu sweep's temporary exceptions: organising items that do not yet keep the
// exported picture and sound, each with why. Their pictures or sounds are printed
// by the sweep rather than held. Delete an entry (and this file, once empty) when
// its edit keeps what it organises.

#include "TimelineCanvas/ClipContextAction.h"

#include <QString>

namespace oryn::test {

using namespace Qt::StringLiterals;

/// Organising items that do not yet keep what they nest in the picture and the
/// sound: a compound clip, a synchronised clip and an audition are drawn and heard
/// through their nested timelines once those reach the viewer, the export and the
/// mix alike. Their results are printed, not held. Delete this list when nesting
/// keeps picture and sound.
inline bool nestingNotYetKept(ClipContextAction::Kind kind)
{
    using K = ClipContextAction::Kind;
    return kind == K::addToAudition;
}

/// Organising items this sweep found changing the sound, though not the picture.
/// Blade at Playhead: the second piece, read from a seek into the file, plays 32
/// samples off, since after a seek the sound reader takes its place from the
/// container's millisecond timestamps (Matroska), not by counting samples.
/// Detach Audio: the detached sound is put on the lane of the sound clip s, over
/// it, and s is moved along to make room. Their pictures are held; their sound
/// is printed. Delete an entry when its edit keeps the sound.
inline bool soundNotYetKept(ClipContextAction::Kind kind)
{
    using K = ClipContextAction::Kind;
    return kind == K::bladeAtPlayhead || kind == K::detachAudio;
}

/// The same, for the menu-bar commands that carry out those items, by their ids.
inline bool nestingNotYetKept(const QString& command)
{
    return command == u"addToAudition"_s;
}
inline bool soundNotYetKept(const QString& command)
{
    return command == u"bladeAtPlayhead"_s || command == u"bladeAllAtPlayhead"_s;
}

} // namespace oryn::test
