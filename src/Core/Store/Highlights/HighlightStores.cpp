/*
 * Changes the state of the two reel models by letting a callback edit a copy, which is stored and
 * announced only if it differs.
 */
#include "Core/Store/Highlights/HighlightReelMakerStore.h"
#include "Core/Store/Highlights/HighlightReelStore.h"

namespace oryn {

void HighlightReelMakerStore::update(const std::function<void(ReelMakerState&)>& change)
{
    ReelMakerState next = m_state;
    // state() still returns the old values while the callback runs, and several edits in one call
    // give one signal.
    change(next);
    if (next == m_state)
        return;
    m_state = std::move(next);
    Q_EMIT changed();
}

QStringList HighlightReelStore::transitionStyles()
{
    return {QStringLiteral("Cut"), QStringLiteral("Crossfade"), QStringLiteral("Dip to Black"), QStringLiteral("Whip")};
}

void HighlightReelStore::update(const std::function<void(ReelPanelState&)>& change)
{
    ReelPanelState next = m_state;
    change(next);
    if (next == m_state)
        return;
    m_state = std::move(next);
    Q_EMIT changed();
}

} // namespace oryn
