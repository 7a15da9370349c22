#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace oryn {

class UserDefaults;

/// Asks once whether accepted and rejected AI edits may be learnt from, before the
/// first AI command runs.
///
/// The typed-command router calls hold() first, after its own special commands:
/// while the stored learning consent reads as not asked it parks the command as
/// given (no trimming, no case change) in `pendingAICommand`, raises the consent
/// sheet and tells the router to stop. Either answer stores its raw value, closes
/// the sheet, empties the pending command and hands it, verbatim, back to the
/// router, which now finds the consent answered and runs it. Closing the sheet
/// without an answer stores nothing and runs nothing; the next command asks again.
///
/// Main thread only.
class AIConsentGate : public QObject {
    Q_OBJECT
public:
    /// `rerun` is the router's entry (it is called with the parked command);
    /// `defaults` holds the consent (the shared defaults when null; not owned).
    explicit AIConsentGate(std::function<void(const QString& command)> rerun, UserDefaults* defaults = nullptr,
                           QObject* parent = nullptr);

    /// True when the command was parked and must not run now.
    bool hold(const QString& command);

    const QString& pendingAICommand() const { return m_pendingAICommand; }
    bool showAIConsentSheet() const { return m_showSheet; }

    /// The sheet's two answers.
    void agree();
    void decline();
    /// The sheet went away without an answer.
    void dismiss();

Q_SIGNALS:
    /// `showAIConsentSheet` changed.
    void sheetShownChanged(bool shown);

private:
    void answer(bool agreed);
    void setSheetShown(bool shown);

    std::function<void(const QString&)> m_rerun;
    UserDefaults& m_defaults;
    QString m_pendingAICommand;
    bool m_showSheet = false;
};

} // namespace oryn
