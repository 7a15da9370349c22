#pragma once

#include <QDialog>

class QLabel;

namespace oryn::app {

/// Help › About ORYN: the product name and tagline, the application's version, the
/// version tags of its data contracts, the licence line and the attribution of other
/// makers' marks the editor refers to. The texts are fixed; the notice can be selected
/// and copied.
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* parent = nullptr);

    /// The attribution paragraph, for selection checks.
    QLabel* attribution() const { return m_attribution; }
    /// The value shown on a row ("Version", "Schema versions", "License", "Auth contract").
    QString rowValue(const QString& label) const;

private:
    QLabel* m_attribution = nullptr;
};

} // namespace oryn::app
