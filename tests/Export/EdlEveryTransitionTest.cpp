// Every name a transition is stored under, from the transition registry, is
// written to a CMX 3600 list as its event (a dissolve "D", a SMPTE wipe "Wnnn", a
// dip by way of the black reel) or named among what the list leaves out.

#include "Core/Engine/Picture/EffectNodeRegistry.h"
#include "Core/Engine/Picture/TransitionNodes.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Export/EDLExporter.h"

#include <QHash>
#include <QStringList>

#include <gtest/gtest.h>

namespace oryn {
namespace {

Clip everyTransitionClip(const QString& name, qint64 start)
{
    Clip c;
    c.id = name;
    c.name = name;
    c.assetId = name;
    c.type = NLEClipType::video;
    c.timelineStartFrame = start;
    c.durationFrames = 50;
    c.sourceInFrame = 100;
    c.sourceOutFrame = 150;
    return c;
}

/// The edit fields (columns 21–24, trimmed) of the event lines of `text`.
QStringList everyTransitionEdits(const QString& text)
{
    QStringList out;
    for (const QString& line : text.split(u'\n'))
        if (line.size() >= 24 && line[0].isDigit())
            out.append(line.mid(20, 4).trimmed());
    return out;
}

/// How a list writes a drawn transition, by the kernel that draws it.
struct Written {
    QString edit; ///< the transition event's edit field; "BL" by way of the black reel
    /// What the list says it could not hold (after the transition's name), if anything.
    QString note;
};

// The kernels a list has an event for, reviewed against SMPTE 258M: the bar wipes
// (1 across, 2 down), the diagonal from the top left (41), the box iris (101), the
// circle iris (119) and the clock wipe from twelve (201). Every other kernel's
// transition is a cut in the list, named as such.
const QHash<QString, Written>& listEvents()
{
    static const QHash<QString, Written> events{
        {QStringLiteral("crossfade"), {QStringLiteral("D"), {}}},
        {QStringLiteral("flow"), {QStringLiteral("D"), QStringLiteral("(written as a plain dissolve)")}},
        {QStringLiteral("additive"), {QStringLiteral("D"), QStringLiteral("(written as a plain dissolve)")}},
        {QStringLiteral("dip_black"), {QStringLiteral("BL"), {}}},
        {QStringLiteral("fade_black"), {QStringLiteral("BL"), {}}},
        {QStringLiteral("wipe_right"), {QStringLiteral("W001"), {}}},
        {QStringLiteral("wipe_left"), {QStringLiteral("W001"), QStringLiteral("(written as W001)")}},
        {QStringLiteral("wipe_down"), {QStringLiteral("W002"), {}}},
        {QStringLiteral("wipe_up"), {QStringLiteral("W002"), QStringLiteral("(written as W002)")}},
        {QStringLiteral("diagonal"), {QStringLiteral("W041"), {}}},
        {QStringLiteral("center_wipe"), {QStringLiteral("W101"), {}}},
        {QStringLiteral("iris_in"), {QStringLiteral("W119"), {}}},
        {QStringLiteral("iris_out"), {QStringLiteral("W119"), QStringLiteral("(written as W119)")}},
        {QStringLiteral("clock_wipe"), {QStringLiteral("W201"), {}}},
    };
    return events;
}

Timeline joinedBy(const QString& type)
{
    Clip a = everyTransitionClip(QStringLiteral("AAA"), 0);
    TransitionEffect effect;
    effect.type = type;
    effect.durationFrames = 10;
    effect.alignment = QStringLiteral("centered");
    a.editDetails().transitionOut = effect;
    Timeline t;
    t.frameRate = 25;
    t.durationFrames = 100;
    t.primaryStoryline = {a, everyTransitionClip(QStringLiteral("BBB"), 50)};
    return t;
}

TEST(EdlEveryTransition, EachRegistryTransitionIsItsEventOrNamed)
{
    const QStringList names = TransitionNodes::names();
    // The names the effects catalogue and templates store are among them.
    for (const char* stored : {"crossfade", "cross_dissolve", "Transition:Cross Dissolve", "dip_to_black"})
        EXPECT_TRUE(names.contains(QString::fromLatin1(stored))) << stored;
    QSet<QString> kernels;
    for (const QString& type : names) {
        SCOPED_TRACE(type.toStdString());
        const EffectNode* node = EffectNodeRegistry::shared().find(type, EffectNode::Role::transition);
        ASSERT_NE(node, nullptr);
        kernels.insert(node->type);
        TransitionEffect named;
        named.type = type;
        const EDLResult result = EDLExporter::build(joinedBy(type), QStringLiteral("P"));
        const QStringList edits = everyTransitionEdits(result.text);
        const auto event = listEvents().constFind(node->type);
        if (event == listEvents().cend()) {
            EXPECT_EQ(edits, (QStringList{QStringLiteral("C"), QStringLiteral("C")}));
            EXPECT_EQ(
                result.notWritten,
                QStringList{
                    QString::fromUtf8("the %1 after “AAA” (written as a cut)").arg(named.displayName().toLower())});
            continue;
        }
        if (event->edit == QLatin1String("BL")) {
            EXPECT_EQ(edits,
                      (QStringList{QStringLiteral("C"), QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("C"),
                                   QStringLiteral("D")}))
                << result.text.toStdString();
        } else {
            EXPECT_EQ(edits, (QStringList{QStringLiteral("C"), QStringLiteral("C"), event->edit}))
                << result.text.toStdString();
        }
        if (event->note.isEmpty()) {
            EXPECT_TRUE(result.notWritten.isEmpty()) << result.notWritten.join(u'|').toStdString();
        } else {
            ASSERT_EQ(result.notWritten.size(), 1);
            EXPECT_TRUE(result.notWritten[0].endsWith(QString::fromUtf8("after “AAA” ") + event->note))
                << result.notWritten[0].toStdString();
        }
    }
    // The reviewed table names only kernels the registry draws.
    for (auto it = listEvents().cbegin(); it != listEvents().cend(); ++it)
        EXPECT_TRUE(kernels.contains(it.key())) << it.key().toStdString();
}

// Where the incoming clip starts at its file's first frame, the editor holds that
// frame before the cut; the list cannot, so its dissolve starts later by those
// frames, with the source in step with the record, and says so.
TEST(EdlEveryTransition, HeldFramesBeforeTheIncomingMediaShortenTheEvent)
{
    const struct {
        qint64 incomingIn;
        const char* alignment;
        const char* event; ///< the dissolve's line
        const char* note;
    } cases[] = {
        {0, "centered", "002  BBB      V     D    005 00:00:00:00 00:00:02:00 00:00:02:00 00:00:04:00",
         "5 held frames of the cross dissolve after “AAA” (written 5 frames shorter)"},
        {2, "centered", "002  BBB      V     D    007 00:00:00:00 00:00:02:02 00:00:01:23 00:00:04:00",
         "3 held frames of the cross dissolve after “AAA” (written 3 frames shorter)"},
        {0, "start_on_cut", "002  BBB      V     D    010 00:00:00:00 00:00:02:00 00:00:02:00 00:00:04:00", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.incomingIn << " " << c.alignment);
        Timeline t = joinedBy(QStringLiteral("crossfade"));
        t.primaryStoryline[0].editDetails().transitionOut->alignment = QString::fromLatin1(c.alignment);
        t.primaryStoryline[1].sourceInFrame = c.incomingIn;
        t.primaryStoryline[1].sourceOutFrame = c.incomingIn + 50;
        const EDLResult result = EDLExporter::build(t, QStringLiteral("P"));
        EXPECT_TRUE(result.text.split(u'\n').contains(QString::fromUtf8(c.event))) << result.text.toStdString();
        EXPECT_EQ(result.notWritten, c.note ? QStringList{QString::fromUtf8(c.note)} : QStringList{});
    }
    // A dissolve wholly before the cut into a clip with nothing before its first
    // frame is a cut in the list.
    Timeline t = joinedBy(QStringLiteral("crossfade"));
    t.primaryStoryline[0].editDetails().transitionOut->alignment = QStringLiteral("end_on_cut");
    t.primaryStoryline[1].sourceInFrame = 0;
    const EDLResult cut = EDLExporter::build(t, QStringLiteral("P"));
    EXPECT_EQ(everyTransitionEdits(cut.text), (QStringList{QStringLiteral("C"), QStringLiteral("C")}));
    EXPECT_EQ(
        cut.notWritten,
        QStringList{QString::fromUtf8("the cross dissolve after “AAA” (no media before “BBB”, written as a cut)")});
}

} // namespace
} // namespace oryn
