#pragma once

#include "Core/Models/Media/ImportedMediaItem.h"
#include "Core/Models/Workspace/AppPerformanceMode.h"

#include <QFuture>
#include <QList>
#include <QObject>
#include <QUuid>

#include <optional>

namespace oryn {

/// A store of imported media items with the state of an import and of a
/// background run that fills in their media data. Releasing the store cancels
/// that run's task.
class MediaLibraryViewModel : public QObject {
    Q_OBJECT
public:
    explicit MediaLibraryViewModel(QObject* parent = nullptr);
    ~MediaLibraryViewModel() override;

    const QList<ImportedMediaItem>& items() const { return m_items; }
    bool isImporting() const { return m_isImporting; }
    const std::optional<QString>& importErrorMessage() const { return m_importErrorMessage; }
    const std::optional<QUuid>& selectedItemID() const { return m_selectedItemID; }
    AppPerformanceMode importPerformanceMode() const { return m_importPerformanceMode; }
    const std::optional<QString>& importResourceStatusMessage() const { return m_importResourceStatusMessage; }
    bool isHydratingMedia() const { return m_isHydratingMedia; }
    bool aggressiveBackgroundProcessingEnabled() const { return m_aggressiveBackgroundProcessingEnabled; }

    void setItems(const QList<ImportedMediaItem>& items);
    void setImporting(bool importing);
    void setImportErrorMessage(const std::optional<QString>& message);
    void setSelectedItemID(const std::optional<QUuid>& id);
    void setImportPerformanceMode(AppPerformanceMode mode);
    void setImportResourceStatusMessage(const std::optional<QString>& message);
    void setHydratingMedia(bool hydrating);
    void setAggressiveBackgroundProcessingEnabled(bool enabled);

    /// Holds the task of a new hydration run under a fresh run id; a task held
    /// before is cancelled.
    QUuid beginMediaHydration(QFuture<void> task);
    QUuid mediaHydrationRunID() const { return m_mediaHydrationRunID; }

Q_SIGNALS:
    void changed();

private:
    QList<ImportedMediaItem> m_items;
    bool m_isImporting = false;
    std::optional<QString> m_importErrorMessage;
    std::optional<QUuid> m_selectedItemID;
    AppPerformanceMode m_importPerformanceMode = AppPerformanceMode::balanced;
    std::optional<QString> m_importResourceStatusMessage;
    bool m_isHydratingMedia = false;
    bool m_aggressiveBackgroundProcessingEnabled = false;

    std::optional<QFuture<void>> m_mediaHydrationTask;
    QUuid m_mediaHydrationRunID = QUuid::createUuid();
};

} // namespace oryn
