// Every apply handler over seeded random timelines: one undo step or none per
// call, and a step undoes to exactly the timeline before and redoes to exactly
// the timeline after.

#include "Actions/HandlerTableFixture.h"
#include "Actions/Handlers/EffectStackHandlers.h"
#include "Actions/Handlers/EffectSwitchHandlers.h"
#include "Actions/Handlers/InspectorPropertyHandlers.h"
#include "Actions/Handlers/KeyframeTransitionHandlers.h"
#include "Actions/Handlers/PasteAttributesHandler.h"
#include "Actions/Handlers/RoleMixerCallbacks.h"
#include "Actions/Handlers/TitleFindReplaceHandlers.h"
#include "Actions/Handlers/TranscriptCutCallbacks.h"
#include "App/Editor/InspectorBatchHandlers.h"
#include "Core/Models/Captions/TranscriptWord.h"
#include "Core/Models/Effects/KeyerParams.h"
#include "Core/Models/Timeline/ClipAttributesCopy.h"
#include "Core/Models/Timeline/FiniteValues.h"
#include "Core/Models/Timeline/PasteAttributeSelection.h"
#include "Core/Store/EffectPresetStore.h"
#include "Core/Store/TimelineViewState.h"
#include "support/StoredEffectType.h"

#include <functional>
#include <limits>
#include <random>

namespace oryn::test {
namespace {

using namespace Qt::StringLiterals;

// Supplies the random timelines and arguments. All draws come from one generator, so adding or
// moving a single draw changes everything after it for the same seed.
class PanelHandlersProperty : public HandlerTableTest {
public:
    // Seeded again at the start of each round. The seed printed by a failed check repeats that
    // round when compiler and standard library are the same, as the distributions may differ
    // between libraries.
    std::mt19937 rng;

    // Both ends are included, so an index into a list needs size() - 1 as its upper end, and low
    // must not be above high.
    qint64 pick(qint64 low, qint64 high) { return std::uniform_int_distribution<qint64>(low, high)(rng); }
    // Two of the 41 draws are not finite, roughly one call in twenty, so handlers regularly meet
    // NaN and infinity.
    double real(double low, double high)
    {
        // Now and then a value no control should ever hand over.
        switch (pick(0, 40)) {
        case 0: return std::numeric_limits<double>::quiet_NaN();
        case 1: return std::numeric_limits<double>::infinity();
        default: return std::uniform_real_distribution<double>(low, high)(rng);
        }
    }
    // Storyline clips are numbered first, then the connected ones. With 150 and 50 clips, 160
    // means connected clip 10, and 200 means the id that matches nothing. An empty timeline always
    // gives that id.
    QString anyID(const Timeline& t)
    {
        const qint64 n = t.primaryStoryline.size() + t.connectedClips.size();
        const qint64 i = pick(0, n); // n: an id no clip has
        if (i == n)
            return u"gone"_s;
        return i < t.primaryStoryline.size() ? t.primaryStoryline.at(i).id
                                             : t.connectedClips.at(i - t.primaryStoryline.size()).id;
    }

    // Storyline clips are laid end to end without holes, while connected ones start anywhere up to
    // 100 frames past the storyline built so far and may overlap.
    Timeline randomTimeline(int clips)
    {
        static const QStringList types{u"blur"_s, u"color_grade"_s, u"ken_burns"_s, u"transform"_s, u"glow"_s};
        // Holds the same role in two spellings, so handlers that look up a role also meet one that
        // differs only in case.
        static const QStringList roles{u"dialogue"_s, u"Dialogue"_s, u"music"_s, u"effects"_s};
        QList<Clip> storyline;
        QList<Clip> connectedList;
        QList<TranscriptWord> words;
        qint64 at = 0;
        for (int i = 0; i < clips; ++i) {
            const bool onStoryline = pick(0, 3) != 0;
            Clip c = clip(u"c%1"_s.arg(i), onStoryline ? at : pick(0, at + 100), pick(1, 120),
                          pick(0, 15) == 0 ? NLEClipType::gap : NLEClipType::video);
            if (pick(0, 2) == 0)
                c.editDetails().semanticRole = roles[pick(0, roles.size() - 1)];
            c.editDetails().audio.volume = real(0, 2);
            // real() may return a value that is not finite, but the starting timeline has to be
            // finite: otherwise the later check would blame a handler for it, and a NaN, which
            // never equals itself, could spoil the comparisons.
            if (!std::isfinite(c.details().audio.volume))
                c.editDetails().audio.volume = 1.0;
            if (pick(0, 3) == 0)
                c.editDetails().titleText = u"Title %1 hello"_s.arg(i);
            for (qint64 e = pick(0, 3); e > 0; --e) {
                Effect effect;
                // About one effect in eleven gets the same id, so duplicates occur within a clip
                // as well as across clips.
                effect.id = pick(0, 10) == 0 ? u"dup"_s : u"e%1_%2"_s.arg(i).arg(e);
                effect.type = test::storedEffectType(types[pick(0, types.size() - 1)]);
                effect.enabled = pick(0, 1) == 1;
                effect.parameters.insert(u"amount"_s, CodableValue(double(e)));
                c.editDetails().effects.append(effect);
            }
            if (onStoryline) {
                // Only storyline clips move the position on; a connected clip leaves it where it
                // was.
                at += c.durationFrames;
                storyline.append(c);
            } else {
                c.layerIndex = pick(1, 3);
                connectedList.append(c);
            }
            if (pick(0, 1) == 0) {
                TranscriptWord w;
                w.id = u"w%1"_s.arg(i);
                w.word = w.id;
                w.startFrame = pick(0, at);
                // A word may be empty, overlap others or run past the storyline's end, and the
                // list is not sorted.
                w.endFrame = w.startFrame + pick(0, 30);
                words.append(w);
            }
        }
        Timeline t = timeline(u"T"_s, storyline, connectedList);
        t.transcript = words;
        return t;
    }
};

TEST_F(PanelHandlersProperty, EachHandlerLeavesOneStepOrNoneAndRoundTrips)
{
    using Run = std::function<void(PanelHandlersProperty&, const PanelApplyContext&, const Timeline&)>;
    // Each entry gets the fixture for its random arguments, the context to act on, and a snapshot
    // of the timeline. The bounds often go beyond sensible input on purpose, such as a negative
    // speed or a keyframe before frame 0.
    const std::pair<const char*, Run> handlers[] = {
        {"batch volume", [](auto& p, auto& c, auto&) { InspectorBatchHandlers::handleBatchVolume(c, p.real(0, 2)); }},
        {"batch grade",
         [](auto& p, auto& c, auto&) { InspectorBatchHandlers::handleBatchColorGrade(c, p.real(-1, 1), 1, 1); }},
        {"batch speed", [](auto& p, auto& c, auto&) { InspectorBatchHandlers::handleBatchSpeed(c, p.real(-1, 4)); }},
        {"add effect",
         [](auto& p, auto& c, auto&) {
             EffectPresetStore presets(c.store.defaults());
             EffectStackHandlers::applyEffect(c, presets, p.pick(0, 1) ? u"Wipe"_s : u"gaussian_blur"_s);
         }},
        {"reorder",
         [](auto& p, auto& c, auto&) {
             // Names one id twice and includes ids that no generated effect carries, so the order
             // list never matches the real one exactly.
             EffectStackHandlers::reorder(c, {u"dup"_s, u"e1_1"_s, u"dup"_s, u"x"_s, QString::number(p.pick(0, 9))});
         }},
        {"all off", [](auto&, auto& c, auto&) { EffectStackHandlers::setAllEnabled(c, false); }},
        {"broadcast safe", [](auto& p, auto& c, auto&) { EffectSwitchHandlers::broadcastSafe(c, p.pick(0, 1)); }},
        {"keyer", [](auto&, auto& c, auto&) { EffectSwitchHandlers::keyer(c, KeyerParams{}); }},
        {"ken burns",
         [](auto& p, auto& c, auto&) { EffectSwitchHandlers::kenBurns(c, p.real(0.5, 2), 1, 0, 0, 0, 0); }},
        {"keyframe",
         [](auto& p, auto& c, auto&) {
             KeyframeTransitionHandlers::toggleKeyframe(c, u"opacity"_s, p.pick(-50, 900));
         }},
        {"speed", [](auto& p, auto& c, auto&) { InspectorPropertyHandlers::speed(c, p.real(0, 3), p.pick(0, 1)); }},
        {"enhance",
         [](auto& p, auto& c, auto&) { InspectorPropertyHandlers::audioEnhance(c, p.real(0, 1), p.real(0, 1), true); }},
        {"paste",
         [](auto& p, auto& c, auto& t) {
             // The id may match no clip; the paste is then skipped and the run counts as one
             // without a step. The source points into the snapshot and not into the store, so it
             // stays valid while the store changes.
             const Clip* source = PanelApply::findClip(t, p.anyID(t));
             if (source)
                 PasteAttributesHandler::execute(c, ClipAttributesCopy::of(*source), PasteAttributeSelection{});
         }},
        {"role fader",
         [](auto& p, auto& c, auto&) {
             // Both fader moves go through one callbacks object and together may leave at most one
             // step, as in a single drag.
             RoleMixerCallbacks mixer;
             mixer.roleVolumeChanged(c, u"dialogue"_s, p.real(0, 2));
             mixer.roleVolumeChanged(c, u"dialogue"_s, p.real(0, 2));
         }},
        {"replace titles",
         [](auto& p, auto& c, auto&) { TitleFindReplaceHandlers::replace(c, u"HELLO"_s, u"bye"_s, p.pick(0, 1)); }},
        {"word cuts",
         [](auto& p, auto& c, auto& t) {
             QList<TranscriptWord> words;
             for (int i = 0; i < 5; ++i) {
                 TranscriptWord w;
                 w.startFrame = p.pick(0, t.durationFrames);
                 // The end can lie up to 5 frames before the start, so reversed and empty words
                 // are handed over too, as are words past the timeline's end.
                 w.endFrame = w.startFrame + p.pick(-5, 40);
                 words.append(w);
             }
             TranscriptCutCallbacks::commitSmartDialogueCuts(c, words);
         }},
    };
    // Keyed by the text of the name, not by its pointer.
    QHash<QByteArray, int> changedRuns;
    for (unsigned seed = 1; seed <= 12; ++seed) {
        rng.seed(seed);
        // Opened once per seed. The handlers then run one after another on the same timeline, so
        // each meets what the earlier ones left.
        open(randomTimeline(200));
        for (const auto& [name, run] : handlers) {
            const Timeline before = now();
            QSet<QString> selection;
            // Up to three draws, of which some may repeat or match no clip, so the selection can
            // be empty, smaller than drawn, or partly stale.
            for (qint64 n = pick(0, 3); n > 0; --n)
                selection.insert(anyID(before));
            store->setSelectedClipIDs(selection);
            // The baseline is taken after the selection was set, so the selection itself cannot be
            // mistaken for a change by the handler.
            const Timeline selected = now();
            const qsizetype stepsBefore = steps();
            // One run in five has no inspector clip. Together with an empty selection that leaves
            // the handler without a target.
            run(*this, context(pick(0, 4) ? anyID(before) : QString()), selected);
            const qsizetype added = steps() - stepsBefore;
            // More than one step would mean the user has to undo a single action several times.
            // This stops the test at once, as the later undo would compare against the wrong
            // state.
            ASSERT_LE(added, 1) << name << " seed " << seed;
            ASSERT_GE(added, 0) << name << " seed " << seed;
            if (added == 0) {
                EXPECT_EQ(now(), selected) << name << " seed " << seed << ": no step, no change";
                continue;
            }
            const Timeline after = now();
            // A step that changes nothing (a control's drag that came back where it
            // began is dropped when the drag closes; opening a transaction closes it).
            if (after == selected) {
                store->beginTransaction();
                store->rollbackTransaction();
                // Only an upper limit: a dropped drag leaves stepsBefore, while another step
                // without effect leaves one more.
                EXPECT_LE(steps(), stepsBefore + 1) << name << " seed " << seed;
                EXPECT_EQ(now(), selected) << name << " seed " << seed;
                continue;
            }
            // Reached only after a real change, so the final check cannot be met by runs that did
            // nothing.
            ++changedRuns[QByteArray(name)];
            // The arguments may have been NaN or infinite; whatever the handler did with them,
            // none may be stored in the timeline.
            EXPECT_FALSE(FiniteValues::firstNonFiniteValue(after)) << name << " seed " << seed;
            store->undo();
            EXPECT_EQ(now(), selected) << name << " seed " << seed << ": undo";
            // The redo also puts the change back for the next handler in the list.
            store->redo();
            EXPECT_EQ(now(), after) << name << " seed " << seed << ": redo";
        }
    }
    // Every handler changed some of the timelines, so the rounds above tried them.
    for (const auto& [name, run] : handlers)
        EXPECT_GT(changedRuns.value(QByteArray(name)), 0) << name;
}

} // namespace
} // namespace oryn::test
