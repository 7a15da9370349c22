#pragma once

#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace oryn {

class HDRTonemapModel;
class SyncCoalescer;

/// The floating "HDR Tonemap" panel over the process-wide tone-mapping settings:
/// source format (with its peak), SDR target, method, three adjustments and three
/// options. The settings reach no clip: Preview and Apply say so in the footer.
class ORYNHDRTonemapPanel : public QWidget {
    Q_OBJECT
public:
    explicit ORYNHDRTonemapPanel(HDRTonemapModel& model, QWidget* parent = nullptr);
    ~ORYNHDRTonemapPanel() override;

    void syncNow();
    QLabel* statusLabel() const { return m_status; }
    QLabel* peakLabel() const { return m_peak; }
    QPushButton* previewButton() const { return m_preview; }
    QPushButton* applyButton() const { return m_apply; }

private:
    void buildHeader(QVBoxLayout* column);
    void buildSourceSection(QWidget* body, QVBoxLayout* b);
    void buildMethodSection(QWidget* body, QVBoxLayout* b);
    void buildFooter(QVBoxLayout* column);
    void addSlider(QWidget* body, QVBoxLayout* b, const QString& label, double HDRTonemapModel::*field, double low,
                   double high, const QString& suffix);
    void addToggle(QWidget* body, QVBoxLayout* b, const QString& label, bool HDRTonemapModel::*field);
    void sync();

    HDRTonemapModel& m_model;
    SyncCoalescer* m_sync;
    std::vector<std::function<void()>> m_refresh;
    QLabel* m_status = nullptr;
    QLabel* m_peak = nullptr;
    QPushButton* m_preview = nullptr;
    QPushButton* m_apply = nullptr;
};

} // namespace oryn
