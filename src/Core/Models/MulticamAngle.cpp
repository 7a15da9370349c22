/*
 * Gives a multicam angle its hash, its JSON form and its thumbnail colour, which is not stored but
 * set afresh after each successful read.
 */
#include "Core/Models/MulticamAngle.h"

#include "Core/Models/ModelHash.h"
#include "Platform/Foundation/JsonCodec.h"

namespace oryn {

// Core cannot reach the widget theme, so the accent lives here; keep it in step
// with the theme's accent colour.
QColor MulticamAngle::accentThumbnailColor()
{
    return QColor(0x6b, 0xa0, 0xe0);
}

// Angles with the same id hash alike even when their names or offsets differ, so equality must not
// treat angles with different ids as equal.
size_t qHash(const MulticamAngle& a, size_t seed)
{
    return hashFields(seed, a.id);
}

Json toJson(const MulticamAngle& a)
{
    return JsonObjectWriter()
        .put("id", a.id)
        .put("name", a.name)
        .put("cameraLabel", a.cameraLabel)
        .put("assetID", a.assetID)
        .put("offsetFrames", a.offsetFrames)
        .put("syncMethod", a.syncMethod)
        .put("color", a.color)
        .put("isActiveVideo", a.isActiveVideo)
        .put("isActiveAudio", a.isActiveAudio)
        .take();
}

JsonStatus fromJson(const Json& j, MulticamAngle& out)
{
    MulticamAngle a;
    JsonObjectReader r(j);
    // The first three keys must be present and the rest fall back: an object with just those loads
    // with offset 0 and waveform sync.
    r.required("id", a.id)
        .required("name", a.name)
        .required("cameraLabel", a.cameraLabel)
        .orDefault("assetID", a.assetID, QString())
        .orDefault("offsetFrames", a.offsetFrames, qint64(0))
        .orDefault("syncMethod", a.syncMethod, MulticamSyncMethod::waveform)
        .orDefault("color", a.color, QStringLiteral("#6ba0e0"))
        .orDefault("isActiveVideo", a.isActiveVideo, false)
        .orDefault("isActiveAudio", a.isActiveAudio, false);
    if (!r.ok())
        return r.status();
    // No key above fills this member. The colour is the default string #6ba0e0 in another form:
    // 107, 160, 224 in decimal.
    a.thumbnailColor = MulticamAngle::accentThumbnailColor();
    out = std::move(a);
    return {};
}

} // namespace oryn
