#pragma once

#include "Core/Models/Audio/AudioPostModel.h"
#include "Core/Models/Audio/StemType.h"

#include <QMap>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QMessageBox;
class QProgressBar;
class QPushButton;
class QSlider;
class QVBoxLayout;

namespace oryn {

class AudioMixdownStore;
struct AudioMixdownRequest;
class EditorStore;
class SyncCoalescer;

/// "Mixdown / Stems Export": the seven stems with enable, level, mute and solo; the
/// file format, channels and rate; full mix and/or stems and normalisation; and the
/// export bar, which bounces the current timeline's mix on a worker with progress and
/// cancel, then shows the error or the saved file. When shown it measures each stem
/// and suggests its level. `onExportComplete` gets the written file's path.
class ORYNAudioMixdownPanel : public QWidget {
    Q_OBJECT
public:
    using MixerSource = std::function<AudioPostModel()>;
    /// Asks where to save, given the suggested file name; empty: cancelled.
    using Chooser = std::function<QString(const QString& suggestedName)>;

    ORYNAudioMixdownPanel(EditorStore& store, MixerSource mixer, std::function<void(const QString&)> onExportComplete,
                          QWidget* parent = nullptr);
    ~ORYNAudioMixdownPanel() override;

    AudioMixdownStore& mixStore() { return *m_mix; }
    void setChooser(Chooser chooser) { m_choose = std::move(chooser); }
    /// The export button's action. When a stem would replace a file beside the
    /// chosen one, it asks first ("replaceStemsQuestion") and bounces only on "Replace".
    void exportMix();
    void syncNow();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildHeader(QVBoxLayout* column);
    void buildFormatSection(QWidget* content, QVBoxLayout* body);
    void buildExportOptions(QWidget* content, QVBoxLayout* body);
    void buildFooter(QVBoxLayout* column);
    QWidget* buildProgressRow(QWidget* bar);
    QWidget* buildErrorRow(QWidget* bar);
    QWidget* buildSavedRow(QWidget* bar);
    void connectControls();
    struct StemRow {
        QWidget* row = nullptr;
        QPushButton* enable = nullptr;
        QLabel* icon = nullptr;
        QLabel* name = nullptr;
        QSlider* level = nullptr;
        QLabel* value = nullptr;
        QPushButton* mute = nullptr;
        QPushButton* solo = nullptr;
    };
    QWidget* stemRow(StemType stem);
    void askToReplaceStems(const AudioMixdownRequest& base, const QString& path, const QStringList& names);
    void sync();

    EditorStore& m_store;
    MixerSource m_mixer;
    std::function<void(const QString&)> m_onExportComplete;
    Chooser m_choose;
    AudioMixdownStore* m_mix;
    SyncCoalescer* m_sync;
    QMap<StemType, StemRow> m_rows;
    QComboBox* m_format = nullptr;
    QComboBox* m_channels = nullptr;
    QComboBox* m_rate = nullptr;
    QCheckBox* m_fullMix = nullptr;
    QCheckBox* m_stems = nullptr;
    QCheckBox* m_normalize = nullptr;
    QWidget* m_targetRow = nullptr;
    QSlider* m_target = nullptr;
    QLabel* m_targetValue = nullptr;
    QWidget* m_progressRow = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_progressText = nullptr;
    QWidget* m_errorRow = nullptr;
    QLabel* m_error = nullptr;
    QWidget* m_savedRow = nullptr;
    QLabel* m_saved = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_export = nullptr;
    QLabel* m_suggesting = nullptr;
    QPointer<QMessageBox> m_replaceQuestion;
};

} // namespace oryn
