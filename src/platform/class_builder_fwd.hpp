// The class-table builder, declared for component headers: a component names it in its
// describe(), and only the component's .cpp includes class_registry.hpp to fill the table.
#pragma once

namespace brindle {

template <class C>
class ClassBuilder;

}  // namespace brindle
