#pragma once

#include "App/DiagnosticsBundle/DiagnosticsSnapshot.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <expected>
#include <functional>
#include <memory>
#include <optional>

class QProcess;

namespace oryn {

class ActivityCenter;

/// Why a diagnostics bundle was not made, with the text shown for it.
struct DiagnosticsBundleError {
    enum class Code { zipFailed, appSupportUnavailable, userCancelled, staging, cancelled };

    Code code = Code::staging;
    int exitStatus = 0;
    QString message;

    QString description() const;
    bool operator==(const DiagnosticsBundleError&) const = default;
};

/// A finished bundle: where it was written and how many files it holds.
struct DiagnosticsBundleResult {
    QString zipPath;
    int fileCount = 0;

    bool operator==(const DiagnosticsBundleResult&) const = default;
};

/// What a diagnostics bundle uses, each injectable for tests.
struct DiagnosticsBundleEnvironment {
    /// The staging area ("…/ORYN/diagnostics/staging"); empty means unavailable.
    QString stagingArea;
    QString zipProgram = QStringLiteral("/usr/bin/zip");
};

/// The diagnostics zip a user sends to support: six files staged from a
/// DiagnosticsSnapshot (system state, recent errors, perception summary, learning
/// events or a redaction line, the undo log's tail, the cloud queue) and zipped
/// by the system's zip tool. No media, no project file and no secret goes in.
///
/// Staging runs off the main thread; the zip tool is started with an argument
/// list (no shell) and awaited through its finished signal, so the interface
/// never waits. Each run stages into a folder of its own under the staging area
/// and removes only that folder. The archive is written under a temporary name
/// beside the destination and renamed over it only when complete, so a failed or
/// cancelled run leaves an earlier file at the destination as it was.
///
/// Main thread for start() and cancel(); finished() comes on the main thread.
class DiagnosticsBundle : public QObject {
    Q_OBJECT

public:
    explicit DiagnosticsBundle(DiagnosticsBundleEnvironment environment, QObject* parent = nullptr);
    ~DiagnosticsBundle() override;

    /// The staging area under the user's application-support folder; empty when there is none.
    static QString defaultStagingArea();
    /// "oryn-diagnostics-yyyy-MM-dd-HHmmss.zip" in local time.
    static QString defaultZipName(const QDateTime& localNow);

    /// Stages the six files for `snapshot` in a new folder of the staging area and
    /// returns it. Blocking; runs on any thread. A set `cancel` stops it between
    /// files and removes the folder. Run folders left untouched for a day by a
    /// run that crashed are removed first.
    static std::expected<QString, DiagnosticsBundleError>
    stage(const DiagnosticsSnapshot& snapshot, const QString& stagingArea, const std::atomic<bool>* cancel = nullptr);

    /// Asks where to save the archive, `defaultZipName` proposed (none: the user
    /// cancelled); the settings window passes a save dialog titled "Save ORYN
    /// Diagnostics".
    using DestinationChooser = std::function<std::optional<QString>(const QString& proposedName)>;

    /// Makes the bundle at `destination`; finished() reports the outcome.
    void start(DiagnosticsSnapshot snapshot, const QString& destination);
    /// Asks `choose` for the destination, then makes the bundle there; a cancelled
    /// choice finishes at once with "Save cancelled." and stages nothing.
    void startWithChooser(DiagnosticsSnapshot snapshot, const DestinationChooser& choose);
    /// Stops a run: the staging folder and any partial archive are removed and
    /// finished() reports "Cancelled". Nothing happens when no run is going.
    void cancel();
    bool isRunning() const { return m_running; }

    /// Writes a finished run to the activity log as the settings window reports it:
    /// "Diagnostics bundle saved" with the file count and the archive's name, or
    /// "Diagnostics bundle failed" with the reason; a run the user cancelled adds nothing.
    static void logOutcome(ActivityCenter& activity,
                           const std::expected<DiagnosticsBundleResult, DiagnosticsBundleError>& outcome);

Q_SIGNALS:
    void finished(const std::expected<oryn::DiagnosticsBundleResult, oryn::DiagnosticsBundleError>& outcome);

private:
    void zip(const QString& runFolder);
    void finish(std::expected<DiagnosticsBundleResult, DiagnosticsBundleError> outcome);

    DiagnosticsBundleEnvironment m_env;
    QString m_destination;
    QString m_partial;
    QString m_runFolder;
    bool m_running = false;
    std::shared_ptr<std::atomic<bool>> m_cancel;
    QProcess* m_process = nullptr;
};

} // namespace oryn
