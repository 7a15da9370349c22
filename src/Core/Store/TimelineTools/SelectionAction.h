/*
 * Ties each batch action to its label text in one table, so code can pass a typed value and look
 * up the text only where it is needed.
 */
#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <QString>

namespace oryn {

/// The batch actions of the multiple selection panel; the raw value is the label.
enum class SelectionAction {
    applyEffect,
    applyColorGrade,
    setDuration,
    addMarker,
    setLabel,
    exportAll,
    detachAudio,
    batchRename
};

template <>
struct EnumTraits<SelectionAction> {
    // The count is written out by hand: a new action needs a row and a larger size, and nothing in
    // this declaration reports a forgotten one.
    static constexpr std::array<EnumCase<SelectionAction>, 8> cases{{
        {SelectionAction::applyEffect, "Apply Effect"},
        {SelectionAction::applyColorGrade, "Apply Color Grade"},
        {SelectionAction::setDuration, "Set Duration"},
        {SelectionAction::addMarker, "Add Marker"},
        {SelectionAction::setLabel, "Set Label"},
        {SelectionAction::exportAll, "Export All"},
        {SelectionAction::detachAudio, "Detach Audio"},
        {SelectionAction::batchRename, "Batch Rename"},
    }};
};

} // namespace oryn
