/*
 * Declares the panel's size and window menu entry; the flag has to equal the string the factory
 * attaches under, which ties the two together.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNColorFingerprint)
{
    registry.declare({.flag = "showColorFingerprintPanel",
                      .panel = "ORYNColorFingerprint",
                      .width = 440,
                      .height = 520,
                      .slot = "showColorFingerprintPanel",
                      .menu = oryn::PanelMenu::window,
                      .menuGroup = "tools",
                      .menuOrder = 350,
                      .title = "Color Fingerprint…"});
}
