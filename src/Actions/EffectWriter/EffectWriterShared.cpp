#include "Actions/EffectWriter/EffectWriterShared.h"

#include "Actions/Apply/PanelApplyContext.h"
#include "Actions/EffectWriter/EffectWriterParameters.h"
#include "Core/Models/Timeline/Timeline.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>

namespace oryn::EffectWriterShared {

void say(const PanelApplyContext& context, const QString& message, WorkspaceActionTone tone)
{
    if (context.showStatus)
        context.showStatus(message, tone);
}

Clip* clipNamed(Timeline& timeline, const QString& name, bool connectedToo)
{
    for (Clip& clip : timeline.primaryStoryline) {
        if (clip.name == name)
            return &clip;
    }
    if (connectedToo) {
        for (Clip& clip : timeline.connectedClips) {
            if (clip.name == name)
                return &clip;
        }
    }
    return nullptr;
}

bool storable(const PanelApplyContext& context, const Json& list)
{
    using namespace EffectWriterParameters;
    std::optional<QString> why;
    if (!list.is_array())
        why = unreadable();
    else if (const auto bytes = encoded(list); !bytes)
        why = bytes.error();
    else if (std::any_of(list.begin(), list.end(), [](const Json& e) { return !e.is_object(); }))
        why = unreadable();
    if (why)
        say(context, *why, WorkspaceActionTone::blocked);
    return !why;
}

} // namespace oryn::EffectWriterShared
