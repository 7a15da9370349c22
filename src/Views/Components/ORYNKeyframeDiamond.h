#pragma once

#include <QAbstractButton>
#include <QWidget>

#include <functional>

class QLabel;

namespace oryn {

/// The keyframe toggle beside a keyframeable row: a count badge and a diamond button.
class ORYNKeyframeDiamond : public QWidget {
    Q_OBJECT
public:
    ORYNKeyframeDiamond(bool hasKeyframeAtPlayhead, int keyframeCount, std::function<void()> onToggle,
                        QWidget* parent = nullptr);
    QAbstractButton* diamond() const { return m_button; }
    /// The keyframe count beside the diamond; null while there is none.
    QLabel* badge() const;
    /// Whether the diamond is drawn filled (a keyframe at the playhead).
    bool isOn() const;
    /// Follows the clip: filled when a keyframe sits at the playhead, the count beside it.
    void setState(bool hasKeyframeAtPlayhead, int keyframeCount);

private:
    QAbstractButton* m_button;
    QLabel* m_badge = nullptr;
};

} // namespace oryn
