#pragma once

#include "Core/Models/AI/ORYNAIProviderKind.h"
#include "Platform/Foundation/Json.h"

#include <QList>
#include <QString>

#include <optional>

namespace oryn {

/// The one thing a model is for. Stored as its raw string.
enum class AIModelCapability {
    editPlanning,
    transcription,
    videoUnderstanding,
    colorUnderstanding,
    audioUnderstanding,
    smartReframe,
    draftGeneration,
    generativeMedia,
    exportReadiness
};

template <>
struct EnumTraits<AIModelCapability> {
    static constexpr std::array<EnumCase<AIModelCapability>, 9> cases{{
        {AIModelCapability::editPlanning, "editPlanning"},
        {AIModelCapability::transcription, "transcription"},
        {AIModelCapability::videoUnderstanding, "videoUnderstanding"},
        {AIModelCapability::colorUnderstanding, "colorUnderstanding"},
        {AIModelCapability::audioUnderstanding, "audioUnderstanding"},
        {AIModelCapability::smartReframe, "smartReframe"},
        {AIModelCapability::draftGeneration, "draftGeneration"},
        {AIModelCapability::generativeMedia, "generativeMedia"},
        {AIModelCapability::exportReadiness, "exportReadiness"},
    }};
};

/// One AI model the editor can route a capability to.
struct AIModelDescriptor {
    QString id;
    QString displayName;
    QString version;
    ORYNAIProviderKind provider = ORYNAIProviderKind::inHouseLocal;
    AIModelCapability capability = AIModelCapability::editPlanning;
    /// Whether lookups may return the model.
    bool enabled = false;
    /// The model to use instead; free text, never followed by the registry itself.
    std::optional<QString> fallbackModelID;

    bool operator==(const AIModelDescriptor&) const = default;
};

/// The known models in priority order.
struct AIModelRegistry {
    QList<AIModelDescriptor> models;

    /// The first enabled model with the capability, or none. A disabled model is
    /// never returned and its fallback is not consulted.
    std::optional<AIModelDescriptor> model(AIModelCapability capability) const;

    /// The built-in list: the local edit planner, the local perception model and
    /// the switched-off cloud draft model.
    static const AIModelRegistry& initialInHouse();

    bool operator==(const AIModelRegistry&) const = default;
};

size_t qHash(const AIModelDescriptor& value, size_t seed = 0);
size_t qHash(const AIModelRegistry& value, size_t seed = 0);

Json toJson(const AIModelDescriptor& value);
Json toJson(const AIModelRegistry& value);
/// Every key but "fallbackModelID" is required.
JsonStatus fromJson(const Json& j, AIModelDescriptor& out);
JsonStatus fromJson(const Json& j, AIModelRegistry& out);

} // namespace oryn
