#include "Export/ORYNStemsExporter.h"

#include "Core/Models/MediaAsset.h"
#include "Core/Models/Timeline.h"
#include "Core/Style/ZODColor.h"
#include "Export/ExportTargetGuard.h"
#include "Platform/Media/AudioFileWriter.h"
#include "Platform/Media/AudioPcmReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace oryn {

namespace {

struct RoleEntry {
    const char* key;
    const char* name;
    const QColor& (*color)();
};

const RoleEntry kRoles[] = {
    {"dialogue", "Dialogue", &ZODColor::teal},
    {"music", "Music", &ZODColor::green},
    {"sfx", "SFX", &ZODColor::orange},
    {"broll", "B-Roll Audio", &ZODColor::aiPurple},
    {"title", "Titles Audio", &ZODColor::aiPurple},
};
constexpr int kRoleCount = int(std::size(kRoles));
/// About three hours of stereo sound at 48 kHz.
constexpr qint64 kMaxStemSamples = qint64(1) << 30;

int rolePosition(const QString& role)
{
    for (int i = 0; i < kRoleCount; ++i)
        if (role == QLatin1String(kRoles[i].key))
            return i;
    return kRoleCount;
}

QString capitalised(const QString& text)
{
    QString out = text.toLower();
    bool wordStart = true;
    for (QChar& c : out) {
        if (c.isSpace()) {
            wordStart = true;
        } else if (wordStart) {
            c = c.toUpper();
            wordStart = false;
        }
    }
    return out;
}

double divisor(double frameRate)
{
    return std::isfinite(frameRate) ? std::max(frameRate, 1.0) : 1.0;
}

QList<Clip> allClips(const Timeline& t)
{
    return t.primaryStoryline + t.connectedClips;
}

StemsExportError mediaError(const QString& text)
{
    return {StemsExportError::Kind::media, {}, text};
}

/// One channel layout and rate for the whole stem, taken from its first source.
struct StemTrack {
    InterleavedAudio audio;
    bool started = false;

    /// Inserts `frames` (interleaved at the track's layout) at `at`, moving what
    /// followed later; past the end the gap stays silent.
    void insert(qint64 at, const QList<float>& frames)
    {
        const int ch = audio.channels;
        if (at > audio.frameCount())
            audio.samples.resize(at * ch, 0.0f);
        audio.samples.insert(at * ch, frames.size(), 0.0f);
        std::copy(frames.begin(), frames.end(), audio.samples.begin() + at * ch);
    }
};

/// Reads source frames [first, first + count) at the track's layout; missing sound
/// past the file's end is silence, so later clips keep their places.
std::expected<QList<float>, StemsExportError> readRange(AudioPcmReader& reader, const StemTrack& track, qint64 first,
                                                        qint64 count, const StemsExportControl& control)
{
    const int ch = track.audio.channels;
    QList<float> out(count * ch, 0.0f);
    qint64 pos = 0; // frames seen so far
    const qint64 end = first + count;
    auto take = [&](qint64 n, const std::function<float(qint64, int)>& sample) {
        const qint64 from = std::max(pos, first), to = std::min(pos + n, end);
        for (qint64 f = from; f < to; ++f)
            for (int c = 0; c < ch; ++c)
                out[(f - first) * ch + c] = sample(f - pos, c);
        pos += n;
        return pos < end && !control.isCancelled();
    };
    std::expected<void, MediaError> done;
    if (reader.sampleRate() == track.audio.sampleRate && reader.channelCount() == ch) {
        done = reader.readPlanarFloat([&](const QList<std::span<const float>>& chans) {
            const qint64 n = chans.isEmpty() ? 0 : qint64(chans.first().size());
            return take(n, [&](qint64 i, int c) { return chans[c][i]; });
        });
    } else {
        done = reader.readMonoFloat(track.audio.sampleRate, [&](std::span<const float> mono) {
            return take(qint64(mono.size()), [&](qint64 i, int) { return mono[i]; });
        });
    }
    if (!done)
        return std::unexpected(mediaError(description(done.error())));
    return out;
}

/// Moves the finished file to its name only when nothing is there yet.
std::expected<void, StemsExportError> placeWithoutReplacing(const QString& from, const QString& to)
{
    const QByteArray src = QFile::encodeName(from), dst = QFile::encodeName(to);
    int r = ::renameat2(AT_FDCWD, src.constData(), AT_FDCWD, dst.constData(), RENAME_NOREPLACE);
    if (r != 0 && (errno == EINVAL || errno == ENOSYS)) {
        r = ::link(src.constData(), dst.constData());
        if (r == 0)
            ::unlink(src.constData());
    }
    if (r == 0)
        return {};
    const int err = errno;
    QFile::remove(from);
    if (err == EEXIST)
        return std::unexpected(mediaError(
            QStringLiteral("“%1” already exists in the folder and was not replaced.").arg(QFileInfo(to).fileName())));
    return std::unexpected(mediaError(QString::fromLocal8Bit(std::strerror(err))));
}

} // namespace

QList<StemFormat> StemFormats::allCases()
{
    return {StemFormat::wav, StemFormat::aiff, StemFormat::aac};
}

QString StemFormats::rawValue(StemFormat format)
{
    switch (format) {
    case StemFormat::wav: return QStringLiteral("WAV");
    case StemFormat::aiff: return QStringLiteral("AIFF");
    case StemFormat::aac: return QStringLiteral("AAC (256 kbps)");
    }
    return {};
}

std::optional<StemFormat> StemFormats::fromRawValue(const QString& raw)
{
    for (StemFormat f : allCases())
        if (rawValue(f) == raw)
            return f;
    return std::nullopt;
}

QString StemFormats::fileExtension(StemFormat format)
{
    switch (format) {
    case StemFormat::wav: return QStringLiteral("wav");
    case StemFormat::aiff: return QStringLiteral("aiff");
    case StemFormat::aac: return QStringLiteral("m4a");
    }
    return {};
}

QString StemsExportError::errorDescription() const
{
    switch (kind) {
    case Kind::noClipsForRole: return QStringLiteral("No clips found for role '%1'.").arg(role);
    case Kind::noMediaResolved: return QStringLiteral("No resolved media found for role '%1'.").arg(role);
    case Kind::compositionFailed: return QStringLiteral("Could not create audio composition.");
    case Kind::exportSessionFailed: return QStringLiteral("AVAssetExportSession creation failed.");
    case Kind::invalidStemName: return QStringLiteral("The stem name cannot be used as a file name.");
    case Kind::media: return message;
    }
    return message;
}

QString ORYNStemsExporter::roleKey(const QString& audioRole, const std::optional<QString>& semanticRole)
{
    if (!audioRole.isEmpty())
        return audioRole;
    if (semanticRole)
        return *semanticRole;
    return QStringLiteral("dialogue");
}

QString ORYNStemsExporter::displayName(const QString& role)
{
    const int p = rolePosition(role);
    return p < kRoleCount ? QString::fromLatin1(kRoles[p].name) : capitalised(role);
}

QColor ORYNStemsExporter::color(const QString& role)
{
    const int p = rolePosition(role);
    return p < kRoleCount ? kRoles[p].color() : ZODColor::aiPurple();
}

QList<AudioStem> ORYNStemsExporter::buildStems(const Timeline& timeline)
{
    static const QStringList kCounted{QStringLiteral("music"), QStringLiteral("sfx"), QStringLiteral("dialogue")};
    QHash<QString, AudioStem> byRole;
    const double rate = divisor(timeline.frameRate);
    for (const Clip& clip : allClips(timeline)) {
        const bool counted = clip.type == NLEClipType::audio
            || (clip.details().semanticRole && kCounted.contains(*clip.details().semanticRole));
        if (!counted)
            continue;
        const QString key = roleKey(clip.details().audio.role, clip.details().semanticRole);
        AudioStem& stem = byRole[key];
        stem.role = key;
        stem.clipCount += 1;
        stem.totalDuration += double(clip.durationFrames) / rate;
    }
    QList<AudioStem> stems = byRole.values();
    std::sort(stems.begin(), stems.end(), [](const AudioStem& a, const AudioStem& b) {
        const int pa = rolePosition(a.role), pb = rolePosition(b.role);
        return pa != pb ? pa < pb : a.role < b.role;
    });
    for (AudioStem& s : stems) {
        s.displayName = displayName(s.role);
        s.color = color(s.role);
        s.selected = true;
    }
    return stems;
}

std::expected<QString, StemsExportError> ORYNStemsExporter::stemFileName(const AudioStem& stem, StemFormat format)
{
    QString base = stem.displayName;
    base.replace(QLatin1Char('/'), QLatin1Char('-'));
    const QString name = base + QLatin1Char('.') + StemFormats::fileExtension(format);
    // A NUL would cut the name short at the system call; a folder holds names of at
    // most 255 bytes, and the hidden working copy adds 18 to the stem's name.
    constexpr qsizetype kMaxNameBytes = 255 - 18;
    if (base.isEmpty() || base.contains(QChar(0)) || QFile::encodeName(name).size() > kMaxNameBytes)
        return std::unexpected(StemsExportError{StemsExportError::Kind::invalidStemName, stem.role, {}});
    return name;
}

std::expected<QString, StemsExportError> ORYNStemsExporter::exportStem(const AudioStem& stem, const Timeline& timeline,
                                                                       const QHash<QString, MediaAsset>& assetStore,
                                                                       const QString& outputDir, StemFormat format,
                                                                       const StemsExportControl& control)
{
    const auto name = stemFileName(stem, format);
    if (!name)
        return std::unexpected(name.error());
    const QString target = QDir(outputDir).filePath(*name);
    if (const auto refused = ExportTargetGuard::refusal(
            target,
            ExportTargetGuard::sourcesOf({timeline}, QList<MediaAsset>(assetStore.cbegin(), assetStore.cend()))))
        return std::unexpected(mediaError(*refused));

    QList<Clip> taken;
    for (const Clip& clip : allClips(timeline)) {
        if (roleKey(clip.details().audio.role, clip.details().semanticRole) != stem.role)
            continue;
        if (clip.type == NLEClipType::audio || clip.details().semanticRole == stem.role)
            taken.append(clip);
    }
    std::stable_sort(taken.begin(), taken.end(),
                     [](const Clip& a, const Clip& b) { return a.timelineStartFrame < b.timelineStartFrame; });
    if (taken.isEmpty())
        return std::unexpected(StemsExportError{StemsExportError::Kind::noClipsForRole, stem.role, {}});

    const double fps = divisor(timeline.frameRate);
    StemTrack track;
    int inserted = 0;
    for (int i = 0; i < taken.size(); ++i) {
        if (control.isCancelled())
            return std::unexpected(StemsExportError{StemsExportError::Kind::exportSessionFailed, {}, {}});
        const Clip& clip = taken[i];
        if (control.progress)
            control.progress(0.9 * i / taken.size());
        if (!clip.assetId)
            continue;
        const auto asset = assetStore.constFind(*clip.assetId);
        if (asset == assetStore.cend() || asset->filePath.isEmpty() || !QFileInfo(asset->filePath).isFile())
            continue;
        auto reader = AudioPcmReader::open(asset->filePath);
        if (!reader) {
            if (reader.error() == MediaError::noAudioTrack)
                continue;
            return std::unexpected(mediaError(description(reader.error())));
        }
        if (!track.started) {
            track.audio.sampleRate = (*reader)->sampleRate();
            track.audio.channels = std::clamp((*reader)->channelCount(), 1, 8);
            track.started = true;
        }
        const double rate = track.audio.sampleRate;
        auto toSamples = [&](qint64 frames) { return qint64(std::llround(double(frames) * rate / fps)); };
        const qint64 count = std::max<qint64>(0, toSamples(clip.durationFrames));
        const qint64 at = std::max<qint64>(0, toSamples(clip.timelineStartFrame));
        // The stem is held in memory while it is rendered: refuse lengths no real
        // timeline has (they would exhaust memory) instead of failing to allocate.
        if (count > kMaxStemSamples / track.audio.channels || at > kMaxStemSamples / track.audio.channels
            || track.audio.samples.size()
                    + (std::max(at, track.audio.frameCount()) - track.audio.frameCount() + count) * track.audio.channels
                > kMaxStemSamples)
            return std::unexpected(mediaError(QStringLiteral("The stem is too long to render.")));
        auto frames = readRange(**reader, track, std::max<qint64>(0, toSamples(clip.sourceInFrame)), count, control);
        if (!frames)
            return std::unexpected(frames.error());
        track.insert(at, *frames);
        ++inserted;
    }
    if (inserted == 0)
        return std::unexpected(StemsExportError{StemsExportError::Kind::noMediaResolved, stem.role, {}});
    if (control.isCancelled())
        return std::unexpected(StemsExportError{StemsExportError::Kind::exportSessionFailed, {}, {}});

    // Written under a hidden working name first, so the stem's own name only ever
    // holds a finished file and an existing one is never replaced.
    if (QFileInfo::exists(target))
        return std::unexpected(
            mediaError(QStringLiteral("“%1” already exists in the folder and was not replaced.").arg(*name)));
    const QString working = QDir(outputDir).filePath(
        QStringLiteral(".%1.%2.partial").arg(*name, QUuid::createUuid().toString(QUuid::Id128).left(8)));
    const auto kind = format == StemFormat::wav ? AudioFileWriter::Kind::wav
        : format == StemFormat::aiff            ? AudioFileWriter::Kind::aiff
                                                : AudioFileWriter::Kind::m4a;
    if (auto w = AudioFileWriter::write(track.audio, working, kind); !w)
        return std::unexpected(mediaError(w.error()));
    if (control.isCancelled()) {
        QFile::remove(working);
        return std::unexpected(StemsExportError{StemsExportError::Kind::exportSessionFailed, {}, {}});
    }
    if (auto placed = placeWithoutReplacing(working, target); !placed)
        return std::unexpected(placed.error());
    if (control.progress)
        control.progress(1.0);
    return target;
}

} // namespace oryn
