#pragma once

#include <cstdint>
#include <string>

#include "run/RunTypes.h"

/** The epochs the "Trigger Epoch" slider spans. */
struct TriggerEpochRange {
    int32_t First = 1;
    int32_t Last = 1000;

    bool operator==(const TriggerEpochRange&) const = default;
};

/**
 * What the triggers dialog knows and decides, without its window: the seven choices, the epoch
 * range, the "Continue Run" and "Renew for Best, Worst, Rst or Mut" boxes and which controls are
 * enabled. The dialog shows this model and hands Result() to the run engine on OK.
 */
class CTrigsModel {
public:
    enum Choice : int32_t {
        NoTriggers = 0,
        BestToDate = 1,
        WorstToDate = 2,
        AtEpoch = 3,
        BeforeReset = 4,
        AfterMutation = 5,
        Now = 6,
    };
    static constexpr int32_t ChoiceCount = 7;

    /** First = epoch counter + 1; last = (e / m + 1) * m, and m more when that equals the first.
     *  A non-positive m counts as 1; the range never passes the largest int. */
    static TriggerEpochRange EpochRange(int32_t currEpoch, int32_t maxRun);
    /** The radio button's caption, "No Triggers" ... "View Edges Immediately". */
    static const char* ChoiceText(int32_t choice);
    /** The trigger flag of a choice (TRIG_NONE for "No Triggers"). */
    static int32_t FlagOf(int32_t choice);
    /** "Reset Allowed" / "Reset Not Allowed" (text 1117). */
    static std::string ResetText(bool allowed);
    /** "Mutation Allowed" / "Mutation Not Allowed" (text 1118). */
    static std::string MutationText(bool allowed);

    /** The initial values: always these, never the settings in force. */
    void Init(int32_t currEpoch, int32_t maxRun, bool resetAllowed, bool mutationAllowed);

    /** A radio button was chosen: "Continue Run" follows "No Triggers", the slider and the renew
     *  box are enabled for their choices and the renew box is cleared while disabled. A choice
     *  that is disabled or out of range changes nothing. */
    void Choose(int32_t choice);
    /** The slider moved: its value truncated, kept within the range. */
    void SetEpoch(double value);
    void SetContinueRun(bool on) {
        m_continueRun = on;
    }
    /** Only while the renew box is enabled. */
    void SetRenew(bool on);

    bool ChoiceEnabled(int32_t choice) const;
    bool SliderEnabled() const {
        return m_choice == AtEpoch;
    }
    bool RenewEnabled() const;

    int32_t GetChoice() const {
        return m_choice;
    }
    TriggerEpochRange Range() const {
        return m_range;
    }
    int32_t Epoch() const {
        return m_epoch;
    }
    bool ContinueRun() const {
        return m_continueRun;
    }
    bool Renew() const {
        return m_renew;
    }
    bool ResetAllowed() const {
        return m_resetAllowed;
    }
    bool MutationAllowed() const {
        return m_mutationAllowed;
    }

    /** What OK hands to the run engine. */
    TriggerChoice Result() const;

private:
    bool m_resetAllowed = false;
    bool m_mutationAllowed = false;
    int32_t m_choice = NoTriggers;
    TriggerEpochRange m_range;
    int32_t m_epoch = 1;
    bool m_continueRun = true;
    bool m_renew = false;
};
