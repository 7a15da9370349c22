#pragma once

#include "Platform/Foundation/FileError.h"

#include <QString>

#include <expected>

namespace oryn {

struct Clip;
struct Timeline;

/// Writes one timeline as a CMX 3600 edit decision list: a title line, the frame
/// code mode, then one event per clip of the primary storyline (gaps and adjustment
/// clips left out) in start order, each with comment lines for the clip's name,
/// speed, disabled state and dissolve.
///
/// Every name is written on one line: line breaks of any kind (CR, LF, U+2028, …)
/// and other control characters become spaces, so a name can never start a line of
/// its own. Drop-frame is used only at 29.97 and 59.94 and then counted as real
/// drop-frame timecode. Event numbers keep three digits, starting over at 001 after
/// 999 as CMX readers expect, so every event line keeps its columns.
namespace EDLExporter {

/// The whole EDL, lines ending in a single line feed.
QString generate(const Timeline& timeline, const QString& projectName);
/// The reel of a clip's event: its asset id (or name) without spaces or
/// punctuation, upper case, at most 8 characters; "REEL0001" when nothing is left.
QString reelName(const Clip& clip);
/// One timecode at `fps` (drop-frame only where the rate has it).
QString timecode(qint64 frame, double fps, bool dropFrame);
/// The file name offered for a project's EDL: "<project name>.edl".
QString proposedFileName(const QString& projectName);
/// Writes the EDL to `path` in one atomic step (the old file stays on failure).
std::expected<void, FileError> save(const Timeline& timeline, const QString& projectName, const QString& path);

} // namespace EDLExporter

} // namespace oryn
