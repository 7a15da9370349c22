#pragma once

#include "Core/Engine/Analysis/StylePreset.h"

#include <QRegularExpression>
#include <QString>

#include <optional>

namespace oryn {

struct Timeline;

/// Numbers, names and options read out of an in-house command. Every frame count
/// goes through a checked conversion: a number whose frame count does not fit
/// comes back as none, and the caller refuses it with a message.
namespace InHouseCommandReadings {

/// A read number: absent (the text names none), or present and maybe unusable.
struct ReadFrames {
    bool named = false;
    std::optional<qint64> frames;
    /// Why a named time is no time ("1:75"); empty otherwise.
    QString refusal = {};
};

/// Frames for `seconds` at `fps` (truncated), none when not finite, negative or too large.
std::optional<qint64> framesFor(double seconds, double fps);
/// The hold of a freeze frame: "3s", "1.5 s" (seconds win), else "12 frames".
ReadFrames holdFrames(const QString& command, double fps);
/// A marker time: "1:05", "1:02:03" or "2.5s"; minutes or seconds past 59 after the
/// leading field are refused with the reason. A timecode with frames
/// ("00:01:02:15") is left to the typed timecode reading (not named here).
ReadFrames markerFrame(const QString& command, double fps);
/// The marker's name after "called ", "named ", " as " or "titled "; "Marker" without one.
QString markerName(const QString& command);
/// The value after the last "key" (such as "resolution:") up to the next space; none
/// when the text has no such key.
std::optional<QString> option(const QString& command, const QString& key);
/// A decimal option (such as "denoise:"), none when absent or not a finite number.
std::optional<double> numberOption(const QString& command, const QString& key);
/// The signed whole number after "offset " in the normalised text (0 when absent or
/// not a number); none when it does not fit a frame count.
std::optional<qint64> syncOffset(const QString& normalized);
/// The style a creator-style command names: its words less "edit", "like",
/// "inspired", "by", "apply", "style", "in", "the", "a" and "an".
QString styleName(const QString& normalized);
/// The finishing style called `name` (by name or id, ignoring case), none when no
/// built-in style is.
std::optional<StylePreset> finishingStyle(const QString& name);
/// What a title card's words follow ("that says Welcome"): the words to the end are the card's.
const QRegularExpression& titleWordsForm();
/// The forms of a cut between two clips an add-transitions command names: "the
/// first two clips", "the last two clips", "the second and third clip", "clips 2 and 3".
struct NamedCutForms {
    QRegularExpression firstTwo;
    QRegularExpression lastTwo;
    QRegularExpression ordinals;
    QRegularExpression numbers;
};
const NamedCutForms& namedCutForms();

// What the workflow's rows read by readers of their own (AICommandReads::readsItself):
// each gives `normalized` less those words.
/// Less the title card's words.
QString withoutTitleWords(const QString& normalized, const Timeline* timeline);
/// Less the marker's name (markerName()).
QString withoutMarkerName(const QString& normalized, const Timeline* timeline);
/// Only the stop words of a style command: every other word is the style's name.
QString withoutStyleName(const QString& normalized, const Timeline* timeline);
/// Less the "key:value" options ("resolution:4k", "denoise:70").
QString withoutOptions(const QString& normalized, const Timeline* timeline);
/// Less the cut an add-transitions command names (namedCutForms()).
QString withoutNamedCut(const QString& normalized, const Timeline* timeline);
/// Less the offset a sync offset reads (syncOffset(), a whole number of frames).
QString withoutSyncOffset(const QString& normalized, const Timeline* timeline);
/// Less the beat subdivision a beat sync names ("1/16", "eighth").
QString withoutSubdivision(const QString& normalized, const Timeline* timeline);

} // namespace InHouseCommandReadings

} // namespace oryn
