#include "Views/Editor/Timeline/TimelineCanvasView.h"

#include "Core/Models/Timeline/ClipKind.h"
#include "Views/Editor/Timeline/TimelineCanvasPainter.h"

#include "Core/Engine/Timeline/BladeAllCommand.h"
#include "Core/Engine/Timeline/BladeClipCommand.h"
#include "Core/Engine/Timeline/MoveClipCommand.h"
#include "Core/Engine/Timeline/RenameClipCommand.h"
#include "Core/Engine/Timeline/RollTrimCommand.h"
#include "Core/Engine/Timeline/SlideClipCommand.h"
#include "Core/Engine/Timeline/SlipClipCommand.h"
#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Engine/Timeline/TrimClipCommand.h"
#include "Core/Engine/Timeline/UpdateClipAudioCommand.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/TimelineViewState.h"
#include "Platform/Foundation/ShownText.h"
#include "TimelineCanvas/ZoomMath.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Editor/Timeline/TimelineMarkerEditor.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QScrollBar>
#include <QTextDocument>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {

using K = ClipContextAction::Kind;

/// The inline rename field: Return commits, Escape cancels.
class RenameField : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    std::function<void()> onCancel;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape && onCancel) {
            onCancel();
            return;
        }
        QLineEdit::keyPressEvent(event);
    }
};

QString trimmedSpacesAndTabs(const QString& text)
{
    qsizetype a = 0, b = text.size();
    auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (a < b && blank(text[a]))
        ++a;
    while (b > a && blank(text[b - 1]))
        --b;
    return text.mid(a, b - a);
}

double threshold(int drag)
{
    switch (drag) {
    case 3: return CanvasGestures::kBodyDragThreshold;
    case 7: return CanvasGestures::kRubberBandThreshold;
    case 1:
    case 2: return 0;
    default: return CanvasGestures::kHandleDragThreshold;
    }
}

} // namespace

void TimelineCanvasView::execute(const std::shared_ptr<const TimelineCommand>& command)
{
    m_store.execute(command);
}

void TimelineCanvasView::dispatch(const CanvasGestureResult& result)
{
    const auto timeline = m_store.currentTimeline();
    if (!timeline)
        return;
    const Timeline& t = *timeline;
    using namespace CanvasResult;
    if (const auto* tap = std::get_if<Tap>(&result)) {
        m_store.setSelectedClipIDs({tap->clipID});
    } else if (const auto* shiftTap = std::get_if<ShiftTap>(&result)) {
        QSet<QString> ids = m_store.selectedClipIDs();
        if (!ids.remove(shiftTap->clipID))
            ids.insert(shiftTap->clipID);
        m_store.setSelectedClipIDs(ids);
    } else if (const auto* blade = std::get_if<BladeAt>(&result)) {
        if (m_handlers.bladeAtFrame)
            m_handlers.bladeAtFrame(blade->frame, blade->allLanes, blade->clipID);
        else if (blade->allLanes)
            execute(std::make_shared<BladeAllCommand>(t, blade->frame));
        else
            execute(std::make_shared<BladeClipCommand>(t, QSet<QString>{blade->clipID}, blade->frame));
    } else if (const auto* move = std::get_if<Move>(&result)) {
        if (m_handlers.clipDragEnd)
            m_handlers.clipDragEnd(move->clipID, move->toFrame, move->layerIndex);
        else
            execute(std::make_shared<MoveClipCommand>(t, move->clipID, move->toFrame, move->layerIndex,
                                                      m_store.viewState().editMode()));
    } else if (const auto* trim = std::get_if<Trim>(&result)) {
        if (m_handlers.trimDragEnd)
            m_handlers.trimDragEnd(trim->clipID, trim->edge, trim->toFrame);
        else
            execute(std::make_shared<TrimClipCommand>(t, trim->clipID, trim->edge, trim->toFrame, true));
    } else if (const auto* roll = std::get_if<Roll>(&result)) {
        if (m_handlers.rollTrimDragEnd)
            m_handlers.rollTrimDragEnd(roll->leftClipID, roll->rightClipID, roll->boundaryFrame);
        else
            execute(std::make_shared<RollTrimCommand>(t, roll->leftClipID, roll->rightClipID, roll->boundaryFrame));
    } else if (const auto* slip = std::get_if<Slip>(&result)) {
        if (m_handlers.slipDragEnd)
            m_handlers.slipDragEnd(slip->clipID, slip->deltaFrames);
        else
            execute(std::make_shared<SlipClipCommand>(t, slip->clipID, slip->deltaFrames));
    } else if (const auto* slide = std::get_if<Slide>(&result)) {
        if (m_handlers.slideDragEnd)
            m_handlers.slideDragEnd(slide->clipID, slide->toFrame);
        else
            execute(std::make_shared<SlideClipCommand>(t, slide->clipID, slide->toFrame));
    }
}

void TimelineCanvasView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    if (m_renameField)
        commitRename();
    const QPointF c = toContent(event->position());
    m_pressContent = m_currentContent = c;
    m_dragActive = false;
    m_drag = Drag::none;
    m_dragClipID.clear();
    const double T = m_layout.rulerTop();
    if (c.y() >= T && c.y() <= T + TLCanvasLayout::kRulerHeight) {
        // A marker's click target covers the ruler band 8 points either side of it.
        for (const Marker& m : m_timeline.markers) {
            if (std::abs(double(m.frame) * m_ppf - c.x()) <= 8) {
                if (m_handlers.markerTap)
                    m_handlers.markerTap(m.id);
                else
                    m_store.seek(m.frame);
                return;
            }
        }
        m_drag = Drag::ruler;
        m_dragActive = true;
        m_store.seek(CanvasLayout::frameAtX(c.x(), m_ppf));
        return;
    }
    const double playheadX = double(m_playhead) * m_ppf;
    if (std::abs(c.x() - playheadX) <= 5 && c.y() >= m_layout.lanesTop() && c.y() <= m_layout.lanesTop() + 10) {
        m_drag = Drag::playhead;
        m_dragActive = true;
        return;
    }
    if (const auto handle = transitionHandleAt(c)) {
        m_drag = Drag::transition;
        m_dragClipID = *handle;
        m_transitionInitialFrames = clipByID(*handle)->details().transitionOut->durationFrames;
        return;
    }
    if (const auto strip = audioStripClipAt(c)) {
        m_drag = Drag::volume;
        m_dragClipID = *strip;
        return;
    }
    if (const auto hit = geometry().hitTest(c)) {
        m_dragClipID = hit->clipID;
        switch (hit->zone) {
        case ClipHitZone::body: m_drag = Drag::clipBody; break;
        case ClipHitZone::startHandle:
        case ClipHitZone::endHandle:
            m_drag = Drag::clipEdge;
            m_dragEdge = hit->zone == ClipHitZone::startHandle ? TimelineTrimEdge::start : TimelineTrimEdge::end;
            break;
        case ClipHitZone::fadeIn:
        case ClipHitZone::fadeOut:
            m_drag = Drag::fade;
            m_dragFadeIn = hit->zone == ClipHitZone::fadeIn;
            break;
        }
        return;
    }
    m_drag = Drag::rubberBand;
}

void TimelineCanvasView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && !m_renameField
        && !m_store.selectedClipIDs().isEmpty()) {
        m_store.setSelectedClipIDs({});
        event->accept();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void TimelineCanvasView::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF c = toContent(event->position());
    if (m_drag == Drag::none || !(event->buttons() & Qt::LeftButton)) {
        hover(c);
        return;
    }
    m_currentContent = c;
    const QPointF d = c - m_pressContent;
    if (!m_dragActive && std::hypot(d.x(), d.y()) >= threshold(int(m_drag))) {
        // The band starts only with the select or range tool and never over a clip gesture.
        if (m_drag != Drag::rubberBand || m_tool == EditorTool::select || m_tool == EditorTool::range)
            m_dragActive = true;
    }
    if (!m_dragActive)
        return;
    if (m_drag == Drag::transition) {
        // Each step goes out at once; the next step compares with what the editor applied.
        const Clip* clip = clipByID(m_dragClipID);
        if (clip && clip->details().transitionOut && m_handlers.clipContextAction) {
            if (const auto frames = CanvasGestures::transitionDurationStep(
                    m_transitionInitialFrames, clip->details().transitionOut->durationFrames, clip->durationFrames,
                    d.x(), m_ppf))
                m_handlers.clipContextAction(m_dragClipID,
                                             ClipContextAction::withFrames(K::setTransitionDuration, *frames));
        }
    } else if (m_drag == Drag::ruler)
        m_store.seek(CanvasLayout::frameAtX(c.x(), m_ppf));
    else if (m_drag == Drag::playhead)
        m_store.seek(CanvasLayout::roundedFrameAtX(c.x(), m_ppf));
    else
        viewport()->update();
}

void TimelineCanvasView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || m_drag == Drag::none) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    m_currentContent = toContent(event->position());
    finishGesture(m_currentContent, event->modifiers());
}

void TimelineCanvasView::finishGesture(QPointF c, Qt::KeyboardModifiers modifiers)
{
    const Drag drag = std::exchange(m_drag, Drag::none);
    const bool active = std::exchange(m_dragActive, false);
    const QString clipID = m_dragClipID;
    const QPointF d = c - m_pressContent;
    viewport()->update();
    const Clip* clip = clipByID(clipID);
    // The blade cuts where the click landed: the hover line may be stale or absent
    // when the pointer arrived without a move (a tap, a window raised under it).
    const std::optional<double> bladeClickX =
        m_tool == EditorTool::blade ? std::optional<double>(m_pressContent.x()) : m_bladeCursorX;
    switch (drag) {
    case Drag::clipBody:
        if (!clip)
            return;
        if (!active)
            dispatch(CanvasGestures::tap(clipID, m_tool, true, modifiers & Qt::ShiftModifier, bladeClickX, m_ppf,
                                         m_playhead));
        else
            dispatch(CanvasGestures::bodyDragEnd(*clip, QSizeF(d.x(), d.y()), m_tool, m_subMode, m_layout, m_ppf));
        return;
    case Drag::clipEdge:
        if (!clip)
            return;
        if (!active) // A click on a handle still selects (or blades) the clip.
            dispatch(CanvasGestures::tap(clipID, m_tool, true, modifiers & Qt::ShiftModifier, bladeClickX, m_ppf,
                                         m_playhead));
        else
            dispatch(CanvasGestures::edgeDragEnd(*clip, m_dragEdge, d.x(), m_subMode, m_timeline, m_ppf));
        return;
    case Drag::fade: {
        if (!clip || !active)
            return;
        const qint64 frames = CanvasGestures::fadeDragFrames(*clip, m_dragFadeIn, d.x(), m_ppf);
        if (m_handlers.fadeDragEnd) {
            m_handlers.fadeDragEnd(clipID, m_dragFadeIn, frames);
            return;
        }
        AudioSettings audio = clip->details().audio;
        (m_dragFadeIn ? audio.fadeInFrames : audio.fadeOutFrames) = frames;
        if (const auto t = m_store.currentTimeline())
            execute(std::make_shared<UpdateClipAudioCommand>(*t, clipID, audio));
        return;
    }
    case Drag::volume: {
        if (!clip || !active)
            return;
        const double volume = CanvasGestures::volumeDragValue(clip->details().audio.volume, d.y());
        if (m_handlers.volumeChange) {
            m_handlers.volumeChange(clipID, volume);
            return;
        }
        const auto t = m_store.currentTimeline();
        if (!t)
            return;
        Timeline after = *t;
        for (ClipList* list : {&after.primaryStoryline, &after.connectedClips})
            for (Clip& x : *list)
                if (x.id == clipID) {
                    x.editDetails().audio.volume = volume;
                    execute(
                        std::make_shared<TimelineSnapshotCommand>(QStringLiteral("Adjust Volume"), *t, after, false));
                    return;
                }
        return;
    }
    case Drag::rubberBand: {
        const QRectF rect = QRectF(m_pressContent, c).normalized();
        if (active && rect.width() > 4 && rect.height() > 4)
            m_store.setSelectedClipIDs(geometry().clipsIntersecting(rect));
        else if (!active && m_tool != EditorTool::blade && !(modifiers & (Qt::ShiftModifier | Qt::ControlModifier)))
            m_store.setSelectedClipIDs({}); // a click on empty timeline selects nothing
        return;
    }
    case Drag::transition:
    case Drag::ruler:
    case Drag::playhead:
    case Drag::none: return;
    }
}

std::optional<QString> TimelineCanvasView::audioStripClipAt(QPointF c) const
{
    if (!m_store.viewState().showAudioAnimation())
        return std::nullopt;
    for (qsizetype e : geometry().entriesInXRange(c.x(), c.x())) {
        const Clip* clip = clipAt(e);
        if (!ClipKind::isVideo(clip->type) && !ClipKind::isAudio(clip->type) && !ClipKind::isCompound(clip->type))
            continue;
        const double top = m_layout.laneY(*clip) + m_layout.laneH(*clip) + 1;
        const QRectF strip(geometry().entries()[e].rect.left(), top, geometry().entries()[e].rect.width(), 28);
        if (!strip.contains(c))
            continue;
        bool keyed = false;
        for (const Effect& fx : clip->details().effects)
            for (const Keyframe& k : fx.keyframes)
                keyed = keyed || k.parameter == m_store.viewState().audioAnimationParameter();
        if (!keyed)
            return clip->id;
    }
    return std::nullopt;
}

std::optional<QString> TimelineCanvasView::transitionHandleAt(QPointF c) const
{
    if (!m_handlers.clipContextAction)
        return std::nullopt;
    for (qsizetype e : geometry().entriesInXRange(c.x() - 2000, c.x() + 6)) {
        const Clip* clip = clipAt(e);
        if (!clip->details().transitionOut)
            continue;
        const double half = std::max(m_ppf * double(clip->details().transitionOut->durationFrames / 2), 6.0);
        const double centre = m_ppf * double(clip->timelineStartFrame + clip->durationFrames) + half - 6;
        const double top = m_layout.layerTop(clip->layerIndex);
        if (QRectF(centre - 6, top, 12, m_layout.layerHeight(clip->layerIndex)).contains(c))
            return clip->id;
    }
    return std::nullopt;
}

void TimelineCanvasView::hover(QPointF c)
{
    m_store.viewState().setSkimmerFrame(CanvasLayout::frameAtX(c.x(), m_ppf));
    const double T = m_layout.rulerTop();
    const bool overRuler = c.y() >= T && c.y() <= T + TLCanvasLayout::kRulerHeight;
    const auto oldRuler = m_rulerHoverX;
    m_rulerHoverX = overRuler ? std::optional<double>(c.x()) : std::nullopt;
    const auto oldBlade = m_bladeCursorX;
    m_bladeCursorX = m_tool == EditorTool::blade ? std::optional<double>(c.x()) : std::nullopt;
    if (oldRuler)
        viewport()->update(verticalLine(*oldRuler, 50).toAlignedRect());
    if (m_rulerHoverX)
        viewport()->update(verticalLine(*m_rulerHoverX, 50).toAlignedRect());
    if (oldBlade)
        viewport()->update(verticalLine(double(CanvasLayout::frameAtX(*oldBlade, m_ppf)) * m_ppf, 40).toAlignedRect());
    if (m_bladeCursorX)
        viewport()->update(
            verticalLine(double(CanvasLayout::frameAtX(*m_bladeCursorX, m_ppf)) * m_ppf, 40).toAlignedRect());

    Qt::CursorShape shape = Qt::ArrowCursor;
    if (m_tool == EditorTool::blade)
        shape = Qt::CrossCursor;
    else if (m_tool == EditorTool::position)
        shape = Qt::OpenHandCursor;
    const auto oldHover = m_trimHover;
    m_trimHover.reset();
    if (audioStripClipAt(c)) {
        shape = Qt::SizeVerCursor;
    } else if (transitionHandleAt(c)) {
        shape = Qt::SizeHorCursor;
    } else if (const auto hit = geometry().hitTest(c)) {
        if (hit->zone == ClipHitZone::startHandle || hit->zone == ClipHitZone::endHandle) {
            const auto edge = hit->zone == ClipHitZone::startHandle ? TimelineTrimEdge::start : TimelineTrimEdge::end;
            m_trimHover = std::make_pair(hit->clipID, edge);
            shape = cursorShape(trimCursor(m_subMode, edge));
        } else if (hit->zone == ClipHitZone::fadeIn || hit->zone == ClipHitZone::fadeOut) {
            shape = Qt::SizeHorCursor;
        }
    }
    if (oldHover != m_trimHover) {
        if (oldHover)
            updateClips({oldHover->first});
        if (m_trimHover)
            updateClips({m_trimHover->first});
    }
    viewport()->setCursor(shape);
}

void TimelineCanvasView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPointF c = toContent(event->position());
    const double T = m_layout.rulerTop();
    if (m_handlers.markerEdit && c.y() >= T && c.y() <= T + TLCanvasLayout::kRulerHeight) {
        for (const Marker& m : m_timeline.markers) {
            if (std::abs(double(m.frame) * m_ppf - c.x()) > 8)
                continue;
            if (m_markerEditor)
                m_markerEditor->close();
            const QString id = m.id;
            auto* editor = new TimelineMarkerEditor(
                m.name, m.color,
                [this, id](const QString& name, const QString& colour) {
                    if (m_handlers.markerEdit)
                        m_handlers.markerEdit(id, name, colour);
                },
                this);
            editor->setAttribute(Qt::WA_DeleteOnClose);
            editor->adjustSize();
            // Above the marker, its arrow edge on the ruler.
            const QPoint anchor = viewport()->mapToGlobal(toViewport({double(m.frame) * m_ppf, T}).toPoint());
            editor->move(anchor - QPoint(editor->width() / 2, editor->height() + 4));
            editor->show();
            editor->nameField()->setFocus();
            m_markerEditor = editor;
            return;
        }
    }
    const auto hit = geometry().hitTest(toContent(event->position()));
    if (event->button() == Qt::LeftButton && hit && hit->zone == ClipHitZone::body && m_tool != EditorTool::blade) {
        m_drag = Drag::none;
        startRename(hit->clipID);
        return;
    }
    mousePressEvent(event);
}

void TimelineCanvasView::startRename(const QString& clipID)
{
    const Clip* clip = clipByID(clipID);
    if (!clip || ClipKind::isGap(clip->type))
        return;
    cancelRename();
    m_renamingClipID = clipID;
    auto* field = new RenameField(viewport());
    field->onCancel = [this] { cancelRename(); };
    field->setText(clip->name);
    field->selectAll();
    field->setFrame(false);
    PanelKit::styleLook(field,
                        {.normal = {.text = PanelKit::SheetColour::hex(QColor(0xf2, 0xf2, 0xf5)),
                                    .fill = PanelKit::SheetColour::rgbaByte(QColor(10, 10, 12, 209)),
                                    .radius = 4,
                                    .padding = {2, 4},
                                    .weight = 600}});
    const QRectF r = geometry().entries()[entryIndex().value(clipID)].rect;
    const double w = std::max(0.0, std::min(r.width() - 8, 120.0));
    const QPointF centre = toViewport(r.center());
    field->setGeometry(QRectF(centre.x() - w / 2, centre.y() - 9, w, 18).toAlignedRect());
    connect(field, &QLineEdit::returnPressed, this, &TimelineCanvasView::commitRename);
    field->show();
    field->setFocus();
    m_renameField = field;
}

void TimelineCanvasView::commitRename()
{
    if (!m_renameField)
        return;
    const QString name = trimmedSpacesAndTabs(m_renameField->text());
    const QString clipID = m_renamingClipID;
    cancelRename();
    const auto t = m_store.currentTimeline();
    if (!name.isEmpty() && t)
        execute(std::make_shared<RenameClipCommand>(*t, clipID, name));
}

void TimelineCanvasView::cancelRename()
{
    if (QLineEdit* field = m_renameField) {
        m_renameField = nullptr;
        field->hide();
        field->deleteLater();
    }
    m_renamingClipID.clear();
}

void TimelineCanvasView::zoomBy(double request, double pointerX)
{
    const double next = ZoomMath::stepped(m_ppf, request);
    if (next == m_ppf)
        return;
    const auto anchored = ZoomMath::anchoredAt(m_ppf, next, horizontalScrollBar()->value(), pointerX);
    m_store.viewState().setTimelinePixelsPerFrame(next);
    scrollToContentX(anchored.scrollX);
}

void TimelineCanvasView::wheelEvent(QWheelEvent* event)
{
    // The zoom modifier scrolls zoom only while the pointer is over the timeline.
    if (event->modifiers() & Qt::ControlModifier) {
        const double dy = !event->pixelDelta().isNull() ? event->pixelDelta().y() : event->angleDelta().y() / 8.0;
        if (const auto request = ZoomMath::requestFromScroll(dy))
            zoomBy(*request, event->position().x());
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

bool TimelineCanvasView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::NativeGesture) {
        auto* g = static_cast<QNativeGestureEvent*>(event);
        if (g->gestureType() == Qt::ZoomNativeGesture) {
            if (const auto request = ZoomMath::requestFromMagnification(g->value()))
                zoomBy(*request, g->position().x());
            return true;
        }
    }
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        // Shown as the text it is, markup-like names too (PlainTextLabels).
        QToolTip::showText(help->globalPos(), toolTipAt(help->pos()), viewport());
        return true;
    }
    if (event->type() == QEvent::Leave) {
        m_store.viewState().setSkimmerFrame(std::nullopt);
        m_rulerHoverX.reset();
        m_bladeCursorX.reset();
        if (m_trimHover)
            updateClips({std::exchange(m_trimHover, std::nullopt)->first});
        viewport()->unsetCursor();
        viewport()->update();
    }
    return QAbstractScrollArea::viewportEvent(event);
}

QString TimelineCanvasView::toolTipAt(QPointF viewportPoint) const
{
    const QPointF content = toContent(viewportPoint);
    const auto hit = geometry().hitTest(content);
    const Clip* clip = hit ? clipByID(hit->clipID) : nullptr;
    if (!clip)
        return {};
    const QRectF box = geometry().entries()[hit->entry].rect;
    // The keywords badge lists the clip's keywords.
    if (const auto badge = TimelineCanvasPainter::keywordsBadgeRect(*clip, box.size());
        badge && badge->translated(box.topLeft()).contains(content))
        return ShownText::escaped(clip->details().keywords->join(QStringLiteral(", ")), ShownText::kMessageBound);
    // Narrow clips name themselves in a tooltip; wider ones show their name.
    if (box.width() < 60)
        return ShownText::escaped(clip->name) + QStringLiteral(" \u2014 ")
            + CanvasLayout::frameLabel(clip->durationFrames, m_timeline.frameRate);
    return {};
}

} // namespace oryn
