#pragma once

#include <QWidget>

#include <array>

class QVariantAnimation;

namespace oryn {

/// The placeholder row shown while a generation runs: grey blocks in the shape of
/// a result row with a lighter band sweeping across each, leading to trailing,
/// every 1.2 s. The band's place is `phase` (0 … 1), driven by an animation that
/// tests may stop and set by hand.
class GenerativeSkeletonRow : public QWidget {
    Q_OBJECT
public:
    explicit GenerativeSkeletonRow(QWidget* parent = nullptr);

    double phase() const { return m_phase; }
    void setPhase(double phase);
    QVariantAnimation* animation() const { return m_animation; }
    /// The three gradient stops at `phase`: base, band, base.
    static std::array<double, 3> stops(double phase);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;

private:
    double m_phase = 0;
    QVariantAnimation* m_animation = nullptr;
};

} // namespace oryn
