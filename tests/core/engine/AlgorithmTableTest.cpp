/*
 * Checks that the algorithm table and the registry agree. The registry must list the table's names
 * in table order and create an algorithm for each, while lookups by kind and by name must lead
 * back to the same table entries. The expected order of the first six is written out here, so a
 * reordered table fails even if the registry follows it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/CAlgRegistry.h"
#include "engine/AlgorithmTable.h"

TEST(AlgorithmTable, TheRegistryHoldsTheTableInStartUpOrder) {
    const CAlgRegistry& r = CAlgRegistry::Instance();
    std::vector<std::string> table;
    for (const AlgorithmDef& alg : Params::Algorithms()) {
        table.push_back(alg.Name);
    }
    EXPECT_EQ(r.Names(), table);
    for (const std::string& name : table) {
        SCOPED_TRACE(name);
        const auto alg = r.Create(name);
        ASSERT_TRUE(alg);
        EXPECT_EQ(alg->GetName(), name);
        // Without the desktop program's hook the parameter dialogs cannot open.
        EXPECT_EQ(alg->EditParams({}), kDialogCancel);
    }
    // The first six keep their start-up order whatever is added: "Ant System" last, so that the
    // selector shows it first.
    const std::vector<std::string> startUp{"Ant Colony System", "Min-Max Ant System", "Best-Worst Ant System",
                                           "Ranked Ant System", "Elitist Ant System", "Ant System"};
    std::vector<std::string> known;
    // Filtering keeps the registry's order, so names added between the six do not disturb the
    // comparison.
    std::ranges::copy_if(r.Names(), std::back_inserter(known),
                         [&](const std::string& n) { return std::ranges::find(startUp, n) != startUp.end(); });
    EXPECT_EQ(known, startUp);
    EXPECT_EQ(r.Names().back(), "Ant System");
}

TEST(AlgorithmTable, MessagesListTheAlgorithmsInTheOrderOfTheirKinds) {
    const std::vector<const AlgorithmDef*> byKind = Params::AlgorithmsByKind();
    ASSERT_EQ(byKind.size(), Params::Algorithms().size());
    EXPECT_TRUE(std::ranges::is_sorted(byKind, {}, &AlgorithmDef::Kind));
    for (const AlgorithmDef* alg : byKind) {
        // Addresses are compared: a lookup has to return the table's own entry, not an equal copy.
        EXPECT_EQ(&Params::Algorithm(alg->Kind), alg);
        EXPECT_EQ(Params::FindAlgorithm(alg->Name), alg);
    }
    EXPECT_TRUE(Params::AlgorithmNamesText().starts_with("'Ant System', 'Elitist Ant System', 'Ranked Ant System', "
                                                         "'Min-Max Ant System', 'Best-Worst Ant System', "
                                                         "'Ant Colony System'"));
    // Names match by exact case, and an unknown name gives a null pointer.
    EXPECT_EQ(Params::FindAlgorithm("ant system"), nullptr);
}
