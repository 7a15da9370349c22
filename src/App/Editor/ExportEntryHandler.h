#pragma once

#include "Core/Models/PersistedKeys.h"
#include "Export/ExportDestination.h"
#include "Export/ExportReadinessChecker.h"

#include <QList>
#include <QObject>
#include <QString>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

namespace oryn {

class EditorSession;
class JobWatcher;
template <typename T>
class PersistedValue;

/// The road from the Export command to a movie file: a readiness check shown in a
/// sheet, the choice of a destination and output name, the save panel, and the
/// render through `TimelineExporter` as a job with progress and cancel.
///
/// The sheets are views of this handler's state (the flags and fields below); each
/// change is announced by `changed()`. The render runs off the GUI thread; its
/// progress and end come back on the GUI thread. A cancelled or failed render
/// leaves no partial file at the destination (the exporter writes under a
/// temporary name and moves the file into place only when complete). A new export
/// while one runs cancels the running one first. A chosen file that the project
/// plays (or its proxy) is refused before anything starts, naming the clip, and a
/// running export goes on.
///
/// Main thread only; the session must outlive the handler.
class ExportEntryHandler : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kFilenameTemplateKey = PersistedKeys::kExportFilenameTemplate;
    /// The destination sheet's confirm hands over to the save panel this much later.
    static constexpr qint64 kConfirmDelayMs = 100;

    explicit ExportEntryHandler(EditorSession& session, QObject* parent = nullptr);
    ~ExportEntryHandler() override;

    /// Sends the texts the readiness fixes turn into AI commands ("close gaps",
    /// "generate captions", lower-cased labels). Without one those fixes report
    /// that they are not available.
    void setAICommandHandler(std::function<void(const QString&)> handler);

    // ---- the flow

    /// Export command: readiness check, then the readiness sheet.
    void beginShareExport();
    /// The readiness sheet's Continue.
    void continueFromReadiness();
    /// The readiness sheet's Cancel.
    void cancelReadiness();
    /// After the readiness sheet: opens the destination sheet.
    void triggerExportFlow();
    void handleExportReadinessFix(const QString& label);
    /// The destination sheet's confirm: closes it and, 0.1 s later, executeExport().
    void confirmDestination(const ExportDestination& destination, const std::optional<QString>& outputName);
    void cancelDestination();
    /// Save panel and render.
    void executeExport(const ExportDestination& destination, const std::optional<QString>& outputName);
    /// Stops the running render: it ends as cancelled and leaves no file. Progress
    /// the render reported before it stopped is no longer shown.
    void cancelExport();
    /// The progress sheet's Done: resets its fields (a running render goes on).
    void dismissProgress();
    /// The progress sheet's Cancel while rendering: stops the render, then closes
    /// the sheet (its end is reported in the status banner).
    void cancelAndDismissProgress();
    /// Shows the written movie in the desktop's file manager, only when the output
    /// is an existing local regular file; otherwise nothing.
    void revealOutput();
    /// Installs how a file is shown in the file manager (the window's); without one
    /// nothing is revealed.
    void setRevealHandler(std::function<void(const QString& path)> reveal);
    /// The H.264/HEVC speed preset of the exports started from now on ("ultrafast"
    /// … "slow"); empty keeps the export's own.
    void setEncoderSpeedPreset(const QString& preset) { m_speedPreset = preset; }
    /// The encoder threads of the exports started from now on; 0 (the usual) lets
    /// the encoder choose from the machine's cores.
    void setEncoderThreads(int threads) { m_encoderThreads = std::max(threads, 0); }

    // ---- what the sheets show

    bool showExportReadiness() const { return m_showExportReadiness; }
    const QList<ExportReadinessChecker::Issue>& exportReadinessIssues() const { return m_readinessIssues; }
    bool showExportDestinationPicker() const { return m_showDestinationPicker; }
    const std::optional<ExportDestination>& selectedExportDestination() const { return m_selectedDestination; }
    void setSelectedExportDestination(std::optional<ExportDestination> destination);
    bool showExportProgress() const { return m_showProgress; }
    double exportProgress() const { return m_progress; }
    const std::optional<QString>& exportOutputURL() const { return m_outputPath; }
    const std::optional<QString>& exportError() const { return m_error; }
    bool exportDone() const { return m_done; }
    bool isExporting() const;
    /// The destination sheet's output-name template (default "[Project]_[Resolution]").
    QString filenameTemplate() const;

Q_SIGNALS:
    void changed();
    /// A render ended: written, failed or cancelled.
    void exportFinished();

private:
    bool hasExportableClips() const;

    EditorSession& m_session;
    /// The folder the last export was saved in, where the next save panel opens.
    std::unique_ptr<PersistedValue<QString>> m_lastFolder;
    std::function<void(const QString&)> m_aiCommand;
    std::function<void(const QString&)> m_reveal;
    QString m_speedPreset;
    int m_encoderThreads = 0;

    bool m_showExportReadiness = false;
    QList<ExportReadinessChecker::Issue> m_readinessIssues;
    bool m_showDestinationPicker = false;
    std::optional<ExportDestination> m_selectedDestination;
    /// Set once the user picked a destination; before, each export opens on the closest one.
    bool m_destinationChosen = false;
    bool m_showProgress = false;
    double m_progress = 0;
    std::optional<QString> m_outputPath;
    std::optional<QString> m_error;
    bool m_done = false;

    struct Render;
    /// Appends the finished export's `exportCompleted` learning event.
    void logLearningEvent(const Render& render);
    /// The file the movie goes to, asked for in a save panel; none when it is dismissed.
    std::optional<QString> chooseMovieFile(const ExportDestination& destination,
                                           const std::optional<QString>& outputName);
    /// Follows the render's progress and its end into the sheet's fields.
    void watchRender(const std::shared_ptr<Render>& state);
    std::shared_ptr<Render> m_render;
};

} // namespace oryn
