#pragma once

#include "Core/Models/Audio/AudioPostModel.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace oryn {

class AudioRolesStore;
class EditorStore;
class SyncCoalescer;
struct AudioRoleRow;

/// "Audio Roles": a card per role of the project (built-in, the user's own and any a
/// clip carries) with its colour, its clips and measured loudness, mute and solo
/// (monitoring: heard in playback only; solo is exclusive) and, for the user's own
/// roles, delete; a form to add a role; and "Measure Loudness", which measures each
/// role's clips as the mix renders them and changes nothing.
class ORYNAudioRolesPanel : public QWidget {
    Q_OBJECT
public:
    using MixerSource = std::function<AudioPostModel()>;

    ORYNAudioRolesPanel(EditorStore& store, MixerSource mixer, QWidget* parent = nullptr);
    ~ORYNAudioRolesPanel() override;

    AudioRolesStore& rolesStore() { return *m_roles; }
    void toggleAddForm();
    void addTypedRole();
    void measure();
    void syncNow();

private:
    void sync();
    QWidget* card(const AudioRoleRow& role);

    EditorStore& m_store;
    MixerSource m_mixer;
    AudioRolesStore* m_roles;
    SyncCoalescer* m_sync;
    QVBoxLayout* m_cards = nullptr;
    QList<QWidget*> m_cardWidgets;
    QList<AudioRoleRow> m_shown;
    std::optional<QString> m_shownSelection;
    QWidget* m_form = nullptr;
    QLineEdit* m_name = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_measure = nullptr;
};

} // namespace oryn
