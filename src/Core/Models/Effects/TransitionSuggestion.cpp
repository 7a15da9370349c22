#include "Core/Models/Effects/TransitionSuggestion.h"

#include "Platform/Foundation/RecordJson.h"

namespace oryn {

namespace {

/// A transition kind by its display name, the name the transition writer matches.
struct TransitionName {
    static QString write(TransitionType type) { return TransitionTypes::rawValue(type); }
    static JsonStatus read(const Json& j, TransitionType& out)
    {
        QString name;
        if (auto status = fromJson(j, name); !status)
            return status;
        const auto type = TransitionTypes::fromRawValue(name);
        if (!type)
            return std::unexpected(jsonError(QStringLiteral("unknown value \"%1\"").arg(name)));
        out = *type;
        return {};
    }
    static int hashKey(TransitionType type) { return static_cast<int>(type); }
};

} // namespace

// The outgoing clip is written as "clipID", and left out when there is none.
constexpr auto recordFields(std::type_identity<TransitionSuggestion>)
{
    using S = TransitionSuggestion;
    return std::tuple{field("id", &S::id),
                      field("fromSceneName", &S::fromSceneName),
                      field("toSceneName", &S::toSceneName),
                      fieldAs<TransitionName>("suggestedTransition", &S::suggestedTransition),
                      field("reason", &S::reason),
                      field("confidence", &S::confidence),
                      field("durationFrames", &S::durationFrames),
                      fieldAs<TransitionName>("appliedTransition", &S::appliedTransition),
                      fieldOmittedWhenDefault("clipID", &S::outgoingClipID)};
}

Json toJson(const TransitionSuggestion& s)
{
    return RecordJson::write(s);
}

} // namespace oryn
