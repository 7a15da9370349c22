#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>

class QAbstractButton;

namespace oryn {

/// The release notes of one version: "WHAT'S NEW", "v" and the version, the
/// summary, the highlights and Continue. Continue runs `onContinue` (which records
/// the version as seen) and then `dismiss`; closing the sheet any other way
/// records nothing.
class WhatsNewDialog : public QWidget {
    Q_OBJECT
public:
    WhatsNewDialog(const QString& version, const QString& summary, const QStringList& bullets,
                   std::function<void()> onContinue, std::function<void()> dismiss, QWidget* parent = nullptr);
    QAbstractButton* continueButton() const { return m_continue; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QAbstractButton* m_continue = nullptr;
};

} // namespace oryn
