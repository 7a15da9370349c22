#pragma once

#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QStackedWidget;
class QVBoxLayout;

namespace oryn {

struct StreamConfig;
class LiveStreamSession;
class LiveStreamStore;
class LiveStatusDot;
class SyncCoalescer;

/// The live-stream panel: the settings form (platform, stream key, custom address,
/// bitrate, resolution, frame rate, latency, options) while not live, the measured
/// statistics while live, and "Go Live" / "End Stream". A thin view over the
/// session's LiveStreamSession, which outlives the panel: hiding the panel leaves a
/// broadcast running.
class ORYNLiveStreamPanel : public QWidget {
    Q_OBJECT
public:
    explicit ORYNLiveStreamPanel(LiveStreamSession& session, QWidget* parent = nullptr);
    ~ORYNLiveStreamPanel() override;

    static constexpr int kWidth = 440;
    static constexpr int kHeight = 520;

    void sync();
    /// "Go Live" or "End Stream", as the button says.
    void pressGoLive();

    QPushButton* goLiveButton() const { return m_goLive; }
    QPushButton* platformCard(int index) const { return m_cards.value(index); }
    QLineEdit* streamKeyField() const { return m_key; }
    QLineEdit* addressField() const { return m_address; }
    QWidget* addressRow() const { return m_addressRow; }
    QSlider* bitrateSlider() const { return m_bitrate; }
    QLabel* bitrateValue() const { return m_bitrateValue; }
    QComboBox* resolutionPicker() const { return m_resolution; }
    QComboBox* frameRatePicker() const { return m_frameRate; }
    QComboBox* latencyPicker() const { return m_latency; }
    QCheckBox* hardwareToggle() const { return m_hardware; }
    QCheckBox* reconnectToggle() const { return m_reconnect; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* elapsedLabel() const { return m_elapsed; }
    QLabel* healthLabel() const { return m_health; }
    QLabel* messageLabel() const { return m_message; }
    QLabel* broadcastingLabel() const { return m_broadcasting; }
    /// The value of a monitor tile: "Bitrate", "Viewers", "Dropped" or "FPS".
    QLabel* tileValue(const QString& label) const;
    bool showsMonitor() const;

private:
    /// One change to the stream's settings, read fresh from the store.
    void editConfig(const std::function<void(StreamConfig&)>& change);
    void addPlatformCards(QWidget* form, QVBoxLayout* items);
    QWidget* buildPartnerNotice(QWidget* form);
    void addKeyField(QWidget* form, QVBoxLayout* items);
    QWidget* buildAddressRow(QWidget* form);
    void addBitrateField(QWidget* form, QVBoxLayout* items);
    void addOutputPickers(QWidget* form, QVBoxLayout* items);
    void addSwitches(QWidget* form, QVBoxLayout* items);
    QWidget* buildForm();
    QWidget* buildMonitor();
    void commitKey();

    LiveStreamSession& m_session;
    LiveStreamStore& m_stream;
    SyncCoalescer* m_sync = nullptr;

    LiveStatusDot* m_dot = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_elapsed = nullptr;
    QLabel* m_health = nullptr;
    QStackedWidget* m_middle = nullptr;
    QList<QPushButton*> m_cards;
    QLineEdit* m_key = nullptr;
    QString m_shownKey;
    bool m_goLiveWhenSaved = false;
    QWidget* m_addressRow = nullptr;
    QLineEdit* m_address = nullptr;
    QSlider* m_bitrate = nullptr;
    QLabel* m_bitrateValue = nullptr;
    QComboBox* m_resolution = nullptr;
    QComboBox* m_frameRate = nullptr;
    QComboBox* m_latency = nullptr;
    QCheckBox* m_hardware = nullptr;
    QCheckBox* m_reconnect = nullptr;
    QList<QLabel*> m_tileValues;
    QLabel* m_encoderNote = nullptr;
    QLabel* m_message = nullptr;
    QLabel* m_broadcasting = nullptr;
    QPushButton* m_goLive = nullptr;
};

} // namespace oryn
