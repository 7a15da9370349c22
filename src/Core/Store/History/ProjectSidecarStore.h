#pragma once

#include "Platform/Foundation/Json.h"

#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <expected>
#include <optional>

namespace oryn {

/// Named JSON documents that travel with a project in its package's `metadata/`
/// folder ("project-info.json", "snapshots.json", …): loaded when the project
/// opens, written with the project's save.
///
/// Loading reads only regular files of at most 16 MiB with strict JSON; a file
/// that cannot be read is renamed aside ("<name>.unreadable", numbered when taken)
/// so the next save cannot overwrite it, and reported in problems(). A change
/// marks the document modified until the next save, which writes each modified
/// document atomically (a full disk leaves the earlier file whole and says so).
///
/// Each file holds its document in a versioned envelope, {"formatVersion": N,
/// "document": …} (PackageFormats::metadata); a file without it is a document as
/// earlier builds wrote it, and reads as before. A file a newer build saved is
/// reported in problems() and left where it is: it is not loaded, and a save
/// never writes over it (the save says so).
///
/// Names are plain file names ending in ".json" (letters, digits, "-", "_", ".");
/// anything else, such as a path, is refused. Main thread only.
class ProjectSidecarStore : public QObject {
    Q_OBJECT

public:
    static constexpr qint64 kMaxDocumentBytes = 16LL * 1024 * 1024;

    /// Over the package at `packagePath`; call load() to read what it holds.
    explicit ProjectSidecarStore(QString packagePath, QObject* parent = nullptr);

    /// The package's `metadata/` folder.
    QString folder() const;
    static bool isValidName(const QString& name);

    /// Reads every document of the folder (or only those named in `only`),
    /// replacing what the store held. A store that keeps one document reads only
    /// that one, so a damaged file is reported to the store it belongs to.
    void load(const QStringList& only = {});
    /// "Could not read “<name>”: <reason>" for each file load() set aside.
    const QStringList& problems() const { return m_problems; }

    std::optional<Json> document(const QString& name) const;
    /// load({name}) for a store that keeps one document: what the folder holds under it.
    std::optional<Json> loadOnly(const QString& name);
    QStringList names() const { return m_documents.keys(); }
    /// Replaces the document; false for an invalid name. An equal document changes nothing.
    bool setDocument(const QString& name, const Json& document);
    /// Removes the document (its file goes with the next save).
    void removeDocument(const QString& name);
    /// Keeps `document`, which its owner could not read, under `asideName` instead of
    /// `name` and saves at once, so the owner's next write cannot lose it.
    std::expected<void, QString> setAside(const QString& name, const QString& asideName, const Json& document);

    bool isModified() const { return !m_modified.isEmpty() || !m_removed.isEmpty(); }
    bool isModified(const QString& name) const { return m_modified.contains(name); }
    /// Writes the modified documents and deletes removed ones. On a failure the
    /// documents that could not be written stay modified; the message names them.
    std::expected<void, QString> save();

Q_SIGNALS:
    /// A document was set or removed (not by load()).
    void documentChanged(const QString& name);

private:
    QString m_packagePath;
    QMap<QString, Json> m_documents;
    QSet<QString> m_modified;
    QSet<QString> m_removed;
    /// Files in a newer format than this build reads: left alone.
    QSet<QString> m_held;
    QStringList m_problems;
};

} // namespace oryn
