#pragma once

// How the panel-button sweep holds a main button to what its panel declares it
// gives (`PanelDescriptor::gives`): the same exported picture and sound for an
// organising press, a change of the targeted clip's span alone for an edit, and
// the named effect on the targeted clip for an effect.

#include "Actions/Registry/PanelRegistry.h"
#include "Core/Engine/Audio/TimelineAudioMix.h"
#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Models/Timeline/Timeline.h"
#include "support/ExportedOutputs.h"

#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <span>

namespace oryn::test {

/// The declaration of the button `label` of the panel `flag`, or null.
inline const PanelButtonGives* declaredGives(const PanelRegistry& registry, const QString& flag, const QString& label)
{
    const PanelDescriptor* panel = registry.find(flag);
    if (!panel)
        return nullptr;
    for (const PanelButtonGives& g : panel->gives)
        if (label == QLatin1StringView(g.label.data(), qsizetype(g.label.size())))
            return &g;
    return nullptr;
}

/// Whether a clip other than `target` (and those connected to it) moved or changed
/// its length between the two timelines: a ripple, after which later frames show
/// other parts of the clips they showed.
inline bool othersMoved(const Timeline& before, const Timeline& after, const QString& target)
{
    for (const ClipList* list : {&before.primaryStoryline, &before.connectedClips})
        for (const Clip& was : *list) {
            if (was.id == target || was.parentClipId == target)
                continue;
            const Clip* now = findClip(after, was.id);
            if (!now || now->timelineStartFrame != was.timelineStartFrame || now->durationFrames != was.durationFrames)
                return true;
        }
    return false;
}

/// How many effects of type `node` the clip `id` carries; with no id, every clip.
inline qsizetype effectsOfType(const Timeline& timeline, const QString& id, const QString& node)
{
    qsizetype n = 0;
    for (const ClipList* list : {&timeline.primaryStoryline, &timeline.connectedClips})
        for (const Clip& clip : *list)
            if (id.isEmpty() || clip.id == id) {
                const auto& effects = clip.details().effects;
                n += std::count_if(effects.cbegin(), effects.cend(),
                                   [&node](const Effect& e) { return e.type.name() == node; });
            }
    return n;
}

struct PressedStep {
    QString selected; ///< the clip the press targeted; empty: the whole timeline
    const Timeline* before = nullptr;
    const Timeline* after = nullptr;
    const ExportedOutputs* was = nullptr;
    const ExportedOutputs* now = nullptr;
    std::span<const qint64> frames; ///< the frames the pictures were drawn at
    bool wholeTimeline = false; ///< the button acts on the whole timeline, whatever is selected
};

/// Frames after the targeted clip's end that an out transition may still draw.
constexpr qint64 kTransitionRoom = 30;
/// The sound is the same when what it lost or gained is below this against it.
constexpr double kSameSoundDB = -60;

inline void expectChangesSpan(const PressedStep& s)
{
    EXPECT_TRUE(compareOutputs(*s.was, *s.now, 1, kSameSoundDB).any())
        << "an edit that leaves the exported picture and sound as they were is an organising edit (sameOutput)";
    if (s.selected.isEmpty() || s.wholeTimeline)
        return; // the whole timeline is its target
    const Clip* target = findClip(*s.before, s.selected);
    ASSERT_TRUE(target);
    if (othersMoved(*s.before, *s.after, s.selected))
        return; // a ripple: what follows shows later parts of its clips
    // Its span: the targeted clip's and that of every clip the step added.
    qint64 end = target->timelineStartFrame + target->durationFrames;
    for (const ClipList* list : {&s.after->primaryStoryline, &s.after->connectedClips})
        for (const Clip& clip : *list)
            if (!findClip(*s.before, clip.id))
                end = std::max(end, clip.timelineStartFrame + clip.durationFrames);
    const qint64 from = end + kTransitionRoom;
    for (qsizetype i = 0; i < qsizetype(s.frames.size()) && i < s.now->pictures.size(); ++i)
        if (s.frames[i] >= from) {
            EXPECT_EQ(changedPixels(s.now->pictures[i], s.was->pictures.value(i)), 0)
                << "frame " << s.frames[i] << " lies after the targeted clip (to " << from << ")";
        }
    const double rate = s.before->frameRate > 0 ? s.before->frameRate : 30.0;
    const qsizetype at = qsizetype(double(from) * 2 * TimelineAudioMix::kSampleRate / rate);
    if (at < s.was->sound.size() && s.now->sound.size() == s.was->sound.size()) {
        EXPECT_LE(differenceDB(s.now->sound.mid(at), s.was->sound.mid(at)), kSameSoundDB)
            << "the sound after frame " << from << " changed";
    }
}

inline void expectDeclaredGives(const PanelButtonGives& declared, const PressedStep& s)
{
    switch (declared.kind) {
    case DeclaredResult::Kind::sameOutput: {
        const QString differs = outputsDiffer(*s.was, *s.now, 0, kSameSoundDB);
        EXPECT_TRUE(differs.isEmpty()) << "an organising press changed what is exported: " << differs.toStdString();
        return;
    }
    case DeclaredResult::Kind::changesSpan: {
        PressedStep step = s;
        step.wholeTimeline = declared.wholeTimeline;
        expectChangesSpan(step);
        return;
    }
    case DeclaredResult::Kind::effect: {
        const QString node = declared.node.name();
        const QString on = declared.wholeTimeline ? QString() : s.selected;
        EXPECT_EQ(effectsOfType(*s.after, on, node), effectsOfType(*s.before, on, node) + 1)
            << "the targeted clip (with none selected, the timeline) does not carry one more " << node.toStdString();
        PressedStep step = s;
        step.wholeTimeline = declared.wholeTimeline;
        expectChangesSpan(step);
        return;
    }
    default: break;
    }
    ADD_FAILURE() << "a panel button declares " << int(declared.kind);
}

} // namespace oryn::test
