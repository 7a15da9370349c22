#pragma once

#include <QWidget>

namespace oryn {

class CompressorStore;

/// The compressor's transfer curve: input -60 … 0 dB across, output -60 … 0 dB
/// up, the diagonal and the threshold for reference, drawn from the processor's
/// own static curve.
class CompressorCurveView : public QWidget {
    Q_OBJECT
public:
    explicit CompressorCurveView(const CompressorStore& store, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const CompressorStore& m_store;
};

} // namespace oryn
