#include "localisation/register_localisation.hpp"

#include "localisation/temporary_language_loader.hpp"
#include "platform/class_registry.hpp"

namespace brindle {

namespace {
void addLocalisationClasses(ClassRegistry& registry) {
    registry.add<TemporaryLanguageLoader>("TemporaryLanguageLoader");
}
}  // namespace

void registerLocalisationClasses(ClassRegistry& registry) {
    registry.addGroup(addLocalisationClasses);
}

}  // namespace brindle
