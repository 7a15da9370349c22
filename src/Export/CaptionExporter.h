#pragma once

#include "Core/Engine/Captions/CaptionFileFormats.h"
#include "Core/Models/Captions/TranscriptWord.h"

#include <QList>
#include <QString>

namespace oryn {

/// One caption cue: words shown together from `startFrame` to `endFrame`.
struct CaptionChunk {
    qint64 index = 0; ///< from 1, in output order
    QList<TranscriptWord> words;
    qint64 startFrame = 0;
    qint64 endFrame = 0;

    bool operator==(const CaptionChunk&) const = default;
};

/// Turns transcript words into the captions of a caption file format: at most four
/// words and about 3.5 seconds per cue, each cue starting where the previous one
/// ended.
///
/// The format is a row of the caption formats' table, whose rules the text takes
/// (header, time form, how a cue's text is cleaned and escaped). A text format
/// (SubRip, WebVTT) is written as numbered cues, the number serving WebVTT as the
/// cue's identifier; any other is written by its row's writer.
///
/// Words are taken in time order. A cue's words are written on one line: line
/// breaks of any kind and control characters become spaces, and "-->" is written
/// as "->", so no word can end a cue or start a new one; WebVTT escapes "&", "<"
/// and ">". Times are the nearest whole milliseconds of the exact rate
/// (frame 1 at 29.97 fps is 00:00:00.033, frame 2 00:00:00.067), so a reader that
/// rounds to frames finds each cue on its frame; negative times are written as zero.
namespace CaptionExporter {

inline constexpr int kWordsPerChunk = 4;
inline constexpr double kMaxChunkSeconds = 3.5;

QList<CaptionChunk> buildChunks(QList<TranscriptWord> words, double frameRate, int wordsPerChunk,
                                double maxChunkSeconds);
/// `frame` as a time of the format whose rules are given, the nearest millisecond.
QString timestamp(const CaptionTextRules& rules, qint64 frame, double fps);
QString srtTimestamp(qint64 frame, double fps);
QString vttTimestamp(qint64 frame, double fps);
/// The caption file's text; empty (SubRip) or just the header (WebVTT) without words.
QString exportCaptions(const QList<TranscriptWord>& words, double frameRate, const CaptionFileFormat& format);

} // namespace CaptionExporter

} // namespace oryn
