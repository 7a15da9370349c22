#pragma once

#include "AI/Provider/AILearningConsentState.h"

#include <QByteArray>
#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>

#include <expected>

namespace oryn {

struct AILearningEvent;
class ActivityCenter;

/// The privacy settings' rules: the consent button, and the export of the
/// learning events as one JSON file. The file is a pretty-printed array, one
/// object per event (oldest first) with its keys sorted; "draftID" is left out
/// when the event has none; no events give "[]". Its save panel and messages call
/// it the activity log, as the user knows it.
namespace LearningEventExport {

/// The consent button for a stored consent text: "Revoke" (warning tint, stores
/// revoked) while agreed, "Grant" (primary tint, stores agreed) for anything else.
struct ConsentButton {
    QString label;
    QColor tint;
    AILearningConsentState next = AILearningConsentState::agreed;
};
ConsentButton consentButton(const QString& storedConsent);
/// The consent as the AI section shows it: the state's raw value with its first
/// letter upper case and the rest lower case ("Notasked" for nothing stored or any
/// text that is no state).
QString consentText(const QString& storedConsent);

/// The file's bytes; fails only when an event does not encode (a non-finite number).
std::expected<QByteArray, QString> encode(const QList<AILearningEvent>& events);

/// "oryn-activity-2026-03-08-101500.json" at `localTime`.
QString suggestedFileName(const QDateTime& localTime);

/// Writes `events` to `path` in one atomic step (a file already there is replaced
/// only when the new one is complete) and logs the outcome: "Activity log
/// exported" with "<n> events → <file name>" ("1 event" for one), or "Activity export failed" with
/// the reason. The reason on failure.
std::expected<void, QString> exportTo(const QString& path, const QList<AILearningEvent>& events,
                                      ActivityCenter& activity);

} // namespace LearningEventExport

} // namespace oryn
