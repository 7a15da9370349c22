/*
 * Holds one music request as a plain value, compared member by member, with a table that ties each
 * JSON name to its member.
 */
#pragma once

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RecordField.h"

#include <QList>
#include <QString>

namespace oryn {

/// The body of a music generation request to the media-generation service.
struct MusicGenerationRequest {
    QString mood;
    QString genre;
    // Order counts in equality: piano then drums is a different request from drums then piano.
    QList<QString> instruments;
    // Whole seconds only; 12.5 has no exact form in this type.
    qint64 durationSeconds = 0;
    qint64 bpm = 0;
    double energyLevel = 0;
    QString prompt;
    QString format;
    qint64 sampleRate = 0;

    bool operator==(const MusicGenerationRequest&) const = default;

    // Pairs names with member pointers rather than values, so the same table can serve to read any
    // instance and to fill one.
    static constexpr auto fields()
    {
        using R = MusicGenerationRequest;
        return std::tuple{field("mood", &R::mood),
                          field("genre", &R::genre),
                          field("instruments", &R::instruments),
                          field("durationSeconds", &R::durationSeconds),
                          field("bpm", &R::bpm),
                          field("energyLevel", &R::energyLevel),
                          field("prompt", &R::prompt),
                          field("format", &R::format),
                          field("sampleRate", &R::sampleRate)};
    }
};

Json toJson(const MusicGenerationRequest& request);
JsonStatus fromJson(const Json& j, MusicGenerationRequest& out);

} // namespace oryn
