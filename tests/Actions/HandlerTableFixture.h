#pragma once

#include "Actions/Apply/PanelApply.h"
#include "Actions/Apply/PanelApplyContext.h"
#include "Core/Models/Workspace/WorkspaceActionTone.h"
#include "Core/Store/StoreFixtures.h"

#include <QStringList>

namespace oryn::test {

/// A store over one timeline, a banner that records what it is told and a panel
/// host that records which flags were closed: what every apply handler needs.
class HandlerTableTest : public StoreTest {
public:
    struct Status {
        QString message;
        WorkspaceActionTone tone = WorkspaceActionTone::success;
        bool operator==(const Status&) const = default;
    };

    void open(const Timeline& timeline) { store = makeStore(project({timeline})); }
    void openNothing() { store = makeStore(std::nullopt); }

    PanelApplyContext context(const QString& selected = {})
    {
        return PanelApplyContext{*store, selected,
                                 [this](const QString& m, WorkspaceActionTone t) {
                                     statuses.append({m, t});
                                 },
                                 [this](const QString& flag) { closed.append(flag); }};
    }

    Timeline now() const { return *store->currentTimeline(); }
    /// A copy of the clip as the store holds it now.
    Clip clipNow(const QString& id) const
    {
        const Timeline t = now();
        const Clip* found = PanelApply::findClip(t, id);
        return found ? *found : Clip();
    }
    qsizetype steps() const { return store->undoStack().size(); }
    QString lastStep() const { return store->undoStack().isEmpty() ? QString() : store->undoStack().last()->name(); }
    bool lastStepIsAI() const { return !store->undoStack().isEmpty() && store->undoStack().last()->isAIGenerated(); }
    std::optional<Status> lastStatus() const
    {
        return statuses.isEmpty() ? std::nullopt : std::optional<Status>(statuses.last());
    }

    /// Undo gives back `before` exactly and redo gives back what the edit made.
    void expectRoundTrip(const Timeline& before, const char* label)
    {
        const Timeline after = now();
        store->undo();
        EXPECT_EQ(now(), before) << label << ": undo";
        store->redo();
        EXPECT_EQ(now(), after) << label << ": redo";
    }

    std::unique_ptr<EditorStore> store;
    QList<Status> statuses;
    QStringList closed;
};

} // namespace oryn::test
