#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace oryn {

struct AutoChapter;

/// The auto chapters panel's chapter texts, of the enabled chapters in list order:
///
///   "YouTube Description"  "0:01:15 Title" (hours as H:MM:SS from one hour on)
///   "VTT Chapters"         a WebVTT chapters file: "CHAPTER n" cues with
///                          millisecond times, each ending where the next enabled
///                          chapter starts (the last one minute later)
///   "SRT"                  a SubRip chapter track with the same times
///   "JSON"                 an array of {"title", "timecodeSeconds", "timecode"}
///   "Plain Text" (and any other name)  "00:01:15 — Title" lines
///
/// Titles are written on one line; cue titles cannot end their cue and WebVTT
/// escapes "&", "<" and ">". Pure.
namespace AutoChapterExport {

/// The export names in the panel's order.
QStringList formats();
QString text(const QList<AutoChapter>& chapters, const QString& format);
/// The number of entries `text` writes.
qsizetype entryCount(const QList<AutoChapter>& chapters);

} // namespace AutoChapterExport

} // namespace oryn
