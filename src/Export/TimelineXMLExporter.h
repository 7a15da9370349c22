#pragma once

#include "Export/HandoffResolution.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QSize>
#include <QString>

namespace oryn {

struct MediaAsset;
struct Timeline;
struct TimelineXMLHandoffConfig;

/// Writes a timeline as an ORYNXML document: FCPXML 1.10 in this system's dialect,
/// valid against the format's DTD.
///
/// The primary storyline becomes the spine, in start order, with a gap wherever
/// nothing plays (and one running on to the timeline's end); clip transitions sit
/// between the clips they join. Connected clips are anchored to the spine element
/// under their start (their parent when it covers it), on their own lane. Markers
/// go inside the element that holds their frame (a marker's own clip when it covers
/// it), in that element's local time: its `start` plus the distance from its offset.
/// Each media is one asset whose `media-rep` names the media file as a
/// percent-encoded file URL; a title refers to the built-in Basic Title effect.
/// A sound clip of media that has a picture says `srcEnable="audio"`, and a
/// picture whose sound was detached `srcEnable="video"`, so that neither comes
/// back as the other.
///
/// Every time is a frame count of the timeline written over the effective rate:
/// the configuration's rate when above 0, else the timeline's, and never below 1.
/// Frame counts are not converted between rates. The sequence refers to the one
/// format resource and counts drop-frame timecode at 29.97 and 59.94.
///
/// The text is complete and well formed for any input: values from the document
/// are escaped, characters that XML cannot carry are dropped, and frame counts
/// beyond ±kMaxInterchangeFrames are written at that bound. Pure; never fails.
namespace TimelineXMLExporter {

/// The whole document; lines end with "\n" and the last line ("</fcpxml>") with nothing.
QString buildXML(const Timeline& timeline, const TimelineXMLHandoffConfig& config, const QString& projectName);
/// As above, with the media pool (by asset id) that gives each asset its file,
/// name, kinds and length; clips whose media is not in it are written as offline.
QString buildXML(const Timeline& timeline, const TimelineXMLHandoffConfig& config, const QString& projectName,
                 const QHash<QString, MediaAsset>& assets);
/// As above, with the frame size the format resource states (a project's own size,
/// which need not be one of the hand-off resolutions). A size of one of those
/// resolutions is named as it; any other is written by width and height alone. An
/// invalid size means the configuration's resolution.
///
/// `compoundTimelines` (by timeline id) are the timelines of the compound clips: a
/// compound clip whose timeline is there is written as a `ref-clip` of a `media`
/// resource holding that timeline's storyline, so a reader gets the compound back
/// rather than a plain clip (one that would contain itself is written as a plain clip).
QString buildXML(const Timeline& timeline, const TimelineXMLHandoffConfig& config, const QString& projectName,
                 const QHash<QString, MediaAsset>& assets, QSize frameSize,
                 const QMap<QString, Timeline>& compoundTimelines = {});

/// The rates the format's tables list (23.976, 24, 25, 29.97, 30, 48, 50, 59.94,
/// 60), written as the tables give them.
QList<double> listedFrameRates();

/// One time value: "0s" for frames below 1, else an unreduced fraction of seconds,
/// frames times the frame duration ("48/24s", "1001/30000s", "1000/14153s" for
/// 2 frames at 28.306 fps).
QString xmlTime(qint64 frames, double fps);

/// The duration of one frame: as the tables give it for a listed rate
/// ("1001/30000s", "1/25s"), else the exact duration of the rate's frame
/// ("500/14153s" at 28.306 fps, "2/25s" at 12.5), never of its whole part.
QString xmlFrameDuration(double fps);

/// The name of the format resource ("FFVideoFormat1080p2997"); empty for a rate
/// that is neither listed nor whole, which no name stands for.
QString xmlFormatName(HandoffResolution resolution, double fps);

} // namespace TimelineXMLExporter

} // namespace oryn
