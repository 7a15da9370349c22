#pragma once

#include "../SessionHandlerFixture.h"
#include "AI/Provider/AILearningConsentState.h"
#include "App/Editor/AICommands/AICommandRouter.h"
#include "Platform/Foundation/StandardLocations.h"

namespace oryn::test {

/// A session without a window whose user answered the learning question (no),
/// with its router; the undo journal and the other application files stay in the
/// test's own folder.
class AICommandSessionTest : public SessionHandlerTest {
protected:
    AICommandRouter& router = AICommandRouter::of(*session);

    AICommandSessionTest()
    {
        StandardLocations::setOverrideRoot(dir->path());
        AILearningConsentStore::save(AILearningConsentState::declined, defaults);
    }
    ~AICommandSessionTest() override { StandardLocations::setOverrideRoot({}); }
};

} // namespace oryn::test
