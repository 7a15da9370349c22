#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace oryn {

class AdvancedExportStore;
class EditorStore;
class JobRegistry;
class JobWatcher;

/// Renders the editor's current timeline with an advanced export's settings: the
/// settings store shows the run (exporting, progress) and `finished` says how it
/// ended. The render runs as a job off the GUI thread; cancelling it, or the run
/// going away, leaves no file. Main thread only; the stores and the registry
/// must outlive the run.
class AdvancedExportRun : public QObject {
    Q_OBJECT
public:
    AdvancedExportRun(const EditorStore& store, JobRegistry& jobs, AdvancedExportStore& settings,
                      QObject* parent = nullptr);
    ~AdvancedExportRun() override;

    /// The file name the save panel proposes: the typed name, else the project's,
    /// made safe, with the container's extension.
    static QString suggestedFileName(const QString& typed, const QString& projectName,
                                     const AdvancedExportStore& settings);

    /// Starts rendering into `outputPath`; the reason when nothing started (no
    /// timeline, nothing between the marks, a pair the container cannot hold, an
    /// output the project plays).
    std::optional<QString> start(const QString& outputPath);
    /// Stops a running render: it ends as cancelled, leaving no file.
    void cancel();
    bool isRunning() const;
    /// What the last start had to change to make the settings encodable (a rate
    /// outside the encoder's range, a sample rate it does not take…), one sentence each.
    const QStringList& notices() const { return m_notices; }

Q_SIGNALS:
    /// The render ended: written (`ok`), failed or cancelled, with the text to show.
    void finished(bool ok, const QString& message);

private:
    const EditorStore& m_store;
    JobRegistry& m_jobs;
    AdvancedExportStore& m_settings;
    QStringList m_notices;
    struct Render;
    std::shared_ptr<Render> m_render;
};

} // namespace oryn
