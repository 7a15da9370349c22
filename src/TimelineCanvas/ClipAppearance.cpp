/*
 * Maps a clip's label, role, type, speed and effects to the colours, texts and counts used to draw
 * it. Each function reads the clip afresh and changes nothing. Most lookups compare names in turn
 * and end in a fallback colour, so an unknown name still gives something to draw. isTransition
 * decides which of the two effect counts an effect falls into, and isRetimed feeds the status
 * colour.
 */
#include "TimelineCanvas/ClipAppearance.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include "Core/Models/Timeline/Clip.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Style/ZODColor.h"

#include <QHash>

#include <cmath>
#include <variant>

namespace oryn::ClipAppearance {

namespace {

QColor rgb(double r, double g, double b)
{
    return ZODColor::literal(r, g, b);
}

// Hue is a fraction of a full turn, so 0.35 means 126 degrees.
QColor hsb(double h, double s, double b)
{
    return QColor::fromHsvF(float(h), float(s), float(b));
}

// An effect is a transition by its type prefix or by a "kind" parameter. A "kind" that holds
// something other than a string yields a null pointer from get_if and counts as no transition.
bool isTransition(const Effect& e)
{
    if (e.type.view().startsWith(u"Transition:"))
        return true;
    const auto it = e.parameters.constFind(QStringLiteral("kind"));
    if (it == e.parameters.cend())
        return false;
    const QString* text = std::get_if<QString>(&it->value);
    return text && *text == QStringLiteral("transition");
}

} // namespace

QColor clipColor(const Clip& clip)
{
    static const QHash<QString, QColor> labels = {
        {QStringLiteral("red"), rgb(0.55, 0.14, 0.14)},    {QStringLiteral("orange"), rgb(0.55, 0.3, 0.08)},
        {QStringLiteral("yellow"), rgb(0.48, 0.42, 0.06)}, {QStringLiteral("green"), rgb(0.12, 0.4, 0.18)},
        {QStringLiteral("blue"), rgb(0.1, 0.28, 0.58)},    {QStringLiteral("purple"), rgb(0.32, 0.1, 0.52)},
        {QStringLiteral("grey"), rgb(0.26, 0.26, 0.28)}};
    static const QHash<QString, QColor> roles = {
        {QStringLiteral("dialogue"), rgb(0.16, 0.34, 0.6)}, {QStringLiteral("broll"), rgb(0.14, 0.4, 0.28)},
        {QStringLiteral("music"), rgb(0.4, 0.18, 0.56)},    {QStringLiteral("sfx"), rgb(0.46, 0.3, 0.1)},
        {QStringLiteral("title"), rgb(0.3, 0.28, 0.5)},     {QStringLiteral("silence"), rgb(0.2, 0.2, 0.22)}};
    // An unrecognised label does not end the search: the clip falls through to its role, and an
    // unrecognised role falls through to the type.
    if (clip.details().colorLabel) {
        const auto it = labels.constFind(*clip.details().colorLabel);
        if (it != labels.cend())
            return *it;
    }
    if (clip.details().semanticRole) {
        const auto it = roles.constFind(*clip.details().semanticRole);
        if (it != roles.cend())
            return *it;
    }
    switch (clip.type) {
    case NLEClipType::video: return rgb(0.16, 0.34, 0.6);
    case NLEClipType::audio: return rgb(0.14, 0.36, 0.26);
    case NLEClipType::title: return rgb(0.3, 0.28, 0.5);
    case NLEClipType::adjustment: return rgb(0.28, 0.28, 0.3);
    case NLEClipType::gap: return rgb(0.1, 0.1, 0.12);
    case NLEClipType::compound: return rgb(0.34, 0.26, 0.18);
    case NLEClipType::multicam: return rgb(0.22, 0.36, 0.52);
    case NLEClipType::generated: return rgb(0.36, 0.22, 0.5);
    case NLEClipType::generator: return rgb(0.36, 0.3, 0.18);
    }
    // Reached only for a value outside the listed types, which is drawn like video.
    return rgb(0.16, 0.34, 0.6);
}

QColor colorLabelStripeColor(const QString& label)
{
    if (label == QStringLiteral("red"))
        return hsb(0, 0.85, 0.88);
    if (label == QStringLiteral("orange"))
        return hsb(0.07, 0.85, 0.88);
    if (label == QStringLiteral("yellow"))
        return hsb(0.14, 0.85, 0.9);
    if (label == QStringLiteral("green"))
        return hsb(0.35, 0.78, 0.8);
    if (label == QStringLiteral("blue"))
        return hsb(0.6, 0.85, 0.88);
    if (label == QStringLiteral("purple"))
        return hsb(0.77, 0.75, 0.88);
    if (label == QStringLiteral("grey"))
        return ZODColor::textDisabled();
    // Unlike clipColor, which moves on to the role, an unknown label here gets the accent colour.
    return ZODColor::accent();
}

QColor roleColor(const Clip& clip)
{
    const QString role = clip.details().semanticRole.value_or(QString());
    if (role == QStringLiteral("dialogue"))
        return ZODColor::roleDialogue();
    if (role == QStringLiteral("broll"))
        return ZODColor::roleBRoll();
    if (role == QStringLiteral("music"))
        return ZODColor::roleMusic();
    if (role == QStringLiteral("sfx"))
        return ZODColor::roleSFX();
    if (role == QStringLiteral("title"))
        return ZODColor::roleTitle();
    return rgb(0.5, 0.5, 0.5);
}

QColor retimeTint(double speed)
{
    // The negated test also catches NaN. speedLabel uses the same threshold, so the freeze tint
    // and the "Freeze" text appear together; change both or neither.
    if (!(speed > 0.001))
        return rgb(0.35, 0.8, 0.9);
    if (speed > 1)
        return rgb(0.2, 0.5, 0.9);
    return rgb(0.15, 0.72, 0.45);
}

QString speedLabel(double speed)
{
    if (!(speed > 0.001))
        return QStringLiteral("Freeze");
    // Rounding comes before the comparison with 100, so 1.004 is labelled "1×" although isRetimed
    // still counts it as retimed. A speed of 0.5 gives "50%".
    const double p = std::round(speed * 100.0);
    // Keeps the conversion to qint64 below within range; an infinite speed ends here as well.
    if (!std::isfinite(p) || p > 1e12)
        return QStringLiteral("Fast");
    if (p == 100)
        return QStringLiteral("1\u00D7");
    return QString::number(qint64(p)) + QLatin1Char('%');
}

int enabledEffectCount(const Clip& clip)
{
    int n = 0;
    // The condition adds 0 or 1. An enabled effect is counted either here or in transitionCount,
    // never in both, and a disabled one in neither.
    for (const Effect& e : clip.details().effects)
        n += e.enabled && !isTransition(e);
    return n;
}

int transitionCount(const Clip& clip)
{
    int n = 0;
    for (const Effect& e : clip.details().effects)
        n += e.enabled && isTransition(e);
    return n;
}

QColor markerColor(const QString& name)
{
    // Lowercasing first makes "Red" and "red" the same marker colour; the label and role lookups
    // in the other functions have no such step.
    const QString n = name.toLower();
    if (n == QStringLiteral("red"))
        return rgb(0.95, 0.25, 0.25);
    if (n == QStringLiteral("green"))
        return rgb(0.2, 0.8, 0.35);
    if (n == QStringLiteral("blue"))
        return ZODColor::accent();
    if (n == QStringLiteral("yellow"))
        return ZODColor::aiGold();
    if (n == QStringLiteral("purple"))
        return ZODColor::aiPurple();
    if (n == QStringLiteral("orange"))
        return rgb(0.95, 0.55, 0.15);
    return rgb(0.85, 0.85, 0.85);
}

QColor connectorColor(const Clip& clip)
{
    const QString role = clip.details().semanticRole.value_or(QString());
    if (role == QStringLiteral("dialogue"))
        return rgb(0.22, 0.45, 0.72);
    if (role == QStringLiteral("broll"))
        return rgb(0.25, 0.6, 0.4);
    if (role == QStringLiteral("music"))
        return rgb(0.65, 0.3, 0.65);
    if (role == QStringLiteral("sfx"))
        return rgb(0.7, 0.5, 0.2);
    if (role == QStringLiteral("title"))
        return rgb(0.55, 0.55, 0.7);
    return rgb(0.55, 0.55, 0.55);
}

QColor waveformColor(const Clip& clip)
{
    const QString role = clip.details().semanticRole.value_or(QString());
    if (role == QStringLiteral("dialogue"))
        return hsb(0.6, 0.7, 0.85);
    if (role == QStringLiteral("music"))
        return hsb(0.76, 0.65, 0.85);
    if (role == QStringLiteral("sfx"))
        return hsb(0.1, 0.8, 0.9);
    // B-roll and title clips also end here, as do clips without a role, although roleColor and
    // connectorColor give those two roles their own colours.
    return ZODColor::textPrimary();
}

bool isRetimed(const Clip& clip)
{
    // An unset speed counts as normal. The comparison is exact, and speed keyframes are not
    // considered, which is why effectStatusColor checks them separately.
    return clip.details().speed && *clip.details().speed != 1.0;
}

// Gathers two flags and lets "other" win: a lone colour grade gives yellow, while a grade plus any
// other enabled effect gives orange. Transitions are not filtered out, so an enabled one counts as
// other. A title clip is orange even with no effects, and disabled effects leave no mark.
std::optional<QColor> effectStatusColor(const Clip& clip)
{
    bool grade = false;
    bool other = isRetimed(clip) || !clip.details().speedKeyframes.isEmpty() || ClipKind::isTitle(clip.type);
    for (const Effect& e : clip.details().effects) {
        if (!e.enabled)
            continue;
        if (e.type == EffectTypeName::colorGrade)
            grade = true;
        else
            other = true;
    }
    if (other)
        return ZODColor::orange();
    if (grade)
        return ZODColor::yellow();
    return std::nullopt;
}

} // namespace oryn::ClipAppearance
