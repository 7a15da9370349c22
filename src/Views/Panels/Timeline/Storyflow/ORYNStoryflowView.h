#pragma once

#include "Core/Store/StoryTools/StoryflowSortMode.h"

#include "Core/Models/Timeline/Clip.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QScrollArea;

namespace oryn {

class EditorStore;

/// The floating "Story Flow" board: the primary storyline's clips (gaps left out)
/// as cards in a row, in the chosen order, with their B-roll as chips. A click
/// selects a clip; in timeline order a card dropped on another reorders the
/// storyline through `onReorderClips`. It changes nothing itself.
class ORYNStoryflowView : public QWidget {
    Q_OBJECT
public:
    using SelectClip = std::function<void(const QString& clipID)>;
    using ReorderClips = std::function<void(const QStringList& clipIDs)>;

    ORYNStoryflowView(EditorStore& store, SelectClip onSelectClip, ReorderClips onReorderClips,
                      QWidget* parent = nullptr);

    double zoom() const { return m_zoom; }
    StoryflowSortMode sortMode() const { return m_sortMode; }
    void setSortMode(StoryflowSortMode mode);
    void stepZoom(double delta);
    void setShowBRoll(bool on);

    const std::optional<QString>& draggedClipID() const { return m_draggedClipID; }
    const std::optional<int>& dropTargetIndex() const { return m_dropTargetIndex; }
    bool canReorder() const;

    // What the cards call.
    void selectClip(const QString& clipID);
    void beginDrag(const QString& clipID);
    /// Any end of a drag (dropped on a card or anywhere else) clears both marks.
    void endDrag();
    void enterDrop(int targetIndex);
    void leaveDrop(int targetIndex);
    /// Drops the dragged card on the card at `targetIndex`; whether an order left.
    bool performDrop(int targetIndex);
    bool isSelected(const QString& clipID) const;

    void rebuild();
    /// Builds the cards in and near the visible part of the board and drops those
    /// far from it, so a long storyline costs only what is on screen.
    void fillVisible();
    /// The cards built now, in board order (tests, benchmarks).
    QList<int> builtOffsets() const;
    QScrollArea* scrollArea() const { return m_area; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* makeColumn(const Clip& clip, int offset, double frameRate, QWidget* parent);
    void refreshMarks();
    QRect columnRect(int offset) const;

    EditorStore& m_store;
    SelectClip m_onSelectClip;
    ReorderClips m_onReorderClips;
    std::optional<QString> m_draggedClipID;
    std::optional<int> m_dropTargetIndex;
    double m_zoom = 1.0;
    bool m_showBRoll = true;
    StoryflowSortMode m_sortMode = StoryflowSortMode::timelineOrder;
    QStringList m_shownIDs;

    QLabel* m_count = nullptr;
    QLabel* m_zoomLabel = nullptr;
    QCheckBox* m_bRoll = nullptr;
    QScrollArea* m_area = nullptr;
    QWidget* m_content = nullptr;
    QWidget* m_append = nullptr;
    QList<Clip> m_clips;
    double m_frameRate = 30.0;
    QHash<int, QWidget*> m_built;
};

} // namespace oryn
