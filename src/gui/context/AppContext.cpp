/*
 * Creates the shared run context on the first call.
 */
#include "context/AppContext.h"

const std::shared_ptr<RunContext>& AppContext() {
    static const std::shared_ptr<RunContext> context = std::make_shared<RunContext>();
    return context;
}
