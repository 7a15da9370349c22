#pragma once

#include "Export/HandoffResolution.h"

#include <QString>

namespace oryn {

struct Timeline;
struct TimelineXMLHandoffConfig;

/// Writes a timeline as an ORYNXML document: FCPXML 1.10 in this system's dialect.
///
/// Only the primary storyline is written, one asset-clip per clip, with one asset
/// per distinct media (a clip's `assetId`, else its own id). Every time is a frame
/// count of the timeline written over the effective rate: the configuration's rate
/// when above 0, else the timeline's, and never below 1. Frame counts are not
/// converted between rates.
///
/// The text is complete and well formed for any input: values from the document
/// are escaped, characters that XML cannot carry are dropped, and frame counts
/// beyond ±kMaxInterchangeFrames are written at that bound. Pure; never fails.
namespace TimelineXMLExporter {

/// The whole document; lines end with "\n" and the last line ("</fcpxml>") with nothing.
QString buildXML(const Timeline& timeline, const TimelineXMLHandoffConfig& config, const QString& projectName);

/// One time value: "0s" for frames below 1, else an unreduced fraction of seconds
/// ("48/24s", "1001/30000s").
QString xmlTime(qint64 frames, double fps);

/// The duration of one frame ("1001/30000s", "1/25s").
QString xmlFrameDuration(double fps);

/// The name of the format resource ("FFVideoFormat1080p2997").
QString xmlFormatName(HandoffResolution resolution, double fps);

} // namespace TimelineXMLExporter

} // namespace oryn
