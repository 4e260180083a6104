// The triggers dialog's rules: the epoch range, the enabling of its controls and what OK hands on.
#include <gtest/gtest.h>

#include <limits>

#include "snapshot/CTrigsModel.h"

namespace {

// The range starts at the epoch after the current one and ends at the next multiple of maxRun
// above that start. From 998 it is 999 to 1000, but from 999 the start is already 1000, so the end
// moves to 2000 and the slider keeps some room. A maxRun of 0 counts as 1, and near the largest
// int32_t both ends stop at that limit instead of overflowing.
TEST(CTrigsModel, EpochRangeTable) {
    struct Case {
        int32_t epoch, maxRun, first, last;
    };
    const Case cases[] = {
        {998, 1000, 999, 1000},
        {999, 1000, 1000, 2000},
        {0, 1000, 1, 1000},
        {1000, 1000, 1001, 2000},
        {1999, 1000, 2000, 3000},
        {1500, 1000, 1501, 2000},
        {0, 1, 1, 2},
        {5, 0, 6, 7},
        {std::numeric_limits<int32_t>::max() - 1, 1000, std::numeric_limits<int32_t>::max(),
         std::numeric_limits<int32_t>::max()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.epoch << "/" << c.maxRun);
        const TriggerEpochRange r = CTrigsModel::EpochRange(c.epoch, c.maxRun);
        EXPECT_EQ(c.first, r.First);
        EXPECT_EQ(c.last, r.Last);
    }
}

// Epoch 998 opens the slider at 999, the first epoch that can still be reached.
TEST(CTrigsModel, OpensWithTheInitialValues) {
    CTrigsModel m;
    m.Init(998, 1000, false, true);
    EXPECT_EQ(CTrigsModel::NoTriggers, m.GetChoice());
    EXPECT_EQ(999, m.Epoch());
    EXPECT_TRUE(m.ContinueRun());
    EXPECT_FALSE(m.Renew());
    EXPECT_FALSE(m.SliderEnabled());
    EXPECT_FALSE(m.RenewEnabled());
    // A second opening forgets what the first chose.
    m.Choose(CTrigsModel::BestToDate);
    m.SetRenew(true);
    m.Init(10, 1000, false, false);
    EXPECT_EQ(CTrigsModel::NoTriggers, m.GetChoice());
    EXPECT_TRUE(m.ContinueRun());
    EXPECT_FALSE(m.Renew());
    EXPECT_EQ(11, m.Epoch());
}

// Each conditional choice hangs on one input: BeforeReset on allowed resets, AfterMutation on
// allowed mutations, and Now on at least one epoch having run. The other four stay enabled in
// every case.
TEST(CTrigsModel, EnablingRules) {
    struct Case {
        const char* name;
        int32_t epoch;
        bool rst, mut;
        bool beforeReset, afterMutation, now;
    };
    const Case cases[] = {
        {"fresh colony, nothing allowed", 0, false, false, false, false, false},
        {"epochs run, resets allowed", 5, true, false, true, false, true},
        {"epochs run, mutations allowed", 5, false, true, false, true, true},
        {"both allowed, no epoch", 0, true, true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTrigsModel m;
        m.Init(c.epoch, 1000, c.rst, c.mut);
        EXPECT_TRUE(m.ChoiceEnabled(CTrigsModel::NoTriggers));
        EXPECT_TRUE(m.ChoiceEnabled(CTrigsModel::BestToDate));
        EXPECT_TRUE(m.ChoiceEnabled(CTrigsModel::WorstToDate));
        EXPECT_TRUE(m.ChoiceEnabled(CTrigsModel::AtEpoch));
        EXPECT_EQ(c.beforeReset, m.ChoiceEnabled(CTrigsModel::BeforeReset));
        EXPECT_EQ(c.afterMutation, m.ChoiceEnabled(CTrigsModel::AfterMutation));
        EXPECT_EQ(c.now, m.ChoiceEnabled(CTrigsModel::Now));
        // A disabled choice cannot be made.
        m.Choose(CTrigsModel::BeforeReset);
        // A refused choice leaves the earlier one in force, here NoTriggers from Init.
        EXPECT_EQ(c.beforeReset ? CTrigsModel::BeforeReset : CTrigsModel::NoTriggers, m.GetChoice());
    }
}

// Each case begins from BestToDate with the renew box marked, so a choice that disables the box
// has a mark to clear. Without that start, the check of Renew() could not tell clearing from never
// having been set.
TEST(CTrigsModel, EachChoiceSetsTheBoxesAndTheResult) {
    struct Case {
        int32_t choice;
        int32_t flag;
        bool continueRun, slider, renew;
    };
    // Continue is set only without a trigger and the slider works only for AtEpoch. Renewing is
    // offered for the four choices tied to an event in the run, not for a fixed epoch or for Now.
    const Case cases[] = {
        {CTrigsModel::NoTriggers, TRIG_NONE, true, false, false},
        {CTrigsModel::BestToDate, TRIG_BEST_TO_DATE, false, false, true},
        {CTrigsModel::WorstToDate, TRIG_WORST_TO_DATE, false, false, true},
        {CTrigsModel::AtEpoch, TRIG_AT_EPOCH, false, true, false},
        {CTrigsModel::BeforeReset, TRIG_BEFORE_RESET, false, false, true},
        {CTrigsModel::AfterMutation, TRIG_AFTER_MUTATION, false, false, true},
        {CTrigsModel::Now, TRIG_NOW, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CTrigsModel::ChoiceText(c.choice));
        CTrigsModel m;
        m.Init(250, 1000, true, true);
        m.Choose(CTrigsModel::BestToDate);
        m.SetRenew(true);
        m.Choose(c.choice);
        EXPECT_EQ(c.continueRun, m.ContinueRun());
        EXPECT_EQ(c.slider, m.SliderEnabled());
        EXPECT_EQ(c.renew, m.RenewEnabled());
        // The renew box keeps its mark only where it stays enabled.
        EXPECT_EQ(c.renew, m.Renew());
        // The value lies within 251 to 1000 and is cut, not rounded, to 600. It is set for every
        // choice, but the result carries it only for AtEpoch and gives -1 otherwise.
        m.SetEpoch(600.9);
        const TriggerChoice r = m.Result();
        EXPECT_EQ(c.flag, r.Flag);
        EXPECT_EQ(c.choice == CTrigsModel::AtEpoch ? 600 : -1, r.Epoch);
        EXPECT_EQ(c.continueRun, r.ContinueRun);
        EXPECT_EQ(c.renew, r.Renew);
    }
}

// Init(998, 1000) gives the range 999 to 1000, and values outside it move to the nearer end.
TEST(CTrigsModel, SliderValueStaysInTheRange) {
    CTrigsModel m;
    m.Init(998, 1000, false, false);
    m.Choose(CTrigsModel::AtEpoch);
    m.SetEpoch(5000);
    EXPECT_EQ(1000, m.Epoch());
    m.SetEpoch(-3);
    EXPECT_EQ(999, m.Epoch());
    // NaN compares false with both limits, so an ordinary clamp would let it through, and
    // converting it to an integer is undefined. The epoch must stay a valid 999.
    m.SetEpoch(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(999, m.Epoch());
}

TEST(CTrigsModel, AllowedTexts) {
    EXPECT_EQ("Reset Allowed", CTrigsModel::ResetText(true));
    EXPECT_EQ("Reset Not Allowed", CTrigsModel::ResetText(false));
    EXPECT_EQ("Mutation Allowed", CTrigsModel::MutationText(true));
    EXPECT_EQ("Mutation Not Allowed", CTrigsModel::MutationText(false));
}

} // namespace
