/*
 * Reads and writes the AI panel's settings straight through the user defaults and keeps no copy of
 * its own. Reads fall back to a default without storing it, so a changed default reaches everyone
 * who never set that value. Writes signal without comparing old and new, so a slot that writes
 * back unconditionally could loop.
 */
#include "AI/Controls/AIControlsSettings.h"

#include "Platform/Foundation/UserDefaults.h"

#include <array>

namespace oryn {
namespace {

// The key names the saved entry; renaming one leaves the user's stored value behind and the
// fallback shows instead.
struct TuningKey {
    const char* key;
    double fallback;
};

// In the order of AITuningValue.
constexpr std::array<TuningKey, 11> kTuningKeys{{
    {"ai_pacing_target", 1.0},
    {"ai_pacing_minClip", 0.8},
    {"ai_silence_db", -40},
    {"ai_silence_minDur", 0.4},
    {"ai_color_strength", 0.8},
    {"ai_audio_lufs", -14},
    {"ai_broll_confidence", 0.65},
    {"ai_broll_maxRatio", 0.4},
    {"ai_hook_duration", 30},
    {"ai_highlight_minScore", 0.6},
    {"ai_highlight_topPct", 0.2},
}};

// Not owned: reset it with setShared(nullptr) before the substitute is destroyed.
AIControlsSettings* g_substitute = nullptr;

} // namespace

AIControlsSettings::AIControlsSettings(UserDefaults* defaults, QObject* parent)
    : QObject(parent)
    , m_defaults(defaults ? *defaults : UserDefaults::shared())
{
}

AIControlsSettings& AIControlsSettings::shared()
{
    if (g_substitute)
        return *g_substitute;
    // Created on the first call that finds no substitute.
    static AIControlsSettings settings;
    return settings;
}

void AIControlsSettings::setShared(AIControlsSettings* settings)
{
    g_substitute = settings;
}

QString AIControlsSettings::mode() const
{
    return m_defaults.stringValue(QLatin1String(kModeKey)).value_or(QStringLiteral("auto"));
}

void AIControlsSettings::setMode(const QString& mode)
{
    m_defaults.setString(QLatin1String(kModeKey), mode);
    Q_EMIT changed();
}

QString AIControlsSettings::key(AITuningValue value)
{
    // The enum's position is the table index: hookDuration is 8 and finds "ai_hook_duration".
    // Insert new values at the same place in both.
    return QLatin1String(kTuningKeys.at(static_cast<size_t>(value)).key);
}

double AIControlsSettings::defaultValue(AITuningValue value)
{
    return kTuningKeys.at(static_cast<size_t>(value)).fallback;
}

double AIControlsSettings::value(AITuningValue value) const
{
    return m_defaults.doubleValue(key(value)).value_or(defaultValue(value));
}

void AIControlsSettings::setValue(AITuningValue value, double v)
{
    // A non-finite value is refused by the defaults and the stored one stays.
    m_defaults.setDouble(key(value), v);
    Q_EMIT changed();
}

bool AIControlsSettings::speechDuckEnabled() const
{
    return m_defaults.boolValue(QLatin1String(kSpeechDuckKey)).value_or(true);
}

void AIControlsSettings::setSpeechDuckEnabled(bool enabled)
{
    m_defaults.setBool(QLatin1String(kSpeechDuckKey), enabled);
    Q_EMIT changed();
}

} // namespace oryn
