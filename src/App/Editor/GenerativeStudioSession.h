#pragma once

#include <QObject>

#include <memory>

namespace oryn {

class EditorSession;
class GenerativeAudioPreview;
class GenerativeStudioStore;

/// The editor window's one generative studio: its store and audio preview, made
/// on first use and kept for the session, so results survive while the studio
/// panel is hidden and built anew. Finished sound is fetched into the saved
/// package's "media/generated" folder (an unsaved project keeps it in the
/// application's "Generated Media" folder) and joins the project's media.
class GenerativeStudioSession : public QObject {
    Q_OBJECT
public:
    /// The session's studio, a child of the session made when first asked for.
    static GenerativeStudioSession& of(EditorSession& session);
    ~GenerativeStudioSession() override;

    GenerativeStudioStore& store() const { return *m_store; }
    GenerativeAudioPreview& preview() const { return *m_preview; }
    /// Where generated files go now.
    QString generatedMediaFolder() const;

private:
    explicit GenerativeStudioSession(EditorSession& session);

    EditorSession& m_session;
    std::unique_ptr<GenerativeStudioStore> m_store;
    std::unique_ptr<GenerativeAudioPreview> m_preview;
};

} // namespace oryn
