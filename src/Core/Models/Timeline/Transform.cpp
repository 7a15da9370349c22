#include "Core/Models/Timeline/Transform.h"

#include "Core/Models/ModelHash.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/RecordJson.h"

namespace oryn {

size_t qHash(const Transform& t, size_t seed)
{
    seed = hashFields(seed, t.positionX, t.positionY, t.scale, t.rotation, t.anchorX, t.anchorY, t.cropLeft,
                      t.cropRight, t.cropTop, t.cropBottom, t.opacity);
    seed = hashFields(seed, t.blendMode, t.flipHorizontal, t.flipVertical, t.cornerPinEnabled);
    return hashFields(seed, t.cornerTLX, t.cornerTLY, t.cornerTRX, t.cornerTRY, t.cornerBLX, t.cornerBLY, t.cornerBRX,
                      t.cornerBRY);
}

constexpr auto recordFields(std::type_identity<Transform>)
{
    return std::tuple{field("positionX", &Transform::positionX),
                      field("positionY", &Transform::positionY),
                      field("scale", &Transform::scale),
                      field("rotation", &Transform::rotation),
                      field("anchorX", &Transform::anchorX),
                      field("anchorY", &Transform::anchorY),
                      field("cropLeft", &Transform::cropLeft),
                      field("cropRight", &Transform::cropRight),
                      field("cropTop", &Transform::cropTop),
                      field("cropBottom", &Transform::cropBottom),
                      field("opacity", &Transform::opacity),
                      field("blendMode", &Transform::blendMode),
                      field("flipHorizontal", &Transform::flipHorizontal),
                      field("flipVertical", &Transform::flipVertical),
                      field("cornerPinEnabled", &Transform::cornerPinEnabled),
                      field("cornerTLX", &Transform::cornerTLX),
                      field("cornerTLY", &Transform::cornerTLY),
                      field("cornerTRX", &Transform::cornerTRX),
                      field("cornerTRY", &Transform::cornerTRY),
                      field("cornerBLX", &Transform::cornerBLX),
                      field("cornerBLY", &Transform::cornerBLY),
                      field("cornerBRX", &Transform::cornerBRX),
                      field("cornerBRY", &Transform::cornerBRY)};
}

Json toJson(const Transform& t)
{
    return RecordJson::write(t);
}

JsonStatus fromJson(const Json& j, Transform& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
