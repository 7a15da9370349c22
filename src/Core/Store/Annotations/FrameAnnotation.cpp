#include "Core/Store/Annotations/FrameAnnotation.h"

#include "Platform/Foundation/RecordJson.h"
#include "Platform/Foundation/ReferenceDateSeconds.h"

#include <cmath>

namespace oryn {

namespace {

/// The points of a drawing as [x, y] pairs; a pair may carry more numbers, which
/// are ignored, but both coordinates must be finite.
struct PointPairs {
    static QList<QList<double>> write(const QList<QPointF>& points)
    {
        QList<QList<double>> pairs;
        pairs.reserve(points.size());
        for (const QPointF& p : points)
            pairs.append({p.x(), p.y()});
        return pairs;
    }
    static JsonStatus read(const Json& j, QList<QPointF>& out)
    {
        if (!j.is_array())
            return std::unexpected(jsonTypeMismatch("array", j));
        QList<QPointF> points;
        points.reserve(static_cast<qsizetype>(j.size()));
        for (const Json& p : j) {
            if (!p.is_array() || p.size() < 2 || !p[0].is_number() || !p[1].is_number())
                return std::unexpected(jsonError(QStringLiteral("a point is an array of two numbers")));
            const double x = p[0].get<double>();
            const double y = p[1].get<double>();
            if (!std::isfinite(x) || !std::isfinite(y))
                return std::unexpected(jsonError(QStringLiteral("a point must be finite")));
            points.append(QPointF(x, y));
        }
        out = std::move(points);
        return {};
    }
    static QList<QList<double>> hashKey(const QList<QPointF>& points) { return write(points); }
};

} // namespace

constexpr auto recordFields(std::type_identity<AnnotationElement>)
{
    using E = AnnotationElement;
    return std::tuple{
        field("id", &E::id),       field("type", &E::type),           fieldAs<PointPairs>("points", &E::points),
        field("color", &E::color), field("lineWidth", &E::lineWidth), field("text", &E::text)};
}

Json toJson(const AnnotationElement& e)
{
    return RecordJson::write(e);
}

JsonStatus fromJson(const Json& j, AnnotationElement& out)
{
    return RecordJson::read(j, out);
}

constexpr auto recordFields(std::type_identity<FrameAnnotation>)
{
    using A = FrameAnnotation;
    return std::tuple{field("id", &A::id),
                      field("frameNumber", &A::frameNumber),
                      field("elements", &A::elements),
                      field("label", &A::label),
                      field("authorInitials", &A::authorInitials),
                      fieldAs<ReferenceDateSeconds>("createdAt", &A::createdAt),
                      field("resolved", &A::resolved),
                      field("projectID", &A::projectID)};
}

Json toJson(const FrameAnnotation& a)
{
    return RecordJson::write(a);
}

JsonStatus fromJson(const Json& j, FrameAnnotation& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
