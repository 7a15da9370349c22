#include "Core/Store/Annotations/FrameAnnotation.h"

#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/ReferenceDate.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace oryn {

namespace {

JsonStatus readPoint(const Json& j, QPointF& out)
{
    if (!j.is_array() || j.size() < 2 || !j[0].is_number() || !j[1].is_number())
        return std::unexpected(jsonError(QStringLiteral("a point is an array of two numbers")));
    const double x = j[0].get<double>();
    const double y = j[1].get<double>();
    if (!std::isfinite(x) || !std::isfinite(y))
        return std::unexpected(jsonError(QStringLiteral("a point must be finite")));
    out = QPointF(x, y);
    return {};
}

} // namespace

Json toJson(const AnnotationElement& e)
{
    Json points = Json::array();
    for (const QPointF& p : e.points)
        points.push_back(Json::array({p.x(), p.y()}));
    Json out = Json::object();
    out["id"] = toJson(e.id);
    out["type"] = toJson(rawValue(e.type));
    out["points"] = std::move(points);
    out["color"] = toJson(e.color);
    out["lineWidth"] = e.lineWidth;
    if (e.text)
        out["text"] = toJson(*e.text);
    return out;
}

JsonStatus fromJson(const Json& j, AnnotationElement& out)
{
    if (!j.is_object())
        return std::unexpected(jsonTypeMismatch("object", j));
    AnnotationElement e;
    QString type;
    JsonObjectReader r(j);
    r.required("id", e.id).required("type", type).required("color", e.color).required("lineWidth", e.lineWidth);
    r.optional("text", e.text);
    if (!r.ok())
        return r.status();
    const auto kind = enumFromRaw<AnnotationElementType>(QStringView(type));
    if (!kind)
        return std::unexpected(
            jsonError(QStringLiteral("unknown element type \"%1\"").arg(type)).within(QStringLiteral("type")));
    e.type = *kind;
    const auto points = j.find("points");
    if (points == j.end() || !points->is_array())
        return std::unexpected(jsonError(QStringLiteral("missing key \"points\"")));
    for (const Json& p : *points) {
        QPointF point;
        if (auto status = readPoint(p, point); !status)
            return std::unexpected(status.error().within(QStringLiteral("points")));
        e.points.append(point);
    }
    out = std::move(e);
    return {};
}

Json toJson(const FrameAnnotation& a)
{
    Json elements = Json::array();
    for (const AnnotationElement& e : a.elements)
        elements.push_back(toJson(e));
    Json out = Json::object();
    out["id"] = toJson(a.id);
    out["frameNumber"] = a.frameNumber;
    out["elements"] = std::move(elements);
    out["label"] = toJson(a.label);
    out["authorInitials"] = toJson(a.authorInitials);
    out["createdAt"] = secondsSinceReferenceDate(a.createdAt);
    out["resolved"] = a.resolved;
    if (a.projectID)
        out["projectID"] = toJson(*a.projectID);
    return out;
}

JsonStatus fromJson(const Json& j, FrameAnnotation& out)
{
    if (!j.is_object())
        return std::unexpected(jsonTypeMismatch("object", j));
    FrameAnnotation a;
    double createdAt = 0;
    JsonObjectReader r(j);
    r.required("id", a.id)
        .required("frameNumber", a.frameNumber)
        .required("elements", a.elements)
        .required("label", a.label)
        .required("authorInitials", a.authorInitials)
        .required("createdAt", createdAt)
        .required("resolved", a.resolved)
        .optional("projectID", a.projectID);
    if (!r.ok())
        return r.status();
    const auto date = dateFromSecondsSinceReferenceDate(createdAt);
    if (!date)
        return std::unexpected(
            jsonError(QStringLiteral("createdAt is not a date")).within(QStringLiteral("createdAt")));
    a.createdAt = *date;
    out = std::move(a);
    return {};
}

} // namespace oryn
