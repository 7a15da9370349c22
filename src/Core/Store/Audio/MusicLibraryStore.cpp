#include "Core/Store/Audio/MusicLibraryStore.h"

#include "Core/Models/Timecode.h"
#include "Core/Store/Audio/AudioLibraryStore.h"
#include "Core/Store/Audio/LibrarySoundMaker.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QSet>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace oryn {
namespace {

using G = MusicLibraryGenre;
using M = MusicMood;
using K = BuiltinSoundRecipe::Kind;

struct Row {
    const char* title;
    G genre;
    M mood;
    int bpm;
    const char* key;
    double seconds;
    bool loop;
    const char* tags[2];
    K kind;
};

// clang-format off
const Row kCatalogue[] = {
    {"Dawn Rising", G::cinematic, M::epic, 75, "C Maj", 180, false, {"trailer", "orchestral"}, K::musicBed},
    {"Neon Rush", G::electronic, M::energetic, 128, "A Min", 210, true, {"edm", "drop"}, K::musicBed},
    {"Coffee Shop", G::acoustic, M::happy, 88, "G Maj", 195, false, {"background", "chill"}, K::musicBed},
    {"Tension Wire", G::cinematic, M::tense, 90, "D Min", 120, false, {"suspense", "drama"}, K::musicBed},
    {"Lo-Fi Study", G::hiphop, M::calm, 75, "F Maj", 240, true, {"lofi", "study"}, K::musicBed},
    {"Space Walk", G::ambient, M::calm, 60, "E Min", 360, true, {"space", "drone"}, K::musicBed},
    {"Board Meeting", G::corporate, M::happy, 110, "C Maj", 150, false, {"business", "clean"}, K::musicBed},
    {"Riff Master", G::rock, M::energetic, 140, "E Min", 180, false, {"guitar", "driving"}, K::musicBed},
    {"Glow Up", G::hiphop, M::energetic, 95, "B\u266D Min", 200, false, {"trap", "modern"}, K::musicBed},
    {"Melancholy Walk", G::acoustic, M::sad, 72, "A Min", 225, false, {"piano", "emotional"}, K::musicBed},
    {"Corporate Drive", G::corporate, M::energetic, 120, "D Maj", 168, false, {"upbeat", "professional"}, K::musicBed},
    {"Midnight City", G::electronic, M::tense, 124, "F# Min", 240, true, {"synth", "noir"}, K::musicBed},
    {"Epic Choir", G::cinematic, M::epic, 62, "C Min", 130, false, {"choir", "orchestral"}, K::musicBed},
    {"Happy Go Lucky", G::acoustic, M::happy, 104, "G Maj", 165, false, {"ukulele", "fun"}, K::musicBed},
    {"Pulse", G::electronic, M::energetic, 136, "A Min", 195, true, {"techno", "club"}, K::musicBed},
    {"Whoosh Fast", G::sfx, M::any, 0, "\u2014", 1.2, false, {"transition", "swoosh"}, K::whoosh},
    {"Impact Hit", G::sfx, M::any, 0, "\u2014", 0.8, false, {"hit", "punch"}, K::hit},
    {"Notification Ping", G::sfx, M::any, 0, "\u2014", 0.5, false, {"ui", "alert"}, K::beep},
    {"Crowd Cheer", G::sfx, M::any, 0, "\u2014", 3.0, false, {"crowd", "reaction"}, K::cafe},
    {"Camera Click", G::sfx, M::any, 0, "\u2014", 0.3, false, {"camera", "photo"}, K::click},
};
// clang-format on

} // namespace

MusicLibraryStore::MusicLibraryStore(QObject* parent)
    : QObject(parent)
{
    buildCatalogue();
}

MusicLibraryStore::MusicLibraryStore(JobRegistry& jobs, Scheduler& clock, QString cacheFolder, QObject* parent)
    : QObject(parent)
    , m_maker(new LibrarySoundMaker(jobs, clock, std::move(cacheFolder), this))
{
    buildCatalogue();
    connect(m_maker, &LibrarySoundMaker::changed, this, &MusicLibraryStore::changed);
    connect(m_maker, &LibrarySoundMaker::finished, this, &MusicLibraryStore::stopPlaying);
}

MusicLibraryStore::~MusicLibraryStore() = default;

void MusicLibraryStore::buildCatalogue()
{
    for (const Row& r : kCatalogue) {
        MusicTrack t;
        t.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        t.title = QString::fromUtf8(r.title);
        t.artist = r.genre == G::sfx ? QStringLiteral("SFX ORYN") : QStringLiteral("Studio ORYN");
        t.genre = r.genre;
        t.mood = r.mood;
        t.bpm = r.bpm;
        t.musicalKey = QString::fromUtf8(r.key);
        t.durationSeconds = r.seconds;
        t.isLoop = r.loop;
        t.tags = {QString::fromLatin1(r.tags[0]), QString::fromLatin1(r.tags[1])};
        // The bar shapes from a stable hash of the title, so a track looks the same
        // from one opening to the next.
        const QByteArray digest = QCryptographicHash::hash(t.title.toUtf8(), QCryptographicHash::Sha1);
        const double m = double((quint8(digest[0]) << 8 | quint8(digest[1])) % 1000);
        const double f = t.bpm > 0 ? double(t.bpm) / 120.0 : 1.0;
        for (int i = 0; i < 60; ++i)
            t.waveformSamples.append(float(std::abs(std::sin(m * 0.007 + f * (i * 0.18))) * 0.4 + 0.1));
        m_tracks.append(t);
    }
}

QList<MusicTrack> MusicLibraryStore::filteredTracks() const
{
    QList<MusicTrack> result;
    for (const MusicTrack& t : m_tracks) {
        if (m_genre != G::all && t.genre != m_genre)
            continue;
        if (m_mood != M::any && t.mood != m_mood)
            continue;
        if (t.genre != G::sfx && t.bpm > 0 && !(m_bpmMin <= double(t.bpm) && double(t.bpm) <= m_bpmMax))
            continue;
        if (m_favoritesOnly && !t.isFavorite)
            continue;
        if (!m_search.isEmpty() && !t.title.contains(m_search, Qt::CaseInsensitive)
            && std::none_of(t.tags.begin(), t.tags.end(),
                            [&](const QString& tag) { return tag.contains(m_search, Qt::CaseInsensitive); }))
            continue;
        result.append(t);
    }
    return result;
}

const MusicTrack* MusicLibraryStore::find(const QString& id) const
{
    for (const MusicTrack& t : m_tracks) {
        if (t.id == id)
            return &t;
    }
    return nullptr;
}

void MusicLibraryStore::setGenre(MusicLibraryGenre genre)
{
    if (genre != m_genre) {
        m_genre = genre;
        Q_EMIT changed();
    }
}

void MusicLibraryStore::setMood(MusicMood mood)
{
    if (mood != m_mood) {
        m_mood = mood;
        Q_EMIT changed();
    }
}

void MusicLibraryStore::setSearchText(const QString& text)
{
    if (text != m_search) {
        m_search = text;
        Q_EMIT changed();
    }
}

void MusicLibraryStore::setBpmMin(double bpm)
{
    if (!std::isfinite(bpm))
        return;
    bpm = std::clamp(bpm, 40.0, m_bpmMax);
    if (bpm != m_bpmMin) {
        m_bpmMin = bpm;
        Q_EMIT changed();
    }
}

void MusicLibraryStore::setBpmMax(double bpm)
{
    if (!std::isfinite(bpm))
        return;
    bpm = std::clamp(bpm, m_bpmMin, 220.0);
    if (bpm != m_bpmMax) {
        m_bpmMax = bpm;
        Q_EMIT changed();
    }
}

void MusicLibraryStore::setFavoritesOnly(bool on)
{
    if (on != m_favoritesOnly) {
        m_favoritesOnly = on;
        Q_EMIT changed();
    }
}

void MusicLibraryStore::togglePlay(const QString& id)
{
    if (m_playing == id)
        m_playing.reset();
    else
        m_playing = id;
    Q_EMIT changed();
}

void MusicLibraryStore::toggleFavorite(const QString& id)
{
    for (MusicTrack& t : m_tracks) {
        if (t.id == id) {
            t.isFavorite = !t.isFavorite;
            Q_EMIT changed();
            return;
        }
    }
}

void MusicLibraryStore::stopPlaying()
{
    if (m_maker)
        m_maker->stop();
    if (m_playing) {
        m_playing.reset();
        Q_EMIT changed();
    }
}

double MusicLibraryStore::previewProgress() const
{
    return m_maker ? m_maker->progress() : 0.0;
}

void MusicLibraryStore::preview(const QString& id)
{
    togglePlay(id);
    if (!m_maker)
        return;
    m_maker->stop();
    m_problem.clear();
    const MusicTrack* found = find(id);
    if (!m_playing || !found)
        return;
    auto failed = [this, id](const QString& reason) {
        if (m_playing != id)
            return;
        m_problem = reason;
        m_playing.reset();
        Q_EMIT changed();
    };
    if (isLibraryTrack(*found)) {
        m_maker->previewFile([path = found->filePath]() -> std::expected<QString, QString> { return path; },
                             std::move(failed));
        return;
    }
    m_maker->preview(recipeFor(*found), std::move(failed));
}

void MusicLibraryStore::prepareInsert(const QString& id, std::function<void(const MusicTrack&)> ready)
{
    const MusicTrack* found = find(id);
    if (found && isLibraryTrack(*found)) {
        // The user's own file is used where it lies.
        if (!QFileInfo(found->filePath).isFile()) {
            m_problem = QStringLiteral("\u201C%1\u201D is no longer there.").arg(found->filePath);
            Q_EMIT changed();
            return;
        }
        if (ready)
            ready(*found);
        return;
    }
    if (!found || !m_maker)
        return;
    m_maker->make(
        recipeFor(*found),
        [ready = std::move(ready), track = *found](const QString& path) mutable {
            track.filePath = path;
            if (ready)
                ready(track);
        },
        [this](const QString& reason) {
            m_problem = reason;
            Q_EMIT changed();
        });
}

void MusicLibraryStore::setLibrary(AudioLibraryStore* library)
{
    if (m_library)
        disconnect(m_library, nullptr, this, nullptr);
    m_library = library;
    if (m_library)
        connect(m_library, &AudioLibraryStore::changed, this, &MusicLibraryStore::followLibrary);
    followLibrary();
}

void MusicLibraryStore::followLibrary()
{
    QSet<QString> favorites;
    for (const MusicTrack& t : m_tracks) {
        if (isLibraryTrack(t) && t.isFavorite)
            favorites.insert(t.id);
    }
    m_tracks.removeIf([](const MusicTrack& t) { return isLibraryTrack(t); });
    if (m_library) {
        for (const AudioLibraryEntry& entry : m_library->entries()) {
            if (!AudioLibraryStore::isMusic(entry))
                continue;
            MusicTrack track = trackFor(entry);
            track.isFavorite = favorites.contains(track.id);
            m_tracks.append(track);
        }
    }
    if (m_playing && !find(*m_playing))
        stopPlaying();
    Q_EMIT changed();
}

bool MusicLibraryStore::isLibraryTrack(const MusicTrack& track)
{
    return track.id.startsWith(AudioLibraryStore::kTrackIDPrefix);
}

MusicTrack MusicLibraryStore::trackFor(const AudioLibraryEntry& entry)
{
    MusicTrack t;
    t.id = AudioLibraryStore::kTrackIDPrefix.toString() + entry.path;
    const QFileInfo file(entry.path);
    t.title = entry.title.isEmpty() ? file.completeBaseName() : entry.title;
    t.artist = entry.artist;
    t.genre = G::all;
    for (const auto& c : EnumTraits<MusicLibraryGenre>::cases) {
        if (c.value != G::all && c.value != G::sfx && !entry.genre.isEmpty()
            && rawValue(c.value).compare(entry.genre, Qt::CaseInsensitive) == 0)
            t.genre = c.value;
    }
    t.mood = M::any;
    t.bpm = entry.bpm && std::isfinite(*entry.bpm) && *entry.bpm > 0 ? qint64(std::llround(std::min(*entry.bpm, 999.0)))
                                                                     : 0;
    t.musicalKey = entry.key;
    t.durationSeconds = std::isfinite(entry.durationSeconds) ? std::max(0.0, entry.durationSeconds) : 0.0;
    for (const QString& tag : {entry.genre, entry.artist, entry.comment}) {
        if (!tag.isEmpty())
            t.tags.append(tag);
    }
    // The file's own outline, in the catalogue's bar heights.
    for (const double peak : entry.peaks)
        t.waveformSamples.append(float(0.1 + 0.4 * std::clamp(std::isfinite(peak) ? peak : 0.0, 0.0, 1.0)));
    t.filePath = entry.path;
    return t;
}

BuiltinSoundRecipe MusicLibraryStore::recipeFor(const MusicTrack& track)
{
    BuiltinSoundRecipe recipe;
    recipe.kind = K::musicBed;
    for (const Row& r : kCatalogue) {
        if (track.title == QString::fromUtf8(r.title))
            recipe.kind = r.kind;
    }
    recipe.seed = QStringLiteral("music-library/") + track.title;
    recipe.durationSeconds = track.durationSeconds;
    recipe.bpm = track.bpm > 0 ? double(track.bpm) : 120.0;
    recipe.key = track.musicalKey;
    recipe.loop = track.isLoop;
    return recipe;
}

QString MusicLibraryStore::formattedDuration(const MusicTrack& track)
{
    return Timecode::clockText(Timecode::secondsFields(track.durationSeconds), u"m:ss");
}

} // namespace oryn
