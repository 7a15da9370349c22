#include "Theme/OrynIcons.h"

#include "Platform/Foundation/JobRegistry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QIcon>
#include <QMutex>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QSet>
#include <QStringList>
#include <QSvgRenderer>

#include <cmath>
#include <memory>

namespace oryn {

namespace {

// Symbol names of the design and their Breeze counterparts.
const QHash<QString, QString>& symbolTable()
{
    static const QHash<QString, QString> table{
        // Hub sheets: activity, approvals, plugins, search and quick actions.
        {QStringLiteral("tray"), QStringLiteral("mail-folder-inbox")},
        {QStringLiteral("bell.fill"), QStringLiteral("notifications")},
        {QStringLiteral("puzzlepiece.extension"), QStringLiteral("plugins")},
        {QStringLiteral("sparkle.magnifyingglass"), QStringLiteral("edit-find")},
        {QStringLiteral("rectangle.fill"), QStringLiteral("draw-rectangle")},
        {QStringLiteral("gearshape.fill"), QStringLiteral("configure")},
        {QStringLiteral("map.fill"), QStringLiteral("edit-map")},
        {QStringLiteral("brain"), QStringLiteral("games-config-custom")},
        {QStringLiteral("person.crop.circle"), QStringLiteral("user-identity")},
        {QStringLiteral("person.crop.circle.badge.checkmark"), QStringLiteral("im-user")},
        {QStringLiteral("square.and.arrow.up.on.square"), QStringLiteral("document-export")},
        {QStringLiteral("paintpalette.fill"), QStringLiteral("draw-brush")},
        {QStringLiteral("moon.zzz"), QStringLiteral("system-suspend")},
        {QStringLiteral("checkmark.seal"), QStringLiteral("checkmark")},
        // Media browser and sidebar.
        {QStringLiteral("list.bullet"), QStringLiteral("view-list-details")},
        {QStringLiteral("square.grid.2x2"), QStringLiteral("view-grid")},
        {QStringLiteral("square.grid.2x2.fill"), QStringLiteral("view-grid")},
        {QStringLiteral("square.grid.3x3"), QStringLiteral("grid-rectangular")},
        {QStringLiteral("arrow.up.arrow.down"), QStringLiteral("view-sort")},
        {QStringLiteral("rectangle.compress.vertical"), QStringLiteral("zoom-out")},
        {QStringLiteral("rectangle.expand.vertical"), QStringLiteral("zoom-in")},
        {QStringLiteral("tray.full"), QStringLiteral("mail-folder-inbox")},
        {QStringLiteral("heart.fill"), QStringLiteral("emblem-favorite")},
        {QStringLiteral("questionmark.circle"), QStringLiteral("question")},
        {QStringLiteral("xmark.circle"), QStringLiteral("dialog-cancel")},
        {QStringLiteral("video"), QStringLiteral("camera-video")},
        {QStringLiteral("video.badge.plus"), QStringLiteral("camera-video")},
        // Script breaker shot types.
        {QStringLiteral("person.crop.rectangle"), QStringLiteral("im-user")},
        {QStringLiteral("face.smiling"), QStringLiteral("edit-image-face-show")},
        {QStringLiteral("person.2"), QStringLiteral("system-users")},
        {QStringLiteral("rectangle.and.text.magnifyingglass"), QStringLiteral("insert-text")},
        {QStringLiteral("arrow.turn.right.down"), QStringLiteral("go-down-skip")},
        {QStringLiteral("face.dashed"), QStringLiteral("edit-image-face-detect")},
        {QStringLiteral("photo.on.rectangle.angled"), QStringLiteral("insert-image")},
        {QStringLiteral("circle.lefthalf.filled"), QStringLiteral("contrast")},
        {QStringLiteral("rotate.right"), QStringLiteral("object-rotate-right")},
        {QStringLiteral("character.cursor.ibeam"), QStringLiteral("draw-text")},
        {QStringLiteral("bolt.trianglebadge.exclamationmark"), QStringLiteral("dialog-warning")},
        {QStringLiteral("arrow.up.and.down.and.sparkles"), QStringLiteral("tools-wizard")},
        {QStringLiteral("circle.dotted"), QStringLiteral("draw-circle")},
        {QStringLiteral("bolt.horizontal"), QStringLiteral("flashlight-on")},
        {QStringLiteral("airplane"), QStringLiteral("document-send")},
        {QStringLiteral("plus.circle.fill"), QStringLiteral("list-add")},
        {QStringLiteral("plus.circle"), QStringLiteral("list-add")},
        {QStringLiteral("arrow.right.doc.on.clipboard"), QStringLiteral("edit-paste")},
        {QStringLiteral("circle"), QStringLiteral("draw-circle")},
        {QStringLiteral("folder.fill"), QStringLiteral("folder-open")},
        {QStringLiteral("photo.fill"), QStringLiteral("insert-image")},
        {QStringLiteral("arrow.left.arrow.right.circle.fill"), QStringLiteral("exchange-positions")},
        {QStringLiteral("puzzlepiece.extension.fill"), QStringLiteral("plugins")},
        {QStringLiteral("doc.text.magnifyingglass"), QStringLiteral("document-preview")},
        {QStringLiteral("rectangle.stack.fill"), QStringLiteral("view-list-icons")},
        {QStringLiteral("circle.lefthalf.fill"), QStringLiteral("contrast")},
        {QStringLiteral("arrow.left.arrow.right"), QStringLiteral("distribute-horizontal-x")},
        {QStringLiteral("view.3d"), QStringLiteral("draw-cuboid")},
        {QStringLiteral("bolt.horizontal.fill"), QStringLiteral("media-seek-forward")},
        {QStringLiteral("paintbrush.fill"), QStringLiteral("draw-brush")},
        {QStringLiteral("paintbrush"), QStringLiteral("draw-brush")},
        {QStringLiteral("wrench.and.screwdriver"), QStringLiteral("tools")},
        {QStringLiteral("wrench.fill"), QStringLiteral("tools")},
        {QStringLiteral("doc.fill"), QStringLiteral("document-new")},
        {QStringLiteral("envelope.fill"), QStringLiteral("mail-message-new")},
        {QStringLiteral("v.circle.fill"), QStringLiteral("media-playback-start")},
        {QStringLiteral("textformat.alt"), QStringLiteral("draw-text")},
        {QStringLiteral("clock.arrow.circlepath"), QStringLiteral("view-history")},
        {QStringLiteral("chart.line.uptrend.xyaxis"), QStringLiteral("office-chart-line")},
        {QStringLiteral("waveform.badge.mic"), QStringLiteral("audio-input-microphone")},
        {QStringLiteral("tray.2.fill"), QStringLiteral("mail-receive")},
        {QStringLiteral("cursorarrow"), QStringLiteral("cursor-arrow")},
        {QStringLiteral("cursorarrow.click"), QStringLiteral("cursor-arrow")},
        {QStringLiteral("person.and.background.dotted"), QStringLiteral("im-user")},
        {QStringLiteral("rectangle.portrait.and.arrow.right"), QStringLiteral("transform-crop")},
        // The timeline panel and the multicam views.
        {QStringLiteral("arrow.left.and.line.vertical.and.arrow.right"), QStringLiteral("kdenlive-rolling")},
        {QStringLiteral("rectangle.and.arrow.up.right.and.arrow.down.left"), QStringLiteral("kdenlive-slip")},
        {QStringLiteral("arrow.left.arrow.right.square"), QStringLiteral("kdenlive-slide")},
        {QStringLiteral("arrow.left.and.right.circle"), QStringLiteral("transform-move-horizontal")},
        {QStringLiteral("arrow.up.and.down"), QStringLiteral("zoom-fit-height")},
        {QStringLiteral("checkmark.circle"), QStringLiteral("dialog-ok-apply")},
        {QStringLiteral("cursorarrow.motionlines"), QStringLiteral("tool-pointer")},
        {QStringLiteral("doc.badge.plus"), QStringLiteral("document-new-from-template")},
        {QStringLiteral("hand.raised"), QStringLiteral("edit-move")},
        {QStringLiteral("headphones"), QStringLiteral("audio-headset")},
        {QStringLiteral("i.square"), QStringLiteral("go-first")},
        {QStringLiteral("o.square"), QStringLiteral("go-last")},
        {QStringLiteral("i.circle"), QStringLiteral("go-first")},
        {QStringLiteral("o.circle"), QStringLiteral("go-last")},
        {QStringLiteral("backward.frame.fill"), QStringLiteral("go-previous")},
        {QStringLiteral("forward.frame.fill"), QStringLiteral("go-next")},
        {QStringLiteral("arrow.up.and.down.square"), QStringLiteral("edit-paste")},
        {QStringLiteral("chevron.left.circle.fill"), QStringLiteral("arrow-left")},
        {QStringLiteral("chevron.right.circle.fill"), QStringLiteral("arrow-right")},
        {QStringLiteral("dial.low.fill"), QStringLiteral("color-fill")},
        {QStringLiteral("ellipsis.circle"), QStringLiteral("overflow-menu")},
        {QStringLiteral("heart"), QStringLiteral("emblem-favorite")},
        {QStringLiteral("speedometer"), QStringLiteral("speedometer")},
        {QStringLiteral("metronome.fill"), QStringLiteral("chronometer")},
        {QStringLiteral("speaker.slash.fill"), QStringLiteral("speaker")},
        {QStringLiteral("speaker.wave.1.fill"), QStringLiteral("audio-volume-low")},
        {QStringLiteral("text.line.last.and.arrowtriangle.forward"), QStringLiteral("format-justify-left")},
        {QStringLiteral("waveform.path"), QStringLiteral("draw-bezier-curves")},
        {QStringLiteral("wave.3.forward"), QStringLiteral("draw-bezier-curves")},
        // The inspector's tabs and rows.
        {QStringLiteral("film.fill"), QStringLiteral("video-x-generic")},
        {QStringLiteral("speaker.wave.2"), QStringLiteral("audio-volume-medium")},
        {QStringLiteral("speaker.wave.2.fill"), QStringLiteral("audio-volume-medium")},
        {QStringLiteral("flag"), QStringLiteral("flag")},
        {QStringLiteral("flag.fill"), QStringLiteral("flag")},
        {QStringLiteral("flag.slash"), QStringLiteral("flag")},
        {QStringLiteral("arrow.right.circle"), QStringLiteral("go-next")},
        {QStringLiteral("arrow.forward.circle"), QStringLiteral("go-next")},
        {QStringLiteral("arrow.up.doc"), QStringLiteral("document-export")},
        {QStringLiteral("xmark.circle"), QStringLiteral("dialog-cancel")},
        {QStringLiteral("square.stack.3d.up"), QStringLiteral("object-group")},
        {QStringLiteral("scissors"), QStringLiteral("edit-cut")},
        {QStringLiteral("arrow.left.and.right"), QStringLiteral("distribute-horizontal-x")},
        {QStringLiteral("scissors.circle.fill"), QStringLiteral("edit-cut")},
        {QStringLiteral("arrow.3.trianglepath"), QStringLiteral("view-refresh")},
        {QStringLiteral("arrow.right.to.line.compact"), QStringLiteral("go-last")},
        {QStringLiteral("rectangle.on.rectangle"), QStringLiteral("edit-copy")},
        {QStringLiteral("arrow.left.and.right.square"), QStringLiteral("distribute-horizontal-x")},
        {QStringLiteral("rectangle.compress.horizontal"), QStringLiteral("distribute-horizontal-margin")},
        {QStringLiteral("arrow.up.and.down.and.arrow.left.and.right"), QStringLiteral("transform-move")},
        {QStringLiteral("selection.pin.in.out"), QStringLiteral("insert-horizontal-rule")},
        {QStringLiteral("divide"), QStringLiteral("view-split-left-right")},
        {QStringLiteral("play.fill"), QStringLiteral("media-playback-start")},
        {QStringLiteral("pause.fill"), QStringLiteral("media-playback-pause")},
        {QStringLiteral("stop.fill"), QStringLiteral("media-playback-stop")},
        {QStringLiteral("backward.fill"), QStringLiteral("media-skip-backward")},
        {QStringLiteral("forward.fill"), QStringLiteral("media-skip-forward")},
        {QStringLiteral("record.circle"), QStringLiteral("media-record")},
        {QStringLiteral("arrow.uturn.backward"), QStringLiteral("edit-undo")},
        {QStringLiteral("arrow.uturn.forward"), QStringLiteral("edit-redo")},
        {QStringLiteral("square.and.arrow.up"), QStringLiteral("document-export")},
        {QStringLiteral("square.and.arrow.down"), QStringLiteral("document-import")},
        {QStringLiteral("bookmark"), QStringLiteral("bookmarks")},
        {QStringLiteral("bookmark.fill"), QStringLiteral("bookmarks")},
        {QStringLiteral("list.clipboard"), QStringLiteral("edit-paste")},
        {QStringLiteral("checklist"), QStringLiteral("view-task")},
        {QStringLiteral("checklist.checked"), QStringLiteral("view-task")},
        {QStringLiteral("tv.fill"), QStringLiteral("video-television")},
        {QStringLiteral("person.2.fill"), QStringLiteral("system-users")},
        {QStringLiteral("list.clipboard.fill"), QStringLiteral("edit-paste")},
        {QStringLiteral("pin.fill"), QStringLiteral("pin")},
        {QStringLiteral("gearshape"), QStringLiteral("configure")},
        {QStringLiteral("gearshape.2.fill"), QStringLiteral("configure")},
        {QStringLiteral("magnifyingglass"), QStringLiteral("search")},
        {QStringLiteral("magnifyingglass.circle.fill"), QStringLiteral("search")},
        {QStringLiteral("text.alignleft"), QStringLiteral("format-justify-left")},
        {QStringLiteral("text.aligncenter"), QStringLiteral("format-justify-center")},
        {QStringLiteral("text.alignright"), QStringLiteral("format-justify-right")},
        {QStringLiteral("shadow"), QStringLiteral("edit-copy")},
        {QStringLiteral("pencil.and.outline"), QStringLiteral("draw-path")},
        {QStringLiteral("line.3.horizontal.decrease"), QStringLiteral("view-filter")},
        {QStringLiteral("plus.magnifyingglass"), QStringLiteral("zoom-in")},
        {QStringLiteral("minus.magnifyingglass"), QStringLiteral("zoom-out")},
        {QStringLiteral("books.vertical"), QStringLiteral("view-list-icons")},
        {QStringLiteral("doc"), QStringLiteral("document-new")},
        {QStringLiteral("doc.text.fill"), QStringLiteral("document-properties")},
        {QStringLiteral("photo.on.rectangle"), QStringLiteral("insert-image")},
        {QStringLiteral("sparkles"), QStringLiteral("games-hint")},
        {QStringLiteral("folder"), QStringLiteral("folder-open")},
        {QStringLiteral("film.stack"), QStringLiteral("view-calendar-timeline")},
        // Clip quality analysis panels.
        {QStringLiteral("flask.fill"), QStringLiteral("tools-wizard")},
        {QStringLiteral("flask"), QStringLiteral("tools-wizard")},
        {QStringLiteral("bubble.left.and.bubble.right.fill"), QStringLiteral("dialog-messages")},
        {QStringLiteral("map"), QStringLiteral("edit-map")},
        {QStringLiteral("rectangle.on.rectangle.angled"), QStringLiteral("window-duplicate")},
        {QStringLiteral("trophy.fill"), QStringLiteral("games-highscores")},
        {QStringLiteral("sun.max"), QStringLiteral("brightness-high")},
        {QStringLiteral("camera.metering.center.weighted"), QStringLiteral("crosshairs")},
        {QStringLiteral("viewfinder.circle"), QStringLiteral("zoom-select")},
        {QStringLiteral("film"), QStringLiteral("video-x-generic")},
        {QStringLiteral("paintpalette"), QStringLiteral("draw-watercolor")},
        {QStringLiteral("speaker.wave.3"), QStringLiteral("audio-volume-high")},
        {QStringLiteral("speaker.wave.3.fill"), QStringLiteral("audio-volume-high")},
        {QStringLiteral("info.circle"), QStringLiteral("help-about")},
        {QStringLiteral("sparkle"), QStringLiteral("draw-star")},
        {QStringLiteral("waveform"), QStringLiteral("view-media-visualization")},
        {QStringLiteral("waveform.and.magnifyingglass"), QStringLiteral("view-media-visualization")},
        {QStringLiteral("chart.bar.xaxis"), QStringLiteral("office-chart-bar")},
        {QStringLiteral("dial.medium.fill"), QStringLiteral("speedometer")},
        {QStringLiteral("dial.medium"), QStringLiteral("speedometer")},
        {QStringLiteral("chart.bar.fill"), QStringLiteral("view-statistics")},
        {QStringLiteral("chart.xyaxis.line"), QStringLiteral("office-chart-line")},
        {QStringLiteral("person.fill.checkmark"), QStringLiteral("im-user")},
        {QStringLiteral("bitcoinsign.circle"), QStringLiteral("kt-bandwidth-scheduler")},
        {QStringLiteral("book.fill"), QStringLiteral("help-contents")},
        {QStringLiteral("briefcase.fill"), QStringLiteral("document-new-from-template")},
        {QStringLiteral("briefcase.circle"), QStringLiteral("document-new-from-template")},
        {QStringLiteral("car.fill"), QStringLiteral("go-up-skip")},
        {QStringLiteral("car.side.fill"), QStringLiteral("go-up-skip")},
        {QStringLiteral("ear.fill"), QStringLiteral("games-config-options")},
        {QStringLiteral("eye.fill"), QStringLiteral("view-visible")},
        {QStringLiteral("face.smiling.fill"), QStringLiteral("smiley")},
        {QStringLiteral("figure.hiking"), QStringLiteral("im-user-away")},
        {QStringLiteral("figure.mind.and.body"), QStringLiteral("im-user-busy")},
        {QStringLiteral("figure.run"), QStringLiteral("im-user-away")},
        {QStringLiteral("flame.fill"), QStringLiteral("get-hot-new-stuff")},
        {QStringLiteral("fork.knife"), QStringLiteral("configure")},
        {QStringLiteral("gamecontroller.fill"), QStringLiteral("games-config-options")},
        {QStringLiteral("globe.americas.fill"), QStringLiteral("globe")},
        {QStringLiteral("graduationcap.fill"), QStringLiteral("help-contents")},
        {QStringLiteral("hammer.fill"), QStringLiteral("configure")},
        {QStringLiteral("hand.draw.fill"), QStringLiteral("draw-freehand")},
        {QStringLiteral("mountain.2.fill"), QStringLiteral("globe")},
        {QStringLiteral("music.mic"), QStringLiteral("media-playlist-play")},
        {QStringLiteral("newspaper.fill"), QStringLiteral("view-pim-news")},
        {QStringLiteral("questionmark.circle.fill"), QStringLiteral("help-contextual")},
        {QStringLiteral("rectangle.portrait.fill"), QStringLiteral("rotation-locked-portrait")},
        {QStringLiteral("tshirt.fill"), QStringLiteral("draw-brush")},
        {QStringLiteral("wrench.and.screwdriver.fill"), QStringLiteral("configure")},
        {QStringLiteral("waveform.circle"), QStringLiteral("view-media-equalizer")},
        {QStringLiteral("waveform.path.ecg"), QStringLiteral("labplot-xy-curve")},
        {QStringLiteral("waveform.badge.magnifyingglass"), QStringLiteral("edit-find")},
        {QStringLiteral("plus.rectangle.on.rectangle"), QStringLiteral("list-add")},
        {QStringLiteral("arrow.up.right"), QStringLiteral("arrow-up")},
        {QStringLiteral("arrow.up.circle.fill"), QStringLiteral("go-up")},
        {QStringLiteral("arrow.up.circle"), QStringLiteral("upload-media")},
        {QStringLiteral("arrow.down.circle.fill"), QStringLiteral("go-down")},
        {QStringLiteral("mic"), QStringLiteral("audio-input-microphone")},
        {QStringLiteral("captions.bubble"), QStringLiteral("draw-text")},
        {QStringLiteral("captions.bubble.fill"), QStringLiteral("draw-text")},
        {QStringLiteral("text.bubble"), QStringLiteral("draw-text")},
        {QStringLiteral("bold"), QStringLiteral("format-text-bold")},
        {QStringLiteral("textformat.size"), QStringLiteral("format-font-size-more")},
        {QStringLiteral("newspaper"), QStringLiteral("view-pim-news")},
        {QStringLiteral("hand.thumbsup"), QStringLiteral("approved")},
        {QStringLiteral("accessibility"), QStringLiteral("im-user")},
        {QStringLiteral("crop"), QStringLiteral("transform-crop")},
        {QStringLiteral("gyroscope"), QStringLiteral("transform-move")},
        {QStringLiteral("swatchpalette"), QStringLiteral("color-picker")},
        {QStringLiteral("metronome"), QStringLiteral("chronometer")},
        {QStringLiteral("eye.trianglebadge.exclamationmark"), QStringLiteral("view-preview")},
        {QStringLiteral("person.crop.square"), QStringLiteral("im-user")},
        {QStringLiteral("waveform.and.mic"), QStringLiteral("audio-headset")},
        {QStringLiteral("sparkles.rectangle.stack"), QStringLiteral("tools-wizard")},
        {QStringLiteral("sparkles.rectangle.stack.fill"), QStringLiteral("tools-wizard")},
        {QStringLiteral("chart.bar"), QStringLiteral("view-statistics")},
        {QStringLiteral("magnet"), QStringLiteral("kt-magnet")},
        {QStringLiteral("chevron.left"), QStringLiteral("go-previous")},
        {QStringLiteral("chevron.right"), QStringLiteral("go-next")},
        {QStringLiteral("chevron.down"), QStringLiteral("go-down")},
        {QStringLiteral("chevron.up"), QStringLiteral("go-up")},
        {QStringLiteral("chevron.up.chevron.down"), QStringLiteral("handle-sort")},
        {QStringLiteral("ellipsis"), QStringLiteral("overflow-menu")},
        {QStringLiteral("line.3.horizontal"), QStringLiteral("application-menu")},
        {QStringLiteral("checkmark"), QStringLiteral("dialog-ok-apply")},
        {QStringLiteral("xmark"), QStringLiteral("window-close")},
        {QStringLiteral("exclamationmark.triangle"), QStringLiteral("dialog-warning")},
        {QStringLiteral("exclamationmark.triangle.fill"), QStringLiteral("dialog-warning")},
        {QStringLiteral("shield"), QStringLiteral("security-high")},
        {QStringLiteral("cloud"), QStringLiteral("folder-cloud")},
        {QStringLiteral("lock"), QStringLiteral("lock")},
        {QStringLiteral("eye"), QStringLiteral("view-visible")},
        {QStringLiteral("eye.slash"), QStringLiteral("view-hidden")},
        {QStringLiteral("link"), QStringLiteral("link")},
        {QStringLiteral("person"), QStringLiteral("user")},
        {QStringLiteral("paperplane"), QStringLiteral("document-share")},
        {QStringLiteral("paperplane.fill"), QStringLiteral("document-send")},
        {QStringLiteral("camera.aperture"), QStringLiteral("camera-photo")},
        {QStringLiteral("bird"), QStringLiteral("im-twitter")},
        {QStringLiteral("briefcase"), QStringLiteral("view-media-artist")},
        {QStringLiteral("v.circle"), QStringLiteral("folder-videos")},
        {QStringLiteral("plus"), QStringLiteral("list-add")},
        {QStringLiteral("minus"), QStringLiteral("list-remove")},
        {QStringLiteral("arrow.up.left.and.arrow.down.right"), QStringLiteral("view-fullscreen")},
        {QStringLiteral("rectangle.arrowtriangle.2.inward"), QStringLiteral("zoom-fit-best")},
        {QStringLiteral("rectangle.arrowtriangle.2.outward"), QStringLiteral("transform-scale")},
        {QStringLiteral("rectangle.slash"), QStringLiteral("zoom-original")},
        {QStringLiteral("square.3.layers.3d"), QStringLiteral("draw-cuboid")},
        {QStringLiteral("textformat"), QStringLiteral("format-text-bold")},
        {QStringLiteral("photo"), QStringLiteral("image-x-generic")},
        {QStringLiteral("photo.badge.checkmark"), QStringLiteral("view-preview")},
        {QStringLiteral("play.circle.fill"), QStringLiteral("media-playback-start")},
        {QStringLiteral("display"), QStringLiteral("monitor")},
        {QStringLiteral("text.book.closed"), QStringLiteral("help-contents")},
        {QStringLiteral("forward.circle"), QStringLiteral("media-skip-forward")},
        {QStringLiteral("arrow.right.arrow.left"), QStringLiteral("distribute-horizontal-x")},
        {QStringLiteral("music.note"), QStringLiteral("media-album-track")},
        {QStringLiteral("cpu"), QStringLiteral("run-build")},
        // Creator OS home screen.
        {QStringLiteral("music.quarternote.3"), QStringLiteral("media-album-track")},
        {QStringLiteral("photo.stack.fill"), QStringLiteral("insert-image")},
        {QStringLiteral("link.icloud.fill"), QStringLiteral("folder-cloud")},
        {QStringLiteral("heart.text.square.fill"), QStringLiteral("emblem-favorite")},
        {QStringLiteral("cpu.fill"), QStringLiteral("run-build")},
        {QStringLiteral("bell.fill"), QStringLiteral("notifications")},
        {QStringLiteral("bell.badge.fill"), QStringLiteral("notifications")},
        {QStringLiteral("lock.shield.fill"), QStringLiteral("security-high")},
        {QStringLiteral("mappin"), QStringLiteral("mark-location")},
        {QStringLiteral("diamond"), QStringLiteral("keyframe")},
        {QStringLiteral("diamond.fill"), QStringLiteral("keyframe-add")},
        {QStringLiteral("gauge.with.needle"), QStringLiteral("speedometer")},
        {QStringLiteral("timer"), QStringLiteral("chronometer")},
        {QStringLiteral("arrow.left.and.right.righttriangle.left.righttriangle.right"),
         QStringLiteral("align-horizontal-center")},
        {QStringLiteral("clock.badge.fill"), QStringLiteral("clock")},
        {QStringLiteral("clock.badge.checkmark"), QStringLiteral("chronometer-start")},
        {QStringLiteral("arrow.down.circle"), QStringLiteral("download")},
        {QStringLiteral("arrow.counterclockwise"), QStringLiteral("edit-reset")},
        {QStringLiteral("arrow.up"), QStringLiteral("arrow-up")},
        {QStringLiteral("arrow.down"), QStringLiteral("arrow-down")},
        {QStringLiteral("xmark.circle.fill"), QStringLiteral("dialog-cancel")},
        {QStringLiteral("keyboard"), QStringLiteral("input-keyboard")},
        {QStringLiteral("checkmark.rectangle.fill"), QStringLiteral("checkbox")},
        {QStringLiteral("keyboard.fill"), QStringLiteral("input-keyboard")},
        {QStringLiteral("checkmark.circle.fill"), QStringLiteral("dialog-ok")},
        {QStringLiteral("folder.badge.gear"), QStringLiteral("folder-sync")},
        {QStringLiteral("externaldrive.connected.to.line.below"), QStringLiteral("drive-harddisk")},
        {QStringLiteral("externaldrive.badge.checkmark"), QStringLiteral("drive-harddisk")},
        {QStringLiteral("arrow.turn.down.right"), QStringLiteral("arrow-right")},
        {QStringLiteral("arrow.triangle.2.circlepath"), QStringLiteral("view-refresh")},
        {QStringLiteral("pencil.circle"), QStringLiteral("edit-rename")},
        {QStringLiteral("trash.fill"), QStringLiteral("edit-delete")},
        {QStringLiteral("externaldrive.badge.xmark"), QStringLiteral("drive-removable-media")},
        {QStringLiteral("wifi.slash"), QStringLiteral("network-offline")},
        {QStringLiteral("lock.fill"), QStringLiteral("lock")},
        {QStringLiteral("square.and.arrow.down.on.square"), QStringLiteral("document-import")},
        {QStringLiteral("externaldrive.fill"), QStringLiteral("drive-removable-media")},
        {QStringLiteral("iphone"), QStringLiteral("smartphone")},
        {QStringLiteral("icloud.and.arrow.down"), QStringLiteral("folder-cloud")},
        {QStringLiteral("square.3.layers.3d.down.right"), QStringLiteral("draw-cuboid")},
        {QStringLiteral("video.fill"), QStringLiteral("video-x-generic")},
        {QStringLiteral("info.circle.fill"), QStringLiteral("help-about")},
        {QStringLiteral("waveform.slash"), QStringLiteral("view-media-equalizer")},
        {QStringLiteral("antenna.radiowaves.left.and.right"), QStringLiteral("network-wireless")},
        {QStringLiteral("mic.fill"), QStringLiteral("audio-input-microphone")},
        {QStringLiteral("wand.and.stars"), QStringLiteral("tools-wizard")},
        {QStringLiteral("wand.and.sparkles"), QStringLiteral("tools-wizard")},
        {QStringLiteral("clock"), QStringLiteral("clock")},
        {QStringLiteral("clock.arrow.trianglehead.counterclockwise.rotate.90"), QStringLiteral("view-history")},
        {QStringLiteral("rectangle.stack"), QStringLiteral("view-list-icons")},
        {QStringLiteral("star"), QStringLiteral("rating-unrated")},
        {QStringLiteral("star.fill"), QStringLiteral("rating")},
        {QStringLiteral("archivebox"), QStringLiteral("archive-insert")},
        {QStringLiteral("internaldrive"), QStringLiteral("drive-harddisk")},
        {QStringLiteral("externaldrive"), QStringLiteral("drive-removable-media")},
        {QStringLiteral("icloud"), QStringLiteral("folder-cloud")},
        {QStringLiteral("arrow.clockwise"), QStringLiteral("view-refresh")},
        {QStringLiteral("line.3.horizontal.decrease.circle"), QStringLiteral("view-filter")},
        {QStringLiteral("rectangle.stack.badge.plus"), QStringLiteral("folder-new")},
        {QStringLiteral("exclamationmark.triangle.fill"), QStringLiteral("dialog-warning")},
        {QStringLiteral("play.rectangle.fill"), QStringLiteral("media-playback-start")},
        {QStringLiteral("person.circle.fill"), QStringLiteral("user")},
        {QStringLiteral("square.split.2x1"), QStringLiteral("view-split-left-right")},
        {QStringLiteral("play.rectangle"), QStringLiteral("kdenlive-show-video")},
        {QStringLiteral("bolt"), QStringLiteral("flash")},
        {QStringLiteral("square.resize.down"), QStringLiteral("zoom-out")},
        {QStringLiteral("square.resize"), QStringLiteral("zoom-original")},
        {QStringLiteral("rectangle"), QStringLiteral("draw-rectangle")},
        // Annotation tools.
        {QStringLiteral("line.diagonal"), QStringLiteral("draw-line")},
        {QStringLiteral("oval"), QStringLiteral("draw-ellipse")},
        {QStringLiteral("scribble"), QStringLiteral("draw-freehand")},
        {QStringLiteral("text.cursor"), QStringLiteral("draw-text")},
        {QStringLiteral("highlighter"), QStringLiteral("draw-highlight")},
        {QStringLiteral("pencil.tip.crop.circle"), QStringLiteral("draw-freehand")},
        {QStringLiteral("rectangle.righthalf.inset.filled"), QStringLiteral("view-right-new")},
        {QStringLiteral("rectangle.lefthalf.inset.filled"), QStringLiteral("view-left-new")},
        // Title template cards of the generative studio.
        {QStringLiteral("rectangle.righthalf.filled"), QStringLiteral("view-right-new")},
        {QStringLiteral("text.word.spacing"), QStringLiteral("format-text-direction-ltr")},
        {QStringLiteral("light.max"), QStringLiteral("brightness-high")},
        {QStringLiteral("rectangle.split.2x1"), QStringLiteral("view-split-left-right")},
        // Audio tab and overlays.
        {QStringLiteral("rectangle.split.2x1.fill"), QStringLiteral("view-split-left-right")},
        {QStringLiteral("l.square"), QStringLiteral("format-justify-left")},
        {QStringLiteral("r.square"), QStringLiteral("format-justify-right")},
        {QStringLiteral("music.note.list"), QStringLiteral("view-media-playlist")},
        {QStringLiteral("hand.tap.fill"), QStringLiteral("transform-browse")},
        {QStringLiteral("person.2.badge.gearshape"), QStringLiteral("system-users")},
        {QStringLiteral("rectangle.lefthalf.filled"), QStringLiteral("view-left-new")},
        {QStringLiteral("crop.rotate"), QStringLiteral("transform-crop-and-resize")},
        {QStringLiteral("rectangle.and.hand.point.up.left.fill"), QStringLiteral("distortionfx")},
        {QStringLiteral("rectangle.inset.filled"), QStringLiteral("select-rectangular")},
        {QStringLiteral("aspectratio"), QStringLiteral("zoom-fit-width")},
        {QStringLiteral("aspectratio.fill"), QStringLiteral("zoom-fit-width")},
        {QStringLiteral("grid"), QStringLiteral("grid-rectangular")},
        {QStringLiteral("circle.grid.hex.fill"), QStringLiteral("randomize")},
        {QStringLiteral("theatermask.and.paintbrush"), QStringLiteral("draw-freehand")},
        {QStringLiteral("pencil.tip.crop.circle"), QStringLiteral("tool_pen")},
        {QStringLiteral("eye.fill"), QStringLiteral("view-visible")},
        {QStringLiteral("square.3.layers.3d.top.filled"), QStringLiteral("dialog-layers")},
        {QStringLiteral("s.circle.fill"), QStringLiteral("format-text-symbol")},
        {QStringLiteral("hexagon.fill"), QStringLiteral("draw-polygon")},
        {QStringLiteral("square.on.circle"), QStringLiteral("shape-choose")},
        {QStringLiteral("person.crop.rectangle.badge.plus"), QStringLiteral("colors-chromagreen")},
        {QStringLiteral("plus.viewfinder"), QStringLiteral("crosshairs")},
        {QStringLiteral("scope"), QStringLiteral("format-align-vertical-center")},
        {QStringLiteral("backward.end.fill"), QStringLiteral("go-first")},
        {QStringLiteral("forward.end.fill"), QStringLiteral("go-last")},
        {QStringLiteral("backward.frame"), QStringLiteral("media-seek-backward")},
        {QStringLiteral("forward.frame"), QStringLiteral("media-seek-forward")},
        {QStringLiteral("repeat"), QStringLiteral("media-playlist-repeat")},
        {QStringLiteral("repeat.1"), QStringLiteral("media-playlist-repeat-song")},
        {QStringLiteral("list.triangle"), QStringLiteral("view-media-playlist")},
        {QStringLiteral("list.bullet.rectangle"), QStringLiteral("view-list-details")},
        {QStringLiteral("camera"), QStringLiteral("photo")},
        {QStringLiteral("skew"), QStringLiteral("transform-shear-right")},
        {QStringLiteral("arrow.up.backward.and.arrow.down.forward"), QStringLiteral("view-fullscreen")},
        {QStringLiteral("waveform.path.ecg"), QStringLiteral("office-chart-line")},
        // The clip context menu and the clip badges.
        {QStringLiteral("align.horizontal.center"), QStringLiteral("align-horizontal-center")},
        {QStringLiteral("arrow.2.squarepath"), QStringLiteral("view-refresh")},
        {QStringLiteral("arrow.down.to.line"), QStringLiteral("go-bottom")},
        {QStringLiteral("arrow.forward.to.line"), QStringLiteral("go-last")},
        {QStringLiteral("arrow.left"), QStringLiteral("arrow-left")},
        {QStringLiteral("arrow.right"), QStringLiteral("arrow-right")},
        {QStringLiteral("arrow.right.square"), QStringLiteral("arrow-right")},
        {QStringLiteral("arrow.up.square"), QStringLiteral("go-up")},
        {QStringLiteral("backward.end"), QStringLiteral("media-skip-backward")},
        {QStringLiteral("forward.end"), QStringLiteral("media-skip-forward")},
        {QStringLiteral("checkmark.seal.fill"), QStringLiteral("dialog-ok-apply")},
        {QStringLiteral("chevron.left.2"), QStringLiteral("arrow-left-double")},
        {QStringLiteral("chevron.right.2"), QStringLiteral("arrow-right-double")},
        {QStringLiteral("circle.fill"), QStringLiteral("media-record")},
        {QStringLiteral("circle.hexagonpath.fill"), QStringLiteral("draw-polygon")},
        {QStringLiteral("clock.badge"), QStringLiteral("chronometer")},
        {QStringLiteral("doc.on.clipboard"), QStringLiteral("edit-paste")},
        {QStringLiteral("doc.on.doc"), QStringLiteral("edit-copy")},
        {QStringLiteral("gauge.open.with.lines.needle.33percent"), QStringLiteral("speedometer")},
        {QStringLiteral("link.badge.plus"), QStringLiteral("link")},
        {QStringLiteral("lock.open"), QStringLiteral("object-unlocked")},
        {QStringLiteral("minus.circle"), QStringLiteral("list-remove")},
        {QStringLiteral("slash.circle"), QStringLiteral("dialog-cancel")},
        {QStringLiteral("minus.circle.fill"), QStringLiteral("list-remove")},
        {QStringLiteral("pause.circle"), QStringLiteral("media-playback-pause")},
        {QStringLiteral("play.circle"), QStringLiteral("media-playback-start")},
        {QStringLiteral("waveform.circle.fill"), QStringLiteral("view-media-equalizer")},
        {QStringLiteral("house.fill"), QStringLiteral("go-home")},
        {QStringLiteral("building.2.fill"), QStringLiteral("globe")},
        {QStringLiteral("leaf.fill"), QStringLiteral("flower-shape")},
        {QStringLiteral("cup.and.saucer.fill"), QStringLiteral("food")},
        {QStringLiteral("pause.rectangle.fill"), QStringLiteral("media-playback-pause")},
        {QStringLiteral("arrow.up.left.square"), QStringLiteral("media-skip-backward")},
        {QStringLiteral("arrow.down.right.square"), QStringLiteral("media-skip-forward")},
        {QStringLiteral("pencil"), QStringLiteral("document-edit")},
        {QStringLiteral("pencil.line"), QStringLiteral("document-edit")},
        {QStringLiteral("rectangle.3.group"), QStringLiteral("object-group")},
        {QStringLiteral("rectangle.3.group.fill"), QStringLiteral("object-group")},
        {QStringLiteral("rectangle.3.group.badge.minus"), QStringLiteral("object-ungroup")},
        {QStringLiteral("rectangle.3.offgrid.fill"), QStringLiteral("view-grid")},
        {QStringLiteral("rectangle.dashed"), QStringLiteral("draw-rectangle")},
        {QStringLiteral("rectangle.lefthalf.inset.filled.arrow.left"), QStringLiteral("view-left-new")},
        {QStringLiteral("scissors.badge.ellipsis"), QStringLiteral("edit-cut")},
        {QStringLiteral("sidebar.left"), QStringLiteral("sidebar-expand-left")},
        {QStringLiteral("sidebar.right"), QStringLiteral("sidebar-expand-right")},
        {QStringLiteral("checkmark.circle"), QStringLiteral("dialog-ok")},
        {QStringLiteral("checkmark.rectangle.stack.fill"), QStringLiteral("edit-select-all")},
        {QStringLiteral("arrow.triangle.branch"), QStringLiteral("document-share")},
        {QStringLiteral("note.text"), QStringLiteral("view-pim-notes")},
        {QStringLiteral("person.circle"), QStringLiteral("user-identity")},
        {QStringLiteral("clock.arrow.circlepath"), QStringLiteral("view-history")},
        {QStringLiteral("plus.circle.fill"), QStringLiteral("list-add")},
        {QStringLiteral("cloud.fill"), QStringLiteral("cloud-upload")},
        {QStringLiteral("cloud.bolt.fill"), QStringLiteral("cloud-upload")},
        {QStringLiteral("cloud.slash.fill"), QStringLiteral("network-offline")},
        {QStringLiteral("exclamationmark.circle.fill"), QStringLiteral("dialog-warning")},
        {QStringLiteral("slider.horizontal.3"), QStringLiteral("configure")},
        {QStringLiteral("tag"), QStringLiteral("tag")},
        {QStringLiteral("tag.fill"), QStringLiteral("tag")},
        {QStringLiteral("squareshape.dashed.squareshape"), QStringLiteral("draw-rectangle")},
        {QStringLiteral("checkmark.square.fill"), QStringLiteral("checkbox")},
        {QStringLiteral("square"), QStringLiteral("draw-rectangle")},
        {QStringLiteral("cube.fill"), QStringLiteral("draw-cuboid")},
        {QStringLiteral("tag.slash"), QStringLiteral("tag-reset")},
        {QStringLiteral("tag.slash.fill"), QStringLiteral("tag-reset")},
        {QStringLiteral("tag.square"), QStringLiteral("tag-edit")},
        {QStringLiteral("trash"), QStringLiteral("edit-delete")},
        {QStringLiteral("viewfinder"), QStringLiteral("crosshairs")},
        {QStringLiteral("waveform.badge.minus"), QStringLiteral("audio-volume-low")},
        {QStringLiteral("waveform.badge.plus"), QStringLiteral("audio-volume-high")},
        {QStringLiteral("waveform.badge.exclamationmark"), QStringLiteral("dialog-warning")},
        {QStringLiteral("mouth"), QStringLiteral("audio-input-microphone")},
        {QStringLiteral("s.circle"), QStringLiteral("format-text-symbol")},
        {QStringLiteral("lungs.fill"), QStringLiteral("irc-voice")},
        {QStringLiteral("person.fill"), QStringLiteral("im-user")},
        {QStringLiteral("person.wave.2.fill"), QStringLiteral("im-user")},
        {QStringLiteral("circle.grid.2x2.fill"), QStringLiteral("view-grid")},
        {QStringLiteral("circles.hexagonpath"), QStringLiteral("view-grid")},
        {QStringLiteral("pianokeys"), QStringLiteral("media-album-track")},
        {QStringLiteral("slider.horizontal.below.rectangle"), QStringLiteral("configure")},
        {QStringLiteral("slider.vertical.3"), QStringLiteral("configure")},
        {QStringLiteral("slider.horizontal.below.square.and.square.filled"), QStringLiteral("configure")},
        {QStringLiteral("xmark.rectangle"), QStringLiteral("window-close")},
        {QStringLiteral("tortoise"), QStringLiteral("chronometer")},
        {QStringLiteral("tortoise.fill"), QStringLiteral("chronometer")},
        {QStringLiteral("hare"), QStringLiteral("media-seek-forward")},
        {QStringLiteral("hare.fill"), QStringLiteral("media-seek-forward")},
        {QStringLiteral("equal.circle"), QStringLiteral("distribute-horizontal-equal")},
        {QStringLiteral("arrow.uturn.backward.circle"), QStringLiteral("edit-undo")},
        // The track stack.
        {QStringLiteral("square.stack"), QStringLiteral("dialog-layers")},
        {QStringLiteral("bubble.left"), QStringLiteral("dialog-messages")},
        {QStringLiteral("speaker.wave.1"), QStringLiteral("audio-volume-low")},
        {QStringLiteral("wind"), QStringLiteral("draw-freehand")},
        {QStringLiteral("leaf"), QStringLiteral("globe")},
        // The timeline index.
        {QStringLiteral("arrow.uturn.backward.circle.fill"), QStringLiteral("edit-undo")},
        {QStringLiteral("arrow.uturn.forward.circle"), QStringLiteral("edit-redo")},
        {QStringLiteral("square.fill"), QStringLiteral("media-playback-stop")},
        {QStringLiteral("speaker.fill"), QStringLiteral("audio-volume-high")},
        {QStringLiteral("t.square.fill"), QStringLiteral("draw-text")},
        {QStringLiteral("list.bullet.rectangle.fill"), QStringLiteral("view-list-details")},
        {QStringLiteral("arrow.left.to.line"), QStringLiteral("go-first")},
        {QStringLiteral("arrow.right.to.line"), QStringLiteral("go-last")},
        {QStringLiteral("rectangle.2.swap"), QStringLiteral("document-swap")},
        {QStringLiteral("camera.filters"), QStringLiteral("shapes")},
        {QStringLiteral("moon.fill"), QStringLiteral("view-hidden")},
        {QStringLiteral("sun.max.fill"), QStringLiteral("visibility")},
        {QStringLiteral("tv.badge.wifi"), QStringLiteral("video-television")},
        {QStringLiteral("squareshape.split.2x2"), QStringLiteral("view-grid")},
        {QStringLiteral("triangle"), QStringLiteral("draw-triangle")},
        {QStringLiteral("eyedropper"), QStringLiteral("color-picker")},
        {QStringLiteral("eyedropper.full"), QStringLiteral("color-picker")},
        {QStringLiteral("bolt.fill"), QStringLiteral("flash")},
        {QStringLiteral("circle.dashed"), QStringLiteral("draw-circle")},
        {QStringLiteral("arrow.clockwise.circle"), QStringLiteral("object-rotate-right")},
        {QStringLiteral("book.pages"), QStringLiteral("documentation")},
        // Export sheets.
        {QStringLiteral("arrow.up.forward.app"), QStringLiteral("document-export")},
        {QStringLiteral("arrow.clockwise.circle.fill"), QStringLiteral("object-rotate-right")},
        {QStringLiteral("square.2.layers.3d"), QStringLiteral("draw-cuboid")},
        {QStringLiteral("music.note.house.fill"), QStringLiteral("media-album-track")},
        {QStringLiteral("sparkles.rectangle.stack.fill"), QStringLiteral("tools-wizard")},
        {QStringLiteral("rectangle.stack.fill.badge.plus"), QStringLiteral("folder-new")},
        {QStringLiteral("tuningfork"), QStringLiteral("audio-volume-high")},
        {QStringLiteral("display.2"), QStringLiteral("monitor")},
        // Output destinations.
        {QStringLiteral("arrow.up.forward.square"), QStringLiteral("document-export")},
        {QStringLiteral("network"), QStringLiteral("network-workgroup")},
        {QStringLiteral("server.rack"), QStringLiteral("network-server")},
        {QStringLiteral("icloud.fill"), QStringLiteral("folder-cloud")},
        {QStringLiteral("link.circle.fill"), QStringLiteral("link")},
        {QStringLiteral("archivebox.fill"), QStringLiteral("archive-insert")},
        {QStringLiteral("checkmark.shield.fill"), QStringLiteral("security-high")},
        {QStringLiteral("checkmark.shield"), QStringLiteral("security-high")},
        {QStringLiteral("exclamationmark.shield.fill"), QStringLiteral("security-medium")},
        {QStringLiteral("camera.fill"), QStringLiteral("camera-photo")},
        {QStringLiteral("camera.circle"), QStringLiteral("camera-photo")},
        {QStringLiteral("appletv.fill"), QStringLiteral("video-television")},
        {QStringLiteral("globe"), QStringLiteral("globe")},
        // Settings, the first-run tour and the milestone sheets.
        {QStringLiteral("speedometer"), QStringLiteral("speedometer")},
        {QStringLiteral("lock.shield"), QStringLiteral("security-high")},
        {QStringLiteral("largecircle.fill.circle"), QStringLiteral("media-record")},
        {QStringLiteral("rectangle.split.3x1"), QStringLiteral("view-split-left-right")},
        {QStringLiteral("rectangle.split.3x1.fill"), QStringLiteral("view-split-left-right")},
        {QStringLiteral("sparkles.tv.fill"), QStringLiteral("games-hint")},
        // Media search panels: semantic search, B-roll, collections, smart search.
        {QStringLiteral("sparkles.tv"), QStringLiteral("games-hint")},
        // The creator style library sheet.
        {QStringLiteral("shuffle"), QStringLiteral("media-playlist-shuffle")},
        {QStringLiteral("thermometer.medium"), QStringLiteral("temperature-normal")},
        {QStringLiteral("play.rectangle.on.rectangle"), QStringLiteral("view-media-playlist")},
        {QStringLiteral("questionmark"), QStringLiteral("help-about")},
        {QStringLiteral("folder.badge.plus"), QStringLiteral("folder-new")},
        {QStringLiteral("atom"), QStringLiteral("labplot-xy-equation-curve")},
        {QStringLiteral("return"), QStringLiteral("key-enter")},
        {QStringLiteral("arrow.up.left"), QStringLiteral("draw-arrow-back")},
        {QStringLiteral("pencil.tip"), QStringLiteral("tool_pen")},
        {QStringLiteral("list.number"), QStringLiteral("format-list-ordered")},
        {QStringLiteral("folder.badge.gearshape"), QStringLiteral("folder-sync")},
        {QStringLiteral("calendar"), QStringLiteral("view-calendar")},
        {QStringLiteral("folder.badge.questionmark"), QStringLiteral("document-open-folder")},
        {QStringLiteral("gear.badge"), QStringLiteral("configure")},
        {QStringLiteral("arrow.up.right.square"), QStringLiteral("document-export")},
        {QStringLiteral("bag.fill"), QStringLiteral("package-x-generic")},
        {QStringLiteral("person.crop.square.filled.and.at.rectangle"), QStringLiteral("im-user")},
        {QStringLiteral("wand.and.rays"), QStringLiteral("tools-wizard")},
        {QStringLiteral("doc.zipper"), QStringLiteral("archive-insert")},
        {QStringLiteral("lightbulb.fill"), QStringLiteral("flashlight-on")},
        {QStringLiteral("theatermasks.fill"), QStringLiteral("im-user")},
        {QStringLiteral("music.note.list"), QStringLiteral("view-media-playlist")},
        {QStringLiteral("rectangle.bottomthird.inset.filled"), QStringLiteral("view-split-top-bottom")},
        {QStringLiteral("bolt.brakesignal"), QStringLiteral("flash")},
        {QStringLiteral("circle.grid.3x3.fill"), QStringLiteral("view-grid")},
        {QStringLiteral("person.2.circle"), QStringLiteral("system-users")},
        {QStringLiteral("person.3.fill"), QStringLiteral("user-group-properties")},
        {QStringLiteral("person.3"), QStringLiteral("user-group-properties")},
        {QStringLiteral("iphone.gen3"), QStringLiteral("smartphone")},
        {QStringLiteral("iphone.slash"), QStringLiteral("smartphone")},
        {QStringLiteral("mic.slash"), QStringLiteral("audio-input-microphone")},
        {QStringLiteral("square.and.arrow.down.fill"), QStringLiteral("document-import")},
        // AI audio and caption panels.
        {QStringLiteral("list.number"), QStringLiteral("format-list-ordered")},
        {QStringLiteral("waveform.badge.microphone"), QStringLiteral("audio-input-microphone")},
        {QStringLiteral("person.badge.shield.checkmark.fill"), QStringLiteral("security-high")},
        // Clip vision tools: object remover, portrait blur, relight and quality score.
        {QStringLiteral("eraser.line.dashed.fill"), QStringLiteral("draw-eraser")},
        {QStringLiteral("eraser.line.dashed"), QStringLiteral("draw-eraser")},
        {QStringLiteral("mic.slash.fill"), QStringLiteral("audio-input-microphone")},
        {QStringLiteral("shield.slash.fill"), QStringLiteral("security-low")},
        {QStringLiteral("person.fill.xmark"), QStringLiteral("im-kick-user")},
        {QStringLiteral("textformat.slash"), QStringLiteral("format-text-strikethrough")},
        {QStringLiteral("cable.connector"), QStringLiteral("network-wired")},
        {QStringLiteral("clock.badge.xmark"), QStringLiteral("chronometer-reset")},
        {QStringLiteral("camera.aperture"), QStringLiteral("camera-photo")},
        {QStringLiteral("building.2"), QStringLiteral("go-home")},
        {QStringLiteral("arrow.up.to.line"), QStringLiteral("go-top")},
        {QStringLiteral("pencil.tip"), QStringLiteral("draw-freehand")},
        {QStringLiteral("lightbulb.max.fill"), QStringLiteral("flashlight-on")},
        {QStringLiteral("star.circle.fill"), QStringLiteral("rating")},
        {QStringLiteral("star.circle"), QStringLiteral("rating")},
        // Video looks: filters, flares, textures, skies and the watermark.
        {QStringLiteral("rays"), QStringLiteral("flashlight-on")},
        {QStringLiteral("aqi.low"), QStringLiteral("blurfx")},
        {QStringLiteral("nosign"), QStringLiteral("dialog-cancel")},
        {QStringLiteral("circle.hexagongrid.fill"), QStringLiteral("draw-circle")},
        {QStringLiteral("tornado"), QStringLiteral("object-rotate-left")},
        {QStringLiteral("water.waves"), QStringLiteral("labplot-xy-curve")},
        {QStringLiteral("phone.fill"), QStringLiteral("call-start")},
        {QStringLiteral("megaphone.fill"), QStringLiteral("irc-voice")},
        {QStringLiteral("aqi.medium"), QStringLiteral("blurfx")},
        {QStringLiteral("bolt.slash"), QStringLiteral("view-media-visualization")},
        {QStringLiteral("building.columns"), QStringLiteral("kdenlive-show-audio")},
        {QStringLiteral("circle.hexagongrid"), QStringLiteral("games-config-board")},
        {QStringLiteral("door.left.hand.closed"), QStringLiteral("view-media-equalizer")},
        {QStringLiteral("function"), QStringLiteral("labplot-xy-equation-curve")},
        {QStringLiteral("skribble"), QStringLiteral("draw-freehand")},
        {QStringLiteral("tuningfork"), QStringLiteral("view-media-lyrics")},
        {QStringLiteral("tv"), QStringLiteral("video-television")},
        {QStringLiteral("water.waves.and.arrow.down.trianglebadge.exclamationmark"),
         QStringLiteral("labplot-xy-curve")},
        {QStringLiteral("waveform.and.person.filled"), QStringLiteral("audio-input-microphone")},
        {QStringLiteral("perspective"), QStringLiteral("embosstool")},
        {QStringLiteral("camera.metering.matrix"), QStringLiteral("crosshairs")},
        {QStringLiteral("key"), QStringLiteral("lock")},
        {QStringLiteral("checkerboard.rectangle"), QStringLiteral("games-config-board")},
        {QStringLiteral("triangle.lefthalf.filled"), QStringLiteral("draw-halfcircle3")},
        {QStringLiteral("squareshape.split.2x2"), QStringLiteral("view-grid")},
        {QStringLiteral("circle.grid.3x3"), QStringLiteral("view-list-icons")},
        {QStringLiteral("bubble.left.and.bubble.right"), QStringLiteral("draw-brush")},
        {QStringLiteral("sun.min"), QStringLiteral("brightness-low")},
        {QStringLiteral("arrow.right.and.line.vertical.and.arrow.left"), QStringLiteral("distribute-horizontal-x")},
        {QStringLiteral("lock.rectangle.fill"), QStringLiteral("object-locked")},
        {QStringLiteral("cloud.sun.fill"), QStringLiteral("cloud-upload")},
        {QStringLiteral("sun.horizon.fill"), QStringLiteral("brightness-high")},
        {QStringLiteral("sunset.fill"), QStringLiteral("brightness-low")},
        {QStringLiteral("moon.stars.fill"), QStringLiteral("kstars_stars")},
        {QStringLiteral("arrow.down.right"), QStringLiteral("arrow-down")},
        {QStringLiteral("arrow.down.right.circle.fill"), QStringLiteral("arrow-down")},
        {QStringLiteral("arrow.up.forward.circle.fill"), QStringLiteral("arrow-up")},
        {QStringLiteral("arrow.up.right.circle.fill"), QStringLiteral("arrow-up")},
        {QStringLiteral("chart.line.downtrend.xyaxis"), QStringLiteral("office-chart-line")},
        {QStringLiteral("doc.badge.clock.fill"), QStringLiteral("document-new")},
        {QStringLiteral("dollarsign.circle.fill"), QStringLiteral("wallet-open")},
        {QStringLiteral("eraser.fill"), QStringLiteral("draw-eraser")},
        {QStringLiteral("gauge.with.dots.needle.67percent"), QStringLiteral("speedometer")},
        {QStringLiteral("graduationcap.fill"), QStringLiteral("games-hint")},
        {QStringLiteral("gyroscope"), QStringLiteral("crosshairs")},
        {QStringLiteral("hand.thumbsdown"), QStringLiteral("dialog-cancel")},
        {QStringLiteral("iphone.and.arrow.forward"), QStringLiteral("smartphone")},
        {QStringLiteral("lightbulb"), QStringLiteral("games-hint")},
        {QStringLiteral("link.circle"), QStringLiteral("link")},
        {QStringLiteral("list.bullet.indent"), QStringLiteral("format-indent-more")},
        {QStringLiteral("mic.and.signal.meter.fill"), QStringLiteral("audio-input-microphone")},
        {QStringLiteral("percent"), QStringLiteral("office-chart-pie")},
        {QStringLiteral("person.wave.2"), QStringLiteral("im-user")},
        {QStringLiteral("photo.badge.plus"), QStringLiteral("insert-image")},
        {QStringLiteral("rectangle.on.rectangle.slash"), QStringLiteral("edit-copy")},
        {QStringLiteral("speaker.slash"), QStringLiteral("speaker")},
        {QStringLiteral("square.and.line.vertical.and.square"), QStringLiteral("view-split-left-right")},
        {QStringLiteral("square.stack.3d.up.fill"), QStringLiteral("object-group")},
        {QStringLiteral("star.leadinghalf.filled"), QStringLiteral("rating")},
        {QStringLiteral("sun.haze.fill"), QStringLiteral("brightness-high")},
        {QStringLiteral("t.square"), QStringLiteral("draw-text")},
        {QStringLiteral("text.below.photo"), QStringLiteral("insert-text")},
        // The director's hub: feature cards, channels and the collaboration session.
        {QStringLiteral("person.3.sequence"), QStringLiteral("user-group-properties")},
        {QStringLiteral("shield.checkered"), QStringLiteral("security-high")},
        {QStringLiteral("clock.arrow.2.circlepath"), QStringLiteral("view-history")},
        {QStringLiteral("person.2.wave.2"), QStringLiteral("system-users")},
        {QStringLiteral("chart.bar"), QStringLiteral("office-chart-bar")},
        {QStringLiteral("bolt.heart"), QStringLiteral("flash")},
        {QStringLiteral("heart.text.square"), QStringLiteral("emblem-favorite")},
        {QStringLiteral("crown"), QStringLiteral("games-highscores")},
        {QStringLiteral("rectangle.grid.1x2"), QStringLiteral("view-split-top-bottom")},
        {QStringLiteral("person.badge.plus"), QStringLiteral("list-add-user")},
    };
    return table;
}

// Renders an SVG glyph into a square of `pixels`, keeping its aspect, centred.
QImage renderGlyph(QSvgRenderer& svg, int pixels)
{
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSizeF size = svg.viewBoxF().size();
    if (size.isEmpty())
        size = QSizeF(svg.defaultSize());
    size.scale(pixels, pixels, Qt::KeepAspectRatio);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    svg.render(&p, QRectF(QPointF((pixels - size.width()) / 2, (pixels - size.height()) / 2), size));
    return image;
}

// A kept glyph drawing is drawn under this lock: one renderer draws for one caller
// at a time, whichever thread asks.
QMutex& drawingLock()
{
    static QMutex mutex;
    return mutex;
}

QByteArray glyphBytes(const QString& file);

// Glyph drawings parsed once per process, whichever size or colour they are then
// drawn at. Never destroyed: the renderers outlive every caller, up to the end.
QMutex& parsedLock()
{
    static QMutex mutex;
    return mutex;
}

QHash<QString, QSvgRenderer*>& parsedGlyphs()
{
    static auto* parsed = new QHash<QString, QSvgRenderer*>;
    return *parsed;
}

// Keeps `svg` as the parsed drawing of `file` (the first one kept wins) and returns
// the kept one. Renderers made on a worker belong to the GUI thread from then on.
QSvgRenderer* keepParsed(const QString& file, std::unique_ptr<QSvgRenderer> svg)
{
    if (svg && !svg->isValid())
        svg.reset();
    if (svg)
        if (QCoreApplication* app = QCoreApplication::instance())
            svg->moveToThread(app->thread());
    const QMutexLocker lock(&parsedLock());
    if (const auto it = parsedGlyphs().constFind(file); it != parsedGlyphs().cend())
        return *it;
    QSvgRenderer* kept = svg.release();
    parsedGlyphs().insert(file, kept);
    return kept;
}

// The parsed drawing of a chosen glyph file, or null when it is not a drawing: the
// warm-up worker keeps the one it parsed while choosing, and a file it has not
// reached yet is parsed here once, outside the lock. Draw it only with
// drawingLock() held.
QSvgRenderer* parsedGlyph(const QString& file)
{
    {
        const QMutexLocker lock(&parsedLock());
        if (const auto it = parsedGlyphs().constFind(file); it != parsedGlyphs().cend())
            return *it;
    }
    return keepParsed(file, std::make_unique<QSvgRenderer>(glyphBytes(file)));
}

// Files found to be full-colour artwork (or not a drawing), never used.
QSet<QString>& rejectedGlyphs()
{
    static auto* rejected = new QSet<QString>;
    return *rejected;
}

bool isRejected(const QString& file)
{
    const QMutexLocker lock(&parsedLock());
    return rejectedGlyphs().contains(file);
}

void reject(const QString& file)
{
    const QMutexLocker lock(&parsedLock());
    rejectedGlyphs().insert(file);
}

// A glyph drawn in one colour (shades of it through opacity allowed). Full-colour artwork
// would turn into a featureless silhouette when recoloured, so it is never used.
bool isMonochrome(QSvgRenderer& svg)
{
    if (!svg.isValid())
        return false;
    const QImage image = renderGlyph(svg, 32).convertToFormat(QImage::Format_ARGB32);
    std::optional<QRgb> ink;
    int painted = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb px = image.pixel(x, y);
            if (qAlpha(px) < 200)
                continue;
            ++painted;
            if (!ink) {
                ink = px;
                continue;
            }
            if (std::abs(qRed(px) - qRed(*ink)) + std::abs(qGreen(px) - qGreen(*ink))
                    + std::abs(qBlue(px) - qBlue(*ink))
                > 60)
                return false;
        }
    }
    return painted > 0;
}

// Breeze draws its small sizes as one-colour line art on a pixel grid; the larger sizes
// of places, devices and file types are full-colour pictures.
const QStringList& glyphContexts()
{
    static const QStringList contexts{
        QStringLiteral("actions"), QStringLiteral("places"),     QStringLiteral("status"),
        QStringLiteral("devices"), QStringLiteral("mimetypes"),  QStringLiteral("emblems"),
        QStringLiteral("apps"),    QStringLiteral("categories"), QStringLiteral("preferences")};
    return contexts;
}

// The first one-colour drawing of `themeName` under the theme folders `roots`,
// preferring `gridSize`: some file lookups and a small drawing of each candidate.
QString searchGlyph(const QStringList& roots, const QString& themeName, int gridSize)
{
    const QString sizes[2] = {QString::number(gridSize), QString::number(gridSize == 16 ? 22 : 16)};
    for (const QString& root : roots)
        for (const QString& size : sizes)
            for (const QString& context : glyphContexts()) {
                const QString file = QStringLiteral("%1/breeze/%2/%3/%4.svg").arg(root, context, size, themeName);
                if (!QFileInfo::exists(file) || isRejected(file))
                    continue;
                {
                    const QMutexLocker lock(&parsedLock());
                    if (parsedGlyphs().contains(file))
                        return file;
                }
                // Only the chosen file's drawing is kept; a rejected one is only noted,
                // so neither the worker nor the GUI thread parses it again.
                auto svg = std::make_unique<QSvgRenderer>(file);
                if (isMonochrome(*svg)) {
                    keepParsed(file, std::move(svg));
                    return file;
                }
                reject(file);
            }
    return {};
}

// The search runs outside the lock, so that a lookup of one symbol never waits
// for the search of another (the warm-up's, on its worker).
QString findGlyph(const QStringList& roots, const QString& themeName, int gridSize)
{
    static QMutex mutex;
    static QHash<QString, QString> cache;
    const QString key = themeName + u'@' + QString::number(gridSize);
    {
        const QMutexLocker lock(&mutex);
        if (const auto it = cache.constFind(key); it != cache.cend())
            return *it;
    }
    const QString found = searchGlyph(roots, themeName, gridSize);
    const QMutexLocker lock(&mutex);
    cache.insert(key, found);
    return found;
}

// A glyph file's bytes, read once per process.
QByteArray glyphBytes(const QString& file)
{
    static QMutex mutex;
    static QHash<QString, QByteArray> sources;
    const QMutexLocker lock(&mutex);
    auto source = sources.constFind(file);
    if (source == sources.cend()) {
        QFile in(file);
        source = sources.insert(file, in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray());
    }
    return *source;
}

// A glyph file drawn at `pixels`, in its own colours. The file is read and parsed
// once per process and each size drawn once: a new colour is then recoloured from
// memory, and a new size (another symbol size, a 2x screen) drawn from the parsed
// drawing, never read or parsed again.
QImage glyphImage(const QString& file, int pixels)
{
    static QMutex mutex;
    static QHash<QString, QImage> drawn;
    const QString key = file + u'@' + QString::number(pixels);
    {
        const QMutexLocker lock(&mutex);
        if (const auto it = drawn.constFind(key); it != drawn.cend())
            return *it;
    }
    QImage image;
    if (QSvgRenderer* svg = parsedGlyph(file)) {
        const QMutexLocker lock(&drawingLock());
        image = renderGlyph(*svg, pixels);
    }
    const QMutexLocker lock(&mutex);
    drawn.insert(key, image);
    return image;
}

// The 16-point drawings suit small boxes; from 20 points up the 22-point ones have
// the detail.
int gridFor(int box)
{
    return box < 20 ? 16 : 22;
}

// Finding a symbol's drawing reads theme folders and draws each candidate once
// to see it is one-colour: milliseconds per symbol, which the first paint of a
// screen with dozens of symbols would otherwise spend on the GUI thread. So the
// first lookup starts a worker that finds and reads every symbol of the table
// ahead of use; a symbol asked for before the worker reached it is found by
// whoever asks first, and kept for the other.
void warmGlyphs(const QStringList& roots)
{
    QStringList names = symbolTable().values();
    names.removeDuplicates();
    JobRegistry::serial(QStringLiteral("oryn.symbols.warm")).start([roots, names](JobContext& job) {
        for (const QString& name : names)
            for (const int grid : {16, 22}) {
                if (job.isCancelled())
                    return;
                if (const QString file = findGlyph(roots, name, grid); !file.isEmpty())
                    glyphBytes(file);
            }
    });
}

QString glyphFile(const QString& symbolName, int box)
{
    static const bool installed = [] {
        OrynSymbols::installTheme();
        warmGlyphs(QIcon::themeSearchPaths());
        return true;
    }();
    Q_UNUSED(installed);
    const QString name = OrynSymbols::themeName(symbolName);
    return name.isEmpty() ? QString() : findGlyph(QIcon::themeSearchPaths(), name, gridFor(box));
}

// A framed question mark, so a missing symbol is visible in every render.
void paintPlaceholder(QPainter& p, const QRectF& r, const QColor& color)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(color, std::max(1.0, r.width() / 12));
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const QRectF box = r.adjusted(pen.widthF(), pen.widthF(), -pen.widthF(), -pen.widthF());
    p.drawRoundedRect(box, box.width() / 5, box.width() / 5);
    QFont f = ORYNType::systemFont(std::max(6.0, r.height() * 0.7), ORYNFontWeight::bold);
    p.setFont(f);
    p.drawText(box, Qt::AlignCenter, QStringLiteral("?"));
    p.restore();
}

} // namespace

void OrynSymbols::installTheme()
{
    QStringList paths = QIcon::themeSearchPaths();
    if (!paths.contains(QStringLiteral("/usr/share/icons")))
        paths << QStringLiteral("/usr/share/icons");
    QIcon::setThemeSearchPaths(paths);
    QIcon::setThemeName(QStringLiteral("breeze"));
    QIcon::setFallbackThemeName(QStringLiteral("breeze"));
}

QString OrynSymbols::themeName(const QString& symbolName)
{
    return symbolTable().value(symbolName);
}

bool OrynSymbols::isAvailable(const QString& symbolName)
{
    return !glyphFile(symbolName, 16).isEmpty() && !glyphFile(symbolName, 22).isEmpty();
}

QString OrynSymbols::glyphSource(const QString& symbolName, double size)
{
    return glyphFile(symbolName, static_cast<int>(std::ceil(size * 1.2)));
}

QStringList OrynSymbols::tableSymbols()
{
    return symbolTable().keys();
}

QPixmap OrynSymbols::pixmap(const QString& symbolName, double size, const QColor& color, qreal dpr)
{
    // Every paint asks for its symbols again: keep the drawn ones, so the glyph file is
    // read and parsed once, not on each paint of the GUI thread.
    const QString key = QStringLiteral("oryn.symbol|%1|%2|%3|%4")
                            .arg(symbolName)
                            .arg(size)
                            .arg(color.rgba(), 8, 16, QLatin1Char('0'))
                            .arg(dpr);
    QPixmap cached;
    if (QPixmapCache::find(key, &cached))
        return cached;
    cached = drawSymbol(symbolName, size, color, dpr);
    QPixmapCache::insert(key, cached);
    return cached;
}

QPixmap OrynSymbols::drawSymbol(const QString& symbolName, double size, const QColor& color, qreal dpr)
{
    // Symbols scale with their font: the glyph box is about 1.2 × the point size.
    const int box = std::max(1, static_cast<int>(std::ceil(size * 1.2)));
    QPixmap out(QSize(box, box) * dpr);
    out.setDevicePixelRatio(dpr);
    out.fill(Qt::transparent);
    const QString file = glyphFile(symbolName, box);
    // Drawn at the device pixel size from the vector source, so 2x stays sharp.
    QImage glyph = file.isEmpty() ? QImage() : glyphImage(file, out.width());
    if (glyph.isNull()) {
        QPainter p(&out);
        paintPlaceholder(p, QRectF(0, 0, box, box), color);
        return out;
    }
    {
        // The glyphs are one-colour drawings: recolour them to the requested colour.
        QPainter p(&glyph);
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(glyph.rect(), color);
    }
    out = QPixmap::fromImage(glyph);
    out.setDevicePixelRatio(dpr);
    return out;
}

void OrynSymbols::paint(QPainter& painter, const QRectF& rect, const QString& symbolName, double size,
                        const QColor& color)
{
    const QPixmap pm = pixmap(symbolName, size, color, painter.device() ? painter.device()->devicePixelRatioF() : 1.0);
    const QSizeF s = QSizeF(pm.size()) / pm.devicePixelRatio();
    painter.drawPixmap(QRectF(rect.center() - QPointF(s.width() / 2, s.height() / 2), s), pm, QRectF(pm.rect()));
}

QPixmap orynIcon(OrynIcon icon, double size, const QColor& color, qreal dpr)
{
    return OrynSymbols::pixmap(sfSymbolName(icon), size, color, dpr);
}

SymbolView::SymbolView(const QString& symbolName, double size, const QColor& color, QWidget* parent)
    : QWidget(parent)
    , m_symbol(symbolName)
    , m_size(size)
    , m_color(color)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SymbolView::setSymbol(const QString& symbolName)
{
    if (m_symbol == symbolName)
        return;
    m_symbol = symbolName;
    update();
}

void SymbolView::setColor(const QColor& color)
{
    if (m_color == color)
        return;
    m_color = color;
    update();
}

void SymbolView::setRotation(double degrees)
{
    m_rotation = degrees;
    update();
}

QSize SymbolView::sizeHint() const
{
    const int box = static_cast<int>(std::ceil(m_size * 1.2));
    return {box, box};
}

void SymbolView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_rotation != 0) {
        p.translate(rect().center());
        p.rotate(m_rotation);
        p.translate(-rect().center());
    }
    OrynSymbols::paint(p, rect(), m_symbol, m_size, m_color);
}

} // namespace oryn
