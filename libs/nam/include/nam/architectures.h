#pragma once

// Each architecture's factory is registered by an explicit call, so a static link keeps every
// factory that the program names. Call them once before get_dsp (calling again does nothing).
// Only WaveNet builds models; the others exist so that their files are refused by name.
namespace nam
{
namespace wavenet
{
void RegisterFactory();
}
namespace lstm
{
void RegisterFactory();
}
namespace convnet
{
void RegisterFactory();
}
namespace linear
{
void RegisterFactory();
}
namespace slimmable_container
{
void RegisterFactory();
}
namespace sequential
{
void RegisterFactory();
}
} // namespace nam
