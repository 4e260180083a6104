#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

class QLabel;
class QWidget;

/**
 * Where the random engines' seed comes from: the clock at start-up (the classic behaviour, Apply
 * does not seed again) or a fixed seed S that every Apply seeds the engines with, as start-up
 * does, so that Apply then Run repeats a run exactly, as `myrvex-cli run --seed S` does. Going
 * back from a fixed seed to the clock seeds the engines from the clock once more. Shows the seed
 * the engines were last seeded with in a status bar label.
 */
class CRunSeed {
public:
    explicit CRunSeed(QLabel* status);

    /** Start-up: seeds from the clock. */
    void SeedAtStartUp();
    /** Apply, just before the cities are made: seeds with the fixed seed, if there is one. */
    void SeedForApply();

    /** The "Random Seed" dialog; true after OK. A fixed seed takes effect at the next Apply; the
     *  clock after a fixed seed at once when idle (no run draws from the engines), otherwise at
     *  the next Apply. */
    bool ShowDialog(QWidget* parent, bool idle);
    void SetFixedSeed(std::optional<uint32_t> seed) {
        m_fixed = seed;
    }
    std::optional<uint32_t> FixedSeed() const {
        return m_fixed;
    }

    /** The seed the engines were last seeded with. */
    uint32_t CurrentSeed() const {
        return m_current;
    }
    /** Whether the current colony was made right after a seeding, so that its seed repeats it. */
    bool ColonyRepeatsFromSeed() const {
        return m_appliesSinceSeeding == 1;
    }

    QString StatusText() const;

private:
    void SeedFromClock();
    void Show();

    QLabel* m_status;
    std::optional<uint32_t> m_fixed;
    uint32_t m_current = 0;
    bool m_currentFromClock = true;
    bool m_clockDue = false; // back to the clock during a run: the next Apply seeds from it
    int m_appliesSinceSeeding = 0;
};
