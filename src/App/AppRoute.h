#pragma once

#include <QString>
#include <QUuid>

namespace oryn {

/// Which full-window screen the main window shows. Two routes are equal when they are
/// the same case and, for the workspace, carry the same project id.
struct AppRoute {
    enum class Kind { workspace, loginGate, projectBrowser, creatorDashboard };

    Kind kind = Kind::loginGate;
    QUuid projectID; ///< only meaningful for the workspace

    static AppRoute workspace(const QUuid& id) { return {Kind::workspace, id}; }
    static AppRoute loginGate() { return {Kind::loginGate, {}}; }
    static AppRoute projectBrowser() { return {Kind::projectBrowser, {}}; }
    static AppRoute creatorDashboard() { return {Kind::creatorDashboard, {}}; }

    bool operator==(const AppRoute& other) const
    {
        return kind == other.kind && (kind != Kind::workspace || projectID == other.projectID);
    }
};

} // namespace oryn
