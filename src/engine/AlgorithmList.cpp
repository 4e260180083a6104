#include "engine/AlgorithmList.h"

#include <memory>

#include "engine/CASTravel.h"
#include "engine/CAlgRegistry.h"

void RegisterAlgorithms(CAlgRegistry& registry) {
    // The selector lists the names from the last registered to the first, so "Ant System" comes
    // first there. The other five register before it, in this order:
    // "Ant Colony System", "Min-Max Ant System", "Best-Worst Ant System", "Ranked Ant System",
    // "Elitist Ant System".
    registry.Register("Ant System", [] { return std::make_unique<CASTravel>(); });
}
