#pragma once

#include <QWidget>

#include <functional>

class QCheckBox;
class QPushButton;

namespace oryn {

/// The consent a voice profile needs before any audio is analysed: the disclosure,
/// the acknowledgement toggle, "Cancel" and "Consent & Capture" (enabled only once
/// the toggle is on). Drawn over its panel while shown; the consent itself lives
/// in the panel and is never stored.
class ORYNVoiceBiometricConsentSheet : public QWidget {
    Q_OBJECT
public:
    ORYNVoiceBiometricConsentSheet(std::function<void()> onConsent, std::function<void()> onCancel,
                                   QWidget* parent = nullptr);

    /// Shows the sheet over its parent with the toggle off.
    void present();
    QCheckBox* agreement() const { return m_agreed; }
    QPushButton* consentButton() const { return m_consent; }

    static QString disclosure();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::function<void()> m_onConsent;
    std::function<void()> m_onCancel;
    QWidget* m_surface = nullptr;
    QCheckBox* m_agreed = nullptr;
    QPushButton* m_consent = nullptr;
};

} // namespace oryn
