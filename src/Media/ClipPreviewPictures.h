#pragma once

#include "Core/Models/Effects/Effect.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Platform/Foundation/JobSlot.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace oryn {

struct Composition;
struct RenderGraph;

/// The selected clip's file as the viewer shows it when the timeline player has
/// nothing: the whole file from its start, graded by the clip's first enabled grade,
/// drawn through the render graph like every other picture the viewer shows.
///
/// One build per key ("<clip id>:<mutation count>" at a frame rate). Builds run as
/// jobs on the media registry; a newer request (or a reset) drops the result of
/// any build it overtakes, so an older build never replaces a newer item.
/// Lives on the main thread.
class ClipPreviewPictures : public QObject {
    Q_OBJECT
public:
    /// What the viewer plays: the file's composition (its sound, and what the
    /// pictures belong to) and the pictures of the file alone, graded.
    struct Item {
        std::shared_ptr<const Composition> source;
        std::shared_ptr<const RenderGraph> pictures;
    };

    explicit ClipPreviewPictures(JobRegistry& jobs = JobRegistry::media(), QObject* parent = nullptr);
    ~ClipPreviewPictures() override;

    /// The item of the last accepted build, or none.
    const std::optional<Item>& item() const { return m_item; }
    QString lastKey() const { return m_lastKey; }

    /// Builds the item of `filePath` with the grade of `effects`, its frames at
    /// `frameRate` (the player's), unless the key is the last one asked for.
    void rebuild(const QString& clipID, const QString& filePath, const QList<Effect>& effects, qint64 mutationCount,
                 double frameRate);
    /// Clears the item and the key; pending builds publish nothing.
    void reset();

    /// The item itself: the file at its upright size, frame n showing the file at
    /// n / `frameRate` seconds. Reads the file's properties; call it off the GUI thread.
    static Item build(const QString& filePath, const QList<Effect>& effects, double frameRate);
    /// A timeline of `clip` alone, as long as it, at `frameRate`, named by its id:
    /// what a preview of one clip draws through the render graph.
    static Timeline timelineOf(const Clip& clip, double frameRate);

Q_SIGNALS:
    void changed();

private:
    std::optional<Item> m_item;
    QString m_lastKey;
    JobSlot<std::shared_ptr<const Item>> m_builds;
};

} // namespace oryn
