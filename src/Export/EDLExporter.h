#pragma once

#include "Export/EDLResult.h"
#include "Platform/Foundation/FileError.h"

#include <QString>

#include <expected>

namespace oryn {

struct Clip;
struct Timeline;

/// Writes one timeline as CMX 3600 edit decision lists: a title line, the frame
/// code mode, then one event per clip (gaps and adjustment clips left out) in start
/// order, the primary storyline first on V (pictures) and A (sound), then each lane
/// of connected sound on a channel of its own (A2, A3, … below). A list has one
/// picture channel, so each lane of connected pictures (V2, V3, … above) is a list
/// of its own on V, with the same record times, saved beside the main one.
///
/// Every field sits in its CMX column: event 1–3, reel 6–13, track 15–18, edit
/// type 21–24, transition length 26–28 and the four timecodes from columns 30, 42,
/// 54 and 66. A dissolve into a clip is a transition event of two lines (the
/// outgoing source held at the dissolve's start, then "D" with the length in
/// frames and the incoming source); the outgoing clip's own event ends where the
/// dissolve starts. A dip to black is two such events, into the black reel ("BL")
/// over the first half and out of it over the second. A wipe the editor draws that is a SMPTE pattern is the same
/// event with "W" and the pattern's number ("W001"); a transition the list has no
/// event for is a cut and named among what was not written. A clip played at another speed or backwards is followed by
/// an M2 line: reel in columns 6–13, the speed in frames per second (negative when reversed) in 21–25, the source entry
/// point from column 42. Source out times count the record length, as CMX motion events do.
///
/// Every name is written on one line: line breaks of any kind (CR, LF, U+2028, …)
/// and other control characters become spaces, so a name can never start a line of
/// its own. Drop-frame is used only at 29.97 and 59.94 and then counted as real
/// drop-frame timecode. Event numbers keep three digits, starting over at 001 after
/// 999 as CMX readers expect, so every event line keeps its columns.
namespace EDLExporter {

/// The whole EDL with what it holds and what it could not.
EDLResult build(const Timeline& timeline, const QString& projectName);
/// The whole EDL, lines ending in a single line feed.
QString generate(const Timeline& timeline, const QString& projectName);
/// The reel of a clip's event: its asset id (or name) without spaces or
/// punctuation, upper case, at most 8 characters; "REEL0001" when nothing is left.
QString reelName(const Clip& clip);
/// One timecode at `fps` (drop-frame only where the rate has it).
QString timecode(qint64 frame, double fps, bool dropFrame);
/// The file name offered for a project's EDL: "<project name>.edl".
QString proposedFileName(const QString& projectName);
/// The path of a picture lane's list beside the main list at `path`
/// ("Cut.edl" and "V2": "Cut.V2.edl").
QString laneFilePath(const QString& path, const QString& track);
/// Writes the EDL to `path`, and each picture lane's list beside it, each file in
/// one atomic step (the old file stays on failure).
std::expected<EDLResult, FileError> save(const Timeline& timeline, const QString& projectName, const QString& path);

} // namespace EDLExporter

} // namespace oryn
