#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace oryn {

class BrowserTemplateHandlers;
class ClipPropertySheetHandlers;
class EditorSession;
class EditorShellActions;
class GeneratorInsertions;
class MediaRelinkHandler;
class MulticamHandlers;
class PlayheadEditHandlers;
class PlayheadInsertions;
class PrecisionEditHandlers;
class ProjectSheetHandlers;
class ProxyGenerationHandler;
class ProxyGenerator;
class SceneCutHandlers;
class TimelineEditActions;
class TimelineFileActions;
struct EditorWiringContext;

/// Every handler of one editor session, made together, and the one place that
/// says how they reach the command slots and hidden keys. The window (or a test)
/// makes one per session and hands it to the wiring with configure().
///
/// Main thread only; the session must outlive it.
class EditorHandlers : public QObject {
    Q_OBJECT
public:
    /// `reveal` shows a written file in the platform's file viewer.
    explicit EditorHandlers(EditorSession& session, ProxyGenerator* proxies = nullptr,
                            std::function<void(const QString& path)> reveal = {}, QObject* parent = nullptr);
    ~EditorHandlers() override;

    EditorSession& session() const { return m_session; }
    EditorShellActions& shell() const { return *m_shell; }
    TimelineEditActions& timelineEdits() const { return *m_timelineEdits; }
    TimelineFileActions& files() const { return *m_files; }
    PlayheadEditHandlers& playhead() const { return *m_playhead; }
    PlayheadInsertions& insertions() const { return *m_insertions; }
    ProjectSheetHandlers& projectSheets() const { return *m_projectSheets; }
    ProxyGenerationHandler& proxies() const { return *m_proxies; }
    BrowserTemplateHandlers& browserTemplates() const { return *m_browserTemplates; }
    GeneratorInsertions& generators() const { return *m_generators; }
    PrecisionEditHandlers& precisionEdits() const { return *m_precisionEdits; }
    MediaRelinkHandler& relink() const { return *m_relink; }
    MulticamHandlers& multicam() const { return *m_multicam; }
    ClipPropertySheetHandlers& clipSheets() const { return *m_clipSheets; }
    SceneCutHandlers& sceneCuts() const { return *m_sceneCuts; }

    /// Puts the handler groups and the hidden keys' edit handlers into `context`
    /// (the panels' availability and the router stay the caller's).
    void configure(EditorWiringContext& context);

private:
    EditorSession& m_session;
    std::unique_ptr<EditorShellActions> m_shell;
    std::unique_ptr<TimelineEditActions> m_timelineEdits;
    std::unique_ptr<TimelineFileActions> m_files;
    std::unique_ptr<PlayheadEditHandlers> m_playhead;
    std::unique_ptr<PlayheadInsertions> m_insertions;
    std::unique_ptr<ProjectSheetHandlers> m_projectSheets;
    std::unique_ptr<ProxyGenerationHandler> m_proxies;
    std::unique_ptr<BrowserTemplateHandlers> m_browserTemplates;
    std::unique_ptr<GeneratorInsertions> m_generators;
    std::unique_ptr<PrecisionEditHandlers> m_precisionEdits;
    std::unique_ptr<MediaRelinkHandler> m_relink;
    std::unique_ptr<MulticamHandlers> m_multicam;
    std::unique_ptr<ClipPropertySheetHandlers> m_clipSheets;
    std::unique_ptr<SceneCutHandlers> m_sceneCuts;
};

} // namespace oryn
