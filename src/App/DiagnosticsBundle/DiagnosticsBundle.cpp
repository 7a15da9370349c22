#include "App/DiagnosticsBundle/DiagnosticsBundle.h"

#include "AI/Provider/AILearningEventLog.h"
#include "App/HubFeatures/HubLogging.h"
#include "Core/Activity/ActivityCenter.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Core/Services/AppPerformancePreferences.h"
#include "Core/Store/AccountStore.h"
#include "Core/Store/CloudRenderQueue.h"
#include "Core/Store/CrashSafeUndoLog.h"
#include "Core/Style/PerformanceHUD.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/DirectWork.h"
#include "Platform/Foundation/ReplaceFile.h"
#include "Platform/Foundation/StandardLocations.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QProcess>
#include <QSysInfo>
#include <QUuid>

#include <unistd.h>

namespace oryn {

namespace {

using Error = DiagnosticsBundleError;

/// This process's resident memory in MiB, read from the kernel.
double residentMemoryMB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    if (fields.size() < 2)
        return 0;
    bool ok = false;
    const qint64 pages = fields.at(1).toLongLong(&ok);
    return ok ? double(pages) * double(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

} // namespace

QString DiagnosticsBundleError::description() const
{
    switch (code) {
    case Code::zipFailed: return QStringLiteral("Zip failed (exit %1): %2").arg(exitStatus).arg(message);
    case Code::appSupportUnavailable: return QStringLiteral("Application Support directory is unavailable.");
    case Code::userCancelled: return QStringLiteral("Save cancelled.");
    case Code::cancelled: return QStringLiteral("Cancelled");
    case Code::staging: return message;
    }
    return message;
}

DiagnosticsSnapshot DiagnosticsSnapshot::current(std::optional<PerceptionGraph> graph, const AccountStore* store)
{
    DiagnosticsSnapshot s;
    UserDefaults& defaults = UserDefaults::shared();
    s.generatedAt = QDateTime::currentDateTimeUtc();
    s.osVersion = QSysInfo::prettyProductName() + QStringLiteral(" (") + QSysInfo::kernelType() + u' '
        + QSysInfo::kernelVersion() + u')';
    s.performanceMode = AppPerformancePreferences::loadMode(defaults);
    s.activeLearningModule =
        defaults.stringValue(QString::fromLatin1(LearningModuleStore::kActiveKeyDefaultsKey)).value_or(QString());
    s.memoryMB = residentMemoryMB();
    s.fps = PerformanceHUD::shared().fps();
    // Only the role and the state: the session's tokens never enter the bundle.
    const AccountStore& account = store ? *store : AccountStore::shared();
    s.isAdmin = account.isAdmin();
    s.syncState = account.session().syncState;
    s.activity = ActivityCenter::shared().entries();
    s.graph = std::move(graph);
    s.consent = AILearningConsentStore::load(defaults);
    if (s.consent == AILearningConsentState::agreed)
        s.learningEvents = AILearningEventLog::shared().recent(200);
    s.undoLog = CrashSafeUndoLog::recent(100);
    s.cloudJobs = CloudRenderQueue::shared().jobs();
    return s;
}

DiagnosticsBundle::DiagnosticsBundle(DiagnosticsBundleEnvironment environment, QObject* parent)
    : QObject(parent)
    , m_env(std::move(environment))
{
}

DiagnosticsBundle::~DiagnosticsBundle()
{
    if (m_running)
        cancel();
}

QString DiagnosticsBundle::defaultStagingArea()
{
    auto support = StandardLocations::applicationSupport(u"diagnostics");
    return support ? QDir(*support).filePath(QStringLiteral("staging")) : QString();
}

QString DiagnosticsBundle::defaultZipName(const QDateTime& localNow)
{
    return QStringLiteral("oryn-diagnostics-") + localNow.toString(QStringLiteral("yyyy-MM-dd-HHmmss"))
        + QStringLiteral(".zip");
}

void DiagnosticsBundle::start(DiagnosticsSnapshot snapshot, const QString& destination)
{
    if (m_running)
        return;
    m_running = true;
    m_destination = QFileInfo(destination).absoluteFilePath();
    m_cancel = std::make_shared<std::atomic<bool>>(false);
    auto cancelFlag = m_cancel;
    const QString area = m_env.stagingArea;
    auto* watcher = new QFutureWatcher<std::expected<QString, Error>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, cancelFlag] {
        watcher->deleteLater();
        auto staged = watcher->result();
        if (cancelFlag != m_cancel) {
            // Cancelled and reported already: only the folder is left to clear.
            if (staged)
                QDir(*staged).removeRecursively();
            return;
        }
        if (staged && cancelFlag->load()) {
            QDir(*staged).removeRecursively();
            staged = std::unexpected(Error{Error::Code::cancelled, 0, {}});
        }
        if (!staged) {
            finish(std::unexpected(staged.error()));
            return;
        }
        zip(*staged);
    });
    watcher->setFuture(DirectWork::run(DirectWork::longWork(), [snapshot = std::move(snapshot), area, cancelFlag] {
        return stage(snapshot, area, cancelFlag.get());
    }));
}

void DiagnosticsBundle::startWithChooser(DiagnosticsSnapshot snapshot, const DestinationChooser& choose)
{
    if (m_running)
        return;
    const std::optional<QString> destination =
        choose ? choose(defaultZipName(snapshot.generatedAt.toLocalTime())) : std::nullopt;
    if (!destination || destination->isEmpty()) {
        Q_EMIT finished(std::unexpected(Error{Error::Code::userCancelled, 0, {}}));
        return;
    }
    start(std::move(snapshot), *destination);
}

void DiagnosticsBundle::zip(const QString& runFolder)
{
    m_runFolder = runFolder;
    const QFileInfo target(m_destination);
    // Beside the destination, so the finished archive replaces it in one rename;
    // a fresh name, because the tool would add to an archive that exists.
    m_partial = target.dir().filePath(QStringLiteral(".") + target.completeBaseName() + QStringLiteral(".partial-")
                                      + QUuid::createUuid().toString(QUuid::Id128).left(12) + QStringLiteral(".zip"));
    m_process = new QProcess(this);
    m_process->setWorkingDirectory(QFileInfo(runFolder).absolutePath());
    m_process->setProgram(m_env.zipProgram);
    m_process->setArguments({QStringLiteral("-r"), QStringLiteral("-q"), m_partial, QFileInfo(runFolder).fileName()});
    QProcess* process = m_process;
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart || process != m_process)
            return;
        finish(std::unexpected(Error{Error::Code::staging, 0, process->errorString()}));
    });
    connect(process, &QProcess::finished, this, [this, process](int exitCode, QProcess::ExitStatus status) {
        if (process != m_process)
            return;
        if (status != QProcess::NormalExit || exitCode != 0) {
            QString message = QString::fromUtf8(process->readAllStandardError()).trimmed();
            if (message.isEmpty())
                message = QStringLiteral("unknown error");
            finish(std::unexpected(
                Error{Error::Code::zipFailed, status == QProcess::NormalExit ? exitCode : -1, message}));
            return;
        }
        const int files = int(QDir(m_runFolder).entryList(QDir::Files | QDir::NoDotAndDotDot).size());
        if (auto moved = replaceFile(m_partial, m_destination); !moved) {
            finish(std::unexpected(Error{Error::Code::staging, 0, moved.error().message()}));
            return;
        }
        m_partial.clear();
        finish(DiagnosticsBundleResult{m_destination, files});
    });
    m_process->start();
}

void DiagnosticsBundle::logOutcome(ActivityCenter& activity,
                                   const std::expected<DiagnosticsBundleResult, DiagnosticsBundleError>& outcome)
{
    if (outcome) {
        activity.log(ActivityEntry::Kind::export_, QStringLiteral("Diagnostics bundle saved"),
                     CountText::of(outcome->fileCount, u"file") + QStringLiteral(" → ")
                         + QFileInfo(outcome->zipPath).fileName());
        return;
    }
    const auto code = outcome.error().code;
    if (code == DiagnosticsBundleError::Code::userCancelled || code == DiagnosticsBundleError::Code::cancelled)
        return;
    activity.log(ActivityEntry::Kind::error, QStringLiteral("Diagnostics bundle failed"),
                 outcome.error().description());
}

void DiagnosticsBundle::cancel()
{
    if (!m_running)
        return;
    if (m_cancel)
        m_cancel->store(true);
    finish(std::unexpected(Error{Error::Code::cancelled, 0, {}}));
}

void DiagnosticsBundle::finish(std::expected<DiagnosticsBundleResult, DiagnosticsBundleError> outcome)
{
    if (!m_running)
        return;
    m_running = false;
    m_cancel.reset();
    if (m_process) {
        QProcess* process = std::exchange(m_process, nullptr);
        process->disconnect(this);
        if (process->state() != QProcess::NotRunning)
            process->kill();
        process->deleteLater();
    }
    if (!m_partial.isEmpty())
        QFile::remove(std::exchange(m_partial, QString()));
    if (!m_runFolder.isEmpty())
        QDir(std::exchange(m_runFolder, QString())).removeRecursively();
    if (!outcome)
        qCWarning(lcHubFeatures).noquote() << "Diagnostics bundle failed:" << outcome.error().description();
    Q_EMIT finished(outcome);
}

} // namespace oryn
