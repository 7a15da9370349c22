#pragma once

#include "Core/Engine/Picture/EffectParameterSchema.h"
#include "Core/Engine/Picture/EffectRendererNeeds.h"
#include "Core/Engine/Picture/NodeContext.h"

#include <QImage>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class QPainter;

namespace oryn {

/// An effect's parameters sampled at one frame: every key of its schema, within
/// its range (see `EffectNodeRegistry::sample`).
using EffectValues = QMap<QString, CodableValue>;

/// One kind of picture operation the compositor can run: an effect on a layer's
/// picture, a transition between two pictures, or a generator that makes one.
///
/// `kernel` is pure: it reads its inputs and values and returns a new picture (or
/// one of its inputs untouched). It may run on any thread, several frames at once.
/// An effect gets one input, a transition two (outgoing, incoming), a generator none.
/// What the node needs from the renderer beside that (the picture it runs on, which
/// of a clip's effects draw, neighbouring frames, analyses) is its
/// `EffectRendererNeeds`, one description the renderer reads.
struct EffectNode : EffectRendererNeeds {
    enum class Role { effect, transition, generator };

    QString type;
    QStringList aliases; ///< other stored names of the same node
    Role role = Role::effect;
    QList<EffectParameterSchema> parameters;
    std::function<QImage(const QList<QImage>& inputs, const EffectValues& values, const NodeContext& context)> kernel;
    /// Paints over the finished frame (guides, burned-in text); optional.
    std::function<void(QPainter& painter, const EffectValues& values, const NodeContext& context)> overlay;

    /// The schema of `key`, or null.
    const EffectParameterSchema* parameter(const QString& key) const;
    /// A number of `values` (its default when absent).
    double number(const EffectValues& values, const QString& key) const;
    /// What the node asks of the renderer.
    const EffectRendererNeeds& needs() const { return *this; }
};

} // namespace oryn
