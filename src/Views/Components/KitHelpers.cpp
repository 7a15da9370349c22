/*
 * Opens context menus that are rebuilt for each request, and packs identifier lists into drag
 * payloads that are read back only by asking for the same kind.
 */
#include "Views/Components/KitHelpers.h"

#include "Platform/Foundation/Uuid.h"

namespace oryn {

void attachContextMenu(QWidget* widget, std::function<void(QMenu&, QPoint)> build)
{
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    // The widget is also the connection's context, so the captured pointer is not used after the
    // widget is gone.
    QObject::connect(widget, &QWidget::customContextMenuRequested, widget, [widget, build](QPoint pos) {
        QMenu menu(widget);
        build(menu, pos);
        // A builder that adds nothing leads to no popup at all.
        if (!menu.isEmpty())
            menu.exec(widget->mapToGlobal(pos));
    });
}

QString DragIdentifiers::mimeType(const QString& kind)
{
    return QStringLiteral("application/x-oryn-") + kind + QStringLiteral("-ids");
}

QMimeData* DragIdentifiers::encode(const QString& kind, const QStringList& ids)
{
    auto* mime = new QMimeData;
    mime->setData(mimeType(kind), ids.join(u'\n').toUtf8());
    return mime;
}

QStringList DragIdentifiers::decode(const QMimeData* mime, const QString& kind)
{
    if (!mime || !mime->hasFormat(mimeType(kind)))
        return {};
    QStringList out;
    const QString text = QString::fromUtf8(mime->data(mimeType(kind)));
    // Each accepted line is parsed and written out again by uuidString, so callers get one
    // spelling.
    for (const QString& line : text.split(u'\n', Qt::SkipEmptyParts))
        if (const auto id = parseUuid(line))
            out << uuidString(*id);
    return out;
}

} // namespace oryn
