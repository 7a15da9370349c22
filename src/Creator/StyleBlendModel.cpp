/*
 * Holds the state behind mixing two channel styles and installs the result as the learning
 * override. Target and weight are the only inputs that change; the mix and its label are worked
 * out from them on each call, so they cannot go stale. Changes in the library and in this model
 * are announced through the same changed() signal.
 */
#include "Creator/StyleBlendModel.h"

#include "Core/CreatorStyle/CreatorStyleRules.h"
#include "Core/CreatorStyle/LocalCreatorStyleLibrary.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Creator/ChannelSearchTexts.h"
#include "Creator/ChannelStyleCardRules.h"

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {

// The weight as the blend itself reads it (ChannelStyleProfile::blending).
double usableWeight(double weight)
{
    // Written as a negated test so that NaN also becomes 0.
    return !(weight > 0) ? 0.0 : weight >= 1 ? 1.0 : weight;
}

} // namespace

// The library and the learning store are held by reference and must outlive this model. A null
// `learning` selects the shared store.
StyleBlendModel::StyleBlendModel(LocalCreatorStyleLibrary& library, ChannelStyleProfile base,
                                 LearningModuleStore* learning, QObject* parent)
    : QObject(parent)
    , m_library(library)
    , m_learning(learning ? *learning : LearningModuleStore::shared())
    , m_base(std::move(base))
{
    // allProfiles() reads the library afresh, so listeners need to ask again when its profiles
    // change.
    connect(&m_library, &LocalCreatorStyleLibrary::profilesChanged, this, &StyleBlendModel::changed);
}

StyleBlendModel::~StyleBlendModel() = default;

std::pair<int, int> StyleBlendModel::shares(double weight)
{
    // Rounding A's share and giving B the rest keeps 0.55 at 45/55: truncating both
    // read 44/55, since (1 − 0.55) × 100 is just below 45 in binary.
    const int a = static_cast<int>(std::lround((1 - usableWeight(weight)) * 100));
    // Taking the rest instead of rounding B separately keeps the sum at 100 for any weight.
    return {a, 100 - a};
}

QString StyleBlendModel::shareText(double weight)
{
    const auto [a, b] = shares(weight);
    return QString::number(a) + QStringLiteral(u"% A  \u00B7  ") + QString::number(b) + QStringLiteral("% B");
}

// Each meter pairs a bar fill with its own text. Pacing maps 0.7 to an empty bar and 1.6 to a full
// one, so 1.15 fills half; warmth maps -1 to 1 onto 0 to 1.
QList<StyleMeterReading> StyleBlendModel::previewMeters(const ChannelStyleProfile& p)
{
    return {
        {QStringLiteral("Pacing"), (p.pacingMultiplier - 0.7) / 0.9,
         QString::number(p.pacingMultiplier, 'f', 2) + QStringLiteral(u"\u00D7"), StyleMeterTone::aiPurple},
        {QStringLiteral("Warmth"), (p.colorWarmth + 1) * 0.5, CreatorStyleRules::toneWord(p.colorWarmth),
         StyleMeterTone::aiPurple},
        {QStringLiteral("Loudness"), ChannelStyleCardRules::loudnessFill(p.loudnessTargetDB),
         ChannelStyleCardRules::loudnessText(p.loudnessTargetDB), StyleMeterTone::aiPurple},
        {QStringLiteral("B-Roll"), std::min(p.bRollFrequency / 30, 1.0),
         QString::number(p.bRollFrequency, 'f', 0) + QStringLiteral("/min"), StyleMeterTone::aiPurple},
    };
}

QString StyleBlendModel::transitionTitle(const QString& transition)
{
    return ChannelSearchTexts::titleCased(transition);
}

QList<ChannelStyleProfile> StyleBlendModel::allProfiles() const
{
    QList<ChannelStyleProfile> out = m_library.curatedProfiles() + m_library.userProfiles();
    out.removeIf([this](const ChannelStyleProfile& p) { return p.id == m_base.id; });
    return out;
}

// A cannot be blended with itself: a target with A's id is ignored and the earlier choice stays.
// An empty optional clears the target.
void StyleBlendModel::setBlendTarget(std::optional<ChannelStyleProfile> target)
{
    if (target && target->id == m_base.id)
        return;
    m_target = std::move(target);
    Q_EMIT changed();
}

void StyleBlendModel::setWeight(double weight)
{
    // Clamped before the comparison, so 1.4 sent while the weight is already 1 emits nothing, and
    // a NaN, which never equals itself, is not stored.
    const double w = usableWeight(weight);
    if (w == m_weight)
        return;
    m_weight = w;
    Q_EMIT changed();
}

std::optional<ChannelStyleProfile> StyleBlendModel::blended() const
{
    if (!m_target)
        return std::nullopt;
    return m_base.blending(*m_target, m_weight);
}

QString StyleBlendModel::overrideLabel() const
{
    if (!m_target)
        return {};
    const auto [a, b] = shares(m_weight);
    return QString::number(a) + QStringLiteral("% ") + m_base.channelName + QStringLiteral(" + ") + QString::number(b)
        + QStringLiteral("% ") + m_target->channelName;
}

// Sets the override first, then its label, and persists last, once both are in place.
bool StyleBlendModel::applyBlend()
{
    const auto mix = blended();
    if (!mix)
        return false;
    m_learning.setThresholdOverride(mix->asLearningThresholds());
    m_learning.setThresholdOverrideLabel(overrideLabel());
    m_learning.persistOverrideIfNeeded();
    // Set before the signal, so a listener that reads applied() already sees true.
    m_applied = true;
    Q_EMIT changed();
    return true;
}

} // namespace oryn
