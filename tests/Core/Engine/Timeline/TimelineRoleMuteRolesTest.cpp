// Which clips a muted or soloed role silences: the role the inspector and the role
// mixer show (the semantic role) wins over the audio settings' role, ignoring case.

#include "Core/Engine/Timeline/TimelineRoleMute.h"

#include "Core/Store/StoreFixtures.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

TEST(TimelineRoleMute, TheShownRoleDecidesWhatAMuteOrSoloSilences)
{
    Clip music = test::clip(QStringLiteral("m"), 0, 10, NLEClipType::audio);
    music.editDetails().semanticRole = QStringLiteral("music"); // its audio role stays "dialogue"
    Clip legacy = test::clip(QStringLiteral("l"), 10, 10, NLEClipType::audio);
    legacy.editDetails().audio.role = QStringLiteral("Music");
    Clip speech = test::clip(QStringLiteral("s"), 20, 10, NLEClipType::audio);
    const Timeline t = test::timeline(QStringLiteral("T"), {music, legacy, speech});

    struct Case {
        const char* name;
        QSet<QString> muted, soloed;
        bool musicHeard, legacyHeard, speechHeard;
    } cases[] = {
        {"music muted", {QStringLiteral("music")}, {}, false, false, true},
        {"dialogue muted", {QStringLiteral("dialogue")}, {}, true, true, false},
        {"music soloed", {}, {QStringLiteral("music")}, true, true, false},
        {"nothing", {}, {}, true, true, true},
    };
    for (const Case& c : cases) {
        const Timeline heard = TimelineRoleMute::applied(t, TimelineRoleMute::heardMutes(t, {}, c.muted, c.soloed), {});
        EXPECT_EQ(!heard.primaryStoryline[0].details().audio.muted, c.musicHeard) << c.name;
        EXPECT_EQ(!heard.primaryStoryline[1].details().audio.muted, c.legacyHeard) << c.name;
        EXPECT_EQ(!heard.primaryStoryline[2].details().audio.muted, c.speechHeard) << c.name;
    }
}

} // namespace
} // namespace oryn
