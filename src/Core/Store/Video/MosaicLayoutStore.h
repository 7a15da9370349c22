#pragma once

#include "Core/Models/Workspace/MosaicLayout.h"

#include <QColor>
#include <QList>
#include <QObject>

#include <optional>

namespace oryn {

/// The mosaic layout panel's catalogue of the ten built-in layouts (fresh ids per
/// store), the selected one, and the outline and gap the cells are drawn with.
/// Made with the panel; nothing is saved. Main thread only; every change emits
/// `changed`.
class MosaicLayoutStore : public QObject {
    Q_OBJECT
public:
    explicit MosaicLayoutStore(QObject* parent = nullptr);

    const QList<MosaicLayout>& layouts() const { return m_layouts; }
    const std::optional<QString>& selectedLayoutID() const { return m_selectedLayoutID; }
    void setSelectedLayoutID(const std::optional<QString>& id);
    /// The layout named by the selection; none when it names none.
    std::optional<MosaicLayout> selectedLayout() const;

    QColor borderColor() const { return m_borderColor; }
    double borderWidth() const { return m_borderWidth; }
    /// Held within 0 … 8 points.
    void setBorderWidth(double width);
    double cellGap() const { return m_cellGap; }
    /// Held within 0 … 20 points.
    void setCellGap(double gap);

Q_SIGNALS:
    void changed();

private:
    void buildLayouts();

    QList<MosaicLayout> m_layouts;
    std::optional<QString> m_selectedLayoutID;
    QColor m_borderColor = Qt::white;
    double m_borderWidth = 1.0;
    double m_cellGap = 2.0;
};

} // namespace oryn
