#include "activation/activation_run.h"

// Placeholder until the run is built.
RunResult ActivateCustomisationVersion(const InstallationState&, const std::string&, Platform&, std::ostream*) {
    return {};
}
