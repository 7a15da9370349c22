#pragma once

#include "Core/Models/Captions/CaptionCue.h"

#include <QList>
#include <QtGlobal>

namespace oryn {

/// When each CEA-608 byte pair of a caption track goes out, one pair per video
/// frame, as A/53 caption data carries it in a movie.
///
/// A pop-on caption is loaded into the hidden memory on the frames before its
/// start and shown by its end-of-caption code on the frame its start falls in; an
/// erase on the frame of its end takes it down (left out when the next caption
/// replaces it there). Erases keep their frames; loading fills the free frames
/// before the start, and runs late only when the frames since the last caption
/// cannot hold it. Frames with nothing to send carry `kNullPair`.
namespace Cea608Schedule {

inline constexpr quint16 kNullPair = 0x8080;

/// The pairs for frames `firstFrame` … `firstFrame + frameCount - 1` of a movie at
/// `frameRate`; cue times are seconds from frame 0. Empty without a caption.
QList<quint16> pairsPerFrame(const QList<CaptionCue>& cues, double frameRate, qint64 firstFrame, qint64 frameCount);

} // namespace Cea608Schedule

} // namespace oryn
