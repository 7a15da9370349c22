/*
 * Holds the media library's observable state and the handle of its current hydration task. The
 * setters go through `assign`, so `changed()` is emitted only when a value really differs, and
 * listeners that write the same value back cause no loop. Starting a hydration cancels the one
 * before it, and so does destroying the model.
 */
#include "Media/MediaLibraryViewModel.h"

namespace oryn {

namespace {

template <class T>
bool assign(T& field, const T& value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

} // namespace

MediaLibraryViewModel::MediaLibraryViewModel(QObject* parent)
    : QObject(parent)
{
}

MediaLibraryViewModel::~MediaLibraryViewModel()
{
    // Cancelling a QFuture is only a request, and nothing here waits for the task to end. It must
    // not count on this object still being there.
    if (m_mediaHydrationTask)
        m_mediaHydrationTask->cancel();
}

void MediaLibraryViewModel::setItems(const QList<ImportedMediaItem>& items)
{
    if (assign(m_items, items))
        Q_EMIT changed();
}

void MediaLibraryViewModel::setImporting(bool importing)
{
    if (assign(m_isImporting, importing))
        Q_EMIT changed();
}

void MediaLibraryViewModel::setImportErrorMessage(const std::optional<QString>& message)
{
    if (assign(m_importErrorMessage, message))
        Q_EMIT changed();
}

void MediaLibraryViewModel::setSelectedItemID(const std::optional<QUuid>& id)
{
    if (assign(m_selectedItemID, id))
        Q_EMIT changed();
}

void MediaLibraryViewModel::setImportPerformanceMode(AppPerformanceMode mode)
{
    if (assign(m_importPerformanceMode, mode))
        Q_EMIT changed();
}

void MediaLibraryViewModel::setImportResourceStatusMessage(const std::optional<QString>& message)
{
    if (assign(m_importResourceStatusMessage, message))
        Q_EMIT changed();
}

void MediaLibraryViewModel::setHydratingMedia(bool hydrating)
{
    if (assign(m_isHydratingMedia, hydrating))
        Q_EMIT changed();
}

void MediaLibraryViewModel::setAggressiveBackgroundProcessingEnabled(bool enabled)
{
    if (assign(m_aggressiveBackgroundProcessingEnabled, enabled))
        Q_EMIT changed();
}

// Replaces the running task and gives the new one a fresh id. An earlier id no longer equals
// `m_mediaHydrationRunID`, which tells a replaced run from the current one. `changed()` is not
// emitted here; the hydrating flag has its own setter.
QUuid MediaLibraryViewModel::beginMediaHydration(QFuture<void> task)
{
    if (m_mediaHydrationTask)
        m_mediaHydrationTask->cancel();
    m_mediaHydrationTask = std::move(task);
    m_mediaHydrationRunID = QUuid::createUuid();
    return m_mediaHydrationRunID;
}

} // namespace oryn
