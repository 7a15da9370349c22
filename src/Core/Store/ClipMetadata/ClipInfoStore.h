#pragma once

#include "Core/Store/ClipMetadata/ClipProperty.h"
#include "Platform/Media/MediaFileFacts.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace oryn {

class EditorStore;
class JobRegistry;
template <class T>
class JobSlot;

/// The clip info panel's store: the 22 properties of the selected clip, from the
/// probe of its asset's file (read on the media pool when the selection changes)
/// and from the timeline, with the category filter and the asset's notes.
///
/// A value the file or the timeline does not give reads "—". The notes are the
/// asset's `assetNotes`, saved with commitProjectChange. Main thread only.
class ClipInfoStore : public QObject {
    Q_OBJECT

public:
    static constexpr qsizetype kMaxNotesLength = 100'000;
    using Probe = std::expected<MediaFileFacts, MediaError>;

    explicit ClipInfoStore(EditorStore& store, JobRegistry* jobs = nullptr, QObject* parent = nullptr);
    ~ClipInfoStore() override;

    static QStringList categories();
    /// The rows for a clip named `clipName` (empty: none) with what is known of it.
    static QList<ClipProperty> propertiesFor(const QString& clipName, const std::optional<MediaFileFacts>& facts,
                                             const QList<QString>& timelineValues);

    const QString& clipName() const { return m_clipName; }
    bool isLoading() const { return m_loading; }
    QList<ClipProperty> properties() const;
    QList<ClipProperty> filteredProperties() const;
    const QString& selectedCategory() const { return m_category; }
    void setSelectedCategory(const QString& category);
    const QString& notes() const { return m_notes; }
    void setNotes(const QString& notes);
    const QString& status() const { return m_status; }

    /// The listed rows as "label: value" lines for the clipboard; the status counts them.
    QString copyText();
    /// Writes the notes into the clip's asset.
    void saveNotes();
    /// Reads the selection again (the store does it by itself).
    void reload();

Q_SIGNALS:
    void changed();

private:
    EditorStore& m_store;
    std::unique_ptr<JobSlot<Probe>> m_probe;
    QString m_clipName;
    std::optional<QString> m_assetID;
    QString m_filePath;
    std::optional<MediaFileFacts> m_facts;
    QList<QString> m_timelineValues;
    QString m_category = QStringLiteral("All");
    QString m_notes;
    QString m_status;
    bool m_loading = false;
};

} // namespace oryn
