// The per-class tables of configurable fields and bindable methods.
//
// Each component class declares, once, beside the class, which fields a scene file may set and
// which methods a button or event binding may call:
//
//   void PlayScene::describe(ClassBuilder<PlayScene>& c) {
//       c.field("_SceneName", &PlayScene::_SceneName)
//        .field("_Loader", &PlayScene::_Loader)
//        .method("GenerateName", &PlayScene::GenerateName)   // one argument: GameObject*
//        .method("PlayeScene", &PlayScene::PlayeScene);
//   }
//   registry.add<PlayScene>("PlayScene");   // calls PlayScene::describe
//
// A component's header declares describe() with the builder forward-declared
// (class_builder_fwd.hpp); only the component's .cpp includes this header. A module registers
// its classes in one register function that runs through ClassRegistry::addGroup.
//
// Field types are read and written through FieldCodec<T> (field_codec.hpp). Methods take no
// argument or one of: bool, int, float, std::string, GameObject*, Transform*, or a component
// pointer; the binding's argument is converted to it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/class_builder_fwd.hpp"
#include "platform/component.hpp"
#include "platform/event.hpp"

namespace brindle {

class LoadContext;
class SaveContext;

struct FieldInfo {
    std::string name;
    // Reads the JSON value into the field; returns an error text ("" when fine).
    std::function<std::string(Component&, const nlohmann::json&, LoadContext&)> read;
    std::function<nlohmann::json(const Component&, SaveContext&)> write;
};

struct MethodInfo {
    std::string name;
    MethodInvoker invoke;
};

struct ClassInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;  // null for abstract or built-in classes
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    const ClassInfo* base = nullptr;

    const FieldInfo* findField(std::string_view name) const;
    const MethodInfo* findMethod(std::string_view name) const;
};

class ClassRegistry {
  public:
    // The application's registry, which it registers its classes into and hands to its scene
    // loader. Loading, saving and bindings use the registry they are given, never this one.
    static ClassRegistry& instance();

    ClassRegistry() = default;
    // Tables point at their base's table: a registry stays where it was made.
    ClassRegistry(const ClassRegistry&) = delete;
    ClassRegistry& operator=(const ClassRegistry&) = delete;

    // Registers C under `name`, its table filled by C::describe, and returns the table. A name or
    // a type that is registered already is refused: the error naming the class is logged, the
    // result is null, and the table registered first stays as it is.
    template <class C>
    ClassInfo* add(std::string name);
    // Registers C with the fields and methods of its registered base B too.
    template <class C, class B>
    ClassInfo* addDerived(std::string name);

    // A register function's body: adds one group of classes.
    using ClassGroup = void (*)(ClassRegistry&);
    // Adds the group the first time this registry is given it and does nothing later, so every
    // application and test fixture may register the groups it needs however often it runs.
    void addGroup(ClassGroup group);

    const ClassInfo* find(std::string_view name) const;
    const ClassInfo* find(std::type_index type) const;
    const ClassInfo* findFor(const Component& c) const { return find(std::type_index(typeid(c))); }

  private:
    ClassInfo* insert(std::unique_ptr<ClassInfo> info);

    std::map<std::string, std::unique_ptr<ClassInfo>, std::less<>> byName_;
    std::map<std::type_index, ClassInfo*> byType_;
    std::set<ClassGroup> groups_;
};

}  // namespace brindle

#include "platform/field_codec.hpp"

namespace brindle {

template <class C>
class ClassBuilder {
  public:
    explicit ClassBuilder(ClassInfo& info) : info_(info) {}

    template <class T>
    ClassBuilder& field(std::string name, T C::*member) {
        info_.fields.push_back({name,
                                [member](Component& c, const nlohmann::json& j, LoadContext& ctx) {
                                    return FieldCodec<T>::read(j, static_cast<C&>(c).*member, ctx);
                                },
                                [member](const Component& c, SaveContext& ctx) {
                                    return FieldCodec<T>::write(static_cast<const C&>(c).*member, ctx);
                                }});
        return *this;
    }

    // A field reached through accessors (for state a setter must see, such as `enabled`).
    template <class T>
    ClassBuilder& property(std::string name, T (C::*getter)() const, void (C::*setter)(T)) {
        info_.fields.push_back({name,
                                [getter, setter](Component& c, const nlohmann::json& j, LoadContext& ctx) {
                                    T value = (static_cast<C&>(c).*getter)();
                                    std::string err = FieldCodec<T>::read(j, value, ctx);
                                    if (err.empty()) (static_cast<C&>(c).*setter)(value);
                                    return err;
                                },
                                [getter](const Component& c, SaveContext& ctx) {
                                    return FieldCodec<T>::write((static_cast<const C&>(c).*getter)(), ctx);
                                }});
        return *this;
    }

    // A bindable action written as a function of the component (for methods whose parameters
    // a binding cannot carry, such as callbacks).
    ClassBuilder& action(std::string name, std::function<void(C&)> fn) {
        info_.methods.push_back(
            {name, [fn = std::move(fn)](Component& c, const BindingArgument&) { fn(static_cast<C&>(c)); }});
        return *this;
    }

    template <class A>
    ClassBuilder& action(std::string name, std::function<void(C&, A)> fn) {
        info_.methods.push_back({name, [fn = std::move(fn)](Component& c, const BindingArgument& arg) {
                                     fn(static_cast<C&>(c), convertArgument<std::decay_t<A>>(arg));
                                 }});
        return *this;
    }

    ClassBuilder& method(std::string name, void (C::*fn)()) {
        info_.methods.push_back(
            {name, [fn](Component& c, const BindingArgument&) { (static_cast<C&>(c).*fn)(); }});
        return *this;
    }
    template <class A>
    ClassBuilder& method(std::string name, void (C::*fn)(A)) {
        info_.methods.push_back({name, [fn](Component& c, const BindingArgument& arg) {
                                     (static_cast<C&>(c).*fn)(convertArgument<std::decay_t<A>>(arg));
                                 }});
        return *this;
    }

  private:
    ClassInfo& info_;
};

template <class C>
ClassInfo* ClassRegistry::add(std::string name) {
    auto info = std::make_unique<ClassInfo>();
    info->name = std::move(name);
    info->type = std::type_index(typeid(C));
    if constexpr (std::is_default_constructible_v<C> && !std::is_abstract_v<C>)
        info->create = [] { return std::unique_ptr<Component>(new C()); };
    ClassBuilder<C> builder(*info);
    if constexpr (requires { C::describe(builder); }) C::describe(builder);
    return insert(std::move(info));
}

template <class C, class B>
ClassInfo* ClassRegistry::addDerived(std::string name) {
    ClassInfo* added = add<C>(std::move(name));
    if (added) added->base = find(std::type_index(typeid(B)));
    return added;
}

}  // namespace brindle
