// Captions written from timeline frames and read back land on the frames they came
// from, at every common rate and in every format the editor writes.

#include "Core/Engine/Captions/CaptionClipLayout.h"
#include "Core/Engine/Captions/CaptionFileFormats.h"
#include "Core/Engine/Captions/CaptionFileParser.h"
#include "Core/Engine/Captions/CaptionFileReader.h"
#include "Core/Engine/Captions/CaptionFileWriter.h"
#include "Export/CaptionExporter.h"
#include "Export/Subtitles/AutoSubtitleStyle.h"
#include "Export/Subtitles/CaptionSegment.h"
#include "Export/Subtitles/SubtitleExport.h"
#include "Platform/Media/CaptionMarkup.h"

#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>

using namespace oryn;
using namespace Qt::StringLiterals;
using test::makeTempDir;
using test::MediaFixtures;

namespace {

struct Rate {
    const char* name;
    double fps;
};

// 29.97 stored both ways a timeline may hold it: the exact ratio and the decimal.
const Rate kRates[] = {{"23.976", 24000.0 / 1001}, {"25", 25}, {"29.97 DF", 30000.0 / 1001},
                       {"29.97 NDF", 29.97},       {"30", 30}, {"59.94", 60000.0 / 1001}};

/// 300 cues with frames of every remainder, half of them past the first hour (where
/// a clock that counts 30 frames a second is 3.6 s off), each with room before it
/// to load an SCC caption (so none at frame 0).
QList<std::pair<qint64, qint64>> cueFrames(double fps)
{
    QList<std::pair<qint64, qint64>> frames;
    for (qint64 i = 0; i < 300; ++i) {
        const double base = 2.0 + double(i) * 2.5 + (i >= 150 ? 3600.0 : 0.0);
        const qint64 start = qint64(base * fps) + (i * 7) % 11;
        const qint64 length = qint64(1.2 * fps) + (i * 5) % 13;
        frames.append({start, start + length});
    }
    return frames;
}

/// The frames each cue lands on when imported into a timeline at `fps`.
QList<std::pair<qint64, qint64>> importedFrames(const QList<CaptionCue>& cues, double fps)
{
    QList<std::pair<qint64, qint64>> out;
    for (const Clip& clip : CaptionClipLayout::clips(cues, fps, {}, nullptr))
        out.append({clip.timelineStartFrame, clip.timelineStartFrame + clip.durationFrames});
    return out;
}

/// The cues whose frames moved, "index: from-to -> from-to", and at most `slack`
/// frames is no move.
std::string moved(const QList<std::pair<qint64, qint64>>& want, const QList<std::pair<qint64, qint64>>& got,
                  qint64 slack = 0)
{
    QStringList out;
    if (want.size() != got.size())
        return u"%1 cues read back of %2"_s.arg(got.size()).arg(want.size()).toStdString();
    for (qsizetype i = 0; i < want.size(); ++i)
        if (std::abs(want[i].first - got[i].first) > slack || std::abs(want[i].second - got[i].second) > slack)
            out.append(u"%1: %2-%3 -> %4-%5"_s.arg(i)
                           .arg(want[i].first)
                           .arg(want[i].second)
                           .arg(got[i].first)
                           .arg(got[i].second));
    return out.mid(0, 5).join(u"; ").toStdString();
}

TEST(CaptionRoundTrip, CaptionFilesKeepEveryCuesFrames)
{
    for (const Rate& rate : kRates) {
        const auto frames = cueFrames(rate.fps);
        QList<CaptionCue> cues;
        for (qsizetype i = 0; i < frames.size(); ++i)
            cues.append(
                {u"Cue %1"_s.arg(i), double(frames[i].first) / rate.fps, double(frames[i].second) / rate.fps, 0});
        for (const CaptionFormat format :
             {CaptionFormat::srt, CaptionFormat::vtt, CaptionFormat::itt, CaptionFormat::scc}) {
            QString extension;
            const QByteArray bytes = CaptionFileWriter::write(format, cues, u"en"_s, &extension);
            qsizetype skipped = 0;
            const auto read = CaptionFileReader::parse(bytes, extension, &skipped);
            ASSERT_TRUE(read) << rate.name << " " << extension.toStdString();
            EXPECT_EQ(skipped, 0);
            // SCC counts frames of 29.97 video: exact at that rate and at the slower
            // ones, within a frame at 30 and 59.94, whose frames it cannot all name.
            const bool coarse = format == CaptionFormat::scc && rate.fps > 29.98;
            EXPECT_EQ(moved(frames, importedFrames(*read, rate.fps), coarse ? 1 : 0), std::string())
                << rate.name << " " << extension.toStdString();
            ASSERT_EQ(read->size(), cues.size());
            EXPECT_EQ(read->at(299).text, u"Cue 299"_s) << rate.name << " " << extension.toStdString();
        }
    }
}

TEST(CaptionRoundTrip, TranscriptAndSubtitleExportsKeepEveryCuesFrames)
{
    for (const Rate& rate : kRates) {
        const auto frames = cueFrames(rate.fps);
        QList<TranscriptWord> words;
        QList<CaptionSegment> segments;
        for (qsizetype i = 0; i < frames.size(); ++i) {
            TranscriptWord w;
            w.word = u"w%1"_s.arg(i);
            w.startFrame = frames[i].first;
            w.endFrame = frames[i].second;
            words.append(w);
            CaptionSegment s;
            s.text = w.word;
            s.startFrame = frames[i].first;
            s.endFrame = frames[i].second;
            segments.append(s);
        }
        QList<std::pair<qint64, qint64>> chunkFrames;
        for (const CaptionChunk& c : CaptionExporter::buildChunks(words, rate.fps, CaptionExporter::kWordsPerChunk,
                                                                  CaptionExporter::kMaxChunkSeconds))
            chunkFrames.append({c.startFrame, c.endFrame});
        const QString srt =
            CaptionExporter::exportCaptions(words, rate.fps, CaptionFileFormats::of(CaptionFileKind::subRip));
        const QString vtt =
            CaptionExporter::exportCaptions(words, rate.fps, CaptionFileFormats::of(CaptionFileKind::webVTT));
        EXPECT_EQ(moved(chunkFrames, importedFrames(CaptionFileParser::parseSRTCaptions(srt), rate.fps)), std::string())
            << rate.name << " transcript srt";
        EXPECT_EQ(moved(chunkFrames, importedFrames(CaptionFileParser::parseVTTCaptions(vtt), rate.fps)), std::string())
            << rate.name << " transcript vtt";

        EXPECT_EQ(moved(frames,
                        importedFrames(CaptionFileParser::parseSRTCaptions(SubtitleExport::srt(segments, rate.fps)),
                                       rate.fps)),
                  std::string())
            << rate.name << " subtitles srt";
        EXPECT_EQ(moved(frames,
                        importedFrames(CaptionFileParser::parseVTTCaptions(SubtitleExport::vtt(segments, rate.fps)),
                                       rate.fps)),
                  std::string())
            << rate.name << " subtitles vtt";
        const QString ass = SubtitleExport::ass(segments, rate.fps, AutoSubtitleStyle{}, {});
        EXPECT_EQ(moved(frames, importedFrames(CaptionFileParser::parseASSCaptions(ass), rate.fps)), std::string())
            << rate.name << " subtitles ass";
    }
}

// Every format the caption table writes is written from the transcript by its own
// row, and both subtitle exporters write a text format as its row's rules say:
// its header, its time form, its escaping. A format added to the table is written
// here without a line of this test.
TEST(CaptionRoundTrip, EveryWriterTakesTheFormatFromItsRow)
{
    QList<TranscriptWord> words;
    QList<CaptionSegment> segments;
    for (qint64 i = 0; i < 6; ++i) {
        TranscriptWord w;
        w.word = i == 1 ? u"Fish&chips"_s : u"word%1"_s.arg(i);
        w.startFrame = 60 + i * 30;
        w.endFrame = w.startFrame + 25;
        words.append(w);
        CaptionSegment s;
        s.text = w.word;
        s.startFrame = w.startFrame;
        s.endFrame = w.endFrame;
        segments.append(s);
    }
    const QList<CaptionChunk> chunks =
        CaptionExporter::buildChunks(words, 30, CaptionExporter::kWordsPerChunk, CaptionExporter::kMaxChunkSeconds);
    qsizetype written = 0;
    for (const CaptionFileFormat& format : CaptionFileFormats::all()) {
        if (!format.write || !format.read)
            continue;
        SCOPED_TRACE(format.name);
        ++written;
        const QString text = CaptionExporter::exportCaptions(words, 30, format);
        qsizetype notRead = 0;
        const QList<CaptionCue> back = format.read(text, &notRead, nullptr);
        EXPECT_EQ(notRead, 0);
        ASSERT_EQ(back.size(), chunks.size()) << text.toStdString();
        EXPECT_EQ(moved({{chunks[0].startFrame, chunks[0].endFrame}, {chunks[1].startFrame, chunks[1].endFrame}},
                        importedFrames(back, 30)),
                  std::string());
        // The words shown: WebVTT keeps the "&amp;" its file says the "&" with.
        EXPECT_TRUE(CaptionMarkup::read(back[0].text).text.contains(u"Fish&chips"_s)) << back[0].text.toStdString();
        if (!format.text)
            continue;
        const CaptionTextRules& rules = *format.text;
        const QString header = CaptionFileFormats::headerOf(rules);
        const QString panel = format.kind == CaptionFileKind::webVTT ? SubtitleExport::vtt(segments, 30)
                                                                     : SubtitleExport::srt(segments, 30);
        const QString firstTime = CaptionFileFormats::timeText(rules, 2, 0);
        for (const QString& file : {text, panel}) {
            EXPECT_TRUE(file.startsWith(header)) << file.toStdString();
            EXPECT_TRUE(file.contains(firstTime + u" --> "_s)) << file.toStdString();
            EXPECT_EQ(file.contains(u"Fish&amp;chips"_s), rules.escapesMarkup) << file.toStdString();
        }
    }
    EXPECT_GE(written, 4);
}

// The fault this mends: frame 1 at 29.97 is 33.37 ms, written 33 ms and read back
// as frame 0.989, which truncation made frame 0.
TEST(CaptionRoundTrip, TimesRoundToTheNearestMillisecondAndFrame)
{
    EXPECT_EQ(CaptionExporter::srtTimestamp(2, 30000.0 / 1001), u"00:00:00,067"_s);
    EXPECT_EQ(CaptionExporter::vttTimestamp(1, 30000.0 / 1001), u"00:00:00.033"_s);
    EXPECT_EQ(SubtitleExport::srtTime(2, 30000.0 / 1001), u"00:00:00,067"_s);
    EXPECT_EQ(SubtitleExport::assTime(2, 30000.0 / 1001), u"0:00:00.07"_s);
    const QByteArray srt = CaptionFileWriter::srt({{u"x"_s, 2 * 1001.0 / 30000, 0.9999996, 0}});
    EXPECT_TRUE(srt.contains("00:00:00,067 --> 00:00:01,000")) << srt.toStdString();
    const auto clips = CaptionClipLayout::clips({{u"x"_s, 0.033, 0.067, 7}}, 30000.0 / 1001, {}, nullptr);
    ASSERT_EQ(clips.size(), 1);
    EXPECT_EQ(clips[0].timelineStartFrame, 1);
    EXPECT_EQ(clips[0].durationFrames, 1);
}

// ffmpeg's SCC reader takes each line's codes at the line's time: a caption whose
// loading needs more frames than the previous caption leaves it still shows on its
// own frame, there and in this reader. (ffmpeg reads drop-frame labels as clock
// time in 33 ms frames, drifting a frame early in 30 s; these cues sit on frames of
// 29.97 video in the first 20 s, where it reads each label within a frame.)
TEST(CaptionRoundTrip, SccCueBoundariesReadBackInFfmpegWithinAFrame)
{
    constexpr double kFrame = 1001.0 / 30000;
    const QString twoRows = u"A caption long enough to need both of its rows of thirty-two"_s;
    const auto cue = [&](const QString& text, qint64 from, qint64 to) {
        return CaptionCue{text, double(from) * kFrame, double(to) * kFrame, 0};
    };
    const QList<CaptionCue> cues = {
        cue(u"Hi"_s, 150, 180),           cue(twoRows, 180, 270), // more to load than the second before it holds
        cue(u"Close behind"_s, 272, 345), cue(twoRows + u" again"_s, 348, 420),
        cue(u"After a gap"_s, 480, 546),  cue(u"Caf\u00e9 \u266a"_s, 546, 580),
        cue(twoRows, 583, 600),
    };
    auto dir = test::makeTempDir();
    const QString scc = dir->filePath(u"round.scc"_s);
    const QString srt = dir->filePath(u"ffmpeg.srt"_s);
    {
        QFile file(scc);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const QByteArray bytes = CaptionFileWriter::scc(cues);
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    ASSERT_TRUE(MediaFixtures::ffmpeg({"-i", scc, srt}));
    const auto ffmpeg = CaptionFileReader::read(srt);
    const auto ours = CaptionFileReader::read(scc);
    ASSERT_TRUE(ffmpeg);
    ASSERT_TRUE(ours);
    for (const auto* read : {&*ffmpeg, &*ours}) {
        const char* reader = read == &*ffmpeg ? "ffmpeg" : "this reader";
        ASSERT_EQ(read->size(), cues.size()) << reader;
        for (qsizetype i = 0; i < cues.size(); ++i) {
            EXPECT_NEAR(read->at(i).start, cues[i].start, kFrame) << reader << " cue " << i;
            EXPECT_NEAR(read->at(i).end, cues[i].end, kFrame) << reader << " cue " << i;
            EXPECT_TRUE(read->at(i).text.contains(cues[i].text.left(8))) << reader << " cue " << i;
        }
    }
}

} // namespace
