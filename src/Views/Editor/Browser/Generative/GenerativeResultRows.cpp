/*
 * Presents generated B-roll and audio results as rows with a preview toggle. Each row keeps its
 * result, turns it into a RowLook in apply() and hands that to setLook(). togglePreview(), passed
 * to the base class at construction, changes the preview state. The B-roll row holds that state
 * itself, as a timer that ends the preview, while the audio row asks the player it was given which
 * result is playing and redraws on that player's changed signal.
 */
#include "AI/Studio/GenerativeAudioPreview.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/Scheduler.h"
#include "Views/Editor/Browser/Generative/AudioResultRow.h"
#include "Views/Editor/Browser/Generative/BRollResultRow.h"

#include <cmath>

namespace oryn {

namespace {

qint64 wholeSeconds(double seconds)
{
    if (!std::isfinite(seconds))
        return 0;
    // Truncates toward zero, so 12.9 gives 12. The clamp comes before the cast because converting
    // a double outside the qint64 range is undefined.
    return qint64(std::trunc(std::clamp(seconds, -9.0e15, 9.0e15)));
}

const QString kDot = QStringLiteral(" \u00B7 ");

} // namespace

BRollResultRow::BRollResultRow(const GenerativeBRollResult& result, Scheduler& scheduler,
                               std::function<void()> onInsert, std::function<void()> onCancel, QWidget* parent)
    : GenerativeResultRow(
        std::move(onInsert), std::move(onCancel), [this] { togglePreview(); }, parent)
    , m_result(result)
    , m_scheduler(scheduler)
{
    apply();
}

BRollResultRow::~BRollResultRow()
{
    if (m_timer)
        m_scheduler.cancel(m_timer);
}

QString BRollResultRow::summary(const GenerativeBRollResult& result)
{
    return QString::number(wholeSeconds(result.request.durationSeconds)) + QStringLiteral("s") + kDot
        + rawValue(result.request.aspectRatio) + kDot + rawValue(result.status);
}

void BRollResultRow::apply()
{
    RowLook look;
    look.prompt = m_result.request.prompt;
    look.summary = summary(m_result);
    look.status = m_result.status;
    look.previewing = m_timer != 0;
    look.previewAccent = ZODColor::aiPurple();
    look.summaryPreviewAlpha = 0.8;
    look.tintWhilePreviewing = true;
    look.previewTooltip = QStringLiteral("Preview");
    setLook(look);
}

void BRollResultRow::togglePreview()
{
    // Read before the timer is cleared, since a non-zero m_timer is the record of previewing. A
    // click during a preview cancels the timer and leaves 0; a click at rest schedules a new one.
    // apply() comes last so that it sees the final value.
    const bool wasPreviewing = m_timer != 0;
    if (m_timer)
        m_scheduler.cancel(m_timer);
    m_timer = 0;
    if (!wasPreviewing) {
        m_timer = scheduleFor(m_scheduler, 3000, this, [this] {
            // Cleared before apply(), which would otherwise still draw the row as previewing.
            m_timer = 0;
            apply();
        });
    }
    apply();
}

AudioResultRow::AudioResultRow(const AudioGenerationResult& result, GenerativeAudioPreview* preview,
                               std::function<void()> onInsert, std::function<void()> onCancel, QWidget* parent)
    : GenerativeResultRow(
        std::move(onInsert), std::move(onCancel), [this] { togglePreview(); }, parent)
    , m_result(result)
    , m_preview(preview)
{
    if (m_preview)
        connect(m_preview, &GenerativeAudioPreview::changed, this, [this] { apply(); });
    apply();
}

QString AudioResultRow::summary(const AudioGenerationResult& result)
{
    return rawValue(result.request.type) + kDot + QString::number(wholeSeconds(result.durationSeconds))
        + QStringLiteral("s") + kDot + rawValue(result.status);
}

bool AudioResultRow::isPreviewing() const
{
    return m_preview && m_preview->playingRowID() == m_result.id;
}

void AudioResultRow::apply()
{
    RowLook look;
    look.prompt = m_result.request.prompt;
    look.summary = summary(m_result);
    look.status = m_result.status;
    look.previewing = isPreviewing();
    look.previewAccent = ZODColor::aiGold();
    look.summaryPreviewAlpha = 0.7;
    look.previewSymbol = QStringLiteral("waveform");
    look.previewTooltip = QStringLiteral("Preview audio");
    setLook(look);
}

void AudioResultRow::togglePreview()
{
    if (!m_preview)
        return;
    // No apply() follows stop() or play() here: the new state reaches the row through the changed
    // connection made in the constructor.
    if (isPreviewing())
        return m_preview->stop();
    // The file's real length; the requested one only when nothing was fetched.
    m_preview->play(m_result.id, m_result.localPath.value_or(QString()),
                    m_result.probedDurationSeconds.value_or(m_result.durationSeconds));
}

} // namespace oryn
