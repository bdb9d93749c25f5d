/*
 * Finds table rows by linear scan; the returned pointers stay valid because the table is constant.
 */
#include "processor/ParameterDescriptors.h"

const ParameterDescriptor* findParameterDescriptor (std::string_view identifier) noexcept
{
    for (const auto& descriptor : parameterDescriptors)
        if (descriptor.identifier == identifier)
            return &descriptor;

    return nullptr;
}

const ParameterDescriptor* findPedalParameter (int pedal, int pedalValue) noexcept
{
    // Rows outside the pedals hold -1 in both fields, so passing -1, -1 returns "input".
    for (const auto& descriptor : parameterDescriptors)
        if (descriptor.pedal == pedal && descriptor.pedalValue == pedalValue)
            return &descriptor;

    return nullptr;
}
