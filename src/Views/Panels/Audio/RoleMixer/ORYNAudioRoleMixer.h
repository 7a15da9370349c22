#pragma once

#include "Core/Models/Timeline/Timeline.h"

#include <QMap>
#include <QSet>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;
class QHBoxLayout;
class QLabel;

namespace oryn {

class FaderSlider;

/// What the audio role mixer shows: the timeline (none without a project), the
/// store's role levels, mute and solo sets, and the master level.
struct AudioRoleMixerInputs {
    std::optional<Timeline> timeline;
    /// The timelines its clips nest: their clips' roles get strips too.
    QMap<QString, Timeline> nested;
    QMap<QString, double> volumes;
    QSet<QString> muted;
    QSet<QString> soloed;
    double master = 1.0;
};

/// Where the mixer's decisions go.
struct AudioRoleMixerActions {
    std::function<void(double)> onMasterVolumeChange;
    std::function<void(const QString& role, double level)> onRoleVolumeChange;
    /// A role fader was let go (the end of one undo step).
    std::function<void()> onRoleVolumeEnd;
    std::function<void(const QString& role)> onRoleMuteToggle;
    std::function<void(const QString& role)> onRoleSoloToggle;
    std::function<void()> onClose;
};

/// The floating "Audio Roles Mixer": one strip per role the timeline's clips carry
/// (level, solo, mute, fader, abbreviation) and the master strip. It keeps no
/// document state: the host sets what the store holds and every action leaves
/// through AudioRoleMixerActions.
class ORYNAudioRoleMixer : public QWidget {
    Q_OBJECT
public:
    explicit ORYNAudioRoleMixer(AudioRoleMixerActions actions, QWidget* parent = nullptr);

    void setInputs(AudioRoleMixerInputs inputs);
    const AudioRoleMixerInputs& inputs() const { return m_inputs; }

    /// The role names of the strips shown, in order.
    QStringList stripRoles() const;
    FaderSlider* fader(const QString& role) const;
    FaderSlider* masterFader() const { return m_master; }
    QAbstractButton* soloButton(const QString& role) const;
    QAbstractButton* muteButton(const QString& role) const;
    QLabel* levelLabel(const QString& role) const;
    /// Whether the strip is drawn dimmed (muted, or another role soloed).
    bool isDimmed(const QString& role) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    struct Strip;
    void rebuildStrips();
    void syncStrips();

    AudioRoleMixerActions m_actions;
    AudioRoleMixerInputs m_inputs;
    QHBoxLayout* m_row;
    QList<Strip*> m_strips;
    QStringList m_shownRoles;
    FaderSlider* m_master;
    QLabel* m_masterLevel;
};

} // namespace oryn
