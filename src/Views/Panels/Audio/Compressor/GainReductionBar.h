#pragma once

#include <QWidget>

namespace oryn {

/// The gain-reduction meter's track: the fill grows with the reduction (24 dB
/// fills it), green to red along the filled part.
class GainReductionBar : public QWidget {
    Q_OBJECT
public:
    explicit GainReductionBar(QWidget* parent = nullptr);
    void setReductionDB(float dB);
    float reductionDB() const { return m_dB; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    float m_dB = 0.0f;
};

} // namespace oryn
