#pragma once

#include "Core/Engine/Captions/CaptionFileFormats.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

namespace oryn {

class EditorCommandCenter;
class EditorSession;

/// The editor's exports of timeline data to small text files: captions (SRT or
/// WebVTT, from the transcript), an EDL, and the markers as CSV. Each asks for a
/// place through the session's save panel, writes the file in one atomic step (a
/// failed write leaves no partial file and keeps an old one) and reports in the
/// status banner. None of them changes the document. (Caption import lives in
/// CaptionImportHandler.)
///
/// Main thread only; the session must outlive the actions.
class TimelineFileActions : public QObject {
    Q_OBJECT
public:
    /// `reveal` shows a written file in the platform's file viewer; without one
    /// nothing is revealed.
    explicit TimelineFileActions(EditorSession& session, std::function<void(const QString& path)> reveal = {},
                                 QObject* parent = nullptr);

    /// The transcript's captions as a file of the format of `kind`.
    void exportCaptionFile(CaptionFileKind kind);
    void exportTimelineAsEDL();
    void exportMarkersAsCSV();
    /// Shows the media file of a clip's asset in the platform's file viewer (the
    /// clip menu's "Reveal in Finder"). Only a local file that is there is shown.
    void revealClipSource(const QString& clipID);

    /// Fills the slots of the commands declared with a handler on this group (the
    /// caption, EDL and marker exports). The actions hold this object weakly.
    void bindSlots(EditorCommandCenter& commands);
    static QStringList boundSlotNames();

private:
    /// The open project's name, else "Project".
    QString storeProjectName() const;
    /// Whether `path` is a file the project plays; then says so, naming the clip.
    bool refusesTarget(const QString& path) const;

    EditorSession& m_session;
    std::function<void(const QString&)> m_reveal;
};

} // namespace oryn
