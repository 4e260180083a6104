#pragma once

#include "engine/CASTravelBase.h"

/** The plain Ant System: every working ant deposits, then everything evaporates. */
class CASTravel : public CASTravelBase {
public:
    uint8_t Travel(CColony& colony) override;
    void UpdatePheromone(CColony& colony) override;
    std::string GetName() const override;
    void WriteParams(const ProcessSettings& settings, AttrList& attributes) const override;
    std::string GetParamsText(const ProcessSettings& settings) const override;
    void ReadParams(const AttrList& attributes, ProcessSettings& settings) const override;
};
