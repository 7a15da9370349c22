/*
 * Turns the files chosen for a channel into text for the sheet and into a temporary timeline.
 * measure() reads each file's facts into a ChannelSampleFile; sampleRecords() later combines these
 * with any cut positions, which measure() leaves empty. Two frame counts run side by side: source
 * positions are in the file's own frames, timeline positions in frames at kSampleRate. Files
 * without pictures are skipped there and reported by refusedFiles().
 */
#include "Creator/AddChannelDraft.h"

#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Clip.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Media/MediaFileInfo.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {

bool isBlankOrTab(QChar c)
{
    return c == u' ' || c == u'\t';
}

// Frames of `seconds` at `rate`, rounded, at least one; none when either is not a
// usable number or the result does not fit.
std::optional<qint64> framesOf(std::optional<double> seconds, double rate)
{
    if (!seconds || !std::isfinite(*seconds) || *seconds <= 0 || !std::isfinite(rate) || rate <= 0)
        return std::nullopt;
    const double frames = std::round(*seconds * rate);
    // The bound keeps the cast to qint64 defined, and the negated test also turns away an infinite
    // product.
    if (!(frames < 1.0e12))
        return std::nullopt;
    // A very short length still counts: 0.01 s at 30 frames per second rounds to 0 and becomes 1.
    return std::max<qint64>(1, qint64(frames));
}

} // namespace

ChannelSampleFile ChannelSampleFile::measure(const QString& path)
{
    ChannelSampleFile sample;
    sample.path = path;
    // Only regular files are opened: a pipe or a device would block the reader.
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable())
        return sample;
    const auto facts = loadMediaFileInfo(path);
    if (!facts)
        return sample;
    // A zero, negative or non-finite length is left unset, which sampleRecords() treats as
    // unknown.
    if (facts->duration) {
        const double seconds = facts->duration->seconds();
        if (std::isfinite(seconds) && seconds > 0)
            sample.seconds = seconds;
    }
    sample.hasPictures = !facts->videoTracks.isEmpty();
    // The first track with a usable rate decides. If none has one, the rate stays empty while
    // hasPictures is still true, and sampleRecords() falls back to kSampleRate.
    for (const MediaTrackInfo& track : facts->videoTracks)
        if (track.nominalFrameRate && std::isfinite(*track.nominalFrameRate) && *track.nominalFrameRate > 0) {
            sample.frameRate = *track.nominalFrameRate;
            break;
        }
    return sample;
}

QString AddChannelDraft::trimmedName(const QString& name)
{
    qsizetype begin = 0;
    qsizetype end = name.size();
    while (begin < end && isBlankOrTab(name.at(begin)))
        ++begin;
    while (end > begin && isBlankOrTab(name.at(end - 1)))
        --end;
    return name.mid(begin, end - begin);
}

QString AddChannelDraft::handleFor(const QString& typedHandle, const QString& trimmedName)
{
    // A typed handle is returned untouched, so no "@" is put in front of it.
    if (!typedHandle.isEmpty())
        return typedHandle;
    QString handle = trimmedName.toLower();
    handle.remove(u' ');
    return QStringLiteral("@") + handle;
}

QString AddChannelDraft::primaryLabel(bool analyzing, bool hasFiles)
{
    if (analyzing)
        return QStringLiteral("Analyzing…");
    return hasFiles ? QStringLiteral("Analyze Style") : QStringLiteral("Save (no clips)");
}

QStringList AddChannelDraft::fileLines(const QStringList& paths)
{
    QStringList lines;
    for (qsizetype i = 0; i < paths.size() && i < kListedFiles; ++i)
        lines.append(QFileInfo(paths.at(i)).fileName());
    // Seven paths give five names and a line for the remaining 2; with five or fewer, rest is zero
    // or negative and no line is added.
    if (const qsizetype rest = paths.size() - kListedFiles; rest > 0)
        lines.append(QStringLiteral("+ %1 more %2").arg(rest).arg(CountText::noun(rest, u"file")));
    return lines;
}

qint64 AddChannelDraft::progressPercent(std::optional<double> fraction)
{
    if (!fraction || !std::isfinite(*fraction))
        return 0;
    // Clamping comes first, so the result stays within 0 to 100. Truncation means 0.999 shows 99,
    // and 100 appears only once the fraction reaches 1.
    return qint64(std::trunc(std::clamp(*fraction, 0.0, 1.0) * 100.0));
}

std::pair<QList<Clip>, QList<MediaAsset>> AddChannelDraft::sampleRecords(const QList<ChannelSampleFile>& files)
{
    QList<Clip> clips;
    QList<MediaAsset> assets;
    qint64 start = 0;
    for (qsizetype i = 0; i < files.size(); ++i) {
        const ChannelSampleFile& file = files.at(i);
        if (!file.hasPictures)
            continue;
        const QString name = QFileInfo(file.path).fileName();
        const bool usableRate = file.frameRate && std::isfinite(*file.frameRate) && *file.frameRate > 0;
        const double fileRate = usableRate ? *file.frameRate : kSampleRate;
        const std::optional<qint64> fileFrames = framesOf(file.seconds, fileRate);

        MediaAsset asset;
        // The index counts skipped files too: if the second of three files has no pictures, the
        // assets are tmp_asset_0 and tmp_asset_2.
        asset.id = QStringLiteral("tmp_asset_") + QString::number(i);
        asset.filePath = file.path;
        asset.name = name;
        asset.type = NLEMediaAssetType::video;
        // With an unknown length the fallback of 300 frames is counted at kSampleRate, so rate and
        // length must switch together to give ten seconds.
        asset.frameRate = fileFrames ? fileRate : kSampleRate;
        asset.durationFrames = fileFrames.value_or(kUnknownLengthFrames);

        // The shots' edges in file frames: the start, each cut inside the sampled
        // stretch, and its end.
        const qint64 used =
            file.sampledFrames > 0 ? std::min(file.sampledFrames, asset.durationFrames) : asset.durationFrames;
        QList<qint64> edges{0};
        // Strict comparisons drop repeated, backward and out-of-range cuts, so no shot is empty.
        // With used at 150, cuts 40, 40, 90 and 200 leave the edges 0, 40, 90 and 150, which make
        // three shots.
        for (const qint64 cut : file.cutFrames)
            if (cut > edges.last() && cut < used)
                edges.append(cut);
        edges.append(used);

        for (qsizetype s = 0; s + 1 < edges.size(); ++s) {
            const qint64 length = edges.at(s + 1) - edges.at(s);
            Clip clip;
            clip.id = QStringLiteral("tmp_") + QString::number(clips.size());
            clip.assetId = asset.id;
            clip.type = NLEClipType::video;
            clip.name = name;
            clip.timelineStartFrame = start;
            // Converts file frames to timeline frames: 50 frames of a 25 fps file last 2 s and
            // take 60 frames at 30. When the length is unknown both rates are equal, so the count
            // is used directly.
            clip.durationFrames =
                fileFrames ? framesOf(double(length) / asset.frameRate, kSampleRate).value_or(1) : length;
            clip.sourceInFrame = edges.at(s);
            clip.sourceOutFrame = edges.at(s + 1);
            clip.layerIndex = 0;
            // Advancing by the rounded length, not by the exact time, keeps clips touching without
            // gaps or overlaps, across files as well.
            start += clip.durationFrames;
            clips.append(std::move(clip));
        }
        assets.append(std::move(asset));
    }
    return {std::move(clips), std::move(assets)};
}

QStringList AddChannelDraft::refusedFiles(const QList<ChannelSampleFile>& files)
{
    QStringList refused;
    for (const ChannelSampleFile& file : files)
        if (!file.hasPictures)
            refused.append(file.path);
    return refused;
}

} // namespace oryn
