/*
 * Checks that the algorithm registry lists six fixed names in order, creates for each an object
 * reporting that same name, and gets kDialogCancel when the object is asked to edit its
 * parameters.
 */
#include <gtest/gtest.h>

#include "engine/CAlgRegistry.h"

TEST(AlgorithmList, RegistersTheSixInStartUpOrder) {
    const CAlgRegistry& r = CAlgRegistry::Instance();
    const std::vector<std::string> expected{"Ant Colony System", "Min-Max Ant System", "Best-Worst Ant System",
                                            "Ranked Ant System", "Elitist Ant System", "Ant System"};
    EXPECT_EQ(r.Names(), expected);
    for (const std::string& name : expected) {
        SCOPED_TRACE(name);
        const auto alg = r.Create(name);
        ASSERT_TRUE(alg);
        EXPECT_EQ(alg->GetName(), name);
        // Without the desktop program's hook the parameter dialogs cannot open.
        EXPECT_EQ(alg->EditParams({}), kDialogCancel);
    }
}
