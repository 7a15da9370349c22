#pragma once

#include <QList>
#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;

namespace oryn {

class AttributeClipboard;
class EditorStore;
class SyncCoalescer;
struct PasteAttributeSelection;

/// The "Paste Attributes" sheet: one ticked row per attribute of the attribute
/// clipboard, "From:" naming the clip it was copied from and the clips the paste
/// reaches. A row whose attribute the clipboard does not hold is dimmed and
/// disabled, and Paste never applies it. The ticks are the clipboard's selection,
/// kept for the editor's life.
class ORYNPasteAttributesSheet : public QWidget {
    Q_OBJECT
public:
    struct Callbacks {
        /// The ticks as they apply: unavailable rows already left out.
        std::function<void(const PasteAttributeSelection&)> onPaste;
        std::function<void()> onCancel;
    };

    ORYNPasteAttributesSheet(EditorStore& store, Callbacks callbacks, QWidget* parent = nullptr);
    ~ORYNPasteAttributesSheet() override;

    void syncNow();
    /// A fixed width; the height follows the rows.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void sync();
    void setFlag(int row, bool on);

    EditorStore& m_store;
    AttributeClipboard& m_clipboard;
    Callbacks m_callbacks;
    SyncCoalescer* m_sync = nullptr;
    QLabel* m_subtitle = nullptr;
    QList<QCheckBox*> m_boxes;
    QList<QLabel*> m_icons;
    QList<QWidget*> m_rows;
};

} // namespace oryn
