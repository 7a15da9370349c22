#pragma once

#include "Core/Models/Export/SendToApp.h"

#include <QList>
#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace oryn {

class EditorStore;
class SendToApplicationStore;
class SyncCoalescer;

/// The floating "Send To Application" panel: a card per target application, the
/// send options, the progress of a send and its outcome, and the Send button.
/// Everything it shows is its store's; the timeline sent is the editor's.
class ORYNSendToApplicationPanel : public QWidget {
    Q_OBJECT
public:
    using Completion = std::function<void(SendToApp target, const QString& mainFile)>;

    /// Takes `sendStore` as its own; `onSendComplete` runs after each successful send.
    ORYNSendToApplicationPanel(EditorStore& store, SendToApplicationStore* sendStore, Completion onSendComplete,
                               QWidget* parent = nullptr);

    SendToApplicationStore& sendStore() { return *m_send; }
    void syncNow();

private:
    // The application cards, the send options and the bar with the send's progress, result and button.
    void buildAppCards(QVBoxLayout* contentColumn, QWidget* content);
    void buildOptions(QVBoxLayout* contentColumn, QWidget* content);
    void buildSendBar(QVBoxLayout* column);

    EditorStore& m_store;
    SendToApplicationStore* m_send;
    Completion m_onSendComplete;
    QList<QPushButton*> m_cards;
    QComboBox* m_scope = nullptr;
    QCheckBox* m_render = nullptr;
    QWidget* m_qualityRow = nullptr;
    QComboBox* m_quality = nullptr;
    QCheckBox* m_open = nullptr;
    QLabel* m_summary = nullptr;
    QWidget* m_progressBox = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_progressText = nullptr;
    QWidget* m_successRow = nullptr;
    QLabel* m_successText = nullptr;
    QWidget* m_errorRow = nullptr;
    QLabel* m_errorText = nullptr;
    QPushButton* m_sendButton = nullptr;
    SyncCoalescer* m_sync = nullptr;
};

} // namespace oryn
