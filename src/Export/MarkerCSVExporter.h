#pragma once

#include <QString>

namespace oryn {

struct Timeline;

/// The timeline's markers as a comma-separated file for spreadsheets and other
/// editors: the header "Timecode,Name,Type,Notes", then one line per marker in
/// frame order (markers on one frame keep their order), lines joined by a single
/// line feed with none after the last.
///
/// Fields are never quoted: commas in names and notes become semicolons. So that
/// every marker stays on its own line and no cell runs as a formula, line breaks
/// (LF, CR, U+2028, U+2029) in names and notes become spaces and a cell starting
/// with "=", "+", "-", "@" or tab gets an apostrophe in front.
///
///   frame 90 at 30 fps, chapter "Intro, part 1", note "Opening"
///   → 00:00:03:00,Intro; part 1,Chapter,Opening
namespace MarkerCSVExporter {

/// The whole file text.
QString generate(const Timeline& timeline);
/// Non-drop timecode with R = the rate (at least 1) rounded: hours grow past 24.
QString timecode(qint64 frame, double frameRate);
/// "<project name> Markers.csv".
QString proposedFileName(const QString& projectName);

} // namespace MarkerCSVExporter

} // namespace oryn
