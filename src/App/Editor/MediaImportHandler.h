#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <expected>
#include <memory>

namespace oryn {

class EditorSession;
namespace TimelineXMLImporter {
struct ImportResult;
}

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
/// nothing. The reading is a job of the session, like Import Captions: the
/// analysis strip shows it with how far the parser got, and the strip's Stop ends
/// it with nothing added (the status says so); a new import replaces one still
/// reading.
///
/// Neither import is an undo step: they add to the project without touching an
/// existing timeline.
///
/// Main thread only; the session must outlive the handler.
class MediaImportHandler : public QObject {
    Q_OBJECT
public:
    explicit MediaImportHandler(EditorSession& session, QObject* parent = nullptr);
    ~MediaImportHandler() override;

    /// The "Import Media" action: panel, then importFiles().
    void importMedia();
    /// Imports the files (what the action does once files are chosen). Returns at
    /// once; `mediaImportFinished` follows.
    void importFiles(const QStringList& paths);

    /// The "Import ORYNXML" action: panel, then importInterchangeFile().
    void importFCPXML();
    void importInterchangeFile(const QString& path);
    /// What the analysis strip shows while an interchange file is read.
    static QString interchangeReadingLabel();
    /// The status after the strip's Stop ended an interchange import.
    static QString interchangeStoppedText();
    /// An interchange file is being read.
    bool isReadingInterchange() const;

    /// The extensions the media panel offers, in its order.
    static const QStringList& mediaExtensions();

Q_SIGNALS:
    void mediaImportFinished();
    void interchangeImportFinished();

private:
    struct InterchangeReading;

    void applyInterchange(const QString& path, const std::expected<TimelineXMLImporter::ImportResult, QString>& result);

    EditorSession& m_session;
    std::unique_ptr<InterchangeReading> m_interchange;
};

} // namespace oryn
