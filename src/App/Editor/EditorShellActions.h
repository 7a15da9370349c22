#pragma once

#include <QObject>

#include <memory>

namespace oryn {

class CaptionImportHandler;
class EditorCommandCenter;
class EditorSession;
class ExportEntryHandler;
class MediaImportHandler;
class SaveFrameHandler;
class ShellEditHandlers;

/// The import, export-entry, still-frame and editing handlers of one editor
/// session, made together and bound to the command slots they serve. The window
/// (or a test) makes one per session; sheets and views read the handlers' state
/// through the accessors.
///
/// Main thread only; the session must outlive it.
class EditorShellActions : public QObject {
    Q_OBJECT
public:
    explicit EditorShellActions(EditorSession& session, QObject* parent = nullptr);
    ~EditorShellActions() override;

    MediaImportHandler& mediaImport() const { return *m_mediaImport; }
    CaptionImportHandler& captionImport() const { return *m_captionImport; }
    ExportEntryHandler& exportEntry() const { return *m_exportEntry; }
    SaveFrameHandler& saveFrame() const { return *m_saveFrame; }
    ShellEditHandlers& edits() const { return *m_edits; }

    /// Fills the slots of the commands declared with a handler on this group (the
    /// imports, export, copy and trim to selection). The actions hold this object
    /// weakly: once it is gone they do nothing.
    void bindSlots(EditorCommandCenter& commands);

private:
    std::unique_ptr<MediaImportHandler> m_mediaImport;
    std::unique_ptr<CaptionImportHandler> m_captionImport;
    std::unique_ptr<ExportEntryHandler> m_exportEntry;
    std::unique_ptr<SaveFrameHandler> m_saveFrame;
    std::unique_ptr<ShellEditHandlers> m_edits;
};

} // namespace oryn
