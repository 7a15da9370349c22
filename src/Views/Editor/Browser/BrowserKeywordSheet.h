#pragma once

#include <QWidget>

#include <functional>

class QLineEdit;
class QPushButton;

namespace oryn {

/// The list row's "Add Keyword" sheet: a title naming the asset, a field, Cancel
/// (also Escape) and Add (also Return), Add disabled while the trimmed text is
/// empty. White space is trimmed at both ends (spaces and tabs, not line breaks).
class BrowserKeywordSheet : public QWidget {
    Q_OBJECT
public:
    BrowserKeywordSheet(const QString& assetName, QString* draft, std::function<void(const QString&)> onAdd,
                        std::function<void()> onClose, QWidget* parent = nullptr);

    QLineEdit* field() const { return m_field; }
    QPushButton* addButton() const { return m_add; }
    QPushButton* cancelButton() const { return m_cancel; }

    /// The text with the surrounding spaces and tabs (Unicode space separators) removed.
    static QString trimmed(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void commit();

    QString* m_draft;
    std::function<void(const QString&)> m_onAdd;
    std::function<void()> m_onClose;
    QLineEdit* m_field;
    QPushButton* m_add;
    QPushButton* m_cancel;
};

} // namespace oryn
