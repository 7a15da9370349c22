#pragma once

#include "Core/Store/RelinkChooserRequest.h"

#include <QHash>
#include <QList>
#include <QLoggingCategory>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace oryn {

struct RelinkBookmarks;
struct WebHandoffBundle;
class UserDefaults;
template <class T>
class PersistedValue;

Q_DECLARE_LOGGING_CATEGORY(lcMediaRelink)

/// Locates the media of a web hand-off project and copies it into the package.
///
/// One store per editor window. A hand-off project names its media but does not
/// carry it; its assets point at "media/<name>" inside the package. The store
/// publishes one entry per asset, lets the user point at the files one by one or
/// by folder, remembers each choice across launches as a FileReference in the
/// user defaults (PersistedKeys::mediaRelinkBookmarks(), shared by every store over
/// the same defaults; a remembered entry this build cannot read is kept, never
/// dropped by a later save), and on apply copies the located
/// files into the package's "media" folder, the very folder the assets point at.
///
/// It never changes a project document. Names from the bundle are untrusted: a
/// copy lands only under the last component of the name, inside "media", and a
/// file that already is its destination is left alone. Main thread only.
class MediaRelinkStore final : public QObject {
    Q_OBJECT

public:
    struct RelinkEntry {
        QString id;
        QString webName;
        qint64 sizeBytes = 0;
        double durationSeconds = 0;
        std::optional<QString> resolvedURL;

        bool isResolved() const { return resolvedURL.has_value(); }
        bool operator==(const RelinkEntry&) const = default;
    };

    enum class RelinkStatus { pending, partiallyResolved, resolved, skipped };

    /// The package folder the copies go to, shared with the hand-off assets' paths.
    static constexpr const char* kMediaFolder = "media";

    /// `defaults` holds the remembered files (UserDefaults::shared() when null);
    /// `chooser` asks the user for files and folders.
    explicit MediaRelinkStore(RelinkChooser chooser = {}, UserDefaults* defaults = nullptr, QObject* parent = nullptr);
    ~MediaRelinkStore() override;

    const QList<RelinkEntry>& entries() const { return m_entries; }
    RelinkStatus status() const { return m_status; }
    bool isPresented() const { return m_isPresented; }
    const std::optional<QString>& projectPackageURL() const { return m_projectPackageURL; }

    /// Set by the editor: false after an apply; `skipped` and false on skip.
    void setStatus(RelinkStatus status);
    void setPresented(bool presented);
    void setChooser(RelinkChooser chooser) { m_chooser = std::move(chooser); }

    /// Replaces the entries with the bundle's assets, restoring remembered files.
    void populateFromHandoff(const WebHandoffBundle& bundle, const QString& packagePath);
    /// Asks the user for the file of one entry.
    void relinkEntry(const RelinkEntry& entry);
    /// Asks for a folder and matches every entry's name against its children.
    void relinkAll();
    /// Copies every located file into the package's media folder.
    void applyRelinkedAssets();

    /// The file chooser's name filter for media.
    static QStringList mediaNameFilters();

Q_SIGNALS:
    void changed();

private:
    void updateStatus();
    void updateEntry(const QString& id, const QString& path);
    std::optional<QString> resolveBookmark(const QByteArray& data, const QString& entryId);
    void persistBookmark(const QString& path, const QString& entryId);
    void storeBookmark(const QString& entryId, const QByteArray& data);
    void copyIntoPackage(const RelinkEntry& entry, const QString& mediaFolder);

    RelinkChooser m_chooser;
    std::shared_ptr<PersistedValue<RelinkBookmarks>> m_bookmarks;
    QList<RelinkEntry> m_entries;
    RelinkStatus m_status = RelinkStatus::pending;
    bool m_isPresented = false;
    std::optional<QString> m_projectPackageURL;
};

} // namespace oryn
