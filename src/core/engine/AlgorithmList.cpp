/*
 * Fills the registry by walking the algorithm table and turning each entry's kind into a function
 * that makes the matching object.
 */
#include "engine/AlgorithmList.h"

#include <memory>

#include "engine/CACSTravel.h"
#include "engine/CASETravel.h"
#include "engine/CASTravel.h"
#include "engine/CAlgRegistry.h"
#include "engine/CBWASTravel.h"
#include "engine/CMMASTravel.h"
#include "engine/CRASTravel.h"
#include "params/AlgorithmTable.h"

namespace {

// Each instantiation is a plain function with one common signature, so its address can serve as a
// creator.
template <typename Alg> std::unique_ptr<CASTravelBase> Make() {
    return std::make_unique<Alg>();
}

CAlgRegistry::Creator CreatorOf(AlgKind kind) {
    switch (kind) {
    case AlgKind::AS:
        return &Make<CASTravel>;
    case AlgKind::EAS:
        return &Make<CASETravel>;
    case AlgKind::RAS:
        return &Make<CRASTravel>;
    case AlgKind::MMAS:
        return &Make<CMMASTravel>;
    case AlgKind::BWAS:
        return &Make<CBWASTravel>;
    case AlgKind::ACS:
        return &Make<CACSTravel>;
    }
    // Reached only by a value outside the named kinds, which then gets the plain CASTravel.
    return &Make<CASTravel>;
}

} // namespace

void RegisterAlgorithms(CAlgRegistry& registry) {
    // In the table's order: the selector lists the names from the last registered to the first.
    for (const AlgorithmDef& alg : Params::Algorithms()) {
        registry.Register(alg.Name, CreatorOf(alg.Kind));
    }
}
