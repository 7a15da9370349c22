#pragma once

#include "Core/Models/CodableColor.h"
#include "Platform/Foundation/EnumTraits.h"
#include "Platform/Foundation/Json.h"

#include <QList>
#include <QPointF>
#include <QString>

#include <optional>

namespace oryn {

/// The kinds of drawn shape, in the order of the tool buttons; stored by raw value.
enum class AnnotationElementType { arrow, line, rectangle, oval, freehand, text, highlight };

template <>
struct EnumTraits<AnnotationElementType> {
    static constexpr std::array<EnumCase<AnnotationElementType>, 7> cases{{
        {AnnotationElementType::arrow, "Arrow"},
        {AnnotationElementType::line, "Line"},
        {AnnotationElementType::rectangle, "Rectangle"},
        {AnnotationElementType::oval, "Oval"},
        {AnnotationElementType::freehand, "Freehand"},
        {AnnotationElementType::text, "Text"},
        {AnnotationElementType::highlight, "Highlight"},
    }};
};

/// One drawn shape of an annotation. Points are fractions of the picture's width
/// and height (0 to 1 from the top left), so a note keeps its place at any viewer size.
struct AnnotationElement {
    QString id;
    AnnotationElementType type = AnnotationElementType::arrow;
    QList<QPointF> points;
    CodableColor color{1, 0, 0, 1};
    double lineWidth = 2.0;
    std::optional<QString> text;

    bool operator==(const AnnotationElement&) const = default;
};

Json toJson(const AnnotationElement& element);
JsonStatus fromJson(const Json& j, AnnotationElement& out);

} // namespace oryn
