/*
 * Keeps curated and user profiles in one list, with the active id and the analysis progress beside
 * it, and signals changes to them. Construction copies the catalogue and appends the stored user
 * profiles; look-ups scan from the front. Upsert, add and delete share one order: alter the list,
 * emit the signals, then save the user part. The setters replace a value and emit without saving,
 * so a caller that assigns profiles and wants them kept must call persist().
 */
#include "Core/CreatorStyle/LocalCreatorStyleLibrary.h"

#include "Core/CreatorStyle/ClipWarmthTotals.h"
#include "Core/CreatorStyle/CuratedCreatorLibrary.h"
#include "Core/Models/PersistedKeys.h"
#include "Platform/Foundation/JobSlot.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Foundation/Uuid.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QPointer>

#include <algorithm>

namespace oryn {

Q_LOGGING_CATEGORY(lcCreatorLibrary, "oryn.creatorstyle.library")

namespace {

// Not owned: whoever sets it must clear it with setShared(nullptr) before the object dies, or
// shared() would return a dangling reference.
LocalCreatorStyleLibrary* g_substitute = nullptr;

bool isUser(const ChannelStyleProfile& p)
{
    return p.source == ChannelStyleProfile::ProfileSource::userAnalyzed;
}

} // namespace

LocalCreatorStyleLibrary::LocalCreatorStyleLibrary(UserDefaults* defaults, QObject* parent)
    : QObject(parent)
    , m_stored(defaults ? *defaults : UserDefaults::shared(), PersistedKeys::creatorStyleLibrary(), lcCreatorLibrary())
    , m_profiles(CuratedCreatorLibrary::profiles())
{
    // Each profile is taken by value, so a corrected state reaches storage only with the next
    // save.
    for (ChannelStyleProfile profile : m_stored.items()) {
        if (!isUser(profile))
            continue;
        // No run survives the process: a profile saved mid-run is as its data says.
        if (profile.state == ChannelStyleProfile::AnalysisState::analyzing)
            profile.state = profile.clipCount > 0 ? ChannelStyleProfile::AnalysisState::ready
                                                  : ChannelStyleProfile::AnalysisState::empty;
        m_profiles.append(profile);
    }
}

LocalCreatorStyleLibrary& LocalCreatorStyleLibrary::shared()
{
    if (g_substitute)
        return *g_substitute;
    // The application object owns the library and deletes it. The QPointer then reads null, so a
    // later call builds a new library instead of returning a dead one.
    static QPointer<LocalCreatorStyleLibrary> library;
    if (!library)
        library = new LocalCreatorStyleLibrary(nullptr, QCoreApplication::instance());
    return *library;
}

void LocalCreatorStyleLibrary::setShared(LocalCreatorStyleLibrary* library)
{
    g_substitute = library;
}

void LocalCreatorStyleLibrary::setProfiles(QList<ChannelStyleProfile> profiles)
{
    m_profiles = std::move(profiles);
    // Both signals follow the assignment, so a slot that reads the property sees the new value.
    Q_EMIT profilesChanged();
    Q_EMIT changed();
}

void LocalCreatorStyleLibrary::setAnalysisProgress(QMap<QString, double> progress)
{
    m_analysisProgress = std::move(progress);
    Q_EMIT analysisProgressChanged();
    Q_EMIT changed();
}

void LocalCreatorStyleLibrary::setActiveProfileID(std::optional<QString> id)
{
    // The id is not checked against the list; an unknown one is stored and makes activeProfile()
    // return none.
    m_activeProfileID = std::move(id);
    Q_EMIT activeProfileIDChanged();
    Q_EMIT changed();
}

QList<ChannelStyleProfile> LocalCreatorStyleLibrary::curatedProfiles() const
{
    QList<ChannelStyleProfile> result;
    std::copy_if(m_profiles.cbegin(), m_profiles.cend(), std::back_inserter(result),
                 [](const ChannelStyleProfile& p) { return !isUser(p); });
    return result;
}

QList<ChannelStyleProfile> LocalCreatorStyleLibrary::userProfiles() const
{
    QList<ChannelStyleProfile> result;
    std::copy_if(m_profiles.cbegin(), m_profiles.cend(), std::back_inserter(result), isUser);
    return result;
}

qsizetype LocalCreatorStyleLibrary::userProfileCount() const
{
    return std::count_if(m_profiles.cbegin(), m_profiles.cend(), isUser);
}

std::optional<ChannelStyleProfile> LocalCreatorStyleLibrary::activeProfile() const
{
    if (!m_activeProfileID)
        return m_profiles.isEmpty() ? std::nullopt : std::optional(m_profiles.first());
    for (const ChannelStyleProfile& p : m_profiles)
        if (p.id == *m_activeProfileID)
            return p;
    return std::nullopt;
}

std::optional<ChannelStyleProfile> LocalCreatorStyleLibrary::profile(const QString& text) const
{
    if (text.isEmpty())
        return std::nullopt;
    // Name and handle are tested together for each profile, so a handle match early in the list
    // beats a name match further down.
    for (const ChannelStyleProfile& p : m_profiles)
        if (p.channelName.contains(text, Qt::CaseInsensitive) || p.youtubeHandle.contains(text, Qt::CaseInsensitive))
            return p;
    return std::nullopt;
}

void LocalCreatorStyleLibrary::upsertProfile(const ChannelStyleProfile& profile)
{
    if (!isUser(profile))
        return;
    const auto found = std::find_if(m_profiles.begin(), m_profiles.end(),
                                    [&](const ChannelStyleProfile& p) { return p.id == profile.id; });
    if (found == m_profiles.end()) {
        // At the limit a new profile is dropped with no signal and no save. Folding into an
        // existing id still works then.
        if (userProfileCount() >= kMaxUserProfiles)
            return;
        ChannelStyleProfile added = profile;
        added.analysisCount = 1;
        added.confidenceScore = 0.43;
        m_profiles.append(std::move(added));
        Q_EMIT profilesChanged();
        Q_EMIT changed();
        persist();
        return;
    }
    // Each analysis already folded in weighs on the profile, so later ones move it less.
    const qint64 count = found->analysisCount;
    // Counts of 1, 2 and 3 give weights 0.5, 0.25 and about 0.17; 4 would give 0.125 and is raised
    // to the floor of 0.15, so later analyses keep some effect. The test for counts below 1 avoids
    // a division by zero.
    const double weight = count < 1 ? 0.5 : std::max(0.5 / static_cast<double>(count), 0.15);
    *found = found->blending(profile, weight);
    found->state = ChannelStyleProfile::AnalysisState::ready;
    Q_EMIT profilesChanged();
    Q_EMIT changed();
    persist();
}

QString LocalCreatorStyleLibrary::addChannel(const QString& name, const QString& handle, ChannelNiche niche)
{
    if (userProfileCount() >= kMaxUserProfiles)
        return {};
    ChannelStyleProfile p;
    p.id = QStringLiteral("user_") + newUuidString().left(8);
    p.channelName = name;
    p.youtubeHandle = handle;
    p.niche = niche;
    p.channelIcon = icon(niche);
    p.source = ChannelStyleProfile::ProfileSource::userAnalyzed;
    p.state = ChannelStyleProfile::AnalysisState::empty;
    p.clipCount = 0;
    p.lastAnalyzed = ChannelStyleProfile::distantPast();
    // Starting values until an analysis runs. It replaces pacing, cut length, transition, warmth,
    // music and B-roll; the other measures keep what is set here.
    p.pacingMultiplier = 1.0;
    p.avgCutLengthSecs = 5.0;
    p.preferredTransition = QStringLiteral("cut");
    p.loudnessTargetDB = -18.0;
    p.colorWarmth = 0.0;
    p.saturationBoost = 8.0;
    p.contrastLevel = 0.7;
    p.musicPresence = 0.5;
    p.silenceRatio = 0.1;
    p.bRollFrequency = 10.0;
    p.subjectDensityTarget = 0.5;
    p.titleCardFrequency = 0.3;
    p.analysisCount = 1;
    p.confidenceScore = 0.3;
    // Copied before the profile is moved into the list, since p.id can't be relied on afterwards.
    const QString id = p.id;
    m_profiles.append(std::move(p));
    Q_EMIT profilesChanged();
    Q_EMIT changed();
    persist();
    return id;
}

void LocalCreatorStyleLibrary::deleteChannel(const QString& id)
{
    const auto found =
        std::find_if(m_profiles.cbegin(), m_profiles.cend(), [&](const ChannelStyleProfile& p) { return p.id == id; });
    if (found == m_profiles.cend() || !isUser(*found))
        return;
    // The source check above must come first, because removal invalidates the iterator. An active
    // id that named this profile is left in place, and an analysis still running for it finds the
    // profile gone when it finishes.
    m_profiles.removeIf([&](const ChannelStyleProfile& p) { return p.id == id; });
    Q_EMIT profilesChanged();
    Q_EMIT changed();
    persist();
}

void LocalCreatorStyleLibrary::persist()
{
    // Writes the whole user part of the list, including a profile that is still marked as
    // analyzing; the constructor corrects that state on the next load.
    m_stored.set(userProfiles());
}

} // namespace oryn
