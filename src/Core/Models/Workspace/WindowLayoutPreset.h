#pragma once

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RecordField.h"
#include "Platform/Foundation/ReferenceDateSeconds.h"

#include <QDateTime>
#include <QString>

#include <tuple>

namespace oryn {

/// A named arrangement of the editor window in relative terms: the sidebar and
/// inspector tabs, which of timeline, inspector, sidebar and viewer show, and their
/// shares: the sidebar and inspector widths as fractions of the window's width, the
/// viewer and timeline heights as fractions of its height.
///
/// JSON: one object with all 15 keys, each required; `createdAt` as seconds since
/// 2001-01-01 UTC (with a fraction).
struct WindowLayoutPreset {
    QString id;
    QString name;
    QString icon;
    bool isBuiltIn = false;
    QString sidebarTab;
    QString inspectorTab;
    bool showTimeline = true;
    bool showInspector = true;
    bool showSidebar = true;
    bool showViewer = true;
    double sidebarWidthFraction = 0;
    double inspectorWidthFraction = 0;
    double viewerHeightFraction = 0;
    double timelineHeightFraction = 0;
    QDateTime createdAt;

    bool operator==(const WindowLayoutPreset&) const = default;

    /// A new preset: a fresh id and the current time.
    static WindowLayoutPreset make(const QString& name, const QString& icon, bool isBuiltIn);

    static constexpr auto fields()
    {
        using P = WindowLayoutPreset;
        return std::tuple{field("id", &P::id),
                          field("name", &P::name),
                          field("icon", &P::icon),
                          field("isBuiltIn", &P::isBuiltIn),
                          field("sidebarTab", &P::sidebarTab),
                          field("inspectorTab", &P::inspectorTab),
                          field("showTimeline", &P::showTimeline),
                          field("showInspector", &P::showInspector),
                          field("showSidebar", &P::showSidebar),
                          field("showViewer", &P::showViewer),
                          field("sidebarWidthFraction", &P::sidebarWidthFraction),
                          field("inspectorWidthFraction", &P::inspectorWidthFraction),
                          field("viewerHeightFraction", &P::viewerHeightFraction),
                          field("timelineHeightFraction", &P::timelineHeightFraction),
                          fieldAs<ReferenceDateSeconds>("createdAt", &P::createdAt)};
    }
};

Json toJson(const WindowLayoutPreset& preset);
JsonStatus fromJson(const Json& json, WindowLayoutPreset& out);

} // namespace oryn
