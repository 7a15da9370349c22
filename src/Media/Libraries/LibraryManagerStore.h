#pragma once

#include "Media/Libraries/ORYNLibrary.h"
#include "Platform/Foundation/JobSlot.h"
#include "Platform/Foundation/PersistedList.h"

#include <QHash>
#include <QList>
#include <QObject>

#include <memory>
#include <optional>

namespace oryn {

class UserDefaults;

/// What a library folder holds, measured: its size, the media files in it and
/// the project packages ("events") in it.
struct LibraryFigures {
    double sizeGB = 0;
    qint64 clipCount = 0;
    qint64 eventCount = 0;
    bool operator==(const LibraryFigures&) const = default;
};

/// The library manager's store: the user's libraries, kept under
/// "oryn.libraries.v1", at most one open and at most one default.
///
/// A managed library gets its own folder "<name>.orynlibrary" under the videos
/// folder's "ORYN Libraries" (the name made safe as one folder name); an external
/// one links a folder the user chose, which must exist and be writable; cloud
/// storage is not configured here and is refused. Removing a library only takes it
/// off the list. Sizes and counts are measured on a worker, walking at most
/// kMaxWalkedEntries entries without following links. Main thread.
class LibraryManagerStore : public QObject {
    Q_OBJECT

public:
    static constexpr qsizetype kMaxNameLength = 200;
    static constexpr qint64 kMaxWalkedEntries = 200000;

    explicit LibraryManagerStore(UserDefaults& defaults, JobRegistry* jobs = nullptr, QObject* parent = nullptr);
    ~LibraryManagerStore() override;

    const QList<ORYNLibrary>& libraries() const;
    std::optional<ORYNLibrary> selected() const;

    std::optional<QString> selectedId;
    bool showNewLibrarySheet = false;
    QString newLibraryName;
    LibraryStorageType newLibraryStorage = LibraryStorageType::managed;

    /// Whether the name is empty once spaces and tabs are trimmed.
    static bool isBlankName(const QString& name);
    /// Makes a library from the sheet's name and storage kind; `externalFolder` is
    /// the folder an external library links. False, with message(), when it could
    /// not (a blank or unusable name, a folder that cannot be made or written,
    /// cloud storage).
    bool createLibrary(const QString& externalFolder = {});
    void openLibrary(const QString& id);
    void closeLibrary(const QString& id);
    void setDefault(const QString& id);
    /// Takes the library off the list (never the default); nothing on disk changes.
    void removeLibrary(const QString& id);

    /// Measures every library's folder again, on a worker.
    void measure();
    bool isMeasuring() const { return m_measuring; }
    /// Why the last creation was refused; empty after one that worked.
    const QString& message() const { return m_message; }

    /// The figures of the folder at `path` (blocks: call it from a worker).
    static LibraryFigures measureFolder(const QString& path, const std::atomic<bool>* cancel = nullptr);

Q_SIGNALS:
    void changed();

private:
    /// Applies `change` to every library and stores the list once.
    void changeEach(const std::function<void(ORYNLibrary&)>& change);

    std::unique_ptr<PersistedList<ORYNLibrary>> m_list;
    JobSlot<QHash<QString, LibraryFigures>> m_measure;
    bool m_measuring = false;
    QString m_message;
};

} // namespace oryn
