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
#include <iterator>
#include <memory>

namespace oryn {

namespace {

// Symbol names of the design and their Breeze counterparts, as plain data: a
// table of string literals compiles in a fraction of the time the same table
// written as one initializer of QStrings takes the optimiser.
struct SymbolName {
    const char* design;
    const char* breeze;
};

constexpr SymbolName kSymbolNames[] = {
    // Hub sheets: activity, approvals, plugins, search and quick actions.
    {"tray", "mail-folder-inbox"},
    {"bell.fill", "notifications"},
    {"puzzlepiece.extension", "plugins"},
    {"sparkle.magnifyingglass", "edit-find"},
    {"rectangle.fill", "draw-rectangle"},
    {"gearshape.fill", "configure"},
    {"map.fill", "edit-map"},
    {"brain", "games-config-custom"},
    {"person.crop.circle", "user-identity"},
    {"person.crop.circle.badge.checkmark", "im-user"},
    {"square.and.arrow.up.on.square", "document-export"},
    {"paintpalette.fill", "draw-brush"},
    {"moon.zzz", "system-suspend"},
    {"checkmark.seal", "checkmark"},
    // Media browser and sidebar.
    {"list.bullet", "view-list-details"},
    {"square.grid.2x2", "view-grid"},
    {"square.grid.2x2.fill", "view-grid"},
    {"square.grid.3x3", "grid-rectangular"},
    {"arrow.up.arrow.down", "view-sort"},
    {"rectangle.compress.vertical", "zoom-out"},
    {"rectangle.expand.vertical", "zoom-in"},
    {"tray.full", "mail-folder-inbox"},
    {"heart.fill", "emblem-favorite"},
    {"questionmark.circle", "question"},
    {"xmark.circle", "dialog-cancel"},
    {"video", "camera-video"},
    {"video.badge.plus", "camera-video"},
    // Script breaker shot types.
    {"person.crop.rectangle", "im-user"},
    {"face.smiling", "edit-image-face-show"},
    {"person.2", "system-users"},
    {"rectangle.and.text.magnifyingglass", "insert-text"},
    {"arrow.turn.right.down", "go-down-skip"},
    {"face.dashed", "edit-image-face-detect"},
    {"photo.on.rectangle.angled", "insert-image"},
    {"circle.lefthalf.filled", "contrast"},
    {"rotate.right", "object-rotate-right"},
    {"character.cursor.ibeam", "draw-text"},
    {"bolt.trianglebadge.exclamationmark", "dialog-warning"},
    {"arrow.up.and.down.and.sparkles", "tools-wizard"},
    {"circle.dotted", "draw-circle"},
    {"bolt.horizontal", "flashlight-on"},
    {"airplane", "document-send"},
    {"plus.circle.fill", "list-add"},
    {"plus.circle", "list-add"},
    {"arrow.right.doc.on.clipboard", "edit-paste"},
    {"circle", "draw-circle"},
    {"folder.fill", "folder-open"},
    {"photo.fill", "insert-image"},
    {"arrow.left.arrow.right.circle.fill", "exchange-positions"},
    {"puzzlepiece.extension.fill", "plugins"},
    {"doc.text.magnifyingglass", "document-preview"},
    {"rectangle.stack.fill", "view-list-icons"},
    {"circle.lefthalf.fill", "contrast"},
    {"arrow.left.arrow.right", "distribute-horizontal-x"},
    {"view.3d", "draw-cuboid"},
    {"bolt.horizontal.fill", "media-seek-forward"},
    {"paintbrush.fill", "draw-brush"},
    {"paintbrush", "draw-brush"},
    {"wrench.and.screwdriver", "tools"},
    {"wrench.fill", "tools"},
    {"doc.fill", "document-new"},
    {"envelope.fill", "mail-message-new"},
    {"v.circle.fill", "media-playback-start"},
    {"textformat.alt", "draw-text"},
    {"clock.arrow.circlepath", "view-history"},
    {"chart.line.uptrend.xyaxis", "office-chart-line"},
    {"waveform.badge.mic", "audio-input-microphone"},
    {"tray.2.fill", "mail-receive"},
    {"cursorarrow", "cursor-arrow"},
    {"cursorarrow.click", "cursor-arrow"},
    {"person.and.background.dotted", "im-user"},
    {"rectangle.portrait.and.arrow.right", "transform-crop"},
    // The timeline panel and the multicam views.
    {"arrow.left.and.line.vertical.and.arrow.right", "kdenlive-rolling"},
    {"rectangle.and.arrow.up.right.and.arrow.down.left", "kdenlive-slip"},
    {"arrow.left.arrow.right.square", "kdenlive-slide"},
    {"arrow.left.and.right.circle", "transform-move-horizontal"},
    {"arrow.up.and.down", "zoom-fit-height"},
    {"checkmark.circle", "dialog-ok-apply"},
    {"cursorarrow.motionlines", "tool-pointer"},
    {"doc.badge.plus", "document-new-from-template"},
    {"hand.raised", "edit-move"},
    {"headphones", "audio-headset"},
    {"i.square", "go-first"},
    {"o.square", "go-last"},
    {"i.circle", "go-first"},
    {"o.circle", "go-last"},
    {"backward.frame.fill", "go-previous"},
    {"forward.frame.fill", "go-next"},
    {"arrow.up.and.down.square", "edit-paste"},
    {"chevron.left.circle.fill", "arrow-left"},
    {"chevron.right.circle.fill", "arrow-right"},
    {"dial.low.fill", "color-fill"},
    {"ellipsis.circle", "overflow-menu"},
    {"heart", "emblem-favorite"},
    {"speedometer", "speedometer"},
    {"metronome.fill", "chronometer"},
    {"speaker.slash.fill", "speaker"},
    {"speaker.wave.1.fill", "audio-volume-low"},
    {"text.line.last.and.arrowtriangle.forward", "format-justify-left"},
    {"waveform.path", "draw-bezier-curves"},
    {"wave.3.forward", "draw-bezier-curves"},
    // The inspector's tabs and rows.
    {"film.fill", "video-x-generic"},
    {"speaker.wave.2", "audio-volume-medium"},
    {"speaker.wave.2.fill", "audio-volume-medium"},
    {"flag", "flag"},
    {"flag.fill", "flag"},
    {"flag.slash", "flag"},
    {"arrow.right.circle", "go-next"},
    {"arrow.forward.circle", "go-next"},
    {"arrow.up.doc", "document-export"},
    {"xmark.circle", "dialog-cancel"},
    {"square.stack.3d.up", "object-group"},
    {"scissors", "edit-cut"},
    {"arrow.left.and.right", "distribute-horizontal-x"},
    {"scissors.circle.fill", "edit-cut"},
    {"arrow.3.trianglepath", "view-refresh"},
    {"arrow.right.to.line.compact", "go-last"},
    {"rectangle.on.rectangle", "edit-copy"},
    {"arrow.left.and.right.square", "distribute-horizontal-x"},
    {"rectangle.compress.horizontal", "distribute-horizontal-margin"},
    {"arrow.up.and.down.and.arrow.left.and.right", "transform-move"},
    {"selection.pin.in.out", "insert-horizontal-rule"},
    {"divide", "view-split-left-right"},
    {"play.fill", "media-playback-start"},
    {"pause.fill", "media-playback-pause"},
    {"stop.fill", "media-playback-stop"},
    {"backward.fill", "media-skip-backward"},
    {"forward.fill", "media-skip-forward"},
    {"record.circle", "media-record"},
    {"arrow.uturn.backward", "edit-undo"},
    {"arrow.uturn.forward", "edit-redo"},
    {"square.and.arrow.up", "document-export"},
    {"square.and.arrow.down", "document-import"},
    {"bookmark", "bookmarks"},
    {"bookmark.fill", "bookmarks"},
    {"list.clipboard", "edit-paste"},
    {"checklist", "view-task"},
    {"checklist.checked", "view-task"},
    {"tv.fill", "video-television"},
    {"person.2.fill", "system-users"},
    {"list.clipboard.fill", "edit-paste"},
    {"pin.fill", "pin"},
    {"gearshape", "configure"},
    {"gearshape.2.fill", "configure"},
    {"magnifyingglass", "search"},
    {"magnifyingglass.circle.fill", "search"},
    {"text.alignleft", "format-justify-left"},
    {"text.aligncenter", "format-justify-center"},
    {"text.alignright", "format-justify-right"},
    {"shadow", "edit-copy"},
    {"pencil.and.outline", "draw-path"},
    {"line.3.horizontal.decrease", "view-filter"},
    {"plus.magnifyingglass", "zoom-in"},
    {"minus.magnifyingglass", "zoom-out"},
    {"books.vertical", "view-list-icons"},
    {"doc", "document-new"},
    {"doc.text.fill", "document-properties"},
    {"photo.on.rectangle", "insert-image"},
    {"sparkles", "games-hint"},
    {"folder", "folder-open"},
    {"film.stack", "view-calendar-timeline"},
    // Clip quality analysis panels.
    {"flask.fill", "tools-wizard"},
    {"flask", "tools-wizard"},
    {"bubble.left.and.bubble.right.fill", "dialog-messages"},
    {"map", "edit-map"},
    {"rectangle.on.rectangle.angled", "window-duplicate"},
    {"trophy.fill", "games-highscores"},
    {"sun.max", "brightness-high"},
    {"camera.metering.center.weighted", "crosshairs"},
    {"viewfinder.circle", "zoom-select"},
    {"film", "video-x-generic"},
    {"paintpalette", "draw-watercolor"},
    {"speaker.wave.3", "audio-volume-high"},
    {"speaker.wave.3.fill", "audio-volume-high"},
    {"info.circle", "help-about"},
    {"sparkle", "draw-star"},
    {"waveform", "view-media-visualization"},
    {"waveform.and.magnifyingglass", "view-media-visualization"},
    {"chart.bar.xaxis", "office-chart-bar"},
    {"dial.medium.fill", "speedometer"},
    {"dial.medium", "speedometer"},
    {"chart.bar.fill", "view-statistics"},
    {"chart.xyaxis.line", "office-chart-line"},
    {"person.fill.checkmark", "im-user"},
    {"bitcoinsign.circle", "kt-bandwidth-scheduler"},
    {"book.fill", "help-contents"},
    {"briefcase.fill", "document-new-from-template"},
    {"briefcase.circle", "document-new-from-template"},
    {"car.fill", "go-up-skip"},
    {"car.side.fill", "go-up-skip"},
    {"ear.fill", "games-config-options"},
    {"eye.fill", "view-visible"},
    {"face.smiling.fill", "smiley"},
    {"figure.hiking", "im-user-away"},
    {"figure.mind.and.body", "im-user-busy"},
    {"figure.run", "im-user-away"},
    {"flame.fill", "get-hot-new-stuff"},
    {"fork.knife", "configure"},
    {"gamecontroller.fill", "games-config-options"},
    {"globe.americas.fill", "globe"},
    {"graduationcap.fill", "help-contents"},
    {"hammer.fill", "configure"},
    {"hand.draw.fill", "draw-freehand"},
    {"mountain.2.fill", "globe"},
    {"music.mic", "media-playlist-play"},
    {"newspaper.fill", "view-pim-news"},
    {"questionmark.circle.fill", "help-contextual"},
    {"rectangle.portrait.fill", "rotation-locked-portrait"},
    {"tshirt.fill", "draw-brush"},
    {"wrench.and.screwdriver.fill", "configure"},
    {"waveform.circle", "view-media-equalizer"},
    {"waveform.path.ecg", "labplot-xy-curve"},
    {"waveform.badge.magnifyingglass", "edit-find"},
    {"plus.rectangle.on.rectangle", "list-add"},
    {"arrow.up.right", "arrow-up"},
    {"arrow.up.circle.fill", "go-up"},
    {"arrow.up.circle", "upload-media"},
    {"arrow.down.circle.fill", "go-down"},
    {"mic", "audio-input-microphone"},
    {"captions.bubble", "draw-text"},
    {"captions.bubble.fill", "draw-text"},
    {"text.bubble", "draw-text"},
    {"bold", "format-text-bold"},
    {"textformat.size", "format-font-size-more"},
    {"newspaper", "view-pim-news"},
    {"hand.thumbsup", "approved"},
    {"accessibility", "im-user"},
    {"crop", "transform-crop"},
    {"gyroscope", "transform-move"},
    {"swatchpalette", "color-picker"},
    {"metronome", "chronometer"},
    {"eye.trianglebadge.exclamationmark", "view-preview"},
    {"person.crop.square", "im-user"},
    {"waveform.and.mic", "audio-headset"},
    {"sparkles.rectangle.stack", "tools-wizard"},
    {"sparkles.rectangle.stack.fill", "tools-wizard"},
    {"chart.bar", "view-statistics"},
    {"magnet", "kt-magnet"},
    {"chevron.left", "go-previous"},
    {"chevron.right", "go-next"},
    {"chevron.down", "go-down"},
    {"chevron.up", "go-up"},
    {"chevron.up.chevron.down", "handle-sort"},
    {"ellipsis", "overflow-menu"},
    {"line.3.horizontal", "application-menu"},
    {"checkmark", "dialog-ok-apply"},
    {"xmark", "window-close"},
    {"exclamationmark.triangle", "dialog-warning"},
    {"exclamationmark.triangle.fill", "dialog-warning"},
    {"shield", "security-high"},
    {"cloud", "folder-cloud"},
    {"lock", "lock"},
    {"eye", "view-visible"},
    {"eye.slash", "view-hidden"},
    {"link", "link"},
    {"person", "user"},
    {"paperplane", "document-share"},
    {"paperplane.fill", "document-send"},
    {"camera.aperture", "camera-photo"},
    {"bird", "im-twitter"},
    {"briefcase", "view-media-artist"},
    {"v.circle", "folder-videos"},
    {"plus", "list-add"},
    {"minus", "list-remove"},
    {"arrow.up.left.and.arrow.down.right", "view-fullscreen"},
    {"rectangle.arrowtriangle.2.inward", "zoom-fit-best"},
    {"rectangle.arrowtriangle.2.outward", "transform-scale"},
    {"rectangle.slash", "zoom-original"},
    {"square.3.layers.3d", "draw-cuboid"},
    {"textformat", "format-text-bold"},
    {"photo", "image-x-generic"},
    {"photo.badge.checkmark", "view-preview"},
    {"play.circle.fill", "media-playback-start"},
    {"display", "monitor"},
    {"text.book.closed", "help-contents"},
    {"forward.circle", "media-skip-forward"},
    {"arrow.right.arrow.left", "distribute-horizontal-x"},
    {"music.note", "media-album-track"},
    {"cpu", "run-build"},
    // Creator OS home screen.
    {"music.quarternote.3", "media-album-track"},
    {"photo.stack.fill", "insert-image"},
    {"link.icloud.fill", "folder-cloud"},
    {"heart.text.square.fill", "emblem-favorite"},
    {"cpu.fill", "run-build"},
    {"bell.fill", "notifications"},
    {"bell.badge.fill", "notifications"},
    {"lock.shield.fill", "security-high"},
    {"mappin", "mark-location"},
    {"diamond", "keyframe"},
    {"diamond.fill", "keyframe-add"},
    {"gauge.with.needle", "speedometer"},
    {"timer", "chronometer"},
    {"arrow.left.and.right.righttriangle.left.righttriangle.right", "align-horizontal-center"},
    {"clock.badge.fill", "clock"},
    {"clock.badge.checkmark", "chronometer-start"},
    {"arrow.down.circle", "download"},
    {"arrow.counterclockwise", "edit-reset"},
    {"arrow.up", "arrow-up"},
    {"arrow.down", "arrow-down"},
    {"xmark.circle.fill", "dialog-cancel"},
    {"keyboard", "input-keyboard"},
    {"checkmark.rectangle.fill", "checkbox"},
    {"keyboard.fill", "input-keyboard"},
    {"checkmark.circle.fill", "dialog-ok"},
    {"folder.badge.gear", "folder-sync"},
    {"externaldrive.connected.to.line.below", "drive-harddisk"},
    {"externaldrive.badge.checkmark", "drive-harddisk"},
    {"arrow.turn.down.right", "arrow-right"},
    {"arrow.triangle.2.circlepath", "view-refresh"},
    {"pencil.circle", "edit-rename"},
    {"trash.fill", "edit-delete"},
    {"externaldrive.badge.xmark", "drive-removable-media"},
    {"wifi.slash", "network-offline"},
    {"lock.fill", "lock"},
    {"square.and.arrow.down.on.square", "document-import"},
    {"externaldrive.fill", "drive-removable-media"},
    {"iphone", "smartphone"},
    {"icloud.and.arrow.down", "folder-cloud"},
    {"square.3.layers.3d.down.right", "draw-cuboid"},
    {"video.fill", "video-x-generic"},
    {"info.circle.fill", "help-about"},
    {"waveform.slash", "view-media-equalizer"},
    {"antenna.radiowaves.left.and.right", "network-wireless"},
    {"mic.fill", "audio-input-microphone"},
    {"wand.and.stars", "tools-wizard"},
    {"wand.and.sparkles", "tools-wizard"},
    {"clock", "clock"},
    {"clock.arrow.trianglehead.counterclockwise.rotate.90", "view-history"},
    {"rectangle.stack", "view-list-icons"},
    {"star", "rating-unrated"},
    {"star.fill", "rating"},
    {"archivebox", "archive-insert"},
    {"internaldrive", "drive-harddisk"},
    {"externaldrive", "drive-removable-media"},
    {"icloud", "folder-cloud"},
    {"arrow.clockwise", "view-refresh"},
    {"line.3.horizontal.decrease.circle", "view-filter"},
    {"rectangle.stack.badge.plus", "folder-new"},
    {"exclamationmark.triangle.fill", "dialog-warning"},
    {"play.rectangle.fill", "media-playback-start"},
    {"person.circle.fill", "user"},
    {"square.split.2x1", "view-split-left-right"},
    {"play.rectangle", "kdenlive-show-video"},
    {"bolt", "flash"},
    {"square.resize.down", "zoom-out"},
    {"square.resize", "zoom-original"},
    {"rectangle", "draw-rectangle"},
    // Annotation tools.
    {"line.diagonal", "draw-line"},
    {"oval", "draw-ellipse"},
    {"scribble", "draw-freehand"},
    {"text.cursor", "draw-text"},
    {"highlighter", "draw-highlight"},
    {"pencil.tip.crop.circle", "draw-freehand"},
    {"rectangle.righthalf.inset.filled", "view-right-new"},
    {"rectangle.lefthalf.inset.filled", "view-left-new"},
    // Title template cards of the generative studio.
    {"rectangle.righthalf.filled", "view-right-new"},
    {"text.word.spacing", "format-text-direction-ltr"},
    {"light.max", "brightness-high"},
    {"rectangle.split.2x1", "view-split-left-right"},
    // Audio tab and overlays.
    {"rectangle.split.2x1.fill", "view-split-left-right"},
    {"l.square", "format-justify-left"},
    {"r.square", "format-justify-right"},
    {"music.note.list", "view-media-playlist"},
    {"hand.tap.fill", "transform-browse"},
    {"person.2.badge.gearshape", "system-users"},
    {"rectangle.lefthalf.filled", "view-left-new"},
    {"crop.rotate", "transform-crop-and-resize"},
    {"rectangle.and.hand.point.up.left.fill", "distortionfx"},
    {"rectangle.inset.filled", "select-rectangular"},
    {"aspectratio", "zoom-fit-width"},
    {"aspectratio.fill", "zoom-fit-width"},
    {"grid", "grid-rectangular"},
    {"circle.grid.hex.fill", "randomize"},
    {"theatermask.and.paintbrush", "draw-freehand"},
    {"pencil.tip.crop.circle", "tool_pen"},
    {"eye.fill", "view-visible"},
    {"square.3.layers.3d.top.filled", "dialog-layers"},
    {"s.circle.fill", "format-text-symbol"},
    {"hexagon.fill", "draw-polygon"},
    {"square.on.circle", "shape-choose"},
    {"person.crop.rectangle.badge.plus", "colors-chromagreen"},
    {"plus.viewfinder", "crosshairs"},
    {"scope", "format-align-vertical-center"},
    {"backward.end.fill", "go-first"},
    {"forward.end.fill", "go-last"},
    {"backward.frame", "media-seek-backward"},
    {"forward.frame", "media-seek-forward"},
    {"repeat", "media-playlist-repeat"},
    {"repeat.1", "media-playlist-repeat-song"},
    {"list.triangle", "view-media-playlist"},
    {"list.bullet.rectangle", "view-list-details"},
    {"camera", "photo"},
    {"skew", "transform-shear-right"},
    {"arrow.up.backward.and.arrow.down.forward", "view-fullscreen"},
    {"waveform.path.ecg", "office-chart-line"},
    // The clip context menu and the clip badges.
    {"align.horizontal.center", "align-horizontal-center"},
    {"arrow.2.squarepath", "view-refresh"},
    {"arrow.down.to.line", "go-bottom"},
    {"arrow.forward.to.line", "go-last"},
    {"arrow.left", "arrow-left"},
    {"arrow.right", "arrow-right"},
    {"arrow.right.square", "arrow-right"},
    {"arrow.up.square", "go-up"},
    {"backward.end", "media-skip-backward"},
    {"forward.end", "media-skip-forward"},
    {"checkmark.seal.fill", "dialog-ok-apply"},
    {"chevron.left.2", "arrow-left-double"},
    {"chevron.right.2", "arrow-right-double"},
    {"circle.fill", "media-record"},
    {"circle.hexagonpath.fill", "draw-polygon"},
    {"clock.badge", "chronometer"},
    {"doc.on.clipboard", "edit-paste"},
    {"doc.on.doc", "edit-copy"},
    {"gauge.open.with.lines.needle.33percent", "speedometer"},
    {"link.badge.plus", "link"},
    {"lock.open", "object-unlocked"},
    {"minus.circle", "list-remove"},
    {"slash.circle", "dialog-cancel"},
    {"minus.circle.fill", "list-remove"},
    {"pause.circle", "media-playback-pause"},
    {"play.circle", "media-playback-start"},
    {"waveform.circle.fill", "view-media-equalizer"},
    {"house.fill", "go-home"},
    {"building.2.fill", "globe"},
    {"leaf.fill", "flower-shape"},
    {"cup.and.saucer.fill", "food"},
    {"pause.rectangle.fill", "media-playback-pause"},
    {"arrow.up.left.square", "media-skip-backward"},
    {"arrow.down.right.square", "media-skip-forward"},
    {"pencil", "document-edit"},
    {"pencil.line", "document-edit"},
    {"rectangle.3.group", "object-group"},
    {"rectangle.3.group.fill", "object-group"},
    {"rectangle.3.group.badge.minus", "object-ungroup"},
    {"rectangle.3.offgrid.fill", "view-grid"},
    {"rectangle.dashed", "draw-rectangle"},
    {"rectangle.lefthalf.inset.filled.arrow.left", "view-left-new"},
    {"scissors.badge.ellipsis", "edit-cut"},
    {"sidebar.left", "sidebar-expand-left"},
    {"sidebar.right", "sidebar-expand-right"},
    {"checkmark.circle", "dialog-ok"},
    {"checkmark.rectangle.stack.fill", "edit-select-all"},
    {"arrow.triangle.branch", "document-share"},
    {"note.text", "view-pim-notes"},
    {"person.circle", "user-identity"},
    {"clock.arrow.circlepath", "view-history"},
    {"plus.circle.fill", "list-add"},
    {"cloud.fill", "cloud-upload"},
    {"cloud.bolt.fill", "cloud-upload"},
    {"cloud.slash.fill", "network-offline"},
    {"exclamationmark.circle.fill", "dialog-warning"},
    {"slider.horizontal.3", "configure"},
    {"tag", "tag"},
    {"tag.fill", "tag"},
    {"squareshape.dashed.squareshape", "draw-rectangle"},
    {"checkmark.square.fill", "checkbox"},
    {"square", "draw-rectangle"},
    {"cube.fill", "draw-cuboid"},
    {"tag.slash", "tag-reset"},
    {"tag.slash.fill", "tag-reset"},
    {"tag.square", "tag-edit"},
    {"trash", "edit-delete"},
    {"viewfinder", "crosshairs"},
    {"waveform.badge.minus", "audio-volume-low"},
    {"waveform.badge.plus", "audio-volume-high"},
    {"waveform.badge.exclamationmark", "dialog-warning"},
    {"mouth", "audio-input-microphone"},
    {"s.circle", "format-text-symbol"},
    {"lungs.fill", "irc-voice"},
    {"person.fill", "im-user"},
    {"person.wave.2.fill", "im-user"},
    {"circle.grid.2x2.fill", "view-grid"},
    {"circles.hexagonpath", "view-grid"},
    {"pianokeys", "media-album-track"},
    {"slider.horizontal.below.rectangle", "configure"},
    {"slider.vertical.3", "configure"},
    {"slider.horizontal.below.square.and.square.filled", "configure"},
    {"xmark.rectangle", "window-close"},
    {"tortoise", "chronometer"},
    {"tortoise.fill", "chronometer"},
    {"hare", "media-seek-forward"},
    {"hare.fill", "media-seek-forward"},
    {"equal.circle", "distribute-horizontal-equal"},
    {"arrow.uturn.backward.circle", "edit-undo"},
    // The track stack.
    {"square.stack", "dialog-layers"},
    {"bubble.left", "dialog-messages"},
    {"speaker.wave.1", "audio-volume-low"},
    {"wind", "draw-freehand"},
    {"leaf", "globe"},
    // The timeline index.
    {"arrow.uturn.backward.circle.fill", "edit-undo"},
    {"arrow.uturn.forward.circle", "edit-redo"},
    {"square.fill", "media-playback-stop"},
    {"speaker.fill", "audio-volume-high"},
    {"t.square.fill", "draw-text"},
    {"list.bullet.rectangle.fill", "view-list-details"},
    {"arrow.left.to.line", "go-first"},
    {"arrow.right.to.line", "go-last"},
    {"rectangle.2.swap", "document-swap"},
    {"camera.filters", "shapes"},
    {"moon.fill", "view-hidden"},
    {"sun.max.fill", "visibility"},
    {"tv.badge.wifi", "video-television"},
    {"squareshape.split.2x2", "view-grid"},
    {"triangle", "draw-triangle"},
    {"eyedropper", "color-picker"},
    {"eyedropper.full", "color-picker"},
    {"bolt.fill", "flash"},
    {"circle.dashed", "draw-circle"},
    {"arrow.clockwise.circle", "object-rotate-right"},
    {"book.pages", "documentation"},
    // Export sheets.
    {"arrow.up.forward.app", "document-export"},
    {"arrow.clockwise.circle.fill", "object-rotate-right"},
    {"square.2.layers.3d", "draw-cuboid"},
    {"music.note.house.fill", "media-album-track"},
    {"sparkles.rectangle.stack.fill", "tools-wizard"},
    {"rectangle.stack.fill.badge.plus", "folder-new"},
    {"tuningfork", "audio-volume-high"},
    {"display.2", "monitor"},
    // Output destinations.
    {"arrow.up.forward.square", "document-export"},
    {"network", "network-workgroup"},
    {"server.rack", "network-server"},
    {"icloud.fill", "folder-cloud"},
    {"link.circle.fill", "link"},
    {"archivebox.fill", "archive-insert"},
    {"checkmark.shield.fill", "security-high"},
    {"checkmark.shield", "security-high"},
    {"exclamationmark.shield.fill", "security-medium"},
    {"camera.fill", "camera-photo"},
    {"camera.circle", "camera-photo"},
    {"appletv.fill", "video-television"},
    {"globe", "globe"},
    // Settings, the first-run tour and the milestone sheets.
    {"speedometer", "speedometer"},
    {"lock.shield", "security-high"},
    {"largecircle.fill.circle", "media-record"},
    {"rectangle.split.3x1", "view-split-left-right"},
    {"rectangle.split.3x1.fill", "view-split-left-right"},
    {"sparkles.tv.fill", "games-hint"},
    // Media search panels: semantic search, B-roll, collections, smart search.
    {"sparkles.tv", "games-hint"},
    // The creator style library sheet.
    {"shuffle", "media-playlist-shuffle"},
    {"thermometer.medium", "temperature-normal"},
    {"play.rectangle.on.rectangle", "view-media-playlist"},
    {"questionmark", "help-about"},
    {"folder.badge.plus", "folder-new"},
    {"atom", "labplot-xy-equation-curve"},
    {"return", "key-enter"},
    {"arrow.up.left", "draw-arrow-back"},
    {"pencil.tip", "tool_pen"},
    {"list.number", "format-list-ordered"},
    {"folder.badge.gearshape", "folder-sync"},
    {"calendar", "view-calendar"},
    {"folder.badge.questionmark", "document-open-folder"},
    {"gear.badge", "configure"},
    {"arrow.up.right.square", "document-export"},
    {"bag.fill", "package-x-generic"},
    {"person.crop.square.filled.and.at.rectangle", "im-user"},
    {"wand.and.rays", "tools-wizard"},
    {"doc.zipper", "archive-insert"},
    {"lightbulb.fill", "flashlight-on"},
    {"theatermasks.fill", "im-user"},
    {"music.note.list", "view-media-playlist"},
    {"rectangle.bottomthird.inset.filled", "view-split-top-bottom"},
    {"bolt.brakesignal", "flash"},
    {"circle.grid.3x3.fill", "view-grid"},
    {"person.2.circle", "system-users"},
    {"person.3.fill", "user-group-properties"},
    {"person.3", "user-group-properties"},
    {"iphone.gen3", "smartphone"},
    {"iphone.slash", "smartphone"},
    {"mic.slash", "audio-input-microphone"},
    {"square.and.arrow.down.fill", "document-import"},
    // AI audio and caption panels.
    {"list.number", "format-list-ordered"},
    {"waveform.badge.microphone", "audio-input-microphone"},
    {"person.badge.shield.checkmark.fill", "security-high"},
    // Clip vision tools: object remover, portrait blur, relight and quality score.
    {"eraser.line.dashed.fill", "draw-eraser"},
    {"eraser.line.dashed", "draw-eraser"},
    {"mic.slash.fill", "audio-input-microphone"},
    {"shield.slash.fill", "security-low"},
    {"person.fill.xmark", "im-kick-user"},
    {"textformat.slash", "format-text-strikethrough"},
    {"cable.connector", "network-wired"},
    {"clock.badge.xmark", "chronometer-reset"},
    {"camera.aperture", "camera-photo"},
    {"building.2", "go-home"},
    {"arrow.up.to.line", "go-top"},
    {"pencil.tip", "draw-freehand"},
    {"lightbulb.max.fill", "flashlight-on"},
    {"star.circle.fill", "rating"},
    {"star.circle", "rating"},
    // Video looks: filters, flares, textures, skies and the watermark.
    {"rays", "flashlight-on"},
    {"aqi.low", "blurfx"},
    {"nosign", "dialog-cancel"},
    {"circle.hexagongrid.fill", "draw-circle"},
    {"tornado", "object-rotate-left"},
    {"water.waves", "labplot-xy-curve"},
    {"phone.fill", "call-start"},
    {"megaphone.fill", "irc-voice"},
    {"aqi.medium", "blurfx"},
    {"bolt.slash", "view-media-visualization"},
    {"building.columns", "kdenlive-show-audio"},
    {"circle.hexagongrid", "games-config-board"},
    {"door.left.hand.closed", "view-media-equalizer"},
    {"function", "labplot-xy-equation-curve"},
    {"skribble", "draw-freehand"},
    {"tuningfork", "view-media-lyrics"},
    {"tv", "video-television"},
    {"water.waves.and.arrow.down.trianglebadge.exclamationmark", "labplot-xy-curve"},
    {"waveform.and.person.filled", "audio-input-microphone"},
    {"perspective", "embosstool"},
    {"camera.metering.matrix", "crosshairs"},
    {"key", "lock"},
    {"checkerboard.rectangle", "games-config-board"},
    {"triangle.lefthalf.filled", "draw-halfcircle3"},
    {"squareshape.split.2x2", "view-grid"},
    {"circle.grid.3x3", "view-list-icons"},
    {"bubble.left.and.bubble.right", "draw-brush"},
    {"sun.min", "brightness-low"},
    {"arrow.right.and.line.vertical.and.arrow.left", "distribute-horizontal-x"},
    {"lock.rectangle.fill", "object-locked"},
    {"cloud.sun.fill", "cloud-upload"},
    {"sun.horizon.fill", "brightness-high"},
    {"sunset.fill", "brightness-low"},
    {"moon.stars.fill", "kstars_stars"},
    {"arrow.down.right", "arrow-down"},
    {"arrow.down.right.circle.fill", "arrow-down"},
    {"arrow.up.forward.circle.fill", "arrow-up"},
    {"arrow.up.right.circle.fill", "arrow-up"},
    {"chart.line.downtrend.xyaxis", "office-chart-line"},
    {"doc.badge.clock.fill", "document-new"},
    {"dollarsign.circle.fill", "wallet-open"},
    {"eraser.fill", "draw-eraser"},
    {"gauge.with.dots.needle.67percent", "speedometer"},
    {"graduationcap.fill", "games-hint"},
    {"gyroscope", "crosshairs"},
    {"hand.thumbsdown", "dialog-cancel"},
    {"iphone.and.arrow.forward", "smartphone"},
    {"lightbulb", "games-hint"},
    {"link.circle", "link"},
    {"list.bullet.indent", "format-indent-more"},
    {"mic.and.signal.meter.fill", "audio-input-microphone"},
    {"percent", "office-chart-pie"},
    {"person.wave.2", "im-user"},
    {"photo.badge.plus", "insert-image"},
    {"rectangle.on.rectangle.slash", "edit-copy"},
    {"speaker.slash", "speaker"},
    {"square.and.line.vertical.and.square", "view-split-left-right"},
    {"square.stack.3d.up.fill", "object-group"},
    {"star.leadinghalf.filled", "rating"},
    {"sun.haze.fill", "brightness-high"},
    {"t.square", "draw-text"},
    {"text.below.photo", "insert-text"},
    // The director's hub: feature cards, channels and the collaboration session.
    {"person.3.sequence", "user-group-properties"},
    {"shield.checkered", "security-high"},
    {"clock.arrow.2.circlepath", "view-history"},
    {"person.2.wave.2", "system-users"},
    {"chart.bar", "office-chart-bar"},
    {"bolt.heart", "flash"},
    {"heart.text.square", "emblem-favorite"},
    {"crown", "games-highscores"},
    {"rectangle.grid.1x2", "view-split-top-bottom"},
    {"person.badge.plus", "list-add-user"},
};

const QHash<QString, QString>& symbolTable()
{
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> names;
        names.reserve(qsizetype(std::size(kSymbolNames)));
        for (const SymbolName& name : kSymbolNames)
            names.insert(QString::fromLatin1(name.design), QString::fromLatin1(name.breeze));
        return names;
    }();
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
