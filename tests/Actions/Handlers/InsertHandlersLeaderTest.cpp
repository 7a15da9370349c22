/*
 * Checks that a countdown leader goes in at the head of the storyline and pushes the existing
 * clips later by its length, and that a leader of no length is refused. Each case opens a
 * timeline, passes the settings to the panel callback and compares the stored clips and status
 * text.
 */
#include "Actions/Handlers/HostedPanelCallbacks.h"
#include "Actions/PanelHandlerFixture.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Titles/CountdownLeaderSettings.h"

namespace oryn::test {
namespace {

using namespace Qt::StringLiterals;

class InsertHandlersLeader : public PanelHandlerTest { };

TEST_F(InsertHandlersLeader, LeaderRows)
{
    using Style = CountdownLeaderSettings::LeaderStyle;
    struct Case {
        double rate;
        qint64 seconds;
        Style style;
        QString name;
        qint64 length;
    };
    // Length is seconds times rate with the fraction dropped: 10 s at 29.97 fps is 299.7, so 299.
    // For the rate of 0 the floor of 1 gives 3 × 1 = 3 frames, where a plain product would give
    // none.
    const Case cases[] = {
        {25, 5, Style::classic, u"Classic Academy"_s, 125},
        {29.97, 10, Style::minimal, u"Minimal Countdown"_s, 299},
        {0, 3, Style::digital, u"Digital Display"_s, 3}, // a rate below 1 counts as 1
    };
    for (const Case& c : cases) {
        Timeline t = timeline(u"T"_s, {clip(u"a"_s, 0, 100), clip(u"b"_s, 100, 50)});
        t.frameRate = c.rate;
        open(t);
        CountdownLeaderSettings settings;
        settings.durationSeconds = c.seconds;
        settings.style = c.style;
        HostedPanelCallbacks::insertCountdownLeader(context(), settings);
        const Timeline after = now();
        ASSERT_EQ(after.primaryStoryline.size(), 3);
        expectPanelClip(after.primaryStoryline.first(), [&](Clip& e) {
            e.type = NLEClipType::generated;
            e.name = c.name;
            e.durationFrames = c.length;
            e.sourceOutFrame = c.length;
            e.editDetails().semanticRole = u"leader"_s;
            Effect leader;
            leader.type = EffectTypeName::countdownLeader;
            // The style is stored under its display name, the same text as the clip's name, and
            // the whole seconds are stored as a double.
            leader.parameters = {{u"style"_s, CodableValue(c.name)},
                                 {u"durationSeconds"_s, CodableValue(double(c.seconds))}};
            e.editDetails().effects.append(leader);
        });
        // Both clips move by the leader's length and stay adjacent: at 25 fps the starts are 0,
        // 125 and 225.
        EXPECT_EQ(starts(*store), (QList<qint64>{0, c.length, c.length + 100}));
        EXPECT_EQ(statuses.last().first, QString::number(c.seconds) + u"s countdown leader inserted."_s);
    }
}

TEST_F(InsertHandlersLeader, ALeaderOfNoFramesIsRefusedInsteadOfLandingBehindThePicture)
{
    open(timeline(u"T"_s, {clip(u"a"_s, 0, 100)}));
    // Kept so the refusal can be compared with the whole timeline, which also catches a change
    // that leaves no undo step.
    const Timeline before = now();
    CountdownLeaderSettings settings;
    settings.durationSeconds = 0;
    HostedPanelCallbacks::insertCountdownLeader(context(), settings);
    EXPECT_EQ(now(), before);
    EXPECT_EQ(steps(), 0);
    EXPECT_EQ(statuses,
              (QList<std::pair<QString, WorkspaceActionTone>>{
                  {u"A countdown leader needs at least one second."_s, WorkspaceActionTone::blocked}}));
    EXPECT_TRUE(closed.isEmpty()) << "the timecode panel stays open to pick a length";
}

} // namespace
} // namespace oryn::test
