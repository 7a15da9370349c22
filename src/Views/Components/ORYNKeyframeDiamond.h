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
    QLabel* badge() const { return m_badge; }

private:
    QAbstractButton* m_button;
    QLabel* m_badge = nullptr;
};

} // namespace oryn
