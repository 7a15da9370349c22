#pragma once

#include <QWidget>

#include <functional>

class QPushButton;

namespace oryn {

/// The card shown while an AI analysis runs: sparkles, the label, "Stop", a
/// progress bar and the percentage done.
class ORYNAIAnalysisOverlay : public QWidget {
    Q_OBJECT
public:
    ORYNAIAnalysisOverlay(std::function<void()> onStop, QWidget* parent = nullptr);
    void setValues(const QString& label, double progress);
    QPushButton* stopButton() const { return m_stop; }
    QSize sizeHint() const override { return {320, 78}; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    QString m_label;
    double m_progress = 0;
    QPushButton* m_stop = nullptr;
};

} // namespace oryn
