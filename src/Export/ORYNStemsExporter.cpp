/*
 * Lists the audio roles of a timeline and renders one role into a sound file. Listing and export
 * both walk the played clips and group them by the same roleKey, so the role kept in a listed stem
 * finds its clips again at export. An export checks name and target, builds a render mix limited
 * to those clips, encodes it block by block under a hidden working name and then moves the file
 * into place. Once the encoder has been asked to open the working file, each failing way out
 * removes it.
 */
#include "Export/ORYNStemsExporter.h"

#include "Core/Engine/Audio/TimelineAudioMix.h"
#include "Core/Engine/Picture/FramePlan.h"
#include "Core/Engine/Timeline/NestedTimelines.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Style/ZODColor.h"
#include "Export/ExportTargetGuard.h"
#include "Platform/Media/AudioStreamEncoder.h"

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
#include <vector>

namespace oryn {

namespace {

// The colour is held as a function, so it is fetched when asked for and not while the table is set
// up.
struct RoleEntry {
    const char* key;
    const char* name;
    const QColor& (*color)();
};

// The order of the rows is also the order in which stems are listed, and the keys are matched
// exactly.
const RoleEntry kRoles[] = {
    {"dialogue", "Dialogue", &ZODColor::teal},
    {"music", "Music", &ZODColor::green},
    {"sfx", "SFX", &ZODColor::orange},
    {"broll", "B-Roll Audio", &ZODColor::aiPurple},
    {"title", "Titles Audio", &ZODColor::aiPurple},
};
constexpr int kRoleCount = int(std::size(kRoles));
/// A day of sound: longer is no real timeline, and would render for days.
constexpr qint64 kMaxStemFrames = qint64(24) * 3600 * TimelineAudioMix::kSampleRate;
// Cancelling is looked at and progress reported once per block, which at 48 kHz is about 85 ms of
// sound.
constexpr int kBlockFrames = 4096;

// An unknown role gets the position after the last row, which sorts it behind the known ones and
// tells displayName and color to use their fallback. Case counts: "Music" is not found.
int rolePosition(const QString& role)
{
    for (int i = 0; i < kRoleCount; ++i)
        if (role == QLatin1String(kRoles[i].key))
            return i;
    return kRoleCount;
}

// Only white space starts a new word: "crowd NOISE" becomes "Crowd Noise", but "voice-over"
// becomes "Voice-over".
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

// Rates below 1, NaN and infinity all give 1, so a duration never divides by zero or by a negative
// rate.
double divisor(double frameRate)
{
    return std::isfinite(frameRate) ? std::max(frameRate, 1.0) : 1.0;
}

StemsExportError mediaError(const QString& text)
{
    return {StemsExportError::Kind::media, {}, text};
}

/// Moves the finished file to its name only when nothing is there yet.
std::expected<void, StemsExportError> placeWithoutReplacing(const QString& from, const QString& to)
{
    const QByteArray src = QFile::encodeName(from), dst = QFile::encodeName(to);
    // With this flag the kernel tests for an existing file and renames in one step, so a file that
    // appeared during the render is not overwritten.
    int r = ::renameat2(AT_FDCWD, src.constData(), AT_FDCWD, dst.constData(), RENAME_NOREPLACE);
    // These errors can mean that the kernel or file system does not know the flag. A hard link
    // also fails with EEXIST when the name is taken, so the rule holds on this path too; the
    // working name is dropped only once the link exists.
    if (r != 0 && (errno == EINVAL || errno == ENOSYS)) {
        r = ::link(src.constData(), dst.constData());
        if (r == 0)
            ::unlink(src.constData());
    }
    if (r == 0)
        return {};
    // Saved before the removal below, which can change errno.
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
    // Compared against rawValue itself, so the labels and what is read back cannot drift apart.
    // The match is exact.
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
    // With no sounding assets, the last test for counting a clip never passes, so a video clip's
    // own sound adds nothing to the list.
    return buildStems(timeline, {}, {});
}

QList<AudioStem> ORYNStemsExporter::buildStems(const Timeline& timeline, const QSet<QString>& soundingAssets,
                                               const QMap<QString, Timeline>& nested)
{
    static const QStringList kCounted{QStringLiteral("music"), QStringLiteral("sfx"), QStringLiteral("dialogue")};
    QHash<QString, AudioStem> byRole;
    const double rate = divisor(timeline.frameRate);
    NestedTimelines::forEachPlayedClip(timeline, nested, [&](const Clip& clip, double frames) {
        // A clip counts for one of three reasons: it is of an audio kind, its semantic role is one
        // of the three listed, or it is a video clip whose asset has sound and whose audio is not
        // detached. An unset audioDetached means not detached. The audio role alone does not make
        // a clip count; it only decides the group.
        const bool counted = ClipKind::isAudio(clip.type)
            || (clip.details().semanticRole && kCounted.contains(*clip.details().semanticRole))
            || (ClipKind::isVideo(clip.type) && !clip.details().audioDetached.value_or(false) && clip.assetId
                && soundingAssets.contains(*clip.assetId));
        if (!counted)
            return;
        const QString key = roleKey(clip.details().audio.role, clip.details().semanticRole);
        // The first clip of a role creates its entry here, so a role without counted clips has no
        // stem.
        AudioStem& stem = byRole[key];
        stem.role = key;
        stem.clipCount += 1;
        // This is a sum of played lengths, not a span: clips of 60 and 30 frames at 30 fps give 3
        // seconds even when they overlap.
        stem.totalDuration += frames / rate;
    });
    QList<AudioStem> stems = byRole.values();
    // The hash has no fixed order, so the list must be sorted to come out the same each time.
    // Roles outside the table share one position and fall back to the order of their text.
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
    // A slash would be read as a folder: "Foley/steps" is written as "Foley-steps.wav".
    base.replace(QLatin1Char('/'), QLatin1Char('-'));
    const QString name = base + QLatin1Char('.') + StemFormats::fileExtension(format);
    // A NUL would cut the name short at the system call; a folder holds names of at
    // most 255 bytes, and the hidden working copy adds 18 to the stem's name.
    constexpr qsizetype kMaxNameBytes = 255 - 18;
    // The length is measured in encoded bytes, not characters, since one letter can take several
    // bytes. At most 237 are left for the name with its extension.
    if (base.isEmpty() || base.contains(QChar(0)) || QFile::encodeName(name).size() > kMaxNameBytes)
        return std::unexpected(StemsExportError{StemsExportError::Kind::invalidStemName, stem.role, {}});
    return name;
}

QSet<QString> ORYNStemsExporter::clipsOf(const Timeline& timeline, const QMap<QString, Timeline>& nested,
                                         const QString& role)
{
    // A set, so a clip reached through several nesting clips is held once.
    QSet<QString> ids;
    NestedTimelines::forEachPlayedClip(timeline, nested, [&](const Clip& clip, double) {
        if (roleKey(clip.details().audio.role, clip.details().semanticRole) == role)
            ids.insert(clip.id);
    });
    return ids;
}

std::expected<QString, StemsExportError>
ORYNStemsExporter::exportStem(const AudioStem& stem, const Timeline& timeline, const QMap<QString, Timeline>& nested,
                              const QHash<QString, MediaAsset>& assetStore, const QString& outputDir, StemFormat format,
                              const StemsExportControl& control, const AudioPostModel* mixer)
{
    // In this function exportSessionFailed stands for a cancelled export only; other failures
    // carry their own kind.
    const auto cancelled = [] {
        return std::unexpected(StemsExportError{StemsExportError::Kind::exportSessionFailed, {}, {}});
    };
    const auto name = stemFileName(stem, format);
    if (!name)
        return std::unexpected(name.error());
    const QString target = QDir(outputDir).filePath(*name);
    // Looked at before any rendering, with the sources of the timeline, of the nested timelines
    // and of every asset in the store.
    if (const auto refused = ExportTargetGuard::refusal(
            target,
            ExportTargetGuard::sourcesOf(QList<Timeline>{timeline} + nested.values(),
                                         QList<MediaAsset>(assetStore.cbegin(), assetStore.cend()))))
        return std::unexpected(mediaError(*refused));

    const QSet<QString> clips = clipsOf(timeline, nested, stem.role);
    if (clips.isEmpty())
        return std::unexpected(StemsExportError{StemsExportError::Kind::noClipsForRole, stem.role, {}});

    // The stem is the full mix with only its own clips sounding: the same voices,
    // buses and master, no monitoring state.
    TimelineAudioMix::Input input;
    input.timeline = &timeline;
    input.nested = nested;
    // The originals, never proxies; a clip whose file is missing stays silent.
    for (auto it = assetStore.cbegin(); it != assetStore.cend(); ++it) {
        input.assetPaths.insert(it.key(), it->filePath);
        // An asset whose length is not known gets no entry here, though its path is still passed
        // on.
        if (const auto frames = FramePlan::mediaFrames(*it, timeline.frameRate))
            input.assetFrames.insert(it.key(), *frames);
    }
    input.post = mixer;
    input.settings.purpose = TimelineAudioMixSettings::Purpose::render;
    input.settings.layout = MixOutputLayout::stereo;
    input.settings.onlyClips = clips;
    auto made = TimelineAudioMix::make(std::move(input));
    if (!made)
        return std::unexpected(mediaError(made.error().description()));
    // A reference into the object that made holds, so made has to live until the rendering is
    // over.
    TimelineAudioMix& mix = **made;
    // The role has clips, as tested above, but the mix found nothing to play for them; the two
    // cases are reported apart.
    if (mix.report().voiceCount == 0)
        return std::unexpected(StemsExportError{StemsExportError::Kind::noMediaResolved, stem.role, {}});
    const qint64 length = mix.frameCount();
    // The limit is 24 × 3600 × 48000 = 4,147,200,000 frames, more than 32 bits hold, which is why
    // lengths and positions are qint64.
    if (length > kMaxStemFrames)
        return std::unexpected(mediaError(QStringLiteral("The stem is too long to render.")));
    if (control.isCancelled())
        return cancelled();

    // Written under a hidden working name first, so the stem's own name only ever
    // holds a finished file and an existing one is never replaced.
    if (QFileInfo::exists(target))
        return std::unexpected(
            mediaError(QStringLiteral("“%1” already exists in the folder and was not replaced.").arg(*name)));
    // The additions are two dots, eight random characters and ".partial", the 18 bytes
    // stemFileName leaves room for. The random part keeps two exports of one stem from sharing a
    // working file.
    const QString working = QDir(outputDir).filePath(
        QStringLiteral(".%1.%2.partial").arg(*name, QUuid::createUuid().toString(QUuid::Id128).left(8)));
    const auto kind = format == StemFormat::wav ? AudioStreamEncoder::Format::wav24
        : format == StemFormat::aiff            ? AudioStreamEncoder::Format::aiff24
                                                : AudioStreamEncoder::Format::aac256;
    const int channels = mix.channelCount();
    auto encoder = AudioStreamEncoder::open(working, kind, TimelineAudioMix::kSampleRate, channels);
    if (!encoder) {
        // A failed open may already have created the file.
        QFile::remove(working);
        return std::unexpected(mediaError(encoder.error()));
    }
    const auto abandon = [&](StemsExportError error) -> std::expected<QString, StemsExportError> {
        // The encoder is let go before its file is removed, so nothing is still writing to it.
        encoder->reset();
        QFile::remove(working);
        return std::unexpected(std::move(error));
    };
    std::vector<float> block(size_t(kBlockFrames) * size_t(channels));
    for (qint64 at = 0; at < length; at += kBlockFrames) {
        if (control.isCancelled())
            return abandon({StemsExportError::Kind::exportSessionFailed, {}, {}});
        // The last block is cut to what remains: 10000 frames are rendered as 4096, 4096 and 1808.
        const int n = int(std::min<qint64>(kBlockFrames, length - at));
        mix.render(at, n, block.data());
        if (auto w = (*encoder)->write(block.data(), n); !w)
            return abandon(mediaError(w.error()));
        // Stays at or below 0.99 while rendering; 1.0 is reported only once the file has its final
        // name.
        if (control.progress)
            control.progress(0.99 * double(at + n) / double(length));
    }
    // Finishing can fail even when every write succeeded, so its result decides whether the file
    // may get its name.
    if (auto f = (*encoder)->finish(); !f)
        return abandon(mediaError(f.error()));
    encoder->reset();
    // The last point at which cancelling has an effect; after it the file is placed.
    if (control.isCancelled()) {
        QFile::remove(working);
        return cancelled();
    }
    // On failure the working file is already gone, as placeWithoutReplacing removes it itself.
    if (auto placed = placeWithoutReplacing(working, target); !placed)
        return std::unexpected(placed.error());
    if (control.progress)
        control.progress(1.0);
    return target;
}

} // namespace oryn
