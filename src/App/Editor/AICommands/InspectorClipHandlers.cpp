/*
 * Applies keyword, role and rating edits from the inspector to one clip and starts transcription.
 * infoOverrides() wraps the handlers as callbacks that look up the selected clip when they fire
 * and pass its id on. Role and rating edits go through the store's own setters and are followed by
 * a status message, whereas keywords are written into a copied timeline and executed as a snapshot
 * command.
 */
#include "App/Editor/AICommands/InspectorClipHandlers.h"

#include "App/Editor/AICommands/AICommandContinuations.h"
#include "App/Editor/AICommands/AICommandRouter.h"
#include "App/Editor/EditorSession.h"
#include "App/Editor/SessionReadouts.h"
#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Models/TextCase.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/Inspector/InfoInspectorInputs.h"
#include "Platform/Foundation/CountText.h"

#include <QPointer>

namespace oryn::InspectorClipHandlers {

void handleClipKeywordsChange(EditorSession& session, const QString& clipID, const QList<QString>& keywords)
{
    EditorStore& store = session.store();
    const std::optional<Timeline> before = store.currentTimeline();
    if (!before || clipID.isEmpty())
        return;
    // The command needs both states, so the edit is made on a copy and `before` stays as it was.
    Timeline after = *before;
    // A false result, as for an id that is not in the timeline, returns before execute(), so no
    // empty step is recorded.
    if (!mutateClip(after, clipID, [&](Clip& clip) {
            clip.editDetails().keywords = keywords.isEmpty() ? std::nullopt : std::optional(keywords);
        }))
        return;
    store.execute(std::make_shared<const TimelineSnapshotCommand>(
        keywords.isEmpty() ? QStringLiteral("Clear Keywords") : QStringLiteral("Update Keywords"), *before, after,
        false));
}

void handleClipRoleChange(EditorSession& session, const QString& clipID, const std::optional<QString>& role)
{
    EditorStore& store = session.store();
    if (!store.currentTimeline() || clipID.isEmpty())
        return;
    store.setClipsSemanticRole({clipID}, role);
    session.showStatus(role ? QStringLiteral("Assign Role: ") + TextCase::capitalizedWords(*role)
                            : QStringLiteral("Clear Role"),
                       WorkspaceActionTone::success);
}

void handleClipRatingChange(EditorSession& session, const QString& clipID, std::optional<qint64> rating)
{
    EditorStore& store = session.store();
    if (!store.currentTimeline() || clipID.isEmpty())
        return;
    store.setClipsRating({clipID}, rating);
    // No rating and any value below 1 are both announced as cleared; 3 is announced as a star
    // count. The store receives the value as given.
    session.showStatus(!rating || *rating < 1 ? QStringLiteral("Rating cleared.")
                                              : CountText::of(*rating, u"Star") + QStringLiteral(" rated."),
                       WorkspaceActionTone::success);
}

void handleTranscribe(EditorSession& session)
{
    // The panel flag is set before transcription is requested, so the panel is already open when
    // that call begins.
    session.updateWindowState([](EditorWindowState& w) { w.setFlag(QStringLiteral("showTranscriptPanel"), true); });
    AICommandRouter::of(session).continuations().transcribe();
}

InfoInspectorCallbacks infoOverrides(EditorSession& session)
{
    // Each callback holds its own copy of this guarded pointer, so one that fires after the
    // session is destroyed does nothing.
    QPointer<EditorSession> s(&session);
    InfoInspectorCallbacks c;
    c.onKeywordsChange = [s](const QList<QString>& keywords) {
        if (s)
            handleClipKeywordsChange(*s, SessionReadouts::selectedClipID(*s), keywords);
    };
    c.onRoleChange = [s](const std::optional<QString>& role) {
        if (s)
            handleClipRoleChange(*s, SessionReadouts::selectedClipID(*s), role);
    };
    c.onRatingChange = [s](std::optional<qint64> rating) {
        if (s)
            handleClipRatingChange(*s, SessionReadouts::selectedClipID(*s), rating);
    };
    c.onTranscribe = [s] {
        if (s)
            handleTranscribe(*s);
    };
    return c;
}

} // namespace oryn::InspectorClipHandlers
