#pragma once

#include "Core/Models/Generative/GenerativeStatus.h"

#include <QWidget>

#include <functional>

class QLabel;
class QToolButton;

namespace oryn {

class SymbolView;

/// The shared shape of the studio's result rows: a status symbol, the start of the
/// prompt over a one-line summary, and the controls the status offers (cancel
/// while queued or generating; preview and "Insert" once completed; none when
/// failed). The B-roll and audio rows differ only in their summary and in how
/// previewing looks; they say so through `RowLook`.
class GenerativeResultRow : public QWidget {
    Q_OBJECT
public:
    struct RowLook {
        QString prompt;
        QString summary;
        GenerativeStatus status = GenerativeStatus::queued;
        bool previewing = false;
        /// Colour of the summary and the stop button while previewing.
        QColor previewAccent;
        double summaryPreviewAlpha = 1;
        /// Symbol shown in place of the status while previewing (empty: keep it).
        QString previewSymbol;
        bool tintWhilePreviewing = false;
        QString previewTooltip;
    };

    GenerativeResultRow(std::function<void()> onInsert, std::function<void()> onCancel, std::function<void()> onPreview,
                        QWidget* parent = nullptr);

    void setLook(const RowLook& look);
    const RowLook& look() const { return m_look; }

    /// For tests: the controls shown now ("cancel", "preview", "insert"), in order.
    QStringList controls() const;
    QString statusSymbol() const;
    QColor statusColor() const;
    QString promptText() const;
    QString summaryText() const;
    QString previewTooltip() const;
    void pressCancel();
    void pressPreview();
    void pressInsert();

    static QString symbolFor(GenerativeStatus status);
    static QColor colorFor(GenerativeStatus status);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    RowLook m_look;
    std::function<void()> m_onInsert;
    std::function<void()> m_onCancel;
    std::function<void()> m_onPreview;
    SymbolView* m_symbol = nullptr;
    QLabel* m_prompt = nullptr;
    QLabel* m_summary = nullptr;
    QToolButton* m_cancel = nullptr;
    QToolButton* m_preview = nullptr;
    QToolButton* m_insert = nullptr;
};

} // namespace oryn
