#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace oryn {

class EditorSession;
struct InfoInspectorCallbacks;

/// The window's own handling of the inspector's clip edits where it says more
/// than the store's edits do: the role and rating edits report in the status
/// banner, keywords are one step named "Update Keywords" or "Clear Keywords"
/// (clearing leaves none, not an empty list), and Transcribe opens the transcript
/// panel, transcribing only when the window has no words yet.
///
/// Every handler acts on the inspector's clip (the session's selected clip as it
/// is when the edit fires) and does nothing without a current timeline or a clip.
/// None of the steps is AI-marked. Main thread only.
namespace InspectorClipHandlers {

void handleClipKeywordsChange(EditorSession& session, const QString& clipID, const QList<QString>& keywords);
void handleClipRoleChange(EditorSession& session, const QString& clipID, const std::optional<QString>& role);
void handleClipRatingChange(EditorSession& session, const QString& clipID, std::optional<qint64> rating);
void handleTranscribe(EditorSession& session);

/// The Info tab's callbacks that the window replaces, bound to `session`.
InfoInspectorCallbacks infoOverrides(EditorSession& session);

} // namespace InspectorClipHandlers

} // namespace oryn
