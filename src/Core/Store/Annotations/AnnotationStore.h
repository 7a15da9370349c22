#pragma once

#include "Core/Store/Annotations/FrameAnnotation.h"

#include <QList>
#include <QObject>

#include <memory>
#include <optional>

namespace oryn {

class UserDefaults;
template <class T>
class PersistedList;

/// The annotation tool's store: every frame annotation, kept as one compact JSON
/// array under "oryn.annotations.v1" and saved after each change, with the tool
/// bar's drawing settings, the playhead frame the panel follows and its frame
/// filter. The list shows the notes of the open project (and older notes made
/// before notes had a project). A stored note that cannot be read is logged and
/// kept as stored, so a save never loses it; stored data that is not a list at
/// all is kept aside under "oryn.annotations.v1.unreadable" before the first save.
/// Main thread only.
class AnnotationStore : public QObject {
    Q_OBJECT
public:
    static const QString& storageKey();
    /// Stored lists larger than this are kept aside unread.
    static constexpr qsizetype kStoredSizeCap = 16 * 1024 * 1024;

    explicit AnnotationStore(UserDefaults* defaults = nullptr, QObject* parent = nullptr);
    ~AnnotationStore() override;

    /// Every stored annotation, of every project, in stored order.
    const QList<FrameAnnotation>& annotations() const;
    /// Notes that could not be read (kept as stored).
    qsizetype unreadableCount() const;
    AnnotationElementType selectedTool() const { return m_selectedTool; }
    const CodableColor& selectedColor() const { return m_selectedColor; }
    double lineWidth() const { return m_lineWidth; }
    qint64 currentFrameNumber() const { return m_currentFrameNumber; }
    bool showOnlyCurrentFrame() const { return m_showOnlyCurrentFrame; }
    const std::optional<QString>& projectID() const { return m_projectID; }

    /// The open project's notes, and only the current frame's while the filter is on.
    QList<FrameAnnotation> visibleAnnotations() const;
    /// The open project's notes at `frame`.
    QList<FrameAnnotation> annotationsAt(qint64 frame) const;
    /// A row's timecode "%d:%02d:%02d" (minutes, seconds, frames) at `frameRate`
    /// truncated to whole frames a second (at least 1; 30 when not finite).
    static QString frameTimecode(qint64 frame, double frameRate);

    /// Unresolved notes of the open project, whatever the filter shows.
    qsizetype unresolvedCount() const;

    void setSelectedTool(AnnotationElementType tool);
    void setSelectedColor(const CodableColor& color);
    /// Limited to 1…8.
    void setLineWidth(double width);
    void setCurrentFrameNumber(qint64 frame);
    void setShowOnlyCurrentFrame(bool on);
    void setProjectID(std::optional<QString> projectID);

    /// Adds a note of the open project and saves.
    void addAnnotation(FrameAnnotation annotation);
    /// Flips the resolved flag of the first note with `id` and saves; nothing when none has it.
    void resolveAnnotation(const QString& id);
    /// Removes every note with `id` and saves.
    void deleteAnnotation(const QString& id);

Q_SIGNALS:
    void changed();

private:
    bool belongsHere(const FrameAnnotation& annotation) const;

    std::unique_ptr<PersistedList<FrameAnnotation>> m_list;
    AnnotationElementType m_selectedTool = AnnotationElementType::arrow;
    CodableColor m_selectedColor{1, 0, 0, 1};
    double m_lineWidth = 2.0;
    qint64 m_currentFrameNumber = 0;
    bool m_showOnlyCurrentFrame = false;
    std::optional<QString> m_projectID;
};

} // namespace oryn
