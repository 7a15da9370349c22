// The rule the panel sweep reads every "nothing changed" message by, held on the
// editor's own messages, old and new.

#include "Views/Panels/Sweep/NothingChangedReason.h"

#include "Core/Store/PanelKeptSettings.h"

#include <gtest/gtest.h>

namespace oryn::test {
namespace {

/// The reading of a status that says nothing changed, on the editor's own messages.
TEST(NoEmptyStepsRule, ANothingChangedMessageCarriesItsReason)
{
    // `why` is compared only in rows where `nothingChanged` is true. In the other rows it has no
    // effect: "Select a clip first." carries false there, although saysWhy() finds "select" and
    // "first" in it.
    struct Case {
        const char* message;
        bool nothingChanged;
        bool why;
    };
    // The clause is cut out before a cause is looked for, and it cannot run across a colon,
    // semicolon or dash. So "No clip's name suggests another role: nothing was changed." loses
    // only its second half, and the "No" left in front counts as the reason. "Flare settings were
    // kept; no clip was changed." leaves "Flare settings were kept; .", which holds no word of
    // cause.
    const Case cases[] = {
        {"Flare settings kept; no clip was changed.", true, false},
        {"Settings kept; no clip was changed.", true, false},
        {"Kept in this panel; no clip was changed.", true, false},
        {"S-Log3 \u2192 Rec. 709: settings kept; no clip was changed.", true, false},
        {"No connection changed.", true, false},
        {"nothing was changed.", true, false},
        {"Lens flare: no clip was changed.", true, false},
        {"Flare settings were kept; no clip was changed.", true, false},
        {"No clip's name suggests another role: nothing was changed.", true, true},
        {"Select a clip first; no clip was changed.", true, true},
        {"No clip was changed because none is selected.", true, true},
        {"The clips are already in that order; nothing was changed.", true, true},
        {"Stopped: nothing was changed.", true, true},
        {"The AI draft matches the timeline; nothing was changed.", true, true},
        {"Sharpening takes an amount from 0 to 100; nothing was changed.", true, true},
        {"No target duration \u2014 pacing unchanged", true, true},
        {"Applied to 2 clips.", false, false},
        {"Select a clip first.", false, false},
        {"No beats to sync to: detect or tap the beats first.", false, true},
        {"The timeline has no connected clips; no connection changed.", true, true},
        {"Every connected clip already sits at its offset and state; no connection changed.", true, true},
        {"Spatial conversion to Side by Side (SBS) is not in this build: settings kept, no clip was changed.", true,
         true},
    };
    for (const Case& c : cases) {
        // Some rows hold an arrow or an em dash; decoded as UTF-8, the dash becomes the single
        // character U+2014 that ends a clause.
        const QString message = QString::fromUtf8(c.message);
        EXPECT_EQ(saysNothingChanged(message), c.nothingChanged) << c.message;
        if (c.nothingChanged) {
            EXPECT_EQ(saysWhy(message), c.why) << c.message;
        }
    }
    // None of these subjects holds a word of cause itself, so the reason has to come from the
    // wording that status() adds.
    for (const char* kept : {"Texture settings", "360\u00B0 settings", "Motion path (2 keyframes)"}) {
        const QString message = PanelKeptSettings::status(QString::fromUtf8(kept));
        EXPECT_TRUE(saysNothingChanged(message) && saysWhy(message)) << message.toStdString();
    }
}

} // namespace
} // namespace oryn::test
