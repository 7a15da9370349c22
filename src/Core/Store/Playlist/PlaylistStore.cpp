#include "Core/Store/Playlist/PlaylistStore.h"

#include "Core/Engine/Playback/PlaybackEngine.h"
#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Models/Timecode.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/History/ProjectSidecarStore.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/RecordJson.h"
#include "Platform/Foundation/Scheduler.h"
#include "Platform/Foundation/Uuid.h"

#include <QLoggingCategory>

#include <algorithm>

Q_LOGGING_CATEGORY(lcPlaylist, "Playlist")

namespace oryn {

constexpr auto recordFields(std::type_identity<PlaylistItem>)
{
    using P = PlaylistItem;
    return std::tuple{field("id", &P::id),       field("clipName", &P::clipName),     field("startTC", &P::startTC),
                      field("endTC", &P::endTC), field("duration", &P::duration),     field("isEnabled", &P::isEnabled),
                      field("notes", &P::notes), field("startFrame", &P::startFrame), field("endFrame", &P::endFrame)};
}

Json toJson(const PlaylistItem& item)
{
    // The frame range is stored whole or not at all.
    if (item.startFrame.has_value() == item.endFrame.has_value())
        return RecordJson::write(item);
    PlaylistItem unranged = item;
    unranged.startFrame.reset();
    unranged.endFrame.reset();
    return RecordJson::write(unranged);
}

JsonStatus fromJson(const Json& j, PlaylistItem& out)
{
    PlaylistItem item;
    if (auto status = RecordJson::read(j, item); !status)
        return status;
    if (item.startFrame.has_value() != item.endFrame.has_value()
        || (item.startFrame && *item.endFrame <= *item.startFrame)) {
        item.startFrame.reset();
        item.endFrame.reset();
    }
    out = std::move(item);
    return {};
}

namespace {

PlaylistItem itemFor(const QString& name, qint64 start, qint64 end, double frameRate)
{
    const RationalFrameRate rate = RationalFrameRate::fromFramesPerSecond(frameRate);
    PlaylistItem item;
    item.id = newUuidString().toUpper();
    item.clipName = name;
    item.startTC = Timecode::format(start, TimecodeFormat::hmsf, rate);
    item.endTC = Timecode::format(end, TimecodeFormat::hmsf, rate);
    item.duration = Timecode::format(end - start, TimecodeFormat::hmsf, rate);
    item.startFrame = start;
    item.endFrame = end;
    return item;
}

} // namespace

PlaylistStore::PlaylistStore(EditorStore& store, QString packagePath, PlaybackEngine* playback, Scheduler& scheduler,
                             QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_playback(playback)
    , m_scheduler(scheduler)
{
    if (m_playback)
        connect(m_playback, &PlaybackEngine::changed, this, &PlaylistStore::playbackChanged);
    if (packagePath.isEmpty())
        return;
    m_sidecar = std::make_unique<ProjectSidecarStore>(std::move(packagePath));
    const QString name = QString::fromLatin1(kDocumentName);
    const std::optional<Json> document = m_sidecar->loadOnly(name);
    m_problems = m_sidecar->problems();
    if (document) {
        QList<PlaylistItem> items;
        if (const JsonStatus read = fromJson(*document, items); read && items.size() <= kMaxItems)
            m_items = std::move(items);
        else {
            // Kept beside under its own name, so the next write cannot lose it.
            m_problems << QStringLiteral("Could not read “%1”: %2")
                              .arg(name, read ? QStringLiteral("too many items") : read.error().message());
            (void)m_sidecar->setAside(name, QStringLiteral("playlist-unreadable.json"), *document);
        }
    }
    for (const QString& problem : std::as_const(m_problems))
        qCWarning(lcPlaylist).noquote() << problem;
}

PlaylistStore::~PlaylistStore()
{
    if (m_driving && m_playback)
        m_playback->pause();
}

QList<PlaylistItem> PlaylistStore::enabledItems() const
{
    QList<PlaylistItem> enabled;
    for (const PlaylistItem& item : m_items)
        if (item.isEnabled)
            enabled.append(item);
    return enabled;
}

bool PlaylistStore::addSelection()
{
    const std::optional<Timeline> timeline = m_store.currentTimeline();
    QList<const Clip*> clips;
    if (timeline)
        for (const QString& id : m_store.selectedClipIDs())
            if (const Clip* clip = findClip(*timeline, id); clip && clip->durationFrames > 0)
                clips.append(clip);
    if (clips.isEmpty()) {
        m_status = QStringLiteral("Select clips in the timeline first.");
        Q_EMIT changed();
        return false;
    }
    std::sort(clips.begin(), clips.end(), [](const Clip* a, const Clip* b) {
        return std::tie(a->timelineStartFrame, a->layerIndex) < std::tie(b->timelineStartFrame, b->layerIndex);
    });
    for (const Clip* clip : clips) {
        if (m_items.size() >= kMaxItems)
            break;
        m_items.append(itemFor(clip->name, clip->timelineStartFrame, clip->timelineStartFrame + clip->durationFrames,
                               timeline->frameRate));
    }
    m_status = QStringLiteral("Added ") + CountText::of(clips.size(), u"clip");
    persist();
    Q_EMIT changed();
    return true;
}

bool PlaylistStore::addRange()
{
    const std::optional<Timeline> timeline = m_store.currentTimeline();
    const auto in = m_store.inPoint();
    const auto out = m_store.outPoint();
    if (!timeline || !in || !out || *out <= *in) {
        m_status = QStringLiteral("Set an In point (I) and Out point (O) first.");
        Q_EMIT changed();
        return false;
    }
    if (m_items.size() >= kMaxItems)
        return false;
    m_items.append(itemFor(QStringLiteral("%1 In–Out").arg(timeline->name), *in, *out, timeline->frameRate));
    m_status = QStringLiteral("Added the In–Out range");
    persist();
    Q_EMIT changed();
    return true;
}

void PlaylistStore::append(PlaylistItem item)
{
    if (item.id.isEmpty())
        item.id = newUuidString().toUpper();
    m_items.append(std::move(item));
    persist();
    Q_EMIT changed();
}

void PlaylistStore::play(int index)
{
    if (index < 0 || index >= m_items.size())
        return;
    m_currentIndex = index;
    m_isPlaying = true;
    const PlaylistItem& item = m_items[index];
    m_status = QStringLiteral("Playing: ") + item.clipName;
    if (m_playback && item.startFrame && item.endFrame) {
        // What the engine reports while it switches to this item is not a stop.
        m_driving = false;
        m_playback->playOnce(*item.startFrame, *item.endFrame);
        m_driving = true;
    }
    Q_EMIT changed();
}

void PlaylistStore::stopped()
{
    m_isPlaying = false;
    m_status = QStringLiteral("Stopped");
    if (m_driving && m_playback && m_playback->isPlaying()) {
        m_driving = false;
        m_playback->pause();
    }
    m_driving = false;
    Q_EMIT changed();
}

void PlaylistStore::next()
{
    if (!m_currentIndex) {
        play(0);
        return;
    }
    const int n = *m_currentIndex + 1;
    if (n < m_items.size())
        play(n);
    else if (loopPlaylist)
        play(0);
    else
        stopped();
}

void PlaylistStore::previous()
{
    if (!m_currentIndex || *m_currentIndex - 1 < 0)
        return;
    play(*m_currentIndex - 1);
}

void PlaylistStore::playPause()
{
    if (m_isPlaying) {
        stopped();
        return;
    }
    play(m_currentIndex.value_or(0));
}

std::optional<int> PlaylistStore::nextEnabledAfter(int index) const
{
    for (int i = index + 1; i < m_items.size(); ++i)
        if (m_items[i].isEnabled)
            return i;
    if (loopPlaylist)
        for (int i = 0; i <= std::min<int>(index, int(m_items.size()) - 1); ++i)
            if (m_items[i].isEnabled)
                return i;
    return std::nullopt;
}

void PlaylistStore::playbackChanged()
{
    if (!m_driving || !m_isPlaying || !m_playback || m_playback->isPlaying())
        return;
    // The engine stopped: at the item's end it goes on, anywhere else the user stopped it.
    m_driving = false;
    const PlaylistItem* item = m_currentIndex && *m_currentIndex < m_items.size() ? &m_items[*m_currentIndex] : nullptr;
    if (!item || !item->endFrame || m_playback->playheadFrame() < *item->endFrame - 1) {
        stopped();
        return;
    }
    // The engine is still inside its own stop: the next item starts after it.
    scheduleFor(m_scheduler, 0, this, [this] { reachedEnd(); });
}

void PlaylistStore::reachedEnd()
{
    if (!m_isPlaying || m_driving || !m_currentIndex)
        return;
    if (repeatCurrent) {
        play(*m_currentIndex);
        return;
    }
    if (const auto following = nextEnabledAfter(*m_currentIndex)) {
        play(*following);
        return;
    }
    stopped();
}

void PlaylistStore::toggleEnabled(const QString& id)
{
    for (PlaylistItem& item : m_items) {
        if (item.id == id) {
            item.isEnabled = !item.isEnabled;
            persist();
            Q_EMIT changed();
            return;
        }
    }
}

void PlaylistStore::removeItem(const QString& id)
{
    const auto removed = m_items.removeIf([&](const PlaylistItem& item) { return item.id == id; });
    if (m_currentIndex && *m_currentIndex >= m_items.size())
        m_currentIndex = m_items.isEmpty() ? std::nullopt : std::optional<int>(int(m_items.size()) - 1);
    m_status = QStringLiteral("Item removed");
    if (removed > 0)
        persist();
    Q_EMIT changed();
}

void PlaylistStore::move(int from, int to)
{
    if (from < 0 || from >= m_items.size() || to < 0 || to >= m_items.size() || from == to)
        return;
    m_items.move(from, to);
    persist();
    Q_EMIT changed();
}

QString PlaylistStore::exportPlaylist()
{
    const QList<PlaylistItem> enabled = enabledItems();
    QStringList lines;
    for (qsizetype k = 0; k < enabled.size(); ++k)
        lines << QStringLiteral("%1. %2 [%3 → %4]")
                     .arg(k + 1)
                     .arg(enabled[k].clipName, enabled[k].startTC, enabled[k].endTC);
    m_status = QStringLiteral("Copied ") + CountText::of(enabled.size(), u"item") + QStringLiteral(" to clipboard");
    qCDebug(lcPlaylist) << "Copied playlist to clipboard (" << enabled.size() << "items)";
    Q_EMIT changed();
    return lines.join(u'\n');
}

void PlaylistStore::persist()
{
    if (!m_sidecar)
        return;
    m_sidecar->setDocument(QString::fromLatin1(kDocumentName), toJson(m_items));
    if (const auto saved = m_sidecar->save(); !saved) {
        m_status = QStringLiteral("Playlist not saved: ") + saved.error();
        qCWarning(lcPlaylist).noquote() << m_status;
    }
}

} // namespace oryn
