#pragma once

#include <QString>

#include <optional>

namespace oryn {

/// What the keyword router makes of one free-text command: the rule that caught
/// it and what that rule needs from the text.
struct KeywordRoute {
    /// The rule, 1…31 in the order they are tried; 31 when nothing matched.
    int rule = 31;
    /// Rule 7: the target length in frames, or why the length typed cannot be one.
    std::optional<qint64> targetFrames;
    QString refusal;
    /// Rule 10: the feature id after "phase4 ", lower case.
    QString featureID;
    /// Rules 21…29: the intent name and the feature command they hand on.
    QString forwardedName;
    QString forwardedCommand;
    /// Rule 5: "word" or "phrase".
    QString captionMode;
    /// Rule 9: the source clip id, as typed (may be empty).
    QString sourceClipID;
    /// Rule 12: the creator name as it follows the trigger, lower case.
    QString creatorName;

    bool operator==(const KeywordRoute&) const = default;
};

/// The keyword command language of the timeline agent: free text is lower-cased
/// once and tried against a fixed, ordered list of rules; the first match decides.
/// Feature commands ("phase4 " and an id) are recognised before any keyword rule,
/// so an id never triggers a keyword rule by accident; removing pauses needs a
/// removal word and no negation ("pause playback" and "keep the pauses" match
/// nothing of it).
namespace KeywordRouter {

/// The rule that catches `query` on a timeline of `frameRate` frames per second.
KeywordRoute match(const QString& query, double frameRate);

/// The refusal text for a command nothing matched.
QString noMatchMessage(const QString& query);

} // namespace KeywordRouter

} // namespace oryn
