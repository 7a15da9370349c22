#pragma once

#include "Core/Models/ColorLUT.h"
#include "Core/Store/CustomLUTImportError.h"

#include <QList>
#include <QObject>
#include <QString>

#include <expected>
#include <memory>

namespace oryn {

class UserDefaults;
struct CustomLUTRecord;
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
/// Main thread only.
class CustomLUTLibrary : public QObject {
    Q_OBJECT

public:
    CustomLUTLibrary(UserDefaults& defaults, QString folder, QObject* parent = nullptr);
    ~CustomLUTLibrary() override;

    /// The application's library, in the user's data folder.
    static CustomLUTLibrary& shared();

    const QList<ColorLUT>& luts() const { return m_luts; }
    QString folder() const { return m_folder; }

    /// Checks and copies `sourcePath` into the library; the new LUT (named after the
    /// file without its extension, a `threeD` format for ".3dl", `cube` otherwise).
    std::expected<ColorLUT, CustomLUTImportError> importLUT(const QString& sourcePath);
    /// Removes the LUT with `id` and its copy; nothing when there is none.
    void remove(const QString& id);

Q_SIGNALS:
    void changed();

private:
    /// Hands the list to the renderer's lookup and, with `store`, to the record.
    void publish(bool store = true);

    struct Directory;
    QString m_folder;
    std::unique_ptr<PersistedList<CustomLUTRecord>> m_records;
    QList<ColorLUT> m_luts;
    std::shared_ptr<Directory> m_directory;
};

} // namespace oryn
