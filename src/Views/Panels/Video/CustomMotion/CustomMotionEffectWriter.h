#pragma once

#include <QList>

namespace oryn {

struct CustomMotionOptions;
struct MotionPathNode;
struct PanelApplyContext;

/// What the panel's typed callback hands to its row in ORYNCustomMotionPanel.effectrows.cpp.
namespace CustomMotionEffectWriter {

/// The custom motion panel's "Apply Motion Path": the nodes in path order and the
/// loop, direction and smoothing options the drawing follows.
void write(const PanelApplyContext& context, const QList<MotionPathNode>& nodes, const CustomMotionOptions& options);

} // namespace CustomMotionEffectWriter

} // namespace oryn
