#pragma once

#include "Core/Models/Audio/ClipAudioAnalysis.h"
#include "Core/Models/Effects/EffectType.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace oryn {

struct Clip;
struct Timeline;

/// The five equaliser gains of the audio tab, in dB.
struct EQBandGains {
    double low = 0;
    double lowMid = 0;
    double mid = 0;
    double highMid = 0;
    double high = 0;
    bool operator==(const EQBandGains&) const = default;
};

/// One choice of the channel configuration (stored value, label, symbol).
struct ChannelConfigOption {
    QString value;
    QString label;
    QString symbol;
};

/// The audio tab's fixed tables and its pure rules, testable without a window.
namespace AudioInspectorRules {

/// The drawn equaliser response at `frequency` Hz, limited to ±12 dB: the gain the
/// five biquads of the clip's equaliser (a low shelf at 80 Hz, bells at 250 Hz,
/// 1 kHz and 4 kHz, a high shelf at 12 kHz) give a sine there in the timeline mix.
double clampedGain(const EQBandGains& gains, double frequency);
/// The frequency drawn at column `x` of a curve `width` points wide (20 Hz … 20 kHz).
double curveFrequency(double x, double width);

/// The waveform's index step for `sampleCount` values on a canvas `width` wide
/// (0 when the canvas is narrower than one point: nothing is drawn).
qsizetype waveformStride(qsizetype sampleCount, double width);

/// "sync audio offset " and the offset truncated toward zero.
QString syncCommand(double offsetFrames);
/// The verdict of a measured offset: frames to move the audio by, or why there is none.
QString syncVerdict(std::optional<qint64> offsetFrames, bool hasPairedSound);

/// The role vocabulary of the role menu ("dialogue" … "ambient", without "unassigned").
const QStringList& roles();
/// The subroles of `role` (exact match), empty for any other.
QStringList subroles(const QString& role);
/// Each word's first letter upper case, the rest lower case ("broll" → "Broll").
QString capitalised(const QString& text);
/// A role as users read it: capitalised, with the words the stored values run
/// together spelled out ("broll" → "B-Roll", "sfx" → "SFX").
QString roleName(const QString& role);
/// The colour of a role's dot (exact, case-sensitive; others the disabled colour).
QColor roleColor(const QString& role);
/// The colour of the five named roles ("dialogue", "broll", "music", "sfx", "title");
/// none for any other.
std::optional<QColor> namedRoleColor(const QString& role);

/// The four channel options of the volume section's menu and the five buttons of
/// the channel configuration section.
const QList<ChannelConfigOption>& channelMenuOptions();
const QList<ChannelConfigOption>& channelConfigurations();
/// The menu's face: the first option whose value equals `config`, else "Stereo"; a
/// file of one channel left at the stereo default reads "Mono", as it sounds.
QString channelMenuLabel(const QString& config, std::optional<qint64> sourceChannels = std::nullopt);
/// The role the audio tab shows for `clip`: its role unless that names pictures only
/// ("video" on a clip of a movie's sound), then none (empty).
QString soundRole(const Clip& clip);

/// The video clip whose sound `clip` is synced against: its connected parent,
/// else the storyline clip under its start (never the clip itself); none for a
/// storyline clip with nothing connected to pair with.
std::optional<Clip> pairedVideoClip(const Timeline& timeline, const Clip& clip);

/// Parameter `key` of the first effect of `type` on `clip`, read as a number (double or
/// integer; anything else is 0).
double effectNumber(const Clip& clip, EffectType type, const QString& key);

} // namespace AudioInspectorRules

} // namespace oryn
