#pragma once

#include "Core/Models/Titles/TitleAnimationPreset.h"
#include "Core/Models/Titles/TitleAnimationSettings.h"
#include "Platform/Foundation/Scheduler.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace oryn {

/// The title animations panel's state: the twenty presets, the selection, the
/// settings being tuned, the filter and a timed preview. Main thread only; every
/// change emits `changed`.
class TitleAnimationsStore : public QObject {
    Q_OBJECT
public:
    /// How often a preview moves on, in milliseconds.
    static constexpr qint64 kPreviewTickMs = 33;
    /// The stillness a preview shows after the motion ends, in seconds.
    static constexpr double kPreviewHold = 0.5;

    explicit TitleAnimationsStore(Scheduler& scheduler, QObject* parent = nullptr);
    ~TitleAnimationsStore() override;

    const QList<TitleAnimationPreset>& presets() const { return m_presets; }
    /// The presets that pass the category filter and the name search, in catalogue order.
    QList<TitleAnimationPreset> filteredPresets() const;
    const std::optional<QString>& selectedPresetID() const { return m_selected; }
    const TitleAnimationSettings& settings() const { return m_settings; }
    std::optional<TitleAnimationPreset::AnimCategory> categoryFilter() const { return m_category; }
    const QString& searchText() const { return m_search; }
    bool isPlaying() const { return m_playing; }
    double playProgress() const { return m_progress; }
    /// How long a preview of the current settings runs, in seconds: the motion of
    /// a sample title of ten parts, then a short hold.
    double previewSeconds() const;

    void setCategoryFilter(std::optional<TitleAnimationPreset::AnimCategory> category);
    void setSearchText(const QString& text);
    /// Records the selection; a known preset loads its timing (not the strength).
    void selectPreset(const QString& id);
    void toggleFavorite(const QString& id);
    void setTrigger(AnimPresetTrigger trigger);
    void setDuration(double seconds);
    void setStagger(double seconds);
    void setStrength(double strength);
    /// Plays the settings once on the scheduler, from 0 to 1 over `previewSeconds`.
    void preview();

Q_SIGNALS:
    void changed();

private:
    void tick();

    Scheduler& m_scheduler;
    QList<TitleAnimationPreset> m_presets;
    std::optional<QString> m_selected;
    TitleAnimationSettings m_settings;
    std::optional<TitleAnimationPreset::AnimCategory> m_category;
    QString m_search;
    bool m_playing = false;
    double m_progress = 0;
    qint64 m_started = 0;
    Scheduler::TaskId m_tick = 0;
};

} // namespace oryn
