#include "engine/AlgorithmList.h"

#include <memory>

#include "engine/CACSTravel.h"
#include "engine/CASETravel.h"
#include "engine/CASTravel.h"
#include "engine/CAlgRegistry.h"
#include "engine/CBWASTravel.h"
#include "engine/CMMASTravel.h"
#include "engine/CRASTravel.h"

void RegisterAlgorithms(CAlgRegistry& registry) {
    // The selector lists the names from the last registered to the first, so "Ant System" comes
    // first there and is the initial choice.
    registry.Register("Ant Colony System", [] { return std::make_unique<CACSTravel>(); });
    registry.Register("Min-Max Ant System", [] { return std::make_unique<CMMASTravel>(); });
    registry.Register("Best-Worst Ant System", [] { return std::make_unique<CBWASTravel>(); });
    registry.Register("Ranked Ant System", [] { return std::make_unique<CRASTravel>(); });
    registry.Register("Elitist Ant System", [] { return std::make_unique<CASETravel>(); });
    registry.Register("Ant System", [] { return std::make_unique<CASTravel>(); });
}
