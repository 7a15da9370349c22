#pragma once

#include <QList>
#include <QWidget>

class QGridLayout;
class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace oryn {

class BoundMenuPicker;
class BoundSlider;
class BoundToggle;
class SyncCoalescer;
class TextureOverlayStore;

/// The floating "Texture Overlay" panel: category chips, the category's texture
/// tiles, blend, transform and animation cards, and Apply Texture / Remove. The
/// settings stay in its TextureOverlayStore (textures are not drawn into clips
/// yet), and the status line says so.
class ORYNTextureOverlayPanel : public QWidget {
    Q_OBJECT
public:
    explicit ORYNTextureOverlayPanel(QWidget* parent = nullptr);
    ~ORYNTextureOverlayPanel() override;

    TextureOverlayStore& store() { return *m_store; }
    QPushButton* applyButton() const { return m_apply; }
    QPushButton* removeButton() const { return m_remove; }
    QList<QToolButton*> tiles() const { return m_tiles; }
    void syncNow();

private:
    QWidget* buildHeader();
    QWidget* buildCategoryChips();
    QWidget* buildTileGrid();
    void buildBlendCard(QWidget* content, QVBoxLayout* cards);
    void buildTransformCard(QWidget* content, QVBoxLayout* cards);
    void buildAnimationCard(QWidget* content, QVBoxLayout* cards);
    QWidget* buildActionBar();
    void sync();
    void rebuildTiles();

    TextureOverlayStore* m_store;
    SyncCoalescer* m_sync;
    QPushButton* m_remove = nullptr;
    QList<QPushButton*> m_chips;
    QGridLayout* m_grid = nullptr;
    QList<QToolButton*> m_tiles;
    QList<QString> m_tileIds;
    BoundMenuPicker* m_blend = nullptr;
    QList<BoundSlider*> m_sliders;
    QList<std::pair<QLabel*, std::function<QString()>>> m_values;
    BoundToggle* m_tile = nullptr;
    BoundToggle* m_animate = nullptr;
    QWidget* m_speed = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_apply = nullptr;
};

} // namespace oryn
