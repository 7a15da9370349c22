#pragma once

#include "Core/Models/Animation/MotionPathNode.h"
#include "Core/Models/Animation/MotionPathPreset.h"

#include <QList>
#include <QObject>

namespace oryn {

/// The custom motion panel's path (nodes on the normalised canvas in ascending
/// time) and its motion options. Made with the panel; nothing is saved. Main
/// thread only; every change emits `changed`.
class CustomMotionStore : public QObject {
    Q_OBJECT
public:
    explicit CustomMotionStore(QObject* parent = nullptr);

    const QList<MotionPathNode>& nodes() const { return m_nodes; }
    MotionPathPreset selectedPreset() const { return m_selectedPreset; }
    bool loop() const { return m_loop; }
    int loopCount() const { return m_loopCount; }
    bool reverseOnLoop() const { return m_reverseOnLoop; }
    bool rotateToPath() const { return m_rotateToPath; }
    bool isDrawing() const { return m_isDrawing; }
    bool smoothPath() const { return m_smoothPath; }

    /// Selects the preset and replaces the path with its nodes (new ids).
    void applyPreset(MotionPathPreset preset);
    /// A node at (x, y), 0.2 after the latest one but no later than 1 (1 on an
    /// empty path). A position that is not a number adds nothing.
    void addNode(double x, double y);
    /// Removes the node unless the path has fewer than three.
    void removeNode(const QString& id);
    /// "Clear Path": empties the path whatever its length.
    void clearPath();
    void setNodeEase(const QString& id, bool easeIn, bool easeOut);
    void setLoop(bool on);
    /// Held within 1 … 10.
    void setLoopCount(int count);
    void setReverseOnLoop(bool on);
    void setRotateToPath(bool on);
    void setDrawing(bool on);
    void setSmoothPath(bool on);

Q_SIGNALS:
    void changed();

private:
    void sortNodes();
    void setFlag(bool& field, bool on);

    QList<MotionPathNode> m_nodes;
    MotionPathPreset m_selectedPreset = MotionPathPreset::linear;
    bool m_loop = false;
    int m_loopCount = 1;
    bool m_reverseOnLoop = false;
    bool m_rotateToPath = false;
    bool m_isDrawing = false;
    bool m_smoothPath = true;
};

} // namespace oryn
