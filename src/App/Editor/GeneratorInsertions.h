#pragma once

#include "Core/Models/Timeline/NLEClipType.h"

#include <QObject>
#include <QString>

namespace oryn {

class EditorSession;

/// The sidebar's insert actions: a title or generator clip at the playhead,
/// pushing the storyline clips from the playhead on to the right, and a named
/// transition on the cut nearest the playhead. Each is one undo step; without a
/// timeline both do nothing.
///
/// Main thread only; the session must outlive the handlers.
class GeneratorInsertions : public QObject {
    Q_OBJECT
public:
    explicit GeneratorInsertions(EditorSession& session, QObject* parent = nullptr);

    /// Inserts a five-second (at least 30 frames) clip of `type` named `name` into
    /// the primary storyline at the playhead ("Insert " + name) and selects it.
    void insertGeneratorClip(const QString& name, NLEClipType type);
    /// Sets the transition named `name` (one second, at least 30 frames) as the
    /// outgoing transition of the storyline clip whose end is nearest the
    /// playhead ("Insert Transition: " + name); gaps do not count as clips.
    void insertTransitionAtPlayhead(const QString& name);

private:
    EditorSession& m_session;
};

} // namespace oryn
