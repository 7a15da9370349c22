/*
 * Decides whether release notes are due by comparing a version with the one stored in the user
 * defaults, and supplies the texts to show. shouldShow() reads the stored value and acknowledge()
 * replaces it, both through key(), so the two cannot drift apart.
 */
#include "Milestones/WhatsNewState.h"

#include "Core/Models/PersistedKeys.h"
#include "Platform/Foundation/ProductVersion.h"
#include "Platform/Foundation/UserDefaults.h"

using namespace Qt::Literals::StringLiterals;

namespace oryn {

namespace {

QString key()
{
    return QString::fromLatin1(PersistedKeys::kWhatsNewLastSeenVersion);
}

} // namespace

bool WhatsNewState::shouldShow(const UserDefaults& defaults, const QString& version)
{
    const std::optional<QString> seen = defaults.stringValue(key());
    // With "2.0" stored, "2.1" shows the notes and "2.0" does not. The optional tells a missing
    // value from a stored one.
    return !seen || *seen != version;
}

void WhatsNewState::acknowledge(UserDefaults& defaults, const QString& version)
{
    // Overwrites the earlier value, so just one version is remembered; going back to a previous
    // version shows its notes again.
    defaults.setString(key(), version);
}

QString WhatsNewState::currentVersion()
{
    return ProductVersion::text();
}

QString WhatsNewState::summary()
{
    return u"Generative Studio, Rorer Azar Ozovi, Smart Finishing — and a fully redesigned AI inspector with 20+ "
           u"readiness checks."_s;
}

QStringList WhatsNewState::bullets()
{
    // Adjacent literals join into one string, so the commas alone separate the entries; leaving
    // one out would silently merge two highlights.
    return {
        u"Generative Studio — AI-powered voiceover, B-roll suggestions, SFX generation, and music direction, all "
        u"on-device."_s,
        u"Rorer Azar Ozovi — loudness normalization to -14 LUFS, de-noise, EQ sculpting, music ducking, and full "
        u"audio export pipeline."_s,
        u"Smart Finishing Engine — export readiness checks, caption auto-correct, silence cleanup, and beat sync all "
        u"in one panel."_s,
        u"AI Inspector redesign — 20-feature readiness grid now collapsible; 8 primary features visible by default, "
        u"12 more on demand."_s,
        u"Keyboard Shortcuts reference expanded to 30 shortcuts across 7 categories (App, File, Edit, View, "
        u"Playback, Timeline, Account)."_s,
        u"Perception graph wired to timeline — AI now understands scene structure, role assignments, and pacing "
        u"context in real time."_s,
        u"Viewer chrome, toolbar, sidebar, and browser thumbnails overhauled for professional NLE-class fidelity."_s,
        u"Creator Style Library curated to 14 archetypes; Analysis panel tracks style alignment across pacing, "
        u"audio, and color."_s,
    };
}

} // namespace oryn
