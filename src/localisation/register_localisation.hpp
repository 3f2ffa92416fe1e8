// Registers the localisation component classes: the AR scene's language manager LangGenerator,
// the interface labels ReplaceUI and the language buttons buttonLang (the language records are
// plain data read from the language files). Registering again into the same registry does nothing.
#pragma once

namespace brindle {

class ClassRegistry;

void registerLocalisationClasses(ClassRegistry& registry);

}  // namespace brindle
