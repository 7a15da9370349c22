/*
 * Builds a new chain entry from the default parameters of its kind.
 */
#include "Core/Models/Audio/AudioEffectNode.h"

#include "Platform/Foundation/Uuid.h"

namespace oryn {

AudioEffectNode AudioEffectNode::defaultNode(AudioEffectType type)
{
    AudioEffectNode node;
    node.id = newUuidString();
    node.type = type;
    // The map sorts by key, so the table's listing order ends here.
    for (const auto& [key, value] : defaultParameters(type))
        node.parameters.insert(key, value);
    return node;
}

} // namespace oryn
