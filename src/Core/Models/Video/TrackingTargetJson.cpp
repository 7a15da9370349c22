#include "Core/Models/Video/TrackingTargetJson.h"

#include "Platform/Foundation/Json.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace oryn::TrackingTargetJson {

namespace {

using json = nlohmann::ordered_json;

bool finite(const QRectF& r)
{
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) && std::isfinite(r.height());
}

json rect(const QRectF& r)
{
    return json::array({json::array({r.x(), r.y()}), json::array({r.width(), r.height()})});
}

std::optional<double> number(const json& j)
{
    if (!j.is_number())
        return std::nullopt;
    const double v = j.get<double>();
    return std::isfinite(v) ? std::optional(v) : std::nullopt;
}

std::optional<qint64> integer(const json& j)
{
    if (!j.is_number_integer())
        return std::nullopt;
    return j.get<qint64>();
}

std::optional<QString> text(const json& j)
{
    if (!j.is_string())
        return std::nullopt;
    return QString::fromStdString(j.get<std::string>());
}

std::optional<QRectF> rect(const json& j)
{
    if (!j.is_array() || j.size() != 2 || !j[0].is_array() || j[0].size() != 2 || !j[1].is_array() || j[1].size() != 2)
        return std::nullopt;
    const auto x = number(j[0][0]), y = number(j[0][1]), w = number(j[1][0]), h = number(j[1][1]);
    if (!x || !y || !w || !h)
        return std::nullopt;
    return QRectF(*x, *y, *w, *h);
}

// The member `key` of an object, or null when absent.
const json* member(const json& object, const char* key)
{
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

std::optional<TrackPoint> point(const json& j)
{
    if (!j.is_object())
        return std::nullopt;
    const json* frame = member(j, "frame");
    const json* box = member(j, "box");
    const json* confidence = member(j, "confidence");
    if (!frame || !box || !confidence)
        return std::nullopt;
    const auto f = integer(*frame);
    const auto b = rect(*box);
    const auto c = number(*confidence);
    if (!f || !b || !c)
        return std::nullopt;
    return TrackPoint{*f, *b, float(*c)};
}

std::optional<TrackingTarget> target(const json& j)
{
    if (!j.is_object())
        return std::nullopt;
    const json* keys[8] = {};
    const char* names[8] = {"id",           "label", "color",       "boundingBoxStart",
                            "currentFrame", "paths", "overlayMode", "blurRadius"};
    for (int i = 0; i < 8; ++i) {
        keys[i] = member(j, names[i]);
        if (!keys[i])
            return std::nullopt;
    }
    TrackingTarget t;
    const auto id = text(*keys[0]), label = text(*keys[1]), color = text(*keys[2]), mode = text(*keys[6]);
    const auto box = rect(*keys[3]);
    const auto frame = integer(*keys[4]);
    const auto radius = number(*keys[7]);
    const auto overlay = mode ? enumFromRaw<TrackingOverlayMode>(*mode) : std::nullopt;
    if (!id || !label || !color || !box || !frame || !radius || !overlay || !keys[5]->is_array())
        return std::nullopt;
    t.id = *id;
    t.label = *label;
    t.color = *color;
    t.boundingBoxStart = *box;
    t.currentFrame = *frame;
    t.overlayMode = *overlay;
    t.blurRadius = *radius;
    t.paths.reserve(qsizetype(keys[5]->size()));
    for (const json& p : *keys[5]) {
        const auto tracked = point(p);
        if (!tracked)
            return std::nullopt;
        t.paths.append(*tracked);
    }
    return t;
}

} // namespace

std::optional<QByteArray> encode(const QList<TrackingTarget>& targets)
{
    json out = json::array();
    for (const TrackingTarget& t : targets) {
        if (!finite(t.boundingBoxStart) || !std::isfinite(t.blurRadius))
            return std::nullopt;
        json paths = json::array();
        for (const TrackPoint& p : t.paths) {
            if (!finite(p.box) || !std::isfinite(p.confidence))
                return std::nullopt;
            paths.push_back({{"frame", p.frame}, {"box", rect(p.box)}, {"confidence", double(p.confidence)}});
        }
        out.push_back({{"id", t.id.toStdString()},
                       {"label", t.label.toStdString()},
                       {"color", t.color.toStdString()},
                       {"boundingBoxStart", rect(t.boundingBoxStart)},
                       {"currentFrame", t.currentFrame},
                       {"paths", std::move(paths)},
                       {"overlayMode", rawValue(t.overlayMode).toStdString()},
                       {"blurRadius", t.blurRadius}});
    }
    return QByteArray::fromStdString(out.dump());
}

std::optional<QList<TrackingTarget>> decode(QByteArrayView text)
{
    // The text comes from the document: read through the codec's bounded reader.
    const auto read = parseJson(text);
    if (!read || !read->is_array())
        return std::nullopt;
    const json& parsed = *read;
    QList<TrackingTarget> out;
    out.reserve(qsizetype(parsed.size()));
    for (const json& j : parsed) {
        auto t = target(j);
        if (!t)
            return std::nullopt;
        out.append(std::move(*t));
    }
    return out;
}

} // namespace oryn::TrackingTargetJson
