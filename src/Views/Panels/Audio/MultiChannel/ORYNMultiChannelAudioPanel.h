#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class QStackedWidget;
class QVBoxLayout;

namespace oryn {

class SyncCoalescer;

/// "Multi-Channel Audio": the selected clip's source channels, one row each, with
/// where each goes (an output channel of the mix), its role, level and pan and
/// whether it sounds; the selected row is edited below the list. Edits stay in the
/// panel until "Apply" writes the clip's routing as one undo step (the mix follows);
/// "Reset All" returns every row to its default (channel n to output n, unity,
/// centred, on). The rows come from the clip's probed channel count, or from the
/// routing the clip already has.
class ORYNMultiChannelAudioPanel : public QWidget {
    Q_OBJECT
public:
    /// One source channel's routing as the panel shows it.
    struct Channel {
        QString name;
        int sourceChannel = 1; ///< 1-based
        int outputChannel = 1; ///< 1-based
        QString role = QStringLiteral("dialogue");
        double volumeDB = 0;
        double pan = 0;
        bool enabled = true;
        bool operator==(const Channel&) const = default;
    };

    /// What the panel reads of the selected clip and how it writes its routing.
    struct Binding {
        std::function<QString()> clipName; ///< empty: no clip selected
        std::function<int()> sourceChannels; ///< probed; 0 unknown or no sound
        std::function<int()> outputChannels; ///< of the mix's layout
        std::function<QList<Channel>()> routing; ///< the clip's stored routing; empty: none
        /// Writes the routing as one undo step; false when it was refused.
        std::function<bool(const QString& stepName, const QList<Channel>& channels)> apply;
    };

    static const QStringList& roles(); ///< dialogue, music, effects, mixed, ambiance, custom
    /// Channel n to output n (wrapping at the output count), unity, centred, on.
    static QList<Channel> defaults(int sourceChannels, int outputChannels);
    /// "L 40", "R 6", "Center".
    static QString panLabel(double pan);

    ORYNMultiChannelAudioPanel(Binding binding, QWidget* parent = nullptr);
    ~ORYNMultiChannelAudioPanel() override;

    /// Reads the selected clip again (the host calls it when the selection or the clip changed).
    void reload();
    const QList<Channel>& channels() const { return m_channels; }
    void setChannel(int index, const Channel& channel);
    void select(int index);
    void resetAll();
    void apply();
    const QString& status() const { return m_status; }
    void syncNow();

private:
    void buildHeader(QVBoxLayout* column);
    void buildChannelList(QVBoxLayout* column);
    void buildChannelEditor(QVBoxLayout* column);
    void buildFooter(QVBoxLayout* column);
    /// One change to the selected channel, if there is one.
    void editSelected(const std::function<void(Channel&)>& change);
    void connectEditor();
    void sync();
    void rebuildRows();

    Binding m_binding;
    SyncCoalescer* m_sync;
    QList<Channel> m_channels;
    int m_selected = -1;
    QString m_status;
    QLabel* m_active = nullptr;
    QLabel* m_clip = nullptr;
    QStackedWidget* m_body = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QList<QWidget*> m_rowWidgets;
    QWidget* m_editorRule = nullptr;
    QWidget* m_editor = nullptr;
    QLabel* m_editorTitle = nullptr;
    QSlider* m_volume = nullptr;
    QLabel* m_volumeValue = nullptr;
    QSlider* m_pan = nullptr;
    QLabel* m_panValue = nullptr;
    QComboBox* m_role = nullptr;
    QComboBox* m_output = nullptr;
    QLabel* m_statusLabel = nullptr;
    QPushButton* m_reset = nullptr;
    QPushButton* m_apply = nullptr;
};

} // namespace oryn
