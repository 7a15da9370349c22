#pragma once

#include "Core/CreatorStyle/ChannelNiche.h"
#include "Core/CreatorStyle/ChannelStyleProfile.h"
#include "Platform/Foundation/PersistedList.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

#include <optional>

namespace oryn {

class UserDefaults;

/// The one store of creator style profiles: the curated archetypes, in catalogue
/// order, followed by the user's own profiles. Only the user's profiles (source
/// `userAnalyzed`) are saved, under PersistedKeys::creatorStyleLibrary(), after every
/// change the library makes itself; assigning `profiles` directly saves nothing.
///
/// Loading reads the stored profiles one by one: an unreadable one is logged and
/// kept aside verbatim, and every save writes it back, so one damaged entry never
/// costs the user the others. Stored entries that claim to be curated are dropped.
///
/// At most kMaxUserProfiles user profiles are accepted by addChannel() and by an
/// upsert of a new id; stored data may hold more.
///
/// Main thread only; every setter publishes, even with an unchanged value.
class LocalCreatorStyleLibrary : public QObject {
    Q_OBJECT

public:
    static constexpr qsizetype kMaxUserProfiles = 26;

    /// Reads the stored user profiles from `defaults` (the shared defaults when null; not owned).
    explicit LocalCreatorStyleLibrary(UserDefaults* defaults = nullptr, QObject* parent = nullptr);

    /// The process-wide library: the substitute when one is set, otherwise one made
    /// on first use over the shared user defaults.
    static LocalCreatorStyleLibrary& shared();
    /// Substitutes `library` (not owned) for the shared instance, for tests; nullptr
    /// restores the default one.
    static void setShared(LocalCreatorStyleLibrary* library);

    const QList<ChannelStyleProfile>& profiles() const { return m_profiles; }
    void setProfiles(QList<ChannelStyleProfile> profiles);
    /// Progress 0…1 of each running channel analysis, by profile id.
    const QMap<QString, double>& analysisProgress() const { return m_analysisProgress; }
    void setAnalysisProgress(QMap<QString, double> progress);
    /// Kept in memory only.
    const std::optional<QString>& activeProfileID() const { return m_activeProfileID; }
    void setActiveProfileID(std::optional<QString> id);

    QList<ChannelStyleProfile> curatedProfiles() const;
    QList<ChannelStyleProfile> userProfiles() const;
    /// The profile with the active id (none when it is gone); without an active id, the first profile.
    std::optional<ChannelStyleProfile> activeProfile() const;
    /// The first profile whose name, or else whose handle, contains `text` in any
    /// letter case, catalogue entries first; none for an empty text.
    std::optional<ChannelStyleProfile> profile(const QString& text) const;

    /// Adds a user profile, or folds it into the profile with the same id (lighter
    /// the more analyses that one has) and marks it ready. Curated profiles are
    /// refused. Saves.
    void upsertProfile(const ChannelStyleProfile& profile);
    /// A new empty user profile with id "user_" and 8 hexadecimal digits; saves and
    /// returns the id, or returns "" when the user already has the maximum.
    QString addChannel(const QString& name, const QString& handle, ChannelNiche niche);
    /// Removes the user profile with `id` and saves; catalogue ids and unknown ids change nothing.
    void deleteChannel(const QString& id);

    /// Saves the user profiles now.
    void persist();

Q_SIGNALS:
    void profilesChanged();
    void analysisProgressChanged();
    void activeProfileIDChanged();
    /// Any published field was set.
    void changed();

private:
    qsizetype userProfileCount() const;

    /// The user profiles as last saved (with any stored ones that claim to be curated
    /// until the next save drops them).
    PersistedList<ChannelStyleProfile> m_stored;
    QList<ChannelStyleProfile> m_profiles;
    QMap<QString, double> m_analysisProgress;
    std::optional<QString> m_activeProfileID;
};

} // namespace oryn
