/*
 * Carries the settings of one voice-over request as a plain value, with a table that ties each
 * JSON name to its member and a pair of functions declared for converting to and from Json.
 */
#pragma once

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RecordField.h"

#include <QString>

#include <optional>

namespace oryn {

/// The body of a voice-over synthesis request to the media-generation service.
struct MediaVoiceoverRequest {
    QString script;
    QString voiceStyle;
    QString language;
    double speakingRate = 1;
    double pitch = 0;
    double emphasisLevel = 0;
    // Empty and absent differ here: std::nullopt does not compare equal to an optional that holds
    // an empty string.
    std::optional<QString> referenceAudioURL;
    QString format;
    qint64 sampleRate = 0;

    bool operator==(const MediaVoiceoverRequest&) const = default;

    // A member left out of this tuple still compiles and still counts in equality, so a new one
    // must be added here by hand.
    static constexpr auto fields()
    {
        using R = MediaVoiceoverRequest;
        return std::tuple{field("script", &R::script),
                          field("voiceStyle", &R::voiceStyle),
                          field("language", &R::language),
                          field("speakingRate", &R::speakingRate),
                          field("pitch", &R::pitch),
                          field("emphasisLevel", &R::emphasisLevel),
                          field("referenceAudioURL", &R::referenceAudioURL),
                          field("format", &R::format),
                          field("sampleRate", &R::sampleRate)};
    }
};

Json toJson(const MediaVoiceoverRequest& request);
JsonStatus fromJson(const Json& j, MediaVoiceoverRequest& out);

} // namespace oryn
