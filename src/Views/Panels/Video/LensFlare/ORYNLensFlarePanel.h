#pragma once

#include "Core/Models/Effects/LensFlareType.h"

#include <QList>
#include <QWidget>

#include <array>

class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace oryn {

class BoundSegmentedPicker;
class LensFlarePanelModel;
class ORYNSliderRow;
class PanelSwitch;
class SyncCoalescer;

/// The floating "Lens Flare & Correction" panel: flare type tiles, the flare's
/// and the correction's slider rows, two options and Apply. Everything stays in
/// its LensFlarePanelModel; Apply says the settings were kept, that no clip
/// changed and why.
class ORYNLensFlarePanel : public QWidget {
    Q_OBJECT
public:
    /// `whyKept` says, when Apply is pressed, why no clip changed (none: just that it did not).
    explicit ORYNLensFlarePanel(std::function<QString()> whyKept = {}, QWidget* parent = nullptr);
    ~ORYNLensFlarePanel() override;

    LensFlarePanelModel& model() { return *m_model; }
    QToolButton* tile(LensFlareType type) const { return m_tiles[size_t(type)]; }
    QPushButton* applyButton() const { return m_apply; }
    QString statusText() const;
    void syncNow();

private:
    QWidget* buildHeader();
    void buildCorrectionSection(QWidget* content, QVBoxLayout* sections);
    void buildFlareTypeSection(QWidget* content, QVBoxLayout* sections);
    void buildParametersSection(QWidget* content, QVBoxLayout* sections);
    void buildOptionsSection(QWidget* content, QVBoxLayout* sections);
    void buildFooter(QVBoxLayout* column);
    void sync();

    std::function<QString()> m_whyKept;
    LensFlarePanelModel* m_model;
    SyncCoalescer* m_sync;
    bool m_showCorrection = true;
    bool m_showFlare = true;
    QWidget* m_correctionBody = nullptr;
    QWidget* m_flareBody = nullptr;
    QPushButton* m_correctionChevron = nullptr;
    QPushButton* m_flareChevron = nullptr;
    QWidget* m_parameters = nullptr;
    BoundSegmentedPicker* m_mode = nullptr;
    std::array<QToolButton*, 7> m_tiles{};
    QList<ORYNSliderRow*> m_rows;
    ORYNSliderRow* m_streak = nullptr;
    ORYNSliderRow* m_aspect = nullptr;
    QWidget* m_trackLight = nullptr;
    QList<PanelSwitch*> m_switches;
    QLabel* m_status = nullptr;
    QPushButton* m_apply = nullptr;
};

} // namespace oryn
