/*
 * Holds the decisions of the triggers dialog: which choices are enabled, which epochs can be
 * picked and what the run engine receives. Init sets the permissions and the epoch range that the
 * later calls depend on. Choose, SetEpoch and SetRenew then filter the user's input against that
 * state, and Result converts it into a TriggerChoice.
 */
#include "snapshot/CTrigsModel.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr const char* kChoiceTexts[CTrigsModel::ChoiceCount] = {
    "No Triggers",       "Best To Date Change", "Worst To Date Change",  "Stop At Sel. Epoch",
    "Before Next Reset", "After Next Mutation", "View Edges Immediately"};

// Both tables are indexed by the Choice value, so their order must follow the enum.
constexpr int32_t kChoiceFlags[CTrigsModel::ChoiceCount] = {
    TRIG_NONE, TRIG_BEST_TO_DATE, TRIG_WORST_TO_DATE, TRIG_AT_EPOCH, TRIG_BEFORE_RESET, TRIG_AFTER_MUTATION, TRIG_NOW};

bool InRange(int32_t choice) {
    return choice >= 0 && choice < CTrigsModel::ChoiceCount;
}

} // namespace

TriggerEpochRange CTrigsModel::EpochRange(int32_t currEpoch, int32_t maxRun) {
    // 64-bit arithmetic keeps e + 1 and the next multiple of m from overflowing near the largest
    // int.
    const int64_t m = std::max<int64_t>(1, maxRun);
    const int64_t e = std::max<int64_t>(0, currEpoch);
    const int64_t first = e + 1;
    // Last is the next multiple of m after e. With m = 100, epoch 250 gives 251 to 300; epoch 299
    // would give 300 to 300, so it is extended to 400.
    int64_t last = (e / m + 1) * m;
    if (last == first) {
        last += m;
    }
    constexpr int64_t top = std::numeric_limits<int32_t>::max();
    return {static_cast<int32_t>(std::min(first, top)), static_cast<int32_t>(std::min(last, top))};
}

const char* CTrigsModel::ChoiceText(int32_t choice) {
    return InRange(choice) ? kChoiceTexts[choice] : "";
}

int32_t CTrigsModel::FlagOf(int32_t choice) {
    return InRange(choice) ? kChoiceFlags[choice] : TRIG_NONE;
}

std::string CTrigsModel::ResetText(bool allowed) {
    return std::string("Reset ") + (allowed ? "" : "Not ") + "Allowed";
}

std::string CTrigsModel::MutationText(bool allowed) {
    return std::string("Mutation ") + (allowed ? "" : "Not ") + "Allowed";
}

void CTrigsModel::Init(int32_t currEpoch, int32_t maxRun, bool resetAllowed, bool mutationAllowed) {
    m_resetAllowed = resetAllowed;
    m_mutationAllowed = mutationAllowed;
    m_choice = NoTriggers;
    m_range = EpochRange(currEpoch, maxRun);
    // The range must be set first, as the slider starts at its lower end.
    m_epoch = m_range.First;
    m_continueRun = true;
    m_renew = false;
}

bool CTrigsModel::ChoiceEnabled(int32_t choice) const {
    switch (choice) {
    case BeforeReset:
        return m_resetAllowed;
    case AfterMutation:
        return m_mutationAllowed;
    case Now:
        return m_range.First > 1; // at least one epoch has run
    default:
        return InRange(choice);
    }
}

bool CTrigsModel::RenewEnabled() const {
    return m_choice == BestToDate || m_choice == WorstToDate || m_choice == BeforeReset || m_choice == AfterMutation;
}

void CTrigsModel::Choose(int32_t choice) {
    if (!ChoiceEnabled(choice)) {
        return;
    }
    m_choice = choice;
    // Overwrites an earlier SetContinueRun, so a manual setting lasts only until the next accepted
    // choice.
    m_continueRun = choice == NoTriggers;
    if (!RenewEnabled()) {
        m_renew = false;
    }
}

void CTrigsModel::SetEpoch(double value) {
    // NaN would pass through clamp, and converting it to an integer is undefined, so non-finite
    // input keeps the old epoch.
    if (!std::isfinite(value)) {
        return;
    }
    const double clamped = std::clamp(value, double(m_range.First), double(m_range.Last));
    m_epoch = static_cast<int32_t>(std::trunc(clamped));
}

void CTrigsModel::SetRenew(bool on) {
    m_renew = on && RenewEnabled();
}

TriggerChoice CTrigsModel::Result() const {
    TriggerChoice c;
    c.Flag = FlagOf(m_choice);
    // The slider's epoch survives a change of choice, but is handed over only for AtEpoch;
    // otherwise -1 is sent.
    c.Epoch = m_choice == AtEpoch ? m_epoch : -1;
    c.ContinueRun = m_continueRun;
    c.Renew = m_renew;
    return c;
}
