#pragma once

#include <QWidget>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

namespace oryn {

class CustomLUTStore;
class LUTCurveCanvas;
class SyncCoalescer;

/// The LUT creator panel (440 × 520): name and size, the recorded colour spaces,
/// the channel curves, the three global adjustments, the format and the export.
/// Thin over its `CustomLUTStore`; `chooseLocation` asks where to save (given the
/// proposed file name; empty to cancel) and the store writes on a worker.
class ORYNCustomLUTCreator : public QWidget {
    Q_OBJECT

public:
    using ChooseLocation = std::function<QString(const QString& proposedFileName)>;

    ORYNCustomLUTCreator(std::shared_ptr<CustomLUTStore> store, ChooseLocation chooseLocation,
                         QWidget* parent = nullptr);
    ~ORYNCustomLUTCreator() override;

    CustomLUTStore& store() const { return *m_store; }

private:
    QWidget* infoCard();
    QWidget* colorspaceCard();
    QWidget* channelPicker();
    QWidget* adjustmentsCard();
    QWidget* exportCard();
    void sync();

    std::shared_ptr<CustomLUTStore> m_store;
    ChooseLocation m_chooseLocation;
    QLineEdit* m_name = nullptr;
    QComboBox* m_size = nullptr;
    QComboBox* m_input = nullptr;
    QComboBox* m_output = nullptr;
    QList<QPushButton*> m_channels;
    LUTCurveCanvas* m_canvas = nullptr;
    QList<QSlider*> m_sliders;
    QList<QLabel*> m_readouts;
    QList<QPushButton*> m_formats;
    QList<QLabel*> m_checks;
    QLabel* m_status = nullptr;
    QPushButton* m_export = nullptr;
    SyncCoalescer* m_sync = nullptr;
};

} // namespace oryn
