#include "Core/Store/Audio/SoundDesignStore.h"

#include "Core/Store/Audio/LibrarySoundMaker.h"

#include <QUuid>

#include <algorithm>
#include <cmath>

namespace oryn {
namespace {

using C = SoundDesignItem::SoundCategory;
using K = BuiltinSoundRecipe::Kind;

struct Entry {
    const char* name;
    C category;
    double seconds;
    const char* tags[2];
    K kind;
};

// clang-format off
constexpr Entry kCatalogue[] = {
    {"Footsteps Wood", C::foley, 2.1, {"walk", "indoor"}, K::click},
    {"Footsteps Gravel", C::foley, 1.8, {"walk", "outdoor"}, K::click},
    {"Door Open/Close", C::foley, 0.9, {"door", "interior"}, K::hit},
    {"Paper Rustle", C::foley, 1.2, {"paper", "quiet"}, K::whoosh},
    {"Keyboard Typing", C::foley, 3.0, {"office", "tech"}, K::click},
    {"Thunder Impact", C::impact, 2.4, {"loud", "weather"}, K::hit},
    {"Cinematic Hit", C::impact, 1.5, {"dramatic", "transition"}, K::hit},
    {"Bass Drop", C::impact, 1.1, {"music", "energetic"}, K::hit},
    {"Whoosh Hard", C::impact, 0.5, {"transition", "fast"}, K::whoosh},
    {"Explosion Distant", C::impact, 3.2, {"action", "outdoor"}, K::hit},
    {"Coffee Shop Ambience", C::ambient, 30.0, {"indoor", "background"}, K::cafe},
    {"Forest Birds", C::ambient, 30.0, {"outdoor", "nature"}, K::wind},
    {"City Traffic", C::ambient, 30.0, {"outdoor", "urban"}, K::traffic},
    {"Ocean Waves", C::ambient, 30.0, {"outdoor", "relaxing"}, K::wind},
    {"Rain on Window", C::ambient, 30.0, {"indoor", "weather"}, K::rain},
    {"Swoosh Transition", C::transition, 0.6, {"transition", "fast"}, K::whoosh},
    {"Glitch Zap", C::transition, 0.4, {"digital", "tech"}, K::click},
    {"Pop Reveal", C::transition, 0.3, {"ui", "notification"}, K::stinger},
    {"Notification Ping", C::ui, 0.5, {"alert", "digital"}, K::beep},
    {"Error Buzz", C::ui, 0.4, {"warning", "digital"}, K::beep},
    {"Click Button", C::ui, 0.2, {"ui", "soft"}, K::click},
    {"Wind Through Trees", C::nature, 10.0, {"outdoor", "calming"}, K::wind},
    {"Thunderstorm", C::nature, 30.0, {"weather", "dramatic"}, K::rain},
    {"Fire Crackling", C::nature, 15.0, {"warm", "cozy"}, K::rain},
    {"Car Engine Rev", C::mechanical, 2.0, {"vehicle", "action"}, K::traffic},
    {"Typewriter Keys", C::mechanical, 1.5, {"retro", "writing"}, K::click},
    {"Industrial Hum", C::mechanical, 10.0, {"factory", "ambient"}, K::roomTone},
    {"Crowd Cheer", C::vocal, 3.0, {"audience", "positive"}, K::cafe},
    {"Crowd Murmur", C::vocal, 10.0, {"ambient", "social"}, K::cafe},
    {"Single Clap", C::vocal, 0.5, {"applause", "reaction"}, K::click},
};
// clang-format on

double held(double v, double lo, double hi, double fallback)
{
    return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback;
}

} // namespace

SoundDesignStore::SoundDesignStore(QObject* parent)
    : QObject(parent)
{
    buildCatalogue();
}

SoundDesignStore::SoundDesignStore(JobRegistry& jobs, Scheduler& clock, QString cacheFolder, QObject* parent)
    : QObject(parent)
    , m_maker(new LibrarySoundMaker(jobs, clock, std::move(cacheFolder), this))
{
    buildCatalogue();
    connect(m_maker, &LibrarySoundMaker::changed, this, &SoundDesignStore::changed);
    connect(m_maker, &LibrarySoundMaker::finished, this, &SoundDesignStore::stopPlaying);
}

SoundDesignStore::~SoundDesignStore() = default;

const SoundDesignItem* SoundDesignStore::find(const QString& id) const
{
    for (const SoundDesignItem& item : m_items) {
        if (item.id == id)
            return &item;
    }
    return nullptr;
}

void SoundDesignStore::preview(const QString& id)
{
    togglePlay(id);
    if (!m_maker)
        return;
    m_maker->stop();
    m_problem.clear();
    const SoundDesignItem* found = find(id);
    if (!m_playing || !found)
        return;
    m_maker->preview(recipeFor(*found), [this, id](const QString& reason) {
        if (m_playing != id)
            return;
        m_problem = reason;
        m_playing.reset();
        Q_EMIT changed();
    });
}

double SoundDesignStore::previewProgress() const
{
    return m_maker ? m_maker->progress() : 0.0;
}

void SoundDesignStore::prepareInsert(const QString& id, std::function<void(const SoundDesignItem&)> ready)
{
    const SoundDesignItem* found = find(id);
    if (!found || !m_maker)
        return;
    m_maker->make(
        recipeFor(*found),
        [ready = std::move(ready), item = *found](const QString& path) mutable {
            item.filePath = path;
            if (ready)
                ready(item);
        },
        [this](const QString& reason) {
            m_problem = reason;
            Q_EMIT changed();
        });
}

void SoundDesignStore::buildCatalogue()
{
    m_items.reserve(std::size(kCatalogue));
    for (const Entry& e : kCatalogue) {
        SoundDesignItem item;
        item.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        item.name = QString::fromUtf8(e.name);
        item.category = e.category;
        item.durationSeconds = e.seconds;
        item.tags = {QString::fromLatin1(e.tags[0]), QString::fromLatin1(e.tags[1])};
        m_items.append(item);
    }
}

QList<SoundDesignItem> SoundDesignStore::filteredItems() const
{
    QList<SoundDesignItem> result;
    for (const SoundDesignItem& item : m_items) {
        if (m_category && *m_category != item.category)
            continue;
        if (!m_search.isEmpty() && !item.name.contains(m_search, Qt::CaseInsensitive)
            && std::none_of(item.tags.begin(), item.tags.end(),
                            [&](const QString& tag) { return tag.contains(m_search, Qt::CaseInsensitive); }))
            continue;
        result.append(item);
    }
    return result;
}

void SoundDesignStore::setSelectedCategory(std::optional<SoundDesignItem::SoundCategory> category)
{
    if (m_category == category)
        return;
    m_category = category;
    Q_EMIT changed();
}

void SoundDesignStore::setSearchText(const QString& text)
{
    if (m_search == text)
        return;
    m_search = text;
    Q_EMIT changed();
}

void SoundDesignStore::togglePlay(const QString& id)
{
    if (m_playing == id)
        m_playing.reset();
    else
        m_playing = id;
    Q_EMIT changed();
}

void SoundDesignStore::stopPlaying()
{
    if (m_maker)
        m_maker->stop();
    if (!m_playing)
        return;
    m_playing.reset();
    Q_EMIT changed();
}

void SoundDesignStore::toggleFavorite(const QString& id)
{
    for (SoundDesignItem& item : m_items) {
        if (item.id == id) {
            item.isFavorite = !item.isFavorite;
            Q_EMIT changed();
            return;
        }
    }
}

void SoundDesignStore::setVolume(double v)
{
    v = held(v, 0, 1, m_volume);
    if (v != m_volume) {
        m_volume = v;
        Q_EMIT changed();
    }
}

void SoundDesignStore::setPitch(double semitones)
{
    semitones = held(semitones, -12, 12, m_pitch);
    if (semitones != m_pitch) {
        m_pitch = semitones;
        Q_EMIT changed();
    }
}

void SoundDesignStore::setReverb(double v)
{
    v = held(v, 0, 1, m_reverb);
    if (v != m_reverb) {
        m_reverb = v;
        Q_EMIT changed();
    }
}

BuiltinSoundRecipe SoundDesignStore::recipeFor(const SoundDesignItem& item)
{
    BuiltinSoundRecipe recipe;
    recipe.kind = K::click;
    for (const Entry& e : kCatalogue) {
        if (item.name == QString::fromUtf8(e.name))
            recipe.kind = e.kind;
    }
    recipe.seed = QStringLiteral("sound-design/") + item.name;
    recipe.durationSeconds = item.durationSeconds;
    return recipe;
}

} // namespace oryn
