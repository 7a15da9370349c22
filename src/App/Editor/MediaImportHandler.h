#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace oryn {

class EditorSession;

/// The editor's media and interchange imports.
///
/// Media: the chosen files are probed off the GUI thread, as one job, and added to
/// the project's media pool in the order chosen (by reference; nothing is copied).
/// A file the probe cannot read is still added with fallback values, as the user
/// may relink or replace it later; a file that no longer exists, or is not a
/// regular file, is left out and named in the status banner. The first new asset
/// is selected in the browser, its caches start loading and a perception-graph
/// build is queued.
///
/// Interchange: an FCPXML or ORYNXML file is read and parsed off the GUI thread;
/// its new assets and its timeline (named after the file) join the project, and the
/// timeline becomes the current one. A file that cannot be read or parsed changes
/// nothing.
///
/// Neither import is an undo step: they add to the project without touching an
/// existing timeline.
///
/// Main thread only; the session must outlive the handler.
class MediaImportHandler : public QObject {
    Q_OBJECT
public:
    explicit MediaImportHandler(EditorSession& session, QObject* parent = nullptr);

    /// The "Import Media" action: panel, then importFiles().
    void importMedia();
    /// Imports the files (what the action does once files are chosen). Returns at
    /// once; `mediaImportFinished` follows.
    void importFiles(const QStringList& paths);

    /// The "Import ORYNXML" action: panel, then importInterchangeFile().
    void importFCPXML();
    void importInterchangeFile(const QString& path);

    /// The extensions the media panel offers, in its order.
    static const QStringList& mediaExtensions();

Q_SIGNALS:
    void mediaImportFinished();
    void interchangeImportFinished();

private:
    EditorSession& m_session;
};

} // namespace oryn
