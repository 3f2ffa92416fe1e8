/*
 * Ties each localisation component class to the name the class registry knows it by, gathered in
 * one function that is handed over as a group.
 */
#include "localisation/register_localisation.hpp"

#include "localisation/button_lang.hpp"
#include "localisation/button_lang_coloring.hpp"
#include "localisation/lang_generator.hpp"
#include "localisation/lang_generator_colouring.hpp"
#include "localisation/replace_ui.hpp"
#include "platform/class_registry.hpp"

namespace brindle {

namespace {
void addLocalisationClasses(ClassRegistry& registry) {
    registry.add<LangGenerator>("LangGenerator");
    registry.add<ReplaceUI>("ReplaceUI");
    registry.add<buttonLang>("buttonLang");
    registry.add<LangGeneratorColouring>("LangGeneratorColouring");
    registry.add<buttonLangColoring>("buttonLangColoring");
}
}  // namespace

void registerLocalisationClasses(ClassRegistry& registry) {
    // Passed on, not called here, so that the registry can recognise a group it already has.
    registry.addGroup(addLocalisationClasses);
}

}  // namespace brindle
