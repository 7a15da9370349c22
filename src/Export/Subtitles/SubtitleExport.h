#pragma once

#include <QList>
#include <QSize>
#include <QString>

namespace oryn {

struct AutoSubtitleStyle;
struct CaptionSegment;

/// The subtitle panel's captions as SubRip, WebVTT, Advanced SubStation and CSV
/// text, in list order, lines joined by single line feeds.
///
/// Times are the nearest whole milliseconds of the exact rate (frame 1800 at 29.97
/// is 00:01:00,060; ASS the nearest hundredths); a rate below 1 counts as 1, one that is not a number as 30.
/// Texts follow the caption exporter's rules: line breaks of any kind end a line
/// of the cue and empty lines are dropped, control characters become spaces and
/// "-->" is written "->", so no text can end a cue or start another; WebVTT also
/// escapes "&", "<" and ">". ASS writes a complete script (styles and the
/// ten-field events list, times H:MM:SS.cc, braces shown as typed, breaks as \N).
/// CSV quotes every text field (inner quotes doubled) and keeps a cell from
/// running as a formula.
namespace SubtitleExport {

/// "HH:MM:SS,mmm" (hours grow past 99).
QString srtTime(qint64 frame, double rate);
/// "H:MM:SS.cc".
QString assTime(qint64 frame, double rate);

QString srt(const QList<CaptionSegment>& segments, double rate);
QString vtt(const QList<CaptionSegment>& segments, double rate);
/// `frameSize` sets PlayResX/PlayResY (1920×1080 when empty); the style's font
/// size is in points of a 540-line picture, so it scales with the frame height.
QString ass(const QList<CaptionSegment>& segments, double rate, const AutoSubtitleStyle& style, QSize frameSize);
QString csv(const QList<CaptionSegment>& segments, double rate);

/// A field of a comma-separated file: always quoted, inner quotes doubled, line
/// breaks as spaces, and an apostrophe before a leading "=", "+", "-", "@", tab
/// or carriage return.
QString csvField(const QString& text);

} // namespace SubtitleExport

} // namespace oryn
