#pragma once

#include "App/Editor/WorkspaceActionStatus.h"

#include <QObject>
#include <QString>

#include <span>

namespace oryn {

class AICommandRouter;
class AITimelineAgent;
class EditorSession;
class EditorStore;
struct AICommandText;
struct AIEditResult;
struct InHouseWorkflowRow;

/// The in-house AI workflow of one editor window: sixty phrase tests on the
/// router's normalised text, tried in order, whose first match runs its action
/// and takes the command. The actions hand off to the in-house runs (readiness,
/// quick fix, next step, draft), edit the timeline directly (each edit one named
/// undo step, or none with a refusal in the status banner), start the two
/// background analyses, or send one intent to the window's timeline agent.
///
/// Two rows are tried earlier than their phrase order would put them, because a
/// command meant for them contains a phrase of an earlier row: the tape
/// restoration bundle ("tape restore denoise:70 …") comes before the audio
/// denoise row, and the name of a finishing style ("apply style cinematic")
/// before the creator-style row.
///
/// Installed on the typed-command router as its in-house hook (install()); one
/// per router, its child. Main thread only; background work hands its result
/// back through the event loop and never blocks the caller.
class InHouseWorkflowRouter : public QObject {
    Q_OBJECT
public:
    explicit InHouseWorkflowRouter(AICommandRouter& router);
    ~InHouseWorkflowRouter() override;

    /// Makes the router's in-house workflow (once) and sets its hook.
    static InHouseWorkflowRouter& install(AICommandRouter& router);
    /// The workflow installed on `router`, made when there is none.
    static InHouseWorkflowRouter& of(AICommandRouter& router);

    /// The rows in the order they are tried.
    static std::span<const InHouseWorkflowRow> rows();
    /// The id of the row that takes `normalized` (as the router normalises it), 0 for none.
    static int matchingRow(const QString& normalized, bool hasBeatMarkers);
    /// The row that takes `normalized`, nullptr for none.
    static const InHouseWorkflowRow* rowFor(const QString& normalized, bool hasBeatMarkers);

    /// The router's "__apply_draft__" token: applies the store's pending draft (nothing
    /// happens without one); always takes the text.
    static bool applyPendingDraftToken(AICommandRouter& router, const AICommandText& text);

    /// Runs the first matching row; false when none matched (nothing is shown then).
    bool handle(const QString& command, const QString& normalized);

    AICommandRouter& router() const { return m_router; }
    EditorSession& session() const;
    EditorStore& store() const;
    /// The window's one agent (the router's), bound to the session's store.
    AITimelineAgent& agent() const;

    void showStatus(const QString& message, WorkspaceActionTone tone) const;
    void showToast(const AIEditResult& result) const;

private:
    AICommandRouter& m_router;
};

} // namespace oryn
