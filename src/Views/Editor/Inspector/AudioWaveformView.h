#pragma once

#include <QList>
#include <QWidget>

namespace oryn {

/// The clip's loudness outline, mirrored about the centre line, 52 points high.
class AudioWaveformView : public QWidget {
    Q_OBJECT
public:
    explicit AudioWaveformView(QWidget* parent = nullptr);
    void setSamples(QList<float> samples);
    const QList<float>& samples() const { return m_samples; }
    QSize sizeHint() const override { return {240, 52}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QList<float> m_samples;
};

} // namespace oryn
