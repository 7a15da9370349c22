#include "App/Editor/AICommands/AICommandBarModel.h"

#include "AI/Agent/KeywordRouter.h"
#include "AI/Controls/AIConsentGate.h"
#include "App/Editor/AICommands/AICommandRouter.h"
#include "App/Editor/AICommands/AICommandRow.h"
#include "App/Editor/AICommands/AIFreeTextTask.h"
#include "App/Editor/BackgroundProgress.h"
#include "App/Editor/EditorSession.h"
#include "App/Editor/EditorWindowState.h"
#include "App/Editor/WorkspaceStatusBanner.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/ShownText.h"

#include <QSet>

namespace oryn {

namespace {

QString quoted(const QString& command)
{
    return QChar(0x201C) + AIFreeTextTask::summaryName(command, command) + QChar(0x201D);
}

/// Whether `shown` (as the toast bounded it) is the agent's answer to a text that
/// none of its rules took.
bool isNoMatchRefusal(const AIEditResult& shown, const QString& command)
{
    if (shown.success)
        return false;
    const QString expected = KeywordRouter::noMatchMessage(command);
    if (shown.message == expected)
        return true;
    // A long text's refusal was cut short, ending in an ellipsis.
    return shown.message.size() == AICommandRouter::kMaxToastMessageLength && shown.message.endsWith(QChar(0x2026))
        && expected.startsWith(shown.message.chopped(1));
}

/// A result as one line: its name, then its message.
QString spoken(const AIEditResult& result)
{
    if (result.appliedCommandName.isEmpty())
        return result.message;
    if (result.message.isEmpty())
        return result.appliedCommandName;
    return result.appliedCommandName + QStringLiteral(": ") + result.message;
}

QString rowTitle(int row)
{
    for (const AICommandRow& r : AICommandRouter::rows())
        if (r.id == row)
            return QString::fromLatin1(r.title);
    return {};
}

} // namespace

/// What a command can change without saying so.
struct AICommandBarModel::Snapshot {
    quint64 stripRun = 0;
    bool questionShown = false;
    qint64 mutations = 0;
    qsizetype undoSteps = 0;
    qsizetype redoSteps = 0;
    QSet<QString> selection;
    qint64 playhead = 0;
    EditorWindowState window;

    bool sameDocument(const Snapshot& other) const
    {
        return mutations == other.mutations && undoSteps == other.undoSteps && redoSteps == other.redoSteps;
    }
    bool sameDocumentAndWindow(const Snapshot& other) const
    {
        return sameDocument(other) && selection == other.selection && playhead == other.playhead
            && window == other.window;
    }
};

AICommandBarModel::AICommandBarModel(AICommandRouter& router, QObject* parent)
    : QObject(parent)
    , m_router(router)
{
    EditorSession& session = router.session();
    connect(&router, &AICommandRouter::resultShown, this, [this](const AIEditResult& result) {
        if (m_capturing)
            m_capturedResult = result;
    });
    connect(&session.statusBanner(), &WorkspaceStatusBanner::statusChanged, this, [this] {
        if (m_capturing && m_router.session().workspaceStatus())
            m_capturedStatus = *m_router.session().workspaceStatus();
    });
    connect(&session.progress(), &BackgroundProgress::analysisChanged, this, &AICommandBarModel::onAnalysisChanged);
    connect(&router.consentGate(), &AIConsentGate::sheetShownChanged, this, &AICommandBarModel::onQuestionShown);
    // The command the question held, run once it was answered.
    connect(&router, &AICommandRouter::routed, this, [this](const QString& command, int row) {
        if (m_phase == Phase::waitingForAnswer && m_before && command == m_command)
            settle(row, *m_before);
    });
    connect(&router.freeTextTask(), &AIFreeTextTask::finished, this, [this](quint64 strip, const AIEditResult& result) {
        if (m_phase == Phase::running && m_row == AICommandRouter::kFreeTextRow && strip == m_strip)
            finishWith(result);
    });
}

AICommandBarModel::~AICommandBarModel() = default;

AICommandBarModel& AICommandBarModel::of(EditorSession& session)
{
    if (auto* bar = session.findChild<AICommandBarModel*>(QString(), Qt::FindDirectChildrenOnly))
        return *bar;
    return *new AICommandBarModel(AICommandRouter::of(session), &session);
}

void AICommandBarModel::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    Q_EMIT changed();
}

bool AICommandBarModel::canRun() const
{
    return !isBusy() && !m_text.trimmed().isEmpty();
}

int AICommandBarModel::run(const QString& text)
{
    if (isBusy())
        return AICommandRouter::kNoRow;
    setText(text);
    return run();
}

int AICommandBarModel::run()
{
    if (!canRun())
        return AICommandRouter::kNoRow;
    m_command = m_text.trimmed();
    m_result.reset();
    m_cancelled = false;
    m_strip = 0;
    m_before = std::make_unique<Snapshot>(snapshot());
    m_capturedResult.reset();
    m_capturedStatus.reset();
    m_capturing = true;
    const int row = m_router.handleAICommand(m_command);
    settle(row, *m_before);
    return row;
}

AICommandBarModel::Snapshot AICommandBarModel::snapshot() const
{
    const EditorSession& session = m_router.session();
    const EditorStore& store = session.store();
    return {session.progress().analysisRun(),
            m_router.consentGate().showAIConsentSheet(),
            store.mutationCount(),
            store.undoStack().size(),
            store.redoStack().size(),
            store.selectedClipIDs(),
            store.playheadFrame(),
            session.windowState()};
}

void AICommandBarModel::settle(int row, const Snapshot& before)
{
    m_row = row;
    const BackgroundProgress& progress = m_router.session().progress();
    if (row == AICommandRouter::kNoRow) {
        m_capturing = false;
        setPhase(Phase::unclaimed,
                 QStringLiteral("Nothing ran: %1 was not taken by any command.").arg(quoted(m_command)));
        return;
    }
    if (progress.analysisRunning() && progress.analysisRun() != before.stripRun) {
        // Long work took the strip: what it ends with comes later.
        m_capturing = false;
        m_strip = progress.analysisRun();
        // The strip's own label when it says more than the text itself.
        const QString label = progress.analysisLabel();
        setPhase(Phase::running,
                 label.isEmpty() || label == AIFreeTextTask::summaryName(m_command, m_command)
                     ? QStringLiteral("Working on %1\u2026").arg(quoted(m_command))
                     : label);
        return;
    }
    if (m_router.consentGate().showAIConsentSheet() && !before.questionShown) {
        // Keep watching: the answer runs the command.
        setPhase(Phase::waitingForAnswer,
                 QStringLiteral("Answer the AI learning question first: %1 runs after it.").arg(quoted(m_command)));
        return;
    }
    m_capturing = false;
    if (m_capturedResult) {
        finishWith(*std::exchange(m_capturedResult, std::nullopt));
        return;
    }
    if (m_capturedStatus) {
        finishWithStatus(*std::exchange(m_capturedStatus, std::nullopt));
        return;
    }
    if (!snapshot().sameDocumentAndWindow(before)) {
        const QString title = rowTitle(row);
        m_text.clear();
        setPhase(Phase::done, title.isEmpty() ? QStringLiteral("Done.") : QStringLiteral("Done: %1.").arg(title));
        return;
    }
    setPhase(Phase::failed, QStringLiteral("%1 changed nothing.").arg(quoted(m_command)));
}

void AICommandBarModel::finishWith(const AIEditResult& result)
{
    m_capturing = false;
    m_result = result;
    const QString said = spoken(result);
    if (m_cancelled) {
        if (result.success)
            setPhase(Phase::done, QStringLiteral("It finished before it could stop. ") + said);
        else if (m_before && snapshot().sameDocument(*m_before))
            setPhase(Phase::stopped, QStringLiteral("Stopped %1: nothing was changed.").arg(quoted(m_command)));
        else
            setPhase(Phase::stopped, QStringLiteral("Stopped %1. %2").arg(quoted(m_command), said));
        return;
    }
    if (isNoMatchRefusal(result, m_command)) {
        setPhase(Phase::unclaimed,
                 QStringLiteral("Nothing understood %1: no command or AI feature took it, so nothing was changed. "
                                "Try \u201Ctighten pacing\u201D, \u201Cnormalize loudness\u201D or \u201Cgo to "
                                "start\u201D.")
                     .arg(quoted(m_command)));
        return;
    }
    if (result.success)
        m_text.clear();
    setPhase(result.success ? Phase::done : Phase::failed, said);
}

void AICommandBarModel::finishWithStatus(const WorkspaceActionStatus& status)
{
    const bool failed = status.tone == WorkspaceActionTone::blocked || status.tone == WorkspaceActionTone::warning;
    if (!failed)
        m_text.clear();
    setPhase(failed ? Phase::failed : Phase::done, status.message);
}

void AICommandBarModel::setPhase(Phase phase, const QString& message)
{
    // The bar's line quotes what was typed and what a model or a command said: as data.
    const QString shown = ShownText::escaped(message, ShownText::kMessageBound);
    if (phase == m_phase && shown == m_message)
        return;
    m_phase = phase;
    m_message = shown;
    Q_EMIT changed();
}

double AICommandBarModel::progress() const
{
    const BackgroundProgress& progress = m_router.session().progress();
    return m_phase == Phase::running && progress.analysisRunning() && progress.analysisRun() == m_strip
        ? progress.analysisProgress()
        : 0.0;
}

bool AICommandBarModel::canCancel() const
{
    const BackgroundProgress& progress = m_router.session().progress();
    return m_phase == Phase::running && !m_cancelled && progress.analysisRunning() && progress.analysisRun() == m_strip;
}

void AICommandBarModel::cancel()
{
    if (!canCancel())
        return;
    m_cancelled = true;
    // The work watches its strip: ending it is its Stop.
    m_router.session().progress().endAnalysis(m_strip);
}

void AICommandBarModel::onAnalysisChanged()
{
    if (m_phase != Phase::running)
        return;
    const BackgroundProgress& progress = m_router.session().progress();
    if (progress.analysisRunning() && progress.analysisRun() == m_strip) {
        Q_EMIT changed(); // progress
        return;
    }
    // The strip's own end and its Stop look alike here: only the bar's Cancel
    // counts as stopping (the viewer's Stop says so on the status line).
    const bool stopped = m_cancelled;
    if (m_row == AICommandRouter::kFreeTextRow) {
        // The free-text task always ends with its own result, also when stopped.
        if (stopped)
            setPhase(Phase::running, QStringLiteral("Stopping %1\u2026").arg(quoted(m_command)));
        return;
    }
    // Other long work ends in a toast or a status line in the same turn as its
    // strip, or in nothing it says (a panel that opened, a Stop).
    m_capturing = true;
    m_capturedResult.reset();
    m_capturedStatus.reset();
    QMetaObject::invokeMethod(
        this,
        [this, stopped, strip = m_strip] {
            if (m_phase != Phase::running || m_strip != strip)
                return;
            m_capturing = false;
            if (m_capturedResult) {
                finishWith(*std::exchange(m_capturedResult, std::nullopt));
            } else if (m_capturedStatus) {
                finishWithStatus(*std::exchange(m_capturedStatus, std::nullopt));
            } else if (stopped) {
                setPhase(Phase::stopped, QStringLiteral("Stopped %1.").arg(quoted(m_command)));
            } else {
                m_text.clear();
                const QString title = rowTitle(m_row);
                setPhase(Phase::done,
                         title.isEmpty() ? QStringLiteral("Finished.") : QStringLiteral("Finished: %1.").arg(title));
            }
        },
        Qt::QueuedConnection);
}

void AICommandBarModel::onQuestionShown(bool shown)
{
    if (shown || m_phase != Phase::waitingForAnswer)
        return;
    // An answer runs the command at once (routed() settles it); a question closed
    // without one runs nothing.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_phase != Phase::waitingForAnswer)
                return;
            m_capturing = false;
            setPhase(Phase::stopped,
                     QStringLiteral("Not run: the AI learning question was closed without an answer. %1 runs when "
                                    "it is run again and answered.")
                         .arg(quoted(m_command)));
        },
        Qt::QueuedConnection);
}

} // namespace oryn
