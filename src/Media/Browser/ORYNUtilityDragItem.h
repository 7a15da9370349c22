#pragma once

#include <QSet>
#include <QString>

namespace oryn {

/// Names the editor treats as transitions when an effect preset of that name is
/// dropped on a clip. Note the capital "To", unlike the browser's transition list.
struct ORYNUtilityDragItem {
    static const QSet<QString>& transitionNames();
};

} // namespace oryn
