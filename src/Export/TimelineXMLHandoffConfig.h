#pragma once

#include "Export/HandoffColorSpace.h"
#include "Export/HandoffResolution.h"
#include "Platform/Foundation/Json.h"

#include <QString>

namespace oryn {

/// The choices with which a timeline is written for another application. Every
/// field is given when a configuration is made; the initialisers below only keep
/// a default-constructed value well defined.
struct TimelineXMLHandoffConfig {
    QString id;
    QString name;
    HandoffResolution resolution = HandoffResolution::hd1080p;
    /// Frames per second; 0 or less means the timeline's own rate.
    double frameRate = 0;
    HandoffColorSpace colorSpace = HandoffColorSpace::rec709;
    qint64 audioSampleRate = 0;
    qint64 audioChannels = 0;
    bool embedSourcePaths = false;
    bool includeMarkers = false;
    bool includeAIAnnotations = false;
    QString eventName;
    QString libraryName;

    bool operator==(const TimelineXMLHandoffConfig&) const = default;
};

/// Combines all twelve fields, the enumerations by their text values.
size_t qHash(const TimelineXMLHandoffConfig& config, size_t seed = 0);

Json toJson(const TimelineXMLHandoffConfig& config);
/// Strict: all twelve keys are required, with their exact types and enumeration texts.
JsonStatus fromJson(const Json& j, TimelineXMLHandoffConfig& out);

} // namespace oryn
