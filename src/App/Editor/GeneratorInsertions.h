#pragma once

#include "Core/Models/Workspace/DeclaredResult.h"
#include "Media/Browser/SidebarSection.h"

#include <QObject>
#include <QString>

namespace oryn {

class EditorSession;

/// The sidebar's insert actions, each doing what its catalogue row declares
/// (`SidebarCatalog::insertResult`): a title, or a clip drawn by the generator the
/// item names, into the primary storyline at the playhead, pushing the storyline
/// clips from the playhead on to the right; an item that names a picture effect
/// (Film Grain) as an adjustment clip carrying it over the clips below; the
/// "Placeholder" item as an empty clip that says it is one; the named transition
/// on the cut nearest the playhead. An item nothing draws is refused with the
/// reason. Each is one undo step; without a timeline nothing happens.
///
/// Main thread only; the session must outlive the handlers.
class GeneratorInsertions : public QObject {
    Q_OBJECT
public:
    explicit GeneratorInsertions(EditorSession& session, QObject* parent = nullptr);

    /// The insert button of the item `name` of the Titles or Generators section.
    void insertItem(ORYNSidebarSection section, const QString& name);
    /// Sets the transition named `name` (one second, at least 30 frames) as the
    /// outgoing transition of the storyline clip whose end is nearest the
    /// playhead ("Insert Transition: " + name); gaps do not count as clips.
    void insertTransitionAtPlayhead(const QString& name);

private:
    void insertStorylineClip(const QString& name, const DeclaredResult& declared);
    void insertConnectedClip(const QString& name, const DeclaredResult& declared);

    EditorSession& m_session;
};

} // namespace oryn
