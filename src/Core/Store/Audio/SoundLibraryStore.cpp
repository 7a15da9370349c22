#include "Core/Store/Audio/SoundLibraryStore.h"

#include "Core/Models/Timecode.h"
#include "Core/Store/Audio/AudioLibraryStore.h"
#include "Core/Store/Audio/LibrarySoundMaker.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace oryn {
namespace {

using C = SoundLibraryCategory;
using K = BuiltinSoundRecipe::Kind;

struct Entry {
    const char* id;
    const char* name;
    C category;
    const char* duration;
    double seconds;
    QStringList tags;
    std::optional<qint64> bpm;
    const char* key;
    K kind;
};

const QList<Entry>& catalogue()
{
    static const QList<Entry> entries = {
        {"1", "Big Whoosh", C::sfx, "0:02", 2, {"transition", "fast"}, {}, nullptr, K::whoosh},
        {"2", "Soft Whoosh", C::sfx, "0:01", 1, {"transition"}, {}, nullptr, K::whoosh},
        {"3", "Rain Ambience", C::ambience, "1:00", 60, {"weather", "calm"}, {}, nullptr, K::rain},
        {"4", "City Traffic", C::ambience, "1:00", 60, {"urban", "busy"}, {}, nullptr, K::traffic},
        {"5", "Upbeat Corporate", C::music, "1:45", 105, {"happy", "bright"}, 120, "C maj", K::musicBed},
        {"6", "Cinematic Tension", C::music, "2:10", 130, {"dark", "dramatic"}, 80, "D min", K::musicBed},
        {"7", "Keyboard Typing", C::foley, "0:05", 5, {"office", "work"}, {}, nullptr, K::click},
        {"8", "Door Knock", C::foley, "0:01", 1, {"door", "knock"}, {}, nullptr, K::hit},
        {"9", "Success Sting", C::stingers, "0:03", 3, {"positive", "logo"}, {}, nullptr, K::stinger},
        {"10", "Woosh Transition", C::transitions, "0:01", 1, {"cut", "fast"}, {}, nullptr, K::whoosh},
    };
    return entries;
}

} // namespace

SoundLibraryStore::SoundLibraryStore(QObject* parent)
    : QObject(parent)
    , m_sounds(sampleSounds())
{
}

SoundLibraryStore::SoundLibraryStore(JobRegistry& jobs, Scheduler& clock, QString cacheFolder, QObject* parent)
    : QObject(parent)
    , m_maker(new LibrarySoundMaker(jobs, clock, std::move(cacheFolder), this))
    , m_sounds(sampleSounds())
{
    connect(m_maker, &LibrarySoundMaker::changed, this, &SoundLibraryStore::changed);
    connect(m_maker, &LibrarySoundMaker::finished, this, [this] {
        m_playing.reset();
        setStatus({});
    });
}

SoundLibraryStore::~SoundLibraryStore() = default;

QList<SoundAsset> SoundLibraryStore::sampleSounds()
{
    QList<SoundAsset> sounds;
    for (const Entry& e : catalogue()) {
        SoundAsset s;
        s.id = QString::fromLatin1(e.id);
        s.name = QString::fromUtf8(e.name);
        s.category = e.category;
        s.duration = QString::fromLatin1(e.duration);
        s.durationSeconds = e.seconds;
        s.tags = e.tags;
        s.bpm = e.bpm;
        if (e.key)
            s.key = QString::fromLatin1(e.key);
        sounds.append(s);
    }
    return sounds;
}

QList<SoundAsset> SoundLibraryStore::filtered() const
{
    QList<SoundAsset> result;
    for (const SoundAsset& s : m_sounds) {
        if (m_category == C::favorites ? !s.isFavorite : (m_category != C::all && s.category != m_category))
            continue;
        if (!m_search.isEmpty() && !s.name.contains(m_search, Qt::CaseInsensitive)
            && std::none_of(s.tags.begin(), s.tags.end(),
                            [&](const QString& tag) { return tag.contains(m_search, Qt::CaseInsensitive); }))
            continue;
        result.append(s);
    }
    return result;
}

const SoundAsset* SoundLibraryStore::find(const QString& id) const
{
    for (const SoundAsset& s : m_sounds) {
        if (s.id == id)
            return &s;
    }
    return nullptr;
}

double SoundLibraryStore::playheadProgress() const
{
    return m_playing && m_maker ? m_maker->progress() : 0.0;
}

void SoundLibraryStore::setStatus(const QString& status)
{
    m_status = status;
    Q_EMIT changed();
}

void SoundLibraryStore::setSearchQuery(const QString& text)
{
    if (text != m_search) {
        m_search = text;
        Q_EMIT changed();
    }
}

void SoundLibraryStore::setSelectedCategory(SoundLibraryCategory category)
{
    if (category != m_category) {
        m_category = category;
        Q_EMIT changed();
    }
}

void SoundLibraryStore::stopPlaying()
{
    if (m_maker)
        m_maker->stop();
    m_playing.reset();
    Q_EMIT changed();
}

void SoundLibraryStore::togglePlay(const QString& id)
{
    if (m_playing == id) {
        if (m_maker)
            m_maker->stop();
        m_playing.reset();
        setStatus(QStringLiteral("Stopped"));
        return;
    }
    m_playing = id;
    const SoundAsset* sound = find(id);
    setStatus(QStringLiteral("Playing: ") + (sound ? sound->name : QString()));
    if (!m_maker || !sound)
        return;
    auto failed = [this, id](const QString& reason) {
        if (m_playing != id)
            return;
        m_playing.reset();
        setStatus(reason);
    };
    if (const QString file = libraryFileOf(*sound); !file.isEmpty()) {
        m_maker->previewFile([file]() -> std::expected<QString, QString> { return file; }, std::move(failed));
        return;
    }
    m_maker->preview(recipeFor(*sound), std::move(failed));
}

void SoundLibraryStore::toggleFavorite(const QString& id)
{
    for (SoundAsset& s : m_sounds) {
        if (s.id == id) {
            s.isFavorite = !s.isFavorite;
            setStatus(s.isFavorite ? QStringLiteral("Added to favorites") : QStringLiteral("Removed from favorites"));
            return;
        }
    }
}

void SoundLibraryStore::addToTimeline(const QString& id,
                                      std::function<void(const SoundAsset&, const QString& path)> ready)
{
    const SoundAsset* found = find(id);
    if (const QString file = found ? libraryFileOf(*found) : QString(); !file.isEmpty()) {
        // The user's own file, where it lies.
        if (!QFileInfo(file).isFile()) {
            setStatus(QStringLiteral("\u201C%1\u201D is no longer there.").arg(file));
            return;
        }
        if (ready)
            ready(*found, file);
        setStatus(QStringLiteral("Added \"") + found->name + QStringLiteral("\" to timeline"));
        return;
    }
    if (!found || !m_maker)
        return;
    m_maker->make(
        recipeFor(*found),
        [this, sound = *found, ready = std::move(ready)](const QString& path) {
            if (ready)
                ready(sound, path);
            setStatus(QStringLiteral("Added \"") + sound.name + QStringLiteral("\" to timeline"));
        },
        [this](const QString& reason) { setStatus(reason); });
}

void SoundLibraryStore::setLibrary(AudioLibraryStore* library)
{
    if (m_library)
        disconnect(m_library, nullptr, this, nullptr);
    m_library = library;
    if (m_library)
        connect(m_library, &AudioLibraryStore::changed, this, &SoundLibraryStore::followLibrary);
    followLibrary();
}

QString SoundLibraryStore::libraryFileOf(const SoundAsset& sound)
{
    return sound.id.startsWith(AudioLibraryStore::kTrackIDPrefix)
        ? sound.id.mid(AudioLibraryStore::kTrackIDPrefix.size())
        : QString();
}

void SoundLibraryStore::followLibrary()
{
    QSet<QString> favorites;
    for (const SoundAsset& s : m_sounds) {
        if (s.isFavorite && !libraryFileOf(s).isEmpty())
            favorites.insert(s.id);
    }
    m_sounds.removeIf([](const SoundAsset& s) { return !libraryFileOf(s).isEmpty(); });
    if (m_library) {
        for (const AudioLibraryEntry& e : m_library->entries()) {
            if (!e.isReadable() || AudioLibraryStore::isMusic(e))
                continue;
            SoundAsset s;
            s.id = AudioLibraryStore::kTrackIDPrefix.toString() + e.path;
            s.name = e.title.isEmpty() ? QFileInfo(e.path).completeBaseName() : e.title;
            s.category = C::sfx;
            s.durationSeconds = std::isfinite(e.durationSeconds) ? std::max(0.0, e.durationSeconds) : 0.0;
            s.duration = Timecode::clockText(Timecode::secondsFields(s.durationSeconds), u"m:ss");
            for (const QString& tag : {e.genre, e.artist, e.comment}) {
                if (!tag.isEmpty())
                    s.tags.append(tag);
            }
            if (e.bpm && std::isfinite(*e.bpm) && *e.bpm > 0)
                s.bpm = qint64(std::llround(std::min(*e.bpm, 999.0)));
            if (!e.key.isEmpty())
                s.key = e.key;
            s.isFavorite = favorites.contains(s.id);
            m_sounds.append(s);
        }
    }
    if (m_playing && !find(*m_playing))
        stopPlaying();
    Q_EMIT changed();
}

BuiltinSoundRecipe SoundLibraryStore::recipeFor(const SoundAsset& sound)
{
    BuiltinSoundRecipe recipe;
    recipe.kind = K::whoosh;
    for (const Entry& e : catalogue()) {
        if (sound.id == QString::fromLatin1(e.id))
            recipe.kind = e.kind;
    }
    recipe.seed = QStringLiteral("sound-library/") + sound.name;
    recipe.durationSeconds = sound.durationSeconds;
    recipe.bpm = sound.bpm ? double(*sound.bpm) : 120.0;
    recipe.key = sound.key.value_or(QStringLiteral("C"));
    recipe.loop = sound.category == C::music || sound.category == C::ambience;
    return recipe;
}

} // namespace oryn
