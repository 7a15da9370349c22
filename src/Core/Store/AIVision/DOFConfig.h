#pragma once

#include "Core/Store/AIVision/DOFStyle.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RecordField.h"

#include <QString>

#include <tuple>

namespace oryn {

/// The depth-of-field settings of the portrait blur tool, stored on a clip's
/// "ai_portrait_blur" effect as JSON text. JSON: exactly the twelve field names as
/// keys, all required: a missing key, a null, a value of the wrong kind or a style
/// text that is no raw value fails the whole read (no defaults fill in).
struct DOFConfig {
    DOFStyle style = DOFStyle::portrait;
    double blurRadius = 20.0;
    double frontBlurRadius = 0.0;
    double focusPlaneDepth = 0.3;
    double focusRange = 0.2;
    QString bokehShape = QStringLiteral("Circle");
    bool bokehHighlights = true;
    bool chromaticAberration = false;
    double edgeFeather = 15.0;
    bool subjectRefine = true;
    bool animateRefocus = false;
    double refocusDurationSeconds = 1.5;

    bool operator==(const DOFConfig&) const = default;

    static constexpr auto fields()
    {
        return std::tuple{field("style", &DOFConfig::style),
                          field("blurRadius", &DOFConfig::blurRadius),
                          field("frontBlurRadius", &DOFConfig::frontBlurRadius),
                          field("focusPlaneDepth", &DOFConfig::focusPlaneDepth),
                          field("focusRange", &DOFConfig::focusRange),
                          field("bokehShape", &DOFConfig::bokehShape),
                          field("bokehHighlights", &DOFConfig::bokehHighlights),
                          field("chromaticAberration", &DOFConfig::chromaticAberration),
                          field("edgeFeather", &DOFConfig::edgeFeather),
                          field("subjectRefine", &DOFConfig::subjectRefine),
                          field("animateRefocus", &DOFConfig::animateRefocus),
                          field("refocusDurationSeconds", &DOFConfig::refocusDurationSeconds)};
    }
};

Json toJson(const DOFConfig& config);
JsonStatus fromJson(const Json& j, DOFConfig& out);

} // namespace oryn
