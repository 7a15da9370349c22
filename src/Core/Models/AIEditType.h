#pragma once

#include "Core/Models/ReframeSubjectType.h"
#include "Core/Models/TranscriptWord.h"

#include <QList>
#include <QMap>
#include <QString>

#include <variant>

namespace oryn {

// The kinds of edit an AI request names, each with its own parameters. Frames are
// timeline frames at the timeline's rate. This is the part of the agent's
// vocabulary that applying a reviewed draft speaks; the agent's other kinds are
// added here beside them.
namespace AIEditKinds {
struct GenerateCaptions {
    QList<TranscriptWord> fromTranscript;
    bool operator==(const GenerateCaptions&) const = default;
};
struct ColorMatch {
    QString sourceClipID;
    QList<QString> targetClipIDs;
    bool operator==(const ColorMatch&) const = default;
};
struct SmartReframe {
    QList<QString> clipIDs;
    ReframeSubjectType subjectType = ReframeSubjectType::automatic;
    bool operator==(const SmartReframe&) const = default;
};
struct NaturalLanguage {
    QString query;
    bool operator==(const NaturalLanguage&) const = default;
};
struct DenoiseAudio {
    QList<QString> clipIDs;
    double aggressiveness = 0;
    bool operator==(const DenoiseAudio&) const = default;
};
struct SetTransition {
    QString clipID;
    QString transitionType;
    qint64 durationFrames = 0;
    bool operator==(const SetTransition&) const = default;
};
struct AddTitleMotion {
    QMap<QString, QString> config;
    qint64 atFrame = 0;
    bool operator==(const AddTitleMotion&) const = default;
};
} // namespace AIEditKinds

/// One kind of AI edit and its parameters.
struct AIEditType {
    using Payload = std::variant<AIEditKinds::GenerateCaptions, AIEditKinds::ColorMatch, AIEditKinds::SmartReframe,
                                 AIEditKinds::NaturalLanguage, AIEditKinds::DenoiseAudio, AIEditKinds::SetTransition,
                                 AIEditKinds::AddTitleMotion>;
    Payload payload;

    template <class P>
    const P* as() const
    {
        return std::get_if<P>(&payload);
    }
    bool operator==(const AIEditType&) const = default;
};

} // namespace oryn
