#pragma once

#include "Core/CreatorStyle/ChannelNiche.h"
#include "Core/CreatorStyle/ChannelStyleProfile.h"
#include "Platform/Foundation/PersistedList.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace oryn {

class LearningModuleStore;
class UserDefaults;
struct Clip;
struct ClipWarmthTotals;
struct MediaAsset;
template <class T>
class JobSlot;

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
    /// A stored profile left "analyzing" by a run that never finished reads back
    /// ready, or empty when it holds no clips.
    explicit LocalCreatorStyleLibrary(UserDefaults* defaults = nullptr, QObject* parent = nullptr);
    ~LocalCreatorStyleLibrary() override;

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

    /// Learns the channel's style from sample clips: cut length and pacing at `fps`
    /// (30 when not a usable rate), transition, music share and B-roll rate from the
    /// clips, and colour warmth measured from three frames of each of the first ten
    /// clips whose media can be read (CIE b* / 64, −1…1). Progress 0, 0.25, 0.5,
    /// 0.75 and 1 is published under the id while the frames are read off the main
    /// thread; the results go to the profile with that id at the end, or nowhere
    /// when it is gone by then. Then the thresholds are merged into the learning
    /// override, the run is logged and the profiles are saved. False, and nothing
    /// starts, when no profile has the id or a run for it is under way.
    bool analyzeClips(const QList<Clip>& clips, const QList<MediaAsset>& assets, const QString& channelId,
                      double fps = 30);
    bool isAnalyzing(const QString& channelId) const;
    /// Where analyses are logged (title, detail); nothing is logged without one.
    using ActivityLog = std::function<void(const QString& title, const QString& detail)>;
    void setActivityLog(ActivityLog log) { m_activityLog = std::move(log); }
    /// The learning store analyses merge into (the shared one when null; not owned).
    void setLearningStore(LearningModuleStore* store) { m_learning = store; }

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

    void setProgressOf(const QString& channelId, std::optional<double> progress);
    void finishAnalysis(const QString& channelId, const QList<Clip>& clips, double fps, const ClipWarmthTotals& warmth);

    std::map<QString, std::unique_ptr<JobSlot<ClipWarmthTotals>>> m_analyses;
    ActivityLog m_activityLog;
    LearningModuleStore* m_learning = nullptr;
};

} // namespace oryn
