#pragma once

#include <QWidget>

#include <array>

class QAbstractButton;

namespace oryn {

class BoundToggle;
class ORYNSliderRow;
class Scheduler;
class VideoKenBurnsModel;

/// The KEN BURNS section's content over a VideoKenBurnsModel: the switch, and while
/// it is on the six presets and the START and END framings.
class ORYNKenBurnsSection : public QWidget {
    Q_OBJECT
public:
    ORYNKenBurnsSection(VideoKenBurnsModel& model, Scheduler& scheduler, QWidget* parent = nullptr);
    void sync();

    BoundToggle* enabledSwitch() const { return m_switch; }
    QWidget* framings() const { return m_body; }
    QAbstractButton* preset(int index) const { return m_presets[static_cast<size_t>(index)]; }
    /// Start zoom, end zoom, start X, start Y, end X, end Y.
    ORYNSliderRow* row(int index) const { return m_rows[static_cast<size_t>(index)]; }

private:
    VideoKenBurnsModel& m_model;
    BoundToggle* m_switch;
    QWidget* m_body;
    std::array<QAbstractButton*, 6> m_presets{};
    std::array<ORYNSliderRow*, 6> m_rows{};
};

} // namespace oryn
