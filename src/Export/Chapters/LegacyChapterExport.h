#pragma once

#include "Export/Chapters/ChapterExportFormat.h"

#include <QList>
#include <QString>

namespace oryn {

struct LegacyAutoChapter;

/// The legacy chapter tool's chapter lists, lines joined by single line feeds:
///
///   youtube   "1:05 Title" per chapter (minutes are not folded into hours)
///   srt       numbered blocks "00:01:05,000 --> 00:02:00,000" and the title
///   navx      <navx> with <chapter time="65.0" title="…"/> per chapter
///   csv       "Start,End,Title", both times in the m:ss form, RFC 4180 quoting
///
/// Titles are written on one line (line breaks become spaces); XML titles also
/// drop characters XML cannot hold, and CSV cells never run as formulas. Pure.
namespace LegacyChapterExport {

QString text(const QList<LegacyAutoChapter>& chapters, ChapterExportFormat format);
/// "%02d:%02d:%02d,%03d" of whole seconds and truncated milliseconds.
QString srtClock(double seconds);
/// Seconds as "%d:%02d" of whole minutes and seconds.
QString minutesSeconds(double seconds);
/// The shortest text that reads back as the same double, always with a fraction.
QString decimalSeconds(double seconds);

} // namespace LegacyChapterExport

} // namespace oryn
