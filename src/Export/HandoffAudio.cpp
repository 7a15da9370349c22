/*
 * Flattens a timeline into a list of sound spans and writes each span out as a WAV file. The steps
 * build on one another through HandoffAudioClip: clipsWithSound fills in the clip's own range in
 * seconds, measure widens that range in place and gives the file name, and writeWav decodes
 * whatever span the clip then holds. Frames become seconds in the first step; the later two work
 * in seconds of the source file.
 */
#include "Export/HandoffAudio.h"

#include "Core/Engine/Timeline/NestedTimelines.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Platform/Foundation/FileNameBytes.h"
#include "Platform/Media/AudioPcmReader.h"
#include "Platform/Media/MediaFileInfo.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <functional>

using namespace Qt::StringLiterals;

namespace oryn {

namespace {

// Connected video is left out, while storyline video counts as sound; audio clips count in both
// places. The test for assetId must stay here, as the `add` step in clipsWithSound dereferences it
// unchecked.
bool carriesSound(const Clip& clip, bool storyline)
{
    if (clip.disabled || !clip.assetId)
        return false;
    if (ClipKind::isAudio(clip.type))
        return true;
    return storyline && ClipKind::isVideo(clip.type);
}

// Leading dots go after trimming, so a name such as "..." ends up empty and becomes "Clip". With
// 240 bytes for the name, "001 " and ".wav" bring it to 248.
QString safeName(const QString& name)
{
    QString safe;
    for (const QChar c : name) {
        if (c == u'/' || c == u'\\' || c == u':' || c.category() == QChar::Other_Control
            || c.category() == QChar::Other_Format)
            safe += u'-';
        else
            safe += c;
    }
    safe = safe.trimmed();
    while (safe.startsWith(u'.'))
        safe.remove(0, 1);
    // Cut by characters and then by bytes, as file names are limited in bytes:
    // room for the number in front ("001 ") and ".wav" within 255.
    return safe.isEmpty() ? u"Clip"_s : FileNameBytes::fitted(safe.left(80), 240);
}

// Shifts rather than copies memory, so the bytes come out least significant first on any machine:
// 0x0102 with size 2 gives 02 01.
void putLE(QByteArray& bytes, quint32 value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes.append(char((value >> (8 * i)) & 0xff));
}

// Builds the 44-byte header: 12 bytes of RIFF, 24 of format and 8 of data heading. For stereo a
// frame is 2 * 3 = 6 bytes, and the byte rate 48000 * 6 = 288000.
QByteArray wavHeader(int channels, qint64 frames)
{
    // The size fields hold 32 bits. Capping at the largest value less 36 keeps the sum 36 +
    // dataBytes, written just below, from wrapping round to a small number.
    const quint32 dataBytes = quint32(std::min<qint64>(frames * channels * 3, 0xffffffffLL - 36));
    QByteArray h;
    h.append("RIFF");
    putLE(h, 36 + dataBytes, 4);
    h.append("WAVEfmt ");
    putLE(h, 16, 4);
    putLE(h, 1, 2); // PCM
    putLE(h, quint32(channels), 2);
    putLE(h, HandoffAudio::kSampleRate, 4);
    putLE(h, quint32(HandoffAudio::kSampleRate * channels * 3), 4);
    putLE(h, quint32(channels * 3), 2);
    putLE(h, 24, 2);
    h.append("data");
    putLE(h, dataBytes, 4);
    return h;
}

} // namespace

QList<HandoffAudioClip> HandoffAudio::clipsWithSound(const Timeline& timeline, const QMap<QString, Timeline>& nested,
                                                     const QHash<QString, MediaAsset>& assets)
{
    QList<HandoffAudioClip> clips;
    // A rate that is zero, negative or not finite would spoil the divisions below, so 30 stands in
    // for it.
    const double fps = std::isfinite(timeline.frameRate) && timeline.frameRate > 0 ? timeline.frameRate : 30.0;
    const auto add = [&](const Clip& clip) {
        const auto asset = assets.constFind(*clip.assetId);
        if (asset == assets.cend() || asset->filePath.isEmpty() || asset->hasAudio == false)
            return;
        HandoffAudioClip c;
        c.clipId = clip.id;
        c.clipName = clip.name;
        c.role = clip.details().semanticRole.value_or(u"dialogue"_s);
        c.sourcePath = asset->filePath;
        c.offsetFrames = clip.timelineStartFrame;
        c.durationFrames = clip.durationFrames;
        c.sourceInFrame = clip.sourceInFrame;
        // An out point not after the in point counts as unset, and the clip's duration gives the
        // end instead. At 25 fps, in 50 and out 125 give 2.0 to 5.0 seconds; with out 0 and a
        // duration of 100 the end is frame 150, or 6.0 seconds.
        const qint64 out =
            clip.sourceOutFrame > clip.sourceInFrame ? clip.sourceOutFrame : clip.sourceInFrame + clip.durationFrames;
        c.fileStartSeconds = double(std::max<qint64>(0, clip.sourceInFrame)) / fps;
        c.fileEndSeconds = double(std::max<qint64>(0, out)) / fps;
        // Negative frames were clamped to 0 above, so a range wholly before the file's start is
        // empty by now and is dropped.
        if (c.fileEndSeconds > c.fileStartSeconds)
            clips.append(c);
    };
    // A nesting clip's own clips lie where it shows them: cut to its source range
    // and moved to its place, one level at a time.
    std::function<void(const Timeline&, int)> visit = [&](const Timeline& t, int depth) {
        for (const bool storyline : {true, false}) {
            for (const Clip& clip : storyline ? t.primaryStoryline : t.connectedClips) {
                // At the depth limit a nesting clip is no longer opened and is treated like a
                // plain clip below, which also ends the recursion if timelines nest each other.
                const std::optional<Timeline> inner =
                    depth < NestedTimelines::kMaxDepth ? NestedTimelines::played(clip, t, nested) : std::nullopt;
                if (!inner) {
                    if (carriesSound(clip, storyline))
                        add(clip);
                    continue;
                }
                // Disabling or muting the nesting clip silences everything inside it, so the whole
                // branch is skipped before any of its clips are visited.
                if (clip.disabled || clip.details().audio.muted)
                    continue;
                // Works on a copy whose two lists are replaced by the parts shown. Those parts
                // already carry positions in the outer timeline, so the next level down is placed
                // relative to them and the frames that reach `add` need no further shift.
                Timeline shown = *inner;
                for (ClipList* list : {&shown.primaryStoryline, &shown.connectedClips}) {
                    ClipList kept;
                    for (const Clip& c : std::as_const(*list))
                        if (auto part = NestedTimelines::shownPart(c, clip.sourceInFrame, clip.sourceOutFrame,
                                                                   clip.timelineStartFrame))
                            kept.append(*part);
                    *list = kept;
                }
                visit(shown, depth + 1);
            }
        }
    };
    visit(timeline, 0);
    return clips;
}

// Overwrites the clip's own span with the widened one, so call it once per clip. For a range of
// 0.4 to 3.0 in a file of 3.5 seconds, the span becomes 0 to 3.5, with 0.4 before and 0.5 after.
bool HandoffAudio::measure(HandoffAudioClip& clip, int index)
{
    const auto info = loadMediaFileInfo(clip.sourcePath);
    if (!info || info->audioTracks.isEmpty())
        return false;
    // Without a known duration the clip's own end serves as the length, so no handle is added
    // after it.
    const double length = info->duration ? info->duration->seconds() : clip.fileEndSeconds;
    const double start = std::max(0.0, clip.fileStartSeconds - kHandleSeconds);
    const double end = std::min(std::max(length, clip.fileStartSeconds), clip.fileEndSeconds + kHandleSeconds);
    if (!(end > start))
        return false;
    // Both handles are taken from the clip's own range and so must be worked out before the two
    // assignments that replace it.
    clip.handleBeforeSeconds = clip.fileStartSeconds - start;
    clip.handleAfterSeconds = std::max(0.0, end - clip.fileEndSeconds);
    clip.fileStartSeconds = start;
    clip.fileEndSeconds = end;
    // The clip's name is put in last, so a "%1" within it is not taken for a placeholder. The
    // number in front keeps clips of the same name apart.
    clip.fileName = u"%1 %2.wav"_s.arg(index + 1, 3, 10, QLatin1Char('0')).arg(safeName(clip.clipName));
    return true;
}

std::expected<void, QString> HandoffAudio::writeWav(const HandoffAudioClip& clip, const QString& target,
                                                    const std::atomic<bool>* cancel)
{
    const QString name = QFileInfo(clip.sourcePath).fileName();
    auto reader = AudioPcmReader::open(clip.sourcePath);
    if (!reader)
        return std::unexpected(u"The sound of “%1” cannot be read."_s.arg(name));
    const int channels = std::clamp((*reader)->channelCount(), 1, 8);
    QFile file(target);
    // NewOnly makes the open itself refuse an existing file, even one that appears after the
    // check.
    if (QFileInfo::exists(target) || !file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return std::unexpected(u"“%1” cannot be written."_s.arg(QFileInfo(target).fileName()));
    // Defined after the open has succeeded, so the removal applies to a file made here and not to
    // one that was already at `target`.
    const auto fail = [&](const QString& reason) -> std::expected<void, QString> {
        file.close();
        QFile::remove(target);
        return std::unexpected(reason);
    };
    // The length is not known until decoding ends, so a header with zero frames holds the 44 bytes
    // that the final one overwrites.
    if (file.write(wavHeader(channels, 0)) != 44)
        return fail(u"“%1” cannot be written."_s.arg(QFileInfo(target).fileName()));
    qint64 frames = 0;
    bool writeFailed = false;
    QByteArray piece;
    auto read = (*reader)->readS32Range(kSampleRate, clip.fileStartSeconds, clip.fileEndSeconds - clip.fileStartSeconds,
                                        [&](std::span<const qint32> samples) {
                                            if (cancel && cancel->load(std::memory_order_relaxed))
                                                return false;
                                            // Each 32-bit sample shrinks to 3 bytes by dropping
                                            // its lowest one: 0x12345678 is stored as 56 34 12.
                                            piece.resize(qsizetype(samples.size()) * 3);
                                            char* out = piece.data();
                                            for (const qint32 s : samples) {
                                                // The top three bytes: 24 bits, little-endian.
                                                const auto u = quint32(s);
                                                *out++ = char((u >> 8) & 0xff);
                                                *out++ = char((u >> 16) & 0xff);
                                                *out++ = char((u >> 24) & 0xff);
                                            }
                                            if (file.write(piece) != piece.size()) {
                                                writeFailed = true;
                                                return false;
                                            }
                                            // Samples are interleaved, so a frame is one sample
                                            // per channel: 960 stereo samples add 480 frames.
                                            frames += qint64(samples.size()) / channels;
                                            return true;
                                        });
    // Tested before the read's result, so that a cancelled write reports "Cancelled" and not an
    // unreadable source.
    if (cancel && cancel->load(std::memory_order_relaxed))
        return fail(u"Cancelled"_s);
    if (!read || writeFailed || frames == 0)
        return fail(writeFailed ? u"“%1” cannot be written: the disk may be full."_s.arg(QFileInfo(target).fileName())
                                : u"The sound of “%1” cannot be read."_s.arg(name));
    // Goes back to the start and replaces the placeholder with the real sizes; both headers have
    // the same length, so the samples after it are untouched.
    if (!file.seek(0) || file.write(wavHeader(channels, frames)) != 44 || !file.flush())
        return fail(u"“%1” cannot be written: the disk may be full."_s.arg(QFileInfo(target).fileName()));
    file.close();
    // Closing can still write buffered data, so the error is read once more afterwards.
    if (file.error() != QFileDevice::NoError)
        return fail(u"“%1” cannot be written: the disk may be full."_s.arg(QFileInfo(target).fileName()));
    return {};
}

} // namespace oryn
