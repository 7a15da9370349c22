#pragma once

#include <QColor>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

#include <optional>

namespace oryn {

struct Timeline;

/// One role the audio role mixer knows: its name, the strip's abbreviation and colour.
struct MixerRoleEntry {
    QString name;
    QString abbreviation;
    QColor color;
};

/// The audio role mixer's rules, testable without a window: which strips show, how a
/// strip looks, how a level reads and where the fader's thumb sits.
namespace AudioRoleMixerRules {

/// Dialogue, music, sfx, broll and title, in the mixer's order.
const QList<MixerRoleEntry>& knownRoles();
/// The known roles some clip of `timeline` carries (the one role rule, ClipRoleRule),
/// a clip that nests one of `nested` as the clips it plays, in the mixer's order;
/// every known role without a timeline. Custom roles never get a strip.
QList<MixerRoleEntry> presentRoles(const std::optional<Timeline>& timeline, const QMap<QString, Timeline>& nested);

/// A role's level: the stored one (1 when missing or not a number).
double level(const QMap<QString, double>& volumes, const QString& role);
/// Muted, or some role is soloed and this one is not.
bool dimmed(const QString& role, const QSet<QString>& muted, const QSet<QString>& soloed);
/// "-∞" at 0.001 or less, else 20·log10(level) with a sign and no decimals.
QString levelLabel(double level);

/// The fader's usable travel for a height: max(h − 12, 1).
double usableTravel(double height);
/// The thumb's centre from the top for `value` (0 … 2, outside drawn at the ends).
double thumbCentre(double value, double height);
/// The value a drag gives: the value when it began minus the vertical translation
/// over the travel times 2, clamped to 0 … 2 (up by half the travel adds 1).
double dragValue(double startValue, double translationY, double height);

} // namespace AudioRoleMixerRules

} // namespace oryn
