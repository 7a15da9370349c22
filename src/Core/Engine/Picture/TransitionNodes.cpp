#include "Core/Engine/Picture/TransitionNodes.h"

#include "Core/Engine/Picture/EffectNodeRegistry.h"
#include "Core/Engine/Picture/TransitionKernels.h"
#include "Core/Engine/Picture/WorkingFrame.h"
#include "Core/Models/Timeline/Clip.h"
#include "Core/Models/Timeline/TransitionEffect.h"

#include <QHash>
#include <QLoggingCategory>
#include <QMutex>
#include <QSet>

namespace oryn::TransitionNodes {

namespace {

Q_LOGGING_CATEGORY(lcTransitions, "oryn.picture.transitions")

// The colour a dip passes through: its "color" parameter ("#rrggbb"), else the
// purple its thumbnail shows in the dark theme (the picture never follows the theme).
QColor dipColour(const EffectValues& values)
{
    const auto it = values.constFind(QStringLiteral("color"));
    if (it != values.cend()) {
        if (const QString* hex = std::get_if<QString>(&it->value)) {
            const QColor colour = QColor::fromString(*hex);
            if (colour.isValid() && hex->startsWith(u'#'))
                return colour;
        }
    }
    return QColor(176, 122, 216);
}

void logUnknownOnce(const QString& type)
{
    static QMutex mutex;
    static QSet<QString> logged;
    const QMutexLocker lock(&mutex);
    if (logged.size() < 256 && !logged.contains(type)) {
        logged.insert(type);
        qCWarning(lcTransitions) << "transition type" << type.left(80) << "is not drawn; it plays as a cut";
    }
}

} // namespace

bool draws(const QString& type)
{
    const EffectNode* node = EffectNodeRegistry::shared().find(type, EffectNode::Role::transition);
    return node && node->kernel;
}

QStringList names()
{
    const EffectNodeRegistry& registry = EffectNodeRegistry::shared();
    QStringList out;
    for (const QString& type : registry.types()) {
        const EffectNode* node = registry.find(type, EffectNode::Role::transition);
        if (!node || !node->kernel || node->type != type)
            continue;
        out.append(node->type);
        out.append(node->aliases);
    }
    out.sort();
    out.removeDuplicates();
    return out;
}

void registerAll(EffectNodeRegistry& registry)
{
    // The names the effects catalogue gives these dips, stored as they are.
    static const QHash<QString, QString> catalogueNames{
        {QStringLiteral("dip_color"), QStringLiteral("fade_to_color")},
        {QStringLiteral("dip_black"), QStringLiteral("dip_to_black")},
    };
    for (const QString& type : TransitionKernels::types()) {
        if (registry.find(type, EffectNode::Role::transition))
            continue; // the cross dissolve is built in
        EffectNode node;
        node.type = type;
        TransitionEffect named;
        named.type = type;
        node.aliases = {QStringLiteral("Transition:") + named.displayName()};
        if (const auto other = catalogueNames.constFind(type); other != catalogueNames.cend())
            node.aliases.append(*other);
        node.role = EffectNode::Role::transition;
        node.kernel = [type](const QList<QImage>& inputs, const EffectValues& values, const NodeContext& context) {
            return TransitionKernels::draw(type, inputs.value(0), inputs.value(1), context.progress,
                                           {dipColour(values)});
        };
        registry.add(std::move(node));
    }
}

QImage black(QSize size)
{
    QImage frame(size, WorkingFrame::kFormat);
    frame.fill(Qt::black);
    return frame;
}

QImage mix(const EffectNodeRegistry& registry, const QString& type, const Clip& outgoing, const QImage& a,
           const QImage& b, const NodeContext& context)
{
    const EffectNode* node = registry.find(type, EffectNode::Role::transition);
    if (!node || !node->kernel) {
        logUnknownOnce(type);
        return context.progress < 0.5 ? a : b;
    }
    EffectValues values;
    if (outgoing.details().transitionOut && outgoing.details().transitionOut->type == type)
        values = outgoing.details().transitionOut->parameters;
    return node->kernel({a, b}, values, context);
}

} // namespace oryn::TransitionNodes
