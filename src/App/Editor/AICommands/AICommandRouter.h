#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <span>

namespace oryn {

class AIConsentGate;
class EditorSession;
struct AICommandRow;
struct AIEditResult;

/// Where every typed AI command of an editor window goes: the command bar's text
/// and the strings tool panels send. It reads the text once (AICommandText) and
/// tries its rows in order; the first row that claims the text and stops decides.
/// Special tokens and feature keys come first, then the one-time learning consent
/// question (through the window's AIConsentGate), the in-house workflow, the
/// built-in grammar of editing, selection, navigation and report commands, and at
/// last the free-text task.
///
/// One per EditorSession (of()). Main thread only; it never waits.
class AICommandRouter : public QObject {
    Q_OBJECT
public:
    /// Returned when no row took a text (only a recursion guard does that).
    static constexpr int kNoRow = 0;
    /// The free-text task, the last row.
    static constexpr int kFreeTextRow = 44;
    /// How long a result toast stays up.
    static constexpr qint64 kToastMs = 4000;

    explicit AICommandRouter(EditorSession& session, QObject* parent = nullptr);
    ~AICommandRouter() override;

    /// The session's router, made on first use as a child of the session.
    static AICommandRouter& of(EditorSession& session);

    /// The rows in the order they are tried.
    static std::span<const AICommandRow> rows();
    /// The first row whose test claims `command`, before any handler runs.
    static int matchingRow(const QString& command);

    /// Routes `command`; returns the id of the row that took it.
    int handleAICommand(const QString& command);

    EditorSession& session() const { return m_session; }
    AIConsentGate& consentGate() const { return *m_gate; }

    /// The in-house workflow: true when it took the text. Until one is installed
    /// nothing is taken there.
    using InHouseWorkflow = std::function<bool(const QString& command, const QString& normalized)>;
    void setInHouseWorkflow(InHouseWorkflow workflow) { m_inHouse = std::move(workflow); }
    bool runInHouseWorkflow(const QString& command, const QString& normalized) const;

    /// Shows `result` in the window's AI result toast for kToastMs (a later toast
    /// gets its own full time) and logs it in the activity log.
    void showAIToast(const AIEditResult& result);

private:
    EditorSession& m_session;
    std::unique_ptr<AIConsentGate> m_gate;
    InHouseWorkflow m_inHouse;
    quint64 m_toastTask = 0;
    int m_depth = 0;
};

} // namespace oryn
