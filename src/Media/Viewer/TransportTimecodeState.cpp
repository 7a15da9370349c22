/*
 * Chooses between record and source timecode for display and holds the draft of a typed jump. The
 * source choice and the editing state are independent of each other.
 */
#include "Media/Viewer/TransportTimecodeState.h"

namespace oryn {

QString TransportTimecodeState::displayed(const QString& timecode, const std::optional<QString>& sourceTimecode) const
{
    // The toggle can select source while there is none, so the record timecode stands in here.
    return (m_showingSource && sourceTimecode) ? *sourceTimecode : timecode;
}

std::optional<QString> TransportTimecodeState::badge(const std::optional<QString>& sourceTimecode) const
{
    if (!sourceTimecode)
        return std::nullopt;
    return m_showingSource ? QStringLiteral("SRC") : QStringLiteral("REC");
}

void TransportTimecodeState::showSource(bool source, const std::optional<QString>& sourceTimecode)
{
    // Refusing leaves the current choice as it was; switching to record is accepted regardless.
    if (source && !sourceTimecode)
        return;
    m_showingSource = source;
}

void TransportTimecodeState::sourceTimecodeChanged(const std::optional<QString>& sourceTimecode)
{
    if (!sourceTimecode)
        m_showingSource = false;
}

void TransportTimecodeState::beginEditing(const QString& timecode)
{
    m_draft = timecode;
    m_editing = true;
}

std::optional<QString> TransportTimecodeState::commit()
{
    m_editing = false;
    // An empty draft still ends editing but requests no jump.
    if (m_draft.isEmpty())
        return std::nullopt;
    return m_draft;
}

} // namespace oryn
