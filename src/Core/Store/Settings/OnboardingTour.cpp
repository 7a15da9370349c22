#include "Core/Store/Settings/OnboardingTour.h"

#include "Core/Models/PersistedKeys.h"
#include "Core/Models/Workspace/SettingsCategory.h"
#include "Platform/Foundation/UserDefaults.h"

using namespace Qt::Literals::StringLiterals;

namespace oryn {

namespace {

QString flagKey()
{
    return QString::fromLatin1(PersistedKeys::kOnboardingCompleted);
}

} // namespace

OnboardingTour::OnboardingTour(UserDefaults& defaults, QObject* parent)
    : QObject(parent)
    , m_defaults(defaults)
{
}

const QList<OnboardingStep>& OnboardingTour::steps()
{
    static const QList<OnboardingStep> all = [] {
        const qsizetype categories = allCases<SettingsCategory>().size();
        return QList<OnboardingStep>{
            {0,
             u"Welcome to ORYN"_s,
             u"Closed Vave — built with you in mind"_s,
             u"sparkles"_s,
             {u"ORYN is an AI-first editor. The AI here is adaptive: it reads each clip and only suggests changes "
              u"that genuinely improve your edit."_s,
              u"If you upload silent footage, ORYN skips audio fixes. If your color is fine, no grade is applied. "
              u"Honest empty states."_s},
             u"Press Ctrl+K at any time to open the Command Palette."_s},
            {1,
             u"Layered timeline"_s,
             u"Visuals stack above. Audio stacks below."_s,
             u"rectangle.3.group"_s,
             {u"Drag clips between semantic lanes: Titles, Overlay, B-Roll, Primary, Dialog, Music, SFX."_s,
              u"Audio clips can only land in audio lanes; video clips only in video lanes. ORYN auto-routes clips "
              u"that look mis-placed."_s},
             u"Ask ORYN to 'Auto Re-Layer' from the AI bar — or type \"relayer\"."_s},
            {2,
             u"Learning modules + Creator Styles"_s,
             u"ORYN adapts to your genre and voice"_s,
             u"brain"_s,
             {u"Pick a Learning Module — Vlog, Cinematic, Documentary, Music Video, Wedding, Sports, or Corporate — "
              u"to set pacing, color, and audio thresholds."_s,
              u"Creator Style Library (Ctrl+K → \"Creator Style\") applies one of 14 generic style archetypes: Clean "
              u"Tech Review, Kinetic Urban Vlog, High-Energy Challenge, and more. The pacing coach shows your "
              u"alignment in real time."_s},
             u"Switch modules in Settings → AI Behavior. Creator styles are in the sidebar AI Features tab."_s},
            {3,
             u"Everything's in Settings"_s,
             u"%1 categories, one place"_s.arg(categories),
             u"gearshape.fill"_s,
             {u"Account · Performance · Layout · Theme · AI · Shortcuts · Privacy · Help · About."_s,
              u"Press Ctrl+, to open Settings any time. Ctrl+0 toggles the Activity Center — last 50 imports, AI "
              u"actions, and errors."_s},
             u"You're ready. Hit \"Start Editing\" below."_s},
        };
    }();
    return all;
}

bool OnboardingTour::shouldShow(const UserDefaults& defaults)
{
    return !defaults.boolValue(flagKey()).value_or(false);
}

QString OnboardingTour::counterText() const
{
    return u"STEP %1 OF %2"_s.arg(m_stepIndex + 1).arg(steps().size());
}

QString OnboardingTour::continueLabel() const
{
    return isLastStep() ? u"Start Editing"_s : u"Continue"_s;
}

void OnboardingTour::goForward()
{
    if (isLastStep()) {
        complete();
        return;
    }
    ++m_stepIndex;
    Q_EMIT changed();
}

void OnboardingTour::goBack()
{
    if (!canGoBack())
        return;
    --m_stepIndex;
    Q_EMIT changed();
}

void OnboardingTour::skip()
{
    complete();
}

void OnboardingTour::complete()
{
    m_defaults.setBool(flagKey(), true);
    Q_EMIT completed();
}

} // namespace oryn
