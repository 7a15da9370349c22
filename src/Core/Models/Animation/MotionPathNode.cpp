/*
 * Converts a motion path node to and from JSON, with the writer and the reader both following one
 * table of keys and members.
 */
#include "Core/Models/Animation/MotionPathNode.h"

#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/RecordJson.h"

namespace oryn {

// Lives in the node's own namespace so that the lookup by argument type can find it, and above its
// users because its return type is deduced.
constexpr auto recordFields(std::type_identity<MotionPathNode>)
{
    return std::tuple{field("id", &MotionPathNode::id),
                      field("normalizedX", &MotionPathNode::normalizedX),
                      field("normalizedY", &MotionPathNode::normalizedY),
                      field("normalizedTime", &MotionPathNode::normalizedTime),
                      field("easeIn", &MotionPathNode::easeIn),
                      field("easeOut", &MotionPathNode::easeOut),
                      field("speed", &MotionPathNode::speed)};
}

Json toJson(const MotionPathNode& n)
{
    return RecordJson::write(n);
}

JsonStatus fromJson(const Json& j, MotionPathNode& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
