#pragma once

#include "Core/Models/Color/HDRSettings.h"

#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace oryn {

class HDRStore;
class SymbolView;
class SyncCoalescer;

/// The floating "HDR" panel: the selected clip's HDR output settings (format,
/// static metadata, the SDR fallback's tone map, the grading monitor's peak and
/// the viewer's clipping zebra) and their warnings. It opens on the clip's stored
/// "hdr" effect and stays open: every change hands the whole record to
/// `onCommit`, a slider drag as it moves (`continuous`, folded into one undo step
/// by the drag's gesture). While the format is SDR only the format and a note
/// show.
class ORYNHDRPanel : public QWidget {
    Q_OBJECT
public:
    using Commit = std::function<void(const HDRSettings& settings, bool continuous)>;

    explicit ORYNHDRPanel(const HDRSettings& settings, Commit onCommit, QWidget* parent = nullptr);
    ~ORYNHDRPanel() override;

    HDRStore& hdrStore() { return *m_store; }
    /// The clip's settings after an undo, a redo or another selection; a drag in
    /// progress keeps its own values.
    void showSettings(const HDRSettings& settings);
    void syncNow();

    QComboBox* formatPicker() const { return m_format; }
    QComboBox* methodPicker() const { return m_method; }
    QLineEdit* minimumLuminanceField() const { return m_minLum; }
    QCheckBox* clippingBox() const { return m_clipping; }
    QLabel* headerFormatLabel() const { return m_headerFormat; }
    QWidget* formatCard() const { return m_card; }
    QWidget* sdrInfo() const { return m_sdrInfo; }
    QWidget* warningsBox() const { return m_warnings; }
    /// The texts the warnings box shows, in order.
    QStringList shownWarnings() const;
    QString cardColorSpace() const;
    QString cardTransfer() const;

private:
    QWidget* buildHeader();
    QWidget* buildFormatSection(QWidget* body);
    QWidget* buildFormatCard(QWidget* formatSection);
    QWidget* buildSdrInfo(QWidget* body);
    void buildMetadataSection(QWidget* body, QVBoxLayout* b);
    QWidget* buildMinimumLuminanceRow(QWidget* metadata);
    void buildToneMapSection(QWidget* body, QVBoxLayout* b);
    void buildMonitorSection(QWidget* body, QVBoxLayout* b);
    QWidget* buildWarnings(QWidget* body);
    std::pair<QWidget*, QVBoxLayout*> addSection(QWidget* body, QVBoxLayout* b, const QString& title, int spacing);
    void addNitsSlider(QWidget* owner, QVBoxLayout* into, const QString& label, qint64 HDRSettings::*field, double low,
                       double high, const QString& unit);
    void addNumberSlider(QWidget* owner, QVBoxLayout* into, const QString& label, double HDRSettings::*field,
                         double low, double high);
    void sync();
    void write(const std::function<void(HDRSettings&)>& change);

    HDRStore* m_store;
    Commit m_onCommit;
    SyncCoalescer* m_sync;
    std::vector<std::function<void()>> m_refresh;
    SymbolView* m_sun = nullptr;
    QLabel* m_headerFormat = nullptr;
    QComboBox* m_format = nullptr;
    QComboBox* m_method = nullptr;
    QLineEdit* m_minLum = nullptr;
    QCheckBox* m_clipping = nullptr;
    QWidget* m_card = nullptr;
    QLabel* m_cardSpace = nullptr;
    QLabel* m_cardTransfer = nullptr;
    QWidget* m_sdrInfo = nullptr;
    std::vector<QWidget*> m_hdrSections;
    QWidget* m_warnings = nullptr;
    QWidget* m_warningRows = nullptr;
    QStringList m_shownWarnings;
};

} // namespace oryn
