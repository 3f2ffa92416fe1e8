#include "localisation/register_localisation.hpp"

#include "localisation/temporary_language_loader.hpp"

namespace brindle {

void registerLocalisationClasses(ClassRegistry& registry) {
    if (!registry.find("TemporaryLanguageLoader"))
        registry.add<TemporaryLanguageLoader>("TemporaryLanguageLoader");
}

}  // namespace brindle
