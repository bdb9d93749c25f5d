#include "factory_registry.h"
#include "nam/architectures.h"
#include "nam/model_error.h"

// Architectures of the .nam format that this runtime does not run. Their files are refused by
// name, which tells the user more than an unknown architecture would.
namespace nam
{
namespace
{
using Json = nlohmann::json;

[[noreturn]] void refuse (const char* architecture)
{
    throw ModelError (std::string (architecture) + " models are not supported; this runtime runs WaveNet models only");
}
} // namespace

namespace lstm
{
void RegisterFactory()
{
    detail::FactoryRegistry::instance().add (
        "LSTM", [] (const Json&, const Json&) -> std::unique_ptr<DSP> { refuse ("LSTM"); });
}
} // namespace lstm

namespace convnet
{
void RegisterFactory()
{
    detail::FactoryRegistry::instance().add (
        "ConvNet", [] (const Json&, const Json&) -> std::unique_ptr<DSP> { refuse ("ConvNet"); });
}
} // namespace convnet

namespace linear
{
void RegisterFactory()
{
    detail::FactoryRegistry::instance().add (
        "Linear", [] (const Json&, const Json&) -> std::unique_ptr<DSP> { refuse ("Linear"); });
}
} // namespace linear

namespace slimmable_container
{
void RegisterFactory()
{
    detail::FactoryRegistry::instance().add (
        "SlimmableContainer", [] (const Json&, const Json&) -> std::unique_ptr<DSP> { refuse ("SlimmableContainer"); });
}
} // namespace slimmable_container

namespace sequential
{
void RegisterFactory()
{
    detail::FactoryRegistry::instance().add (
        "Sequential", [] (const Json&, const Json&) -> std::unique_ptr<DSP> { refuse ("Sequential"); });
}
} // namespace sequential
} // namespace nam
