/*
 * Backs the colour finale panel: it lists a clip's colour effects as grade nodes, and adds five
 * global adjustments to a clip's colour grade. The nodes are copies handed in through `setGrades`,
 * so toggling one changes the model and not the clip; `addGlobals` is the method here that edits a
 * clip. The setters with a private field signal by themselves, whereas code that writes the public
 * fields has to call `touch` afterwards.
 */
#include "Core/Store/Color/ColorFinaleModel.h"

#include "Core/Engine/Timeline/DedicatedEffect.h"
#include "Core/Models/CodableNumber.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Timeline/Clip.h"

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {

using namespace Qt::Literals::StringLiterals;

// The colour effects a clip can carry, with the node's name and type label.
struct ColourKind {
    EffectType type;
    const char* name;
    const char* nodeType;
};
// An effect whose type has no row here gets no node. Row order does not affect node order, which
// follows the clip's effects.
constexpr ColourKind kColourKinds[] = {
    {EffectTypeName::colorGrade, "Color Grade", "Primary"},
    {EffectTypeName::colorBoard, "Color Board", "Board"},
    {EffectTypeName::colorWheels, "Color Wheels", "Lift / Gamma / Gain"},
    {EffectTypeName::colorCurves, "Color Curves", "Curves"},
    {EffectTypeName::advancedColorGrade, "Advanced Color", "LUTs & Secondaries"},
    {EffectTypeName::colorGradePreset, "Grade Preset", "Preset"},
    {EffectTypeName::colorMatch, "Color Match", "Match"},
    {EffectTypeName::autoColor, "Auto Color", "Automatic"},
    {EffectTypeName::broadcastSafe, "Broadcast Safe", "Limiter"},
    {EffectTypeName::hdr, "HDR", "Tone Map"},
};

} // namespace

QString colorFinaleModeName(ColorFinaleMode mode)
{
    switch (mode) {
    case ColorFinaleMode::single: return u"Single"_s;
    case ColorFinaleMode::comparison: return u"Comparison"_s;
    case ColorFinaleMode::gallery: return u"Gallery"_s;
    }
    return {};
}

std::optional<ColorFinaleMode> colorFinaleModeFromName(const QString& name)
{
    // The names double as keys, so the match must be exact, including case and, for grading
    // orders, the arrow character.
    for (ColorFinaleMode m : kAllColorFinaleModes)
        if (colorFinaleModeName(m) == name)
            return m;
    return std::nullopt;
}

QString gradingOrderName(GradingOrder order)
{
    switch (order) {
    case GradingOrder::linearToLog: return u"Linear → Log"_s;
    case GradingOrder::logToDisplay: return u"Log → Display"_s;
    case GradingOrder::custom: return u"Custom"_s;
    }
    return {};
}

std::optional<GradingOrder> gradingOrderFromName(const QString& name)
{
    for (GradingOrder o : kAllGradingOrders)
        if (gradingOrderName(o) == name)
            return o;
    return std::nullopt;
}

ColorFinaleModel::ColorFinaleModel(QObject* parent)
    : QObject(parent)
{
}

QList<ColorGrade> ColorFinaleModel::nodesOf(const Clip& clip)
{
    QList<ColorGrade> out;
    for (const Effect& effect : clip.details().effects) {
        for (const ColourKind& kind : kColourKinds) {
            if (effect.type == kind.type) {
                // Both flags start equal. `toggleGrade` later flips `isApplied` alone, so
                // `enabled` still tells what the effect had when it was read.
                out.append(ColorGrade{effect.id, QString::fromUtf8(kind.name), effect.enabled,
                                      QString::fromUtf8(kind.nodeType), effect.enabled});
                break;
            }
        }
    }
    return out;
}

bool ColorFinaleModel::globalsAreNeutral() const
{
    // Exact comparison is enough for untouched fields; saturation rests at 1 because it is a
    // factor, the others at 0 because they are offsets.
    return exposure == 0 && contrast == 0 && saturation == 1 && warmth == 0 && tint == 0;
}

bool ColorFinaleModel::addGlobals(Clip& clip) const
{
    // Brings the panel values onto the grade's scale: exposure 0.5 adds 25, and saturation 1.2
    // adds about 20. The order must match `keys` below, since the loop pairs the two by index.
    const double add[5] = {exposure * 50, contrast, (saturation - 1) * 100, warmth, tint};
    // Tested before `findOrAdd`, so neutral values, or a single NaN or infinity among them, leave
    // the clip without a newly made grade.
    if (globalsAreNeutral() || !std::all_of(std::begin(add), std::end(add), [](double v) { return std::isfinite(v); }))
        return false;
    Effect& grade = DedicatedEffect::findOrAdd(clip, EffectTypeName::colorGrade, u"color_grade_"_s);
    const char* keys[5] = {"exposure", "contrast", "saturation", "temperature", "tint"};
    bool changedAny = false;
    for (int i = 0; i < 5; ++i) {
        const QString key = QString::fromLatin1(keys[i]);
        const double before = CodableNumber::in(grade.parameters, key);
        // The values add to what the grade already holds, so a second call adds them again. A
        // stored 90 plus 25 stops at 100, and a stored number that is not finite counts as 0.
        const double after = std::clamp((std::isfinite(before) ? before : 0.0) + add[i], -100.0, 100.0);
        if (after != before || !grade.parameters.contains(key)) {
            grade.parameters.insert(key, CodableValue(after));
            changedAny = changedAny || after != before;
        }
    }
    return changedAny;
}

void ColorFinaleModel::setGrades(const QList<ColorGrade>& grades)
{
    if (grades == m_grades)
        return;
    m_grades = grades;
    Q_EMIT changed();
}

void ColorFinaleModel::setStatus(const QString& status)
{
    if (status == m_status)
        return;
    m_status = status;
    Q_EMIT changed();
}

int ColorFinaleModel::activeCount() const
{
    // Counts the toggled state, not the `enabled` flag as read.
    return int(std::count_if(m_grades.cbegin(), m_grades.cend(), [](const ColorGrade& g) { return g.isApplied; }));
}

void ColorFinaleModel::toggleGrade(const QString& id)
{
    for (ColorGrade& g : m_grades) {
        if (g.id == id) {
            g.isApplied = !g.isApplied;
            Q_EMIT changed();
            return;
        }
    }
}

void ColorFinaleModel::applyGrade()
{
    // This sets the status text alone. Applying again with the same count gives the same text, and
    // `setStatus` then emits nothing.
    setStatus(u"Color finale applied ("_s + QString::number(activeCount()) + u" nodes active)"_s);
}

} // namespace oryn
