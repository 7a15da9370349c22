#pragma once

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RecordField.h"

#include <QString>

#include <tuple>

namespace oryn {

/// A named snapshot of the editor window's panes in display points: the sidebar
/// and inspector widths, the media browser's height, which panes show, and the
/// inspector tab and sidebar section to select (their raw names).
///
/// JSON: one object with all 14 keys, each required. Equality and the hash take
/// every field (0 and −0 alike).
struct WorkspaceLayout {
    QString id;
    QString name;
    QString icon;
    double sidebarWidth = 0;
    double inspectorWidth = 0;
    double browserHeight = 0;
    bool showBrowser = true;
    bool showInspector = true;
    bool showTimeline = true;
    bool showAudioMixer = false;
    bool showVideoScopes = false;
    QString activeInspectorTab;
    QString activeSidebarSection;
    bool isBuiltIn = false;

    bool operator==(const WorkspaceLayout&) const = default;

    /// A new layout with a fresh id.
    static WorkspaceLayout make(const QString& name, const QString& icon, bool isBuiltIn);

    static constexpr auto fields()
    {
        using L = WorkspaceLayout;
        return std::tuple{field("id", &L::id),
                          field("name", &L::name),
                          field("icon", &L::icon),
                          field("sidebarWidth", &L::sidebarWidth),
                          field("inspectorWidth", &L::inspectorWidth),
                          field("browserHeight", &L::browserHeight),
                          field("showBrowser", &L::showBrowser),
                          field("showInspector", &L::showInspector),
                          field("showTimeline", &L::showTimeline),
                          field("showAudioMixer", &L::showAudioMixer),
                          field("showVideoScopes", &L::showVideoScopes),
                          field("activeInspectorTab", &L::activeInspectorTab),
                          field("activeSidebarSection", &L::activeSidebarSection),
                          field("isBuiltIn", &L::isBuiltIn)};
    }
};

Json toJson(const WorkspaceLayout& layout);
JsonStatus fromJson(const Json& json, WorkspaceLayout& out);
size_t qHash(const WorkspaceLayout& layout, size_t seed = 0);

} // namespace oryn
