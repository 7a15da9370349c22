#include "AI/Director/EffectChange.h"

#include <algorithm>

namespace oryn {

EffectChange::EffectChange(QUuid changeId, EffectChangeType type, std::shared_ptr<const Sides> sides, qsizetype index,
                           qsizetype firstParameter, qsizetype parameterCount)
    : id(changeId)
    , changeType(type)
    , m_sides(std::move(sides))
    , m_index(index)
    , m_firstParameter(firstParameter)
    , m_parameterCount(parameterCount)
{
}

EffectChange::EffectChange(QUuid changeId, EffectChangeType type, EffectSnapshot effect,
                           QList<EffectParameterChange> parameters)
    : id(changeId)
    , changeType(type)
    , m_index(0)
    , m_parameterCount(parameters.size())
{
    auto sides = std::make_shared<Sides>();
    (type == EffectChangeType::added ? sides->newer : sides->older).append(std::move(effect));
    sides->parameters.assign(std::make_move_iterator(parameters.begin()), std::make_move_iterator(parameters.end()));
    m_sides = std::move(sides);
}

const EffectSnapshot* EffectChange::effect() const
{
    if (!m_sides || m_index < 0)
        return nullptr;
    const QList<EffectSnapshot>& list = changeType == EffectChangeType::added ? m_sides->newer : m_sides->older;
    return m_index < list.size() ? &list[m_index] : nullptr;
}

std::span<const EffectParameterChange> EffectChange::parameterChanges() const
{
    if (!m_sides || m_firstParameter < 0 || m_parameterCount <= 0
        || size_t(m_firstParameter) + size_t(m_parameterCount) > m_sides->parameters.size())
        return {};
    return {m_sides->parameters.data() + m_firstParameter, size_t(m_parameterCount)};
}

bool EffectChange::operator==(const EffectChange& other) const
{
    const EffectSnapshot* a = effect();
    const EffectSnapshot* b = other.effect();
    const bool sameEffect =
        a == b || (a && b && a->effectID == b->effectID && a->clipID == b->clipID && a->effectType == b->effectType);
    return id == other.id && changeType == other.changeType && sameEffect
        && std::ranges::equal(parameterChanges(), other.parameterChanges());
}

} // namespace oryn
