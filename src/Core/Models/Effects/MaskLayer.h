#pragma once

#include "Core/Models/CodableValue.h"
#include "Platform/Foundation/EnumTraits.h"
#include "Platform/Foundation/Json.h"

#include <QString>

#include <optional>

namespace oryn {

/// What kind of region a mask is; the raw value is also its label.
enum class MaskType { shape, gradient, draw, subject };
/// The outline of a shape mask.
enum class ShapeType { rectangle, ellipse, diamond, roundedRect };
/// Which way a gradient mask runs.
enum class GradientDirection { leftToRight, topToBottom, diagonal, radial };

template <>
struct EnumTraits<MaskType> {
    static constexpr std::array<EnumCase<MaskType>, 4> cases{{
        {MaskType::shape, "Shape Mask"},
        {MaskType::gradient, "Gradient Mask"},
        {MaskType::draw, "Draw Mask (Bezier)"},
        {MaskType::subject, "AI Subject Mask"},
    }};
};

template <>
struct EnumTraits<ShapeType> {
    static constexpr std::array<EnumCase<ShapeType>, 4> cases{{
        {ShapeType::rectangle, "Rectangle"},
        {ShapeType::ellipse, "Ellipse"},
        {ShapeType::diamond, "Diamond"},
        {ShapeType::roundedRect, "Rounded Rect"},
    }};
};

template <>
struct EnumTraits<GradientDirection> {
    static constexpr std::array<EnumCase<GradientDirection>, 4> cases{{
        {GradientDirection::leftToRight, "Horizontal"},
        {GradientDirection::topToBottom, "Vertical"},
        {GradientDirection::diagonal, "Diagonal"},
        {GradientDirection::radial, "Radial"},
    }};
};

/// One mask of an effect: a region of the frame (fractions of its width and height,
/// y from the top) that limits where the effect applies. A draw mask carries no
/// path and limits nothing.
struct MaskLayer {
    QString id;
    MaskType type = MaskType::shape;
    bool isInverted = false;
    double opacity = 1.0;
    double feather = 0.0; ///< pixels
    bool isEnabled = true;
    ShapeType shape = ShapeType::rectangle;
    double centerX = 0.5;
    double centerY = 0.5;
    double width = 0.5;
    double height = 0.3;
    GradientDirection gradientDir = GradientDirection::topToBottom;
    double gradientStart = 0.3;
    double gradientEnd = 0.7;
    double subjectDetectionConfidence = 0.0;
    QString subjectLabel;

    bool operator==(const MaskLayer&) const = default;

    /// A new mask of `type` with a new id and every other field at its default.
    static MaskLayer make(MaskType type);
    /// A mask as an effect stores it (an object of texts, numbers and flags), read
    /// tolerantly for drawing: a missing or unreadable field keeps its default, a
    /// number that is not finite too. None when it is no object or names no known
    /// type.
    static std::optional<MaskLayer> fromStored(const CodableValue& stored);
    /// The stored object of the sixteen fields.
    CodableValue toStored() const;
};

Json toJson(const MaskLayer& mask);
/// Every key is required; a wrong type or an unknown raw value fails the read.
JsonStatus fromJson(const Json& j, MaskLayer& out);

} // namespace oryn
