/*
 * Sets up what the AI inspector tests share: open() puts a project into a new store and lays a new
 * tab model over it, and setGraph() then changes the analysis data of that store. The learning
 * modules, style library and event log are made once for each test and outlive repeated calls of
 * open(). Commands from the model end up in a plain list, and its timing hangs on a fake clock
 * that a test moves by hand.
 */
#pragma once

#include "AI/Inspector/AIInspectorTabModel.h"
#include "AI/Provider/AILearningConsentState.h"
#include "AI/Provider/AILearningEventLog.h"
#include "Core/CreatorStyle/LocalCreatorStyleLibrary.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/StoreFixtures.h"
#include "Platform/Foundation/FakeScheduler.h"

#include <memory>

namespace oryn::test {

/// A store, its AI tab model on a fake clock with its own learning modules, style
/// library and event log, and the commands the model sent.
class AIInspectorTabTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        learning = std::make_unique<LearningModuleStore>(m_defaults.get());
        styles = std::make_unique<LocalCreatorStyleLibrary>(m_defaults.get());
        const QString eventsFile = m_dir->filePath(QStringLiteral("events.jsonl"));
        events = std::make_unique<AILearningEventLog>([eventsFile] { return std::optional(eventsFile); },
                                                      [] { return AILearningConsentState::agreed; });
    }
    void TearDown() override
    {
        // The model holds a reference to the store, so it has to go first.
        model.reset();
        store.reset();
        StoreTest::TearDown();
    }

    AIInspectorTabModel& open(std::optional<Project> p)
    {
        // Drops the old model before its store is replaced, since it refers to that store.
        model.reset();
        store = makeStore(std::move(p));
        model = std::make_unique<AIInspectorTabModel>(
            *store, clock, [this](const QString& c) { sent.append(c); }, learning.get(), styles.get(), events.get());
        return *model;
    }
    AIInspectorTabModel& open(QList<Clip> storyline, QList<Clip> connectedClips = {}, double fps = 30)
    {
        Timeline t = timeline(QStringLiteral("T"), std::move(storyline), std::move(connectedClips));
        t.frameRate = fps;
        return open(project({t}));
    }
    void setGraph(std::optional<PerceptionGraph> graph) { store->analysis().setPerceptionGraph(std::move(graph)); }

    // With lists set, the transcript, shots and beats get one default element each; otherwise they
    // stay empty.
    static PerceptionGraph graphWith(double pacing, double audio, double color, double framing, bool lists)
    {
        PerceptionGraph g;
        g.quality.pacingScore = pacing;
        g.quality.audioScore = audio;
        g.quality.colorScore = color;
        g.quality.framingScore = framing;
        if (lists) {
            g.transcriptWords.append(TranscriptWord{});
            g.shots.append(PerceptionShot{});
            g.beats.append(PerceptionBeat{});
        }
        return g;
    }

    FakeScheduler clock;
    std::unique_ptr<LearningModuleStore> learning;
    std::unique_ptr<LocalCreatorStyleLibrary> styles;
    std::unique_ptr<AILearningEventLog> events;
    std::unique_ptr<EditorStore> store;
    std::unique_ptr<AIInspectorTabModel> model;
    // open() leaves this list alone, so a test that compares it exactly may have to clear it
    // first.
    QStringList sent;
};

} // namespace oryn::test
