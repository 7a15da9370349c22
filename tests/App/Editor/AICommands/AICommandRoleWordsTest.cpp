// A role word in a typed command ("the dialogue", "the music", "the effects")
// means the clip's own role: its clip role, else the role of the sound lane it
// sits on; never the audio settings' role, which every clip has as "dialogue"
// until someone sets it. Generated over projects that hold each role in each way.

#include "AICommandSessionTest.h"
#include "App/Editor/AICommands/AICommandRouter.h"
#include "App/Editor/EditorWindowState.h"
#include "Core/Models/AI/AIEditResult.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"

#include <QSet>

namespace oryn {
namespace {

using namespace Qt::StringLiterals;

/// One clip of a project: its id, type, lane and clip role (empty: none).
struct Held {
    const char* id;
    NLEClipType type;
    qint64 layer;
    const char* role;
};

class AICommandRoleWords : public test::AICommandSessionTest {
protected:
    void openWith(const QList<Held>& clips)
    {
        Timeline timeline;
        timeline.id = u"t1"_s;
        timeline.frameRate = 30;
        qint64 start = 0;
        for (const Held& h : clips) {
            Clip c;
            c.id = QString::fromLatin1(h.id);
            c.name = c.id;
            c.type = h.type;
            c.assetId = u"asset-"_s + c.id;
            c.durationFrames = 90;
            c.sourceOutFrame = 90;
            c.layerIndex = h.layer;
            if (*h.role)
                c.editDetails().semanticRole = QString::fromLatin1(h.role);
            // Every clip carries the audio settings' own default role.
            EXPECT_EQ(c.details().audio.role, u"dialogue"_s);
            // One after another, so no two clips share a lane at one time.
            c.timelineStartFrame = start;
            start += c.durationFrames;
            (h.layer == 0 ? timeline.primaryStoryline : timeline.connectedClips).append(c);
        }
        timeline.durationFrames = start;
        Project project;
        project.id = u"p1"_s;
        project.timelines = {timeline};
        store().setProject(project);
        store().setSelectedTimelineID(u"t1"_s);
        store().setSelectedClipIDs({});
    }
};

TEST_F(AICommandRoleWords, ARoleWordActsOnTheClipsOfThatRoleAlone)
{
    using T = NLEClipType;
    // Two storyline pictures without a role in every project.
    const QList<Held> pictures{{"v1", T::video, 0, ""}, {"v2", T::video, 0, ""}};
    const struct {
        const char* name;
        QList<Held> sound;
        const char* word;
        QList<QString> ids;
    } projects[] = {
        {"dialogue by clip role", {{"d1", T::audio, -2, "dialogue"}, {"m1", T::audio, -2, "music"}}, "the dialogue",
         {u"d1"_s}},
        {"dialogue by its lane", {{"d1", T::audio, -1, ""}, {"m1", T::audio, -1, "Music"}}, "the dialogue",
         {u"d1"_s}},
        {"music by clip role", {{"d1", T::audio, -1, ""}, {"m1", T::audio, -1, "music"}}, "the music", {u"m1"_s}},
        {"music by its lane", {{"d1", T::audio, -1, ""}, {"m1", T::audio, -2, ""}}, "the music", {u"m1"_s}},
        {"effects by clip role", {{"d1", T::audio, -1, ""}, {"s1", T::audio, -1, "sfx"}}, "the effects", {u"s1"_s}},
        {"effects by their lane",
         {{"m1", T::audio, -2, "music"}, {"s1", T::audio, -3, ""}, {"s2", T::audio, -4, ""}},
         "the sound effects",
         {u"s1"_s, u"s2"_s}},
        {"dialogue spelled dialog", {{"d1", T::audio, -2, "dialog"}, {"m1", T::audio, -2, "music"}}, "the dialogue",
         {u"d1"_s}},
    };
    const char* const commands[] = {"mute {R}", "lower the volume of {R} by 3 dB", "fade out {R} over 10 frames"};
    for (const auto& p : projects)
        for (const char* command : commands) {
            QString typed = QString::fromLatin1(command);
            typed.replace(u"{R}"_s, QString::fromLatin1(p.word));
            SCOPED_TRACE(QString(QString::fromLatin1(p.name) + u": "_s + typed).toStdString());
            openWith(pictures + p.sound);
            const Timeline before = *store().currentTimeline();
            session->updateWindowState([](EditorWindowState& w) { w.aiToastResult.reset(); });
            router.handleAICommand(typed);
            const std::optional<AIEditResult>& toast = session->windowState().aiToastResult;
            ASSERT_TRUE(toast.has_value());
            EXPECT_TRUE(toast->success) << toast->message.toStdString();
            EXPECT_EQ(QSet<QString>(toast->affectedClipIDs.cbegin(), toast->affectedClipIDs.cend()),
                      QSet<QString>(p.ids.cbegin(), p.ids.cend()))
                << toast->message.toStdString();
            const Timeline after = *store().currentTimeline();
            for (const ClipList* list : {&before.primaryStoryline, &before.connectedClips})
                for (const Clip& clip : *list) {
                    const Clip* now = nullptr;
                    for (const ClipList* l : {&after.primaryStoryline, &after.connectedClips})
                        for (const Clip& c : *l)
                            if (c.id == clip.id)
                                now = &c;
                    ASSERT_NE(now, nullptr);
                    EXPECT_EQ(*now != clip, p.ids.contains(clip.id)) << clip.id.toStdString();
                }
        }
}

TEST_F(AICommandRoleWords, ARoleNoClipHoldsIsRefusedWhateverTheAudioSettingsSay)
{
    using T = NLEClipType;
    // Pictures and a music bed: no clip is dialogue, though each one's audio settings say so.
    openWith({{"v1", T::video, 0, ""}, {"v2", T::video, 0, ""}, {"m1", T::audio, -1, "music"}});
    const Timeline before = *store().currentTimeline();
    for (const char* typed : {"mute the dialogue", "lower the volume of the dialogue by 3 dB"}) {
        SCOPED_TRACE(typed);
        session->updateWindowState([](EditorWindowState& w) { w.aiToastResult.reset(); });
        router.handleAICommand(QString::fromLatin1(typed));
        const std::optional<AIEditResult>& toast = session->windowState().aiToastResult;
        ASSERT_TRUE(toast.has_value());
        EXPECT_FALSE(toast->success);
        EXPECT_EQ(toast->message, u"No clip has the role dialogue; nothing was changed."_s);
        EXPECT_EQ(*store().currentTimeline(), before);
    }
}

} // namespace
} // namespace oryn
