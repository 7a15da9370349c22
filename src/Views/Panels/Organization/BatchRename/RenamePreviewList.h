#pragma once

#include <QAbstractScrollArea>
#include <QList>
#include <QString>

namespace oryn {

/// The batch rename preview: one row per asset, its name before and after, the new
/// name in the accent colour when it changes and in red when it is refused. Only
/// the rows in view are drawn, so ten thousand assets cost no more than twenty.
class RenamePreviewList : public QAbstractScrollArea {
public:
    enum class PreviewRowState { unchanged, renamed, refused };
    struct PreviewRow {
        QString before;
        QString after;
        PreviewRowState state = PreviewRowState::unchanged;
    };

    explicit RenamePreviewList(QWidget* parent = nullptr);

    void setRows(QList<PreviewRow> rows);
    const QList<PreviewRow>& rows() const { return m_rows; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateScrollRange();

    QList<PreviewRow> m_rows;
};

} // namespace oryn
