#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace oryn {

class EditorStore;

/// Every kind of file an editor session writes for its project, in the package or
/// in the application folder under the project's id. Each writer asks the gate
/// before it writes; the list is the one place a new kind is declared, and the
/// read-only test walks it.
#define ORYN_PROJECT_WRITE_PATHS(X)                                                                                    \
    X(packageDocument, "the project document and its mixers")                                                          \
    X(unreadableDocumentCopy, "the copy kept of a document that did not read")                                         \
    X(packageMedia, "the media copied into the package")                                                               \
    X(recoverySnapshot, "the recovery copies of the timeline")                                                         \
    X(mixerRecoveryCopy, "the recovery copy of the mixers")                                                            \
    X(replayJournal, "the journal of steps not yet saved")                                                             \
    X(sidecarDocuments, "the documents of the package's metadata folder")                                              \
    X(historyArchive, "the timelines kept in the package's history")                                                   \
    X(backups, "the timeline backups")                                                                                 \
    X(namedVersions, "the named versions of the timeline")

enum class ProjectWritePath {
#define ORYN_WRITE_PATH_ENUM(name, what) name,
    ORYN_PROJECT_WRITE_PATHS(ORYN_WRITE_PATH_ENUM)
#undef ORYN_WRITE_PATH_ENUM
};

/// The one gate every write of an editor session passes. A session that is open
/// read-only (another window or process holds the project's lock) writes nothing:
/// not its package, not the recovery copies, journal, history, backups or named
/// versions kept for its project. The gate lives beside the session's store
/// (`of(store)`); writers that know only a package folder or a project id ask by
/// that (`refusalForPackage`, `refusalForProject`): such a write is refused when
/// the sessions of this process that have the package (or project) open are all
/// read-only, and allowed when one of them writes it, or none has it open.
///
/// Each refusal is counted per kind, so a test can tell that a path reached the
/// gate. Thread-safe: writers on workers ask too.
class ProjectWriteGate : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kObjectName = "oryn.projectWriteGate";

    /// The gate of the session that owns `store`, made on first use (writable).
    static ProjectWriteGate& of(EditorStore& store);
    /// Why the session of `store` may not write `path`; none when it may.
    static std::optional<QString> refusal(const EditorStore& store, ProjectWritePath path);
    static std::optional<QString> refusalForPackage(const QString& packagePath, ProjectWritePath path);
    static std::optional<QString> refusalForProject(const QString& projectID, ProjectWritePath path);
    /// The media folder inside `packagePath` that the session of `store` may write
    /// into; empty when there is no package or the session is read-only (the media
    /// then go where a project without a package keeps them).
    static QString writableMediaFolder(const EditorStore& store, const QString& packagePath);

    /// Every kind of write, in declaration order.
    static QList<ProjectWritePath> allPaths();
    static QString nameOf(ProjectWritePath path);
    static QString describe(ProjectWritePath path);

    ~ProjectWriteGate() override;

    /// What the session has open: its package folder (may be empty) and project id.
    void setOpen(const QString& packagePath, const QString& projectID);
    /// Read-only for `reason`; none makes the session a writer again.
    void setReadOnly(std::optional<QString> reason);
    /// Asked before each write while the session writes: why the project's lock no
    /// longer keeps others out (its file replaced or removed, the package moved);
    /// none while it holds. When it says why, the gate turns read-only at once and
    /// tells `lockLost` on the gate's thread. Empty: nothing is asked.
    void setLockCheck(std::function<std::optional<QString>()> check);
    std::optional<QString> readOnlyReason() const;
    bool isReadOnly() const { return readOnlyReason().has_value(); }
    /// Why `path` may not be written; none when it may. Counts a refusal.
    std::optional<QString> refusal(ProjectWritePath path) const;
    /// How many writes of `path` this gate refused.
    int refusedCount(ProjectWritePath path) const;

    /// What a gate knows, shared with the registry of live gates (internal).
    struct State;

Q_SIGNALS:
    /// A write found the session's lock gone (see setLockCheck); the gate is read-only now.
    void lockLost(const QString& why);

private:
    explicit ProjectWriteGate(EditorStore& store);
    std::shared_ptr<State> m_state;
};

} // namespace oryn
