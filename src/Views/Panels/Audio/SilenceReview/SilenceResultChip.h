#pragma once

#include "Core/Models/Audio/SilenceDetectionResult.h"

#include <QAbstractButton>

namespace oryn {

/// One silence of the review strip: its mark, start timecode and length; a click
/// flips whether it is to be removed.
class SilenceResultChip : public QAbstractButton {
    Q_OBJECT
public:
    explicit SilenceResultChip(const SilenceDetectionResult& result, QWidget* parent = nullptr);
    const SilenceDetectionResult& result() const { return m_result; }
    void setResult(const SilenceDetectionResult& result);
    /// The length read-out: frames ÷ the candidate's rate (at least 1), "%.1fs".
    QString durationText() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    SilenceDetectionResult m_result;
};

} // namespace oryn
