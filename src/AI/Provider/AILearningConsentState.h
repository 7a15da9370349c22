#pragma once

#include "Core/Models/PersistedKeys.h"
#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

class UserDefaults;

/// The user's consent to learning from AI edits. Only `agreed` lets learning
/// events reach the disk.
enum class AILearningConsentState { notAsked, agreed, declined, revoked };

template <>
struct EnumTraits<AILearningConsentState> {
    static constexpr std::array<EnumCase<AILearningConsentState>, 4> cases{{
        {AILearningConsentState::notAsked, "notAsked"},
        {AILearningConsentState::agreed, "agreed"},
        {AILearningConsentState::declined, "declined"},
        {AILearningConsentState::revoked, "revoked"},
    }};
};

/// The consent state kept under "oryn.ai.learningConsentState" as its raw string.
/// Read afresh every time, so a change takes effect with the next event.
namespace AILearningConsentStore {

inline constexpr const char* kKey = PersistedKeys::kLearningConsentState;

/// Nothing stored, or any text that is not exactly a raw value, reads as `notAsked`.
AILearningConsentState load(const UserDefaults& defaults);
AILearningConsentState load();
void save(AILearningConsentState state, UserDefaults& defaults);
void save(AILearningConsentState state);

} // namespace AILearningConsentStore

} // namespace oryn
