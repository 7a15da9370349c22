#pragma once

#include "Core/Models/Media/AssetRangeRating.h"

#include <QObject>
#include <QString>

#include <optional>

namespace oryn {

class EditorCommandCenter;
class EditorSession;
struct ORYNBrowserTemplate;

/// The media browser's edits on the open project: a template tile (or a template
/// dropped on the timeline) adds a title or placeholder clip at the playhead, or,
/// for a generator named like a transition, puts that transition on the storyline
/// clip ending nearest the playhead; the rating control and the keyword entry
/// write an asset's rating and keywords.
///
/// Template additions are one undo step each. Ratings and keywords are project
/// data outside the timeline: they are not undo steps, but they count as document
/// changes, so the project is saved with them.
///
/// Main thread only; the session must outlive the handlers.
class BrowserTemplateHandlers : public QObject {
    Q_OBJECT
public:
    explicit BrowserTemplateHandlers(EditorSession& session, QObject* parent = nullptr);

    /// True for the 32 generator names that are applied as transitions (exact match).
    static bool isTransitionTemplateName(const QString& name);
    /// The drawn transition id a transition template puts on the clip; none for a
    /// name the picture path draws no transition for (the template is refused).
    static std::optional<QString> drawnTransitionOf(const QString& name);

    /// Adds the template at the playhead (creating a project and timeline when
    /// there is none), or applies it as a transition.
    void addTemplateToTimeline(const ORYNBrowserTemplate& browserTemplate);
    /// Sets the asset's rating and keeps the window's favourites in step; an
    /// unknown id does nothing.
    void handleAssetRatingChange(const QString& assetID, AssetRangeRating rating);
    /// Appends a keyword (spaces and tabs trimmed) unless it is empty or the asset
    /// has it already (case matters).
    void handleAssetKeywordAdd(const QString& assetID, const QString& keyword);

private:
    void applyTransitionTemplate(const QString& name);

    EditorSession& m_session;
};

} // namespace oryn
