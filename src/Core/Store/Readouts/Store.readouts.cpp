// Readouts of the document's models and of the panel stores.
#include "Core/Models/Audio/SilenceDetectionResult.h"
#include "Core/Models/Timecode.h"
#include "Core/Models/TimecodeReadoutTable.h"
#include "Core/Models/Timeline/Clip.h"
#include "Core/Models/Timeline/Marker.h"
#include "Core/Models/Timeline/Subclip.h"
#include "Core/Models/Timeline/TimelineGap.h"
#include "Core/Store/Annotations/AnnotationStore.h"
#include "Core/Store/ClipMetadata/ClipRatingBrowserModel.h"
#include "Core/Store/Collaboration/ReviewCommentJump.h"
#include "Core/Store/Inspector/InfoInspectorRules.h"
#include "Core/Store/Notes/MarkerNotes.h"
#include "Core/Store/Notes/ProjectInfoStore.h"
#include "Core/Store/Organization/ProjectAnalysisSummary.h"
#include "Core/Store/StoryTools/ScriptParagraph.h"
#include "Core/Store/TimelineIndex/TimelineIndexModel.h"
#include "Core/Store/TimelineTools/FocusClipModel.h"
#include "Core/Store/TimelineTools/GapFillerStore.h"
#include "Core/Store/TimelineTools/GapFillerToolStore.h"
#include "Core/Store/TimelineTools/ThreePointEditModel.h"
#include "Core/Store/Video/VideoAuditStore.h"

namespace {

using oryn::TimecodeReadout;

// clang-format off
const TimecodeReadout kStoreReadouts[] = {
    {.name = "Marker Notes row", .layout = "hh:mm:ss:ff", .render = [](qint64 f, double fps) { return oryn::Marker{.frame = f}.timecodeString(fps); }},
    {.name = "Marker Notes chapter list", .layout = "m:ss' Intro'", .render = [](qint64 f, double fps) { return oryn::MarkerNotes::chapterList({oryn::Marker{.frame = f, .name = QStringLiteral("Intro")}}, fps); }},
    {.name = "Subclip in and out", .layout = "mm:ss:ff", .render = [](qint64 f, double fps) { return oryn::Subclip::timecode(f, fps); }},
    {.name = "Remove Silence result", .layout = "h:mm:ss:ff", .render = [](qint64 f, double fps) { return oryn::SilenceDetectionResult{.startFrame = f, .frameRate = fps}.timecodeLabel(); }},
    {.name = "Collaboration comment", .layout = "hh:mm:ss:ff", .render = [](qint64 f, double fps) { return oryn::ReviewCommentJump::timecode(f, fps); }},
    {.name = "Info inspector duration", .layout = "hh:mm:ss:ff", .render = [](qint64 f, double fps) { return oryn::InfoInspectorRules::durationLabel(f, fps); }},
    {.name = "Info inspector clip duration", .layout = "hh:mm:ss:ff", .render = [](qint64 f, double fps) { oryn::Clip c; c.durationFrames = f; return oryn::InfoInspectorRules::clipDurationLabel(c, fps); }},
    {.name = "Info inspector marker time", .layout = "h:mm:ss", .render = [](qint64 f, double fps) { return oryn::InfoInspectorRules::markerTime(f, fps); }},
    {.name = "Three-point edit chip", .layout = "mm:ss:ff", .render = [](qint64 f, double fps) { return oryn::ThreePointEditModel::timecodeLabel(f, fps); }},
    {.name = "Video Audit finding", .layout = "hh:mm:ss:ff", .render = [](qint64 f, double fps) { return oryn::VideoAuditStore::framesToTC(f, fps); }},
    {.name = "Annotation row", .layout = "m:ss:ff", .render = [](qint64 f, double fps) { return oryn::AnnotationStore::frameTimecode(f, fps); }},
    {.name = "Script Editor paragraph", .layout = "mm:ss:ff", .render = [](qint64 f, double fps) { return oryn::ScriptParagraph{.startFrame = f, .frameRate = fps}.timecodeIn(); }},
    {.name = "Focus Clip times", .layout = "hh:mm:ss:ff", .render = [](qint64 f, double fps) { return oryn::FocusClipModel::timecode(f, fps); }},
    {.name = "Gap Filler gap", .layout = "hh:mm:ss:ff", .render = [](qint64 f, double fps) { return oryn::GapFillerStore::framesToTC(f, fps); }},
    {.name = "Gap Filler tool gap", .layout = "mm:ss:ff", .render = [](qint64 f, double fps) { return oryn::GapFillerToolStore::startTimecode({.startFrame = f, .frameRate = oryn::Timecode::editorRate(fps).timecodeBase()}); }},
    {.name = "Project Info duration", .layout = "m:ss", .render = [](qint64 f, double fps) { return oryn::ProjectInfoStore::durationText(f, fps); }},
    {.name = "Timeline Index minutes", .layout = "m:ss", .render = [](qint64 f, double fps) { return oryn::TimelineIndexModel::minutesSeconds(f, fps); }},
    {.name = "Timeline Index marker", .layout = "m:ss|h:mm:ss", .render = [](qint64 f, double fps) { return oryn::TimelineIndexModel::markerTime(f, fps); }},
    {.name = "Timeline Index duration", .layout = "m:ss+ff", .render = [](qint64 f, double fps) { return oryn::TimelineIndexModel::durationLabel(f, fps); }},
    {.name = "Project analysis moment", .layout = "m:ss", .render = [](qint64 f, double fps) { return oryn::ProjectAnalysisSummary::frameLabel(f, fps); }},
    {.name = "Clip rating duration", .layout = "m:ss", .render = [](qint64 f, double fps) { return oryn::ClipRatingBrowserModel::durationText(f, fps); }},
};
// clang-format on

} // namespace

// Hands the table above to the registry. Each entry pairs a layout text with a capture-free
// function that takes a frame and a frame rate and calls the model's or store's own formatter. The
// output therefore follows any change in that formatter, while the layout text has to be changed
// by hand to match. Read by its layout, frame 1800 at 30 fps is one minute: 1:00 as m:ss,
// 00:01:00:00 as hh:mm:ss:ff.
ORYN_TIMECODE_READOUTS(Store)
{
    // A new readout in these stores needs only a new row in the table. Where the formatter is a
    // member, the row builds an object with just the fields it has to set, such as a Marker with
    // its frame. The chapter list row also needs the name "Intro", which its layout repeats as
    // quoted text. The Gap Filler tool row passes the timecode base of the editor rate instead of
    // fps itself, unlike the other Gap Filler row. A layout with a bar, as in m:ss|h:mm:ss, lists
    // two forms.
    registry.declare(kStoreReadouts);
}
