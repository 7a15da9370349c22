#include "AI/Provider/AILearningConsentState.h"

#include "Platform/Foundation/UserDefaults.h"

namespace oryn::AILearningConsentStore {

AILearningConsentState load(const UserDefaults& defaults)
{
    const auto stored = defaults.stringValue(QString::fromLatin1(kKey));
    if (!stored)
        return AILearningConsentState::notAsked;
    return enumFromRaw<AILearningConsentState>(QStringView(*stored)).value_or(AILearningConsentState::notAsked);
}

AILearningConsentState load()
{
    return load(UserDefaults::shared());
}

void save(AILearningConsentState state, UserDefaults& defaults)
{
    defaults.setString(QString::fromLatin1(kKey), rawValue(state));
}

void save(AILearningConsentState state)
{
    save(state, UserDefaults::shared());
}

} // namespace oryn::AILearningConsentStore
