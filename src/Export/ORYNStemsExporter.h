#pragma once

#include <QColor>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

#include <atomic>
#include <expected>
#include <functional>
#include <optional>

namespace oryn {

struct AudioPostModel;
struct Timeline;
struct MediaAsset;

/// All audio of one role of a timeline, as listed and ticked in the stems panel.
struct AudioStem {
    QString role; ///< also the stem's identity
    QString displayName;
    qint64 clipCount = 0;
    double totalDuration = 0; ///< seconds
    bool selected = true;
    QColor color;

    const QString& id() const { return role; }
    bool operator==(const AudioStem&) const = default;
};

enum class StemFormat { wav, aiff, aac };

namespace StemFormats {
QList<StemFormat> allCases();
/// "WAV", "AIFF", "AAC (256 kbps)": also the label the panel shows.
QString rawValue(StemFormat format);
std::optional<StemFormat> fromRawValue(const QString& raw);
QString fileExtension(StemFormat format);
} // namespace StemFormats

struct StemsExportError {
    enum class Kind {
        noClipsForRole,
        noMediaResolved,
        compositionFailed,
        exportSessionFailed,
        /// The display name cannot be one file name (a NUL, or too long for the folder).
        invalidStemName,
        /// A media or file error, passed on with its own text.
        media,
    };
    Kind kind = Kind::exportSessionFailed;
    QString role; ///< noClipsForRole, noMediaResolved
    QString message; ///< media
    QString errorDescription() const;
    bool operator==(const StemsExportError&) const = default;
};

/// How a running export reports progress (0…1) and learns it should stop.
struct StemsExportControl {
    std::function<void(double)> progress;
    const std::atomic_bool* cancelled = nullptr;
    bool isCancelled() const { return cancelled && cancelled->load(); }
};

/// Groups a timeline's audio by role and writes one file per role. A stem is a tap
/// of the timeline mix (TimelineAudioMix, render purpose): the clips of its role as
/// the full mix hears them (volume, keyframes, fades, pan, speed, effects, mutes),
/// each through its own bus, so the stems of all roles add up to the mixdown.
namespace ORYNStemsExporter {

/// The role key a clip is grouped under: its audio role, else its semantic role
/// (even an empty one), else "dialogue".
QString roleKey(const QString& audioRole, const std::optional<QString>& semanticRole);
QString displayName(const QString& role);
QColor color(const QString& role);
QList<AudioStem> buildStems(const Timeline& timeline);
/// As above, and a video clip counts too when its asset is one of `soundingAssets`
/// (its sound plays in the mix under the clip's role key). A clip that nests one
/// of `nested` (NestedTimelines) counts as the clips it plays, each under its own
/// role key, for as long as the nesting clip shows it.
QList<AudioStem> buildStems(const Timeline& timeline, const QSet<QString>& soundingAssets,
                            const QMap<QString, Timeline>& nested = {});

/// The file name a stem is written to: its display name with path separators as
/// hyphens and the format's extension; an error for a NUL or an over-long name.
std::expected<QString, StemsExportError> stemFileName(const AudioStem& stem, StemFormat format);

/// The clips (ids) the stem of `role` gathers: every clip whose role key is `role`,
/// those inside what a clip nests (of `nested`) included, the nesting clip itself
/// not (it sounds as its clips); of these, the mix sounds the ones that have sound.
QSet<QString> clipsOf(const Timeline& timeline, const QMap<QString, Timeline>& nested, const QString& role);

/// Renders and writes one stem into `outputDir` at 48 kHz stereo, from timeline
/// time zero to the end of its last clip; never replaces an existing file. `nested`
/// are the timelines the timeline's clips nest, heard through them as in the full
/// mix. `mixer` is the timeline's mixer (null: the default buses). Blocking: call
/// it off the GUI thread. Returns the written file's path.
std::expected<QString, StemsExportError>
exportStem(const AudioStem& stem, const Timeline& timeline, const QMap<QString, Timeline>& nested,
           const QHash<QString, MediaAsset>& assetStore, const QString& outputDir, StemFormat format,
           const StemsExportControl& control = {}, const AudioPostModel* mixer = nullptr);

} // namespace ORYNStemsExporter

} // namespace oryn
