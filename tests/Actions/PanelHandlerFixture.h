#pragma once

#include "Actions/Apply/PanelApply.h"
#include "Actions/Apply/PanelApplyContext.h"
#include "Actions/Apply/PanelClipDefaults.h"
#include "Core/Store/StoreFixtures.h"
#include "Core/Store/TimelineViewState.h"

#include <functional>

namespace oryn::test {

/// A bare store with one timeline, and a panel context that records the banner
/// and the panels closed.
class PanelHandlerTest : public StoreTest {
protected:
    void open(const Timeline& t, QList<MediaAsset> assets = {})
    {
        Project p = project({t});
        p.mediaAssets = std::move(assets);
        store = makeStore(p);
        // Free placement, so a test sees what the handler built; the magnetic mode's
        // packing is the solver's, tested with it.
        store->viewState().setEditMode(TimelineEditMode::position);
        statuses.clear();
        closed.clear();
    }
    PanelApplyContext context(const QString& selected = {})
    {
        return PanelApplyContext{*store, selected,
                                 [this](const QString& m, WorkspaceActionTone t) {
                                     statuses.append({m, t});
                                 },
                                 [this](const QString& flag) { closed.append(flag); }};
    }
    Timeline now() const { return *store->currentTimeline(); }
    QString lastStep() const { return store->undoStack().isEmpty() ? QString() : store->undoStack().last()->name(); }
    bool lastStepIsAI() const { return !store->undoStack().isEmpty() && store->undoStack().last()->isAIGenerated(); }
    qsizetype steps() const { return store->undoStack().size(); }

    /// The clip as the panel defaults make it with `fields` changed, compared with
    /// `actual` as a whole (the id is the actual's, a fresh UUID).
    static void expectPanelClip(const Clip& actual, const std::function<void(Clip&)>& fields)
    {
        Clip expected = PanelClipDefaults::make(NLEClipType::video, {}, 0, 0);
        fields(expected);
        expected.id = actual.id;
        // Effect ids are fresh UUIDs too.
        for (qsizetype i = 0; i < std::min(actual.details().effects.size(), expected.details().effects.size()); ++i)
            expected.editDetails().effects[i].id = actual.details().effects.at(i).id;
        EXPECT_EQ(actual.id.size(), 36);
        EXPECT_EQ(actual.id, actual.id.toUpper());
        EXPECT_TRUE(actual == expected) << "clip " << actual.name.toStdString() << " differs from the defaults";
        EXPECT_EQ(actual.details().effects, expected.details().effects);
        EXPECT_EQ(std::tie(actual.timelineStartFrame, actual.durationFrames, actual.sourceInFrame,
                           actual.sourceOutFrame, actual.layerIndex),
                  std::tie(expected.timelineStartFrame, expected.durationFrames, expected.sourceInFrame,
                           expected.sourceOutFrame, expected.layerIndex));
    }

    std::unique_ptr<EditorStore> store;
    QList<std::pair<QString, WorkspaceActionTone>> statuses;
    QStringList closed;
};

} // namespace oryn::test
