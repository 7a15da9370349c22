#pragma once

#include "App/Launch/ProjectTemplate.h"

#include <QWidget>

#include <functional>

namespace oryn {

/// The project browser's quick-start strip: "TEMPLATES", a caption and the six
/// template cards in a horizontal scroller. A click calls `onSelect` with the
/// card's template, once per click; the row remembers nothing.
class ProjectTemplatesRow : public QWidget {
    Q_OBJECT
public:
    explicit ProjectTemplatesRow(std::function<void(ProjectTemplate)> onSelect, QWidget* parent = nullptr);
};

} // namespace oryn
