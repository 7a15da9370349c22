#pragma once

#include <QObject>
#include <QString>

namespace oryn {

class EditorSession;

/// "Save Current Frame": asks where to save a still of the playhead position and
/// writes it off the GUI thread: the selected clip's media at the playhead's time,
/// or a black card with the timecode when there is no picture to take. The status
/// banner says "Frame saved: " and the file's name, or "Save failed" (a full disk,
/// say), in which case nothing is left at the destination.
///
/// Main thread only; the session must outlive the handler.
class SaveFrameHandler : public QObject {
    Q_OBJECT
public:
    explicit SaveFrameHandler(EditorSession& session, QObject* parent = nullptr);

    void handleSaveCurrentFrame();
    /// The name the save panel proposes: the project's name (made safe for a file
    /// name), "_", and the playhead's timecode with "-" for ":".
    QString suggestedName() const;

Q_SIGNALS:
    /// A save ended; `written` is false when neither the still nor the card could be written.
    void frameSaveFinished(bool written);

private:
    EditorSession& m_session;
};

} // namespace oryn
