#include "AI/Director/EffectChange.h"

namespace oryn {

EffectChange::EffectChange(QUuid changeId, EffectChangeType type, std::shared_ptr<const Sides> sides, qsizetype index,
                           QList<EffectParameterChange> parameters)
    : id(changeId)
    , changeType(type)
    , parameterChanges(std::move(parameters))
    , m_sides(std::move(sides))
    , m_index(index)
{
}

EffectChange::EffectChange(QUuid changeId, EffectChangeType type, EffectSnapshot effect,
                           QList<EffectParameterChange> parameters)
    : id(changeId)
    , changeType(type)
    , parameterChanges(std::move(parameters))
    , m_index(0)
{
    auto sides = std::make_shared<Sides>();
    (type == EffectChangeType::added ? sides->newer : sides->older).append(std::move(effect));
    m_sides = std::move(sides);
}

const EffectSnapshot* EffectChange::effect() const
{
    if (!m_sides || m_index < 0)
        return nullptr;
    const QList<EffectSnapshot>& list = changeType == EffectChangeType::added ? m_sides->newer : m_sides->older;
    return m_index < list.size() ? &list[m_index] : nullptr;
}

bool EffectChange::operator==(const EffectChange& other) const
{
    const EffectSnapshot* a = effect();
    const EffectSnapshot* b = other.effect();
    const bool sameEffect =
        a == b || (a && b && a->effectID == b->effectID && a->clipID == b->clipID && a->effectType == b->effectType);
    return id == other.id && changeType == other.changeType && parameterChanges == other.parameterChanges && sameEffect;
}

} // namespace oryn
