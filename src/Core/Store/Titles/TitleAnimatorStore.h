#pragma once

#include "Core/Models/Titles/TitleAnimationConfig.h"
#include "Platform/Foundation/Scheduler.h"

#include <QObject>
#include <QStringList>

namespace oryn {

/// The title animator's state: the entrance and exit being edited, the end they
/// apply to and a preview that runs once from 0 to 1 on the scheduler. It changes
/// no document. Main thread only; every change emits `changed`.
class TitleAnimatorStore : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kStepMs = 50;
    /// What "Apply Animation" tells the user, before the reason when there is one.
    static constexpr const char* kAppliedStatus = "Animation settings kept; no clip was changed.";

    explicit TitleAnimatorStore(Scheduler& scheduler, QObject* parent = nullptr);
    ~TitleAnimatorStore() override;

    const TitleAnimationConfig& config() const { return m_config; }
    void setConfig(const TitleAnimationConfig& config);
    TitleAnimTrigger selectedTrigger() const { return m_trigger; }
    void setSelectedTrigger(TitleAnimTrigger trigger);
    bool isPreviewPlaying() const { return m_playing; }
    double previewProgress() const { return m_progress; }

    static QStringList easeOptions();
    static QStringList directions();

    /// Starts the preview from 0: each 50 ms step adds 0.05 / (in + out + 1 s).
    void playPreview();
    /// Logs what is configured and returns the status to show, with why no clip
    /// changed when `why` is given; changes nothing.
    QString apply(const QString& why = {}) const;

Q_SIGNALS:
    void changed();

private:
    void step();

    Scheduler& m_scheduler;
    TitleAnimationConfig m_config;
    TitleAnimTrigger m_trigger = TitleAnimTrigger::both;
    bool m_playing = false;
    double m_progress = 0;
    Scheduler::TaskId m_timer = 0;
};

} // namespace oryn
