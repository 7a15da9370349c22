#include "Core/Store/ProjectWriteGate.h"

#include "Core/Store/EditorStore.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <mutex>

namespace oryn {

namespace {

constexpr std::array kPaths = {
#define ORYN_WRITE_PATH_VALUE(name, what) ProjectWritePath::name,
    ORYN_PROJECT_WRITE_PATHS(ORYN_WRITE_PATH_VALUE)
#undef ORYN_WRITE_PATH_VALUE
};

constexpr std::array kNames = {
#define ORYN_WRITE_PATH_NAME(name, what) #name,
    ORYN_PROJECT_WRITE_PATHS(ORYN_WRITE_PATH_NAME)
#undef ORYN_WRITE_PATH_NAME
};

constexpr std::array kDescriptions = {
#define ORYN_WRITE_PATH_WHAT(name, what) what,
    ORYN_PROJECT_WRITE_PATHS(ORYN_WRITE_PATH_WHAT)
#undef ORYN_WRITE_PATH_WHAT
};

QString comparablePath(const QString& path)
{
    return path.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

struct ProjectWriteGate::State {
    QString packagePath;
    QString projectID;
    std::optional<QString> readOnly;
    std::array<int, kPaths.size()> refused{};
    std::function<std::optional<QString>()> lockCheck;
    /// The gate the state is of (valid while the state is among the live gates).
    ProjectWriteGate* gate = nullptr;
};

namespace {

// Every live gate, for the writers that ask by package or project; guards the
// states' fields too, as workers ask while the main thread opens sessions.
std::mutex& gatesMutex()
{
    static std::mutex mutex;
    return mutex;
}

QList<std::shared_ptr<ProjectWriteGate::State>>& liveGates()
{
    static QList<std::shared_ptr<ProjectWriteGate::State>> gates;
    return gates;
}

/// Whether the state's session still writes: asks its lock first, and turns it
/// read-only when the lock is gone (the gate is told on its own thread, later).
bool writes(ProjectWriteGate::State& state)
{
    if (state.readOnly)
        return false;
    if (!state.lockCheck)
        return true;
    const auto lost = state.lockCheck();
    if (!lost)
        return true;
    state.lockCheck = {};
    state.readOnly = QStringLiteral("This window no longer holds the project's lock: %1. It is open here read-only "
                                    "from now on.")
                         .arg(*lost);
    QMetaObject::invokeMethod(
        state.gate, [gate = state.gate, why = *lost] { Q_EMIT gate->lockLost(why); }, Qt::QueuedConnection);
    return false;
}

std::optional<QString> refusalLocked(ProjectWriteGate::State& state, ProjectWritePath path)
{
    if (writes(state))
        return std::nullopt;
    ++state.refused[std::size_t(path)];
    return state.readOnly;
}

/// Refused when the gates `matches` picks are all read-only (and there is one).
template <typename Match>
std::optional<QString> refusalAmong(Match matches, ProjectWritePath path)
{
    const std::lock_guard locked(gatesMutex());
    QList<ProjectWriteGate::State*> readOnly;
    for (const auto& state : std::as_const(liveGates())) {
        if (!matches(*state))
            continue;
        if (writes(*state))
            return std::nullopt;
        readOnly.append(state.get());
    }
    std::optional<QString> reason;
    for (ProjectWriteGate::State* state : readOnly)
        reason = refusalLocked(*state, path);
    return reason;
}

} // namespace

ProjectWriteGate::ProjectWriteGate(EditorStore& store)
    : QObject(&store)
    , m_state(std::make_shared<State>())
{
    setObjectName(QString::fromLatin1(kObjectName));
    m_state->gate = this;
    const std::lock_guard locked(gatesMutex());
    liveGates().append(m_state);
}

ProjectWriteGate::~ProjectWriteGate()
{
    const std::lock_guard locked(gatesMutex());
    liveGates().removeAll(m_state);
}

ProjectWriteGate& ProjectWriteGate::of(EditorStore& store)
{
    if (auto* existing =
            store.findChild<ProjectWriteGate*>(QString::fromLatin1(kObjectName), Qt::FindDirectChildrenOnly))
        return *existing;
    return *new ProjectWriteGate(store);
}

QString ProjectWriteGate::writableMediaFolder(const EditorStore& store, const QString& packagePath)
{
    if (packagePath.isEmpty() || refusal(store, ProjectWritePath::packageMedia))
        return {};
    return QDir(packagePath).filePath(QStringLiteral("media"));
}

std::optional<QString> ProjectWriteGate::refusal(const EditorStore& store, ProjectWritePath path)
{
    const auto* gate =
        store.findChild<const ProjectWriteGate*>(QString::fromLatin1(kObjectName), Qt::FindDirectChildrenOnly);
    return gate ? gate->refusal(path) : std::nullopt;
}

std::optional<QString> ProjectWriteGate::refusalForPackage(const QString& packagePath, ProjectWritePath path)
{
    const QString wanted = comparablePath(packagePath);
    if (wanted.isEmpty())
        return std::nullopt;
    // A file inside the package counts as the package.
    return refusalAmong(
        [&](const State& state) {
            return !state.packagePath.isEmpty()
                && (wanted == state.packagePath || wanted.startsWith(state.packagePath + u'/'));
        },
        path);
}

std::optional<QString> ProjectWriteGate::refusalForProject(const QString& projectID, ProjectWritePath path)
{
    if (projectID.isEmpty())
        return std::nullopt;
    return refusalAmong([&](const State& state) { return state.projectID == projectID; }, path);
}

QList<ProjectWritePath> ProjectWriteGate::allPaths()
{
    return QList<ProjectWritePath>(kPaths.begin(), kPaths.end());
}

QString ProjectWriteGate::nameOf(ProjectWritePath path)
{
    return QString::fromLatin1(kNames[std::size_t(path)]);
}

QString ProjectWriteGate::describe(ProjectWritePath path)
{
    return QString::fromUtf8(kDescriptions[std::size_t(path)]);
}

void ProjectWriteGate::setOpen(const QString& packagePath, const QString& projectID)
{
    const std::lock_guard locked(gatesMutex());
    m_state->packagePath = comparablePath(packagePath);
    m_state->projectID = projectID;
}

void ProjectWriteGate::setReadOnly(std::optional<QString> reason)
{
    const std::lock_guard locked(gatesMutex());
    m_state->readOnly = std::move(reason);
}

void ProjectWriteGate::setLockCheck(std::function<std::optional<QString>()> check)
{
    const std::lock_guard locked(gatesMutex());
    m_state->lockCheck = std::move(check);
}

std::optional<QString> ProjectWriteGate::readOnlyReason() const
{
    const std::lock_guard locked(gatesMutex());
    return m_state->readOnly;
}

std::optional<QString> ProjectWriteGate::refusal(ProjectWritePath path) const
{
    const std::lock_guard locked(gatesMutex());
    return refusalLocked(*m_state, path);
}

int ProjectWriteGate::refusedCount(ProjectWritePath path) const
{
    const std::lock_guard locked(gatesMutex());
    return m_state->refused[std::size_t(path)];
}

} // namespace oryn
