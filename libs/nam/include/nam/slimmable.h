#pragma once

namespace nam
{
// Implemented, beside DSP, by models whose size can be traded for processing cost. A host finds
// it with dynamic_cast. Setting the size may rebuild the model, so it is not real-time safe.
class SlimmableModel
{
public:
    virtual ~SlimmableModel() = default;

    // size runs from 0 (the smallest model) to 1 (the full model).
    virtual void SetSlimmableSize (double size) = 0;

protected:
    SlimmableModel() = default;
    SlimmableModel (const SlimmableModel&) = default;
    SlimmableModel& operator= (const SlimmableModel&) = default;
};
} // namespace nam
