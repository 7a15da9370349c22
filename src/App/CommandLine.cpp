#include "App/CommandLine.h"

namespace oryn::app {

std::optional<int> runHeadlessIfRequested(int& argc, char** argv)
{
    (void)argc;
    (void)argv;
    // No headless switch is known yet: the editor opens.
    return std::nullopt;
}

} // namespace oryn::app
