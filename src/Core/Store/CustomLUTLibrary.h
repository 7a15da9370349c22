#pragma once

#include "Core/Models/Color/ColorLUT.h"
#include "Core/Store/CustomLUTImportError.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>

#include <expected>
#include <functional>
#include <memory>

namespace oryn {

class JobRegistry;
class UserDefaults;
struct CustomLUTRecord;
template <class T>
class JobSlot;
template <class T>
class PersistedList;

/// The LUT files the user imported: copies in the library folder ("ORYN/Luts" in
/// the application data folder), listed under "oryn.customLUTs.v1".
///
/// An import is read through OpenColorIO first (`LutTransform::open`): a file that
/// is not a LUT it can read is refused with the reason and nothing is copied. The
/// copy keeps the file's name; a name already taken gets a counter ("Teal_2.cube",
/// "Teal_3.cube", …), so repeated imports of one name never fail. Only the file's
/// last name component is used, so an import cannot write outside the folder.
/// Removing a LUT deletes its copy (only inside the library folder) and its entry.
///
/// At start the list holds the stored entries whose files still exist; an entry
/// that cannot be read is kept in the record as it is. The picture engine finds the
/// library's LUTs by id (see `LutLocator`), on any thread.
///
/// Imports from the interface run in the background (`importInBackground`): the
/// file is read and copied on a worker, and the new entry joins the list on the
/// main thread.
///
/// Main thread only.
class CustomLUTLibrary : public QObject {
    Q_OBJECT

public:
    using ImportOutcome = std::expected<ColorLUT, CustomLUTImportError>;

    /// `jobs` (not owned) runs the background imports; null means the shared registry.
    CustomLUTLibrary(UserDefaults& defaults, QString folder, QObject* parent = nullptr, JobRegistry* jobs = nullptr);
    ~CustomLUTLibrary() override;

    /// The application's library, in the user's data folder.
    static CustomLUTLibrary& shared();

    const QList<ColorLUT>& luts() const { return m_luts; }
    QString folder() const { return m_folder; }

    /// Checks and copies `sourcePath` into the library; the new LUT (named after the
    /// file without its extension, a `threeD` format for ".3dl", `cube` otherwise).
    ImportOutcome importLUT(const QString& sourcePath);
    /// The same off the GUI thread: `done` runs on the main thread with the outcome
    /// (never after the library is gone). Imports of one name running together still
    /// get names of their own. Outcomes are taken in the order the imports started,
    /// so the library lists them as the user picked them however the copies finish.
    void importInBackground(const QString& sourcePath, std::function<void(const ImportOutcome&)> done);
    /// Background imports still running.
    int importsRunning() const { return m_running; }
    /// Removes the LUT with `id` and its copy; nothing when there is none.
    void remove(const QString& id);

Q_SIGNALS:
    void changed();

private:
    /// Hands the list to the renderer's lookup and, with `store`, to the record.
    void publish(bool store = true);
    /// The library path an import of `sourcePath` copies to (a counter added while
    /// the name is taken or reserved by a running import); empty for a file without name.
    QString targetFor(const QString& sourcePath) const;
    /// Reads `sourcePath` through OpenColorIO and copies it to `target`. Any thread.
    static ImportOutcome checkAndCopy(const QString& sourcePath, const QString& target);
    void adopt(const ColorLUT& lut);
    /// Takes the finished imports whose earlier ones have all finished, in order.
    void deliverFinishedImports();

    struct FinishedImport {
        ImportOutcome outcome;
        std::function<void(const ImportOutcome&)> done;
    };

    struct Directory;
    QString m_folder;
    std::unique_ptr<PersistedList<CustomLUTRecord>> m_records;
    QList<ColorLUT> m_luts;
    std::shared_ptr<Directory> m_directory;
    std::unique_ptr<JobSlot<ImportOutcome>> m_imports;
    QSet<QString> m_reserved;
    int m_running = 0;
    quint64 m_nextImport = 0;
    quint64 m_nextDelivery = 0;
    QMap<quint64, FinishedImport> m_finishedImports;
};

} // namespace oryn
