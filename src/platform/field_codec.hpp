// Reading and writing configured field values as JSON (scene and prefab files).
//
//   bool, integers, floats, strings      JSON scalars
//   Vec2/Vec3/Vec4, Color, Color32, Rect arrays of numbers ([r,g,b,a] in 0..1 for Color,
//                                        0..255 for Color32); Quat as Euler degrees [x,y,z]
//   enums with EnumNames<E>              the name as a string (or the number)
//   std::vector<T>                       an array
//   Ref<GameObject>, Ref<Transform>      the object's path inside the same file ("Canvas/Panel")
//   Ref<T> of a component class          the object's path; the first T on that object
//   std::shared_ptr<T> of an asset class a path under the content folder, or an inline object
//   Event                                an array of bindings {target, component, method, arg}
// A null JSON value clears a reference. Errors come back as text; the loader adds the file and
// the object path. Whole numbers are read as 64 bits, then checked against the field's range (a
// narrowing read would let 4294967297 pass as 1); errors quote a bounded excerpt of the value.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <variant>
#include <vector>

#include "base/json/json_parse.hpp"
#include "platform/asset.hpp"
#include "platform/enum_names.hpp"
#include "platform/event.hpp"
#include "platform/game_object.hpp"
#include "platform/math.hpp"

namespace brindle {

// The lookups that codecs need while reading, supplied by the loader. A codec turns a null answer
// into an error text that names the path, class or method it asked for.
class LoadContext {
  public:
    virtual ~LoadContext() = default;
    // An object of the file being loaded by its path, or null.
    virtual GameObject* resolveObject(std::string_view path) = 0;
    // A component of `object` by registered class name (base classes count), or null.
    virtual Component* resolveComponent(GameObject& object, std::string_view typeName) = 0;
    // A bindable method of the target's registered class (base classes count), or null.
    virtual const MethodInfo* resolveMethod(const Component& target, std::string_view method) = 0;
    // An asset of the given type from a path or an inline description; null with `error` set.
    virtual std::shared_ptr<Asset> loadAsset(std::type_index type, const nlohmann::json& value,
                                             std::string& error) = 0;
};

// The counterpart of LoadContext for writing. What objectRef() and componentTypeName() return is
// put in the file as it stands, so it has to be something resolveObject() and resolveComponent()
// can find again.
class SaveContext {
  public:
    virtual ~SaveContext() = default;
    virtual nlohmann::json objectRef(const GameObject* object) = 0;
    virtual nlohmann::json assetRef(const std::shared_ptr<Asset>& asset) = 0;
    virtual std::string componentTypeName(const Component& c) = 0;
};

// Left undefined, so a field type without a specialisation fails to compile. The second parameter
// lets the partial specialisations below switch themselves on by a property of T. read() returns
// an empty string on success and the error text otherwise.
template <class T, class = void>
struct FieldCodec;

namespace codec_detail {
inline std::string typeError(const char* expected, const nlohmann::json& j) {
    return std::string("expected ") + expected + ", found " + jsonExcerpt(j);
}
// Fills only as many elements as the array has, so the caller must preset the rest: with N = 4 and
// minCount = 3, [1, 0, 0] leaves out[3] alone. Elements before a bad one are already overwritten
// when the error is returned, so pass a scratch array.
template <size_t N>
std::string readFloats(const nlohmann::json& j, float (&out)[N], size_t minCount) {
    if (!j.is_array() || j.size() < minCount || j.size() > N)
        return typeError(("an array of " + std::to_string(N) + " numbers").c_str(), j);
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return typeError("numbers", j);
        out[i] = j[i].get<float>();
        // A JSON number is held as a double and may be too large for a float: 1e39 becomes
        // infinite here and is refused.
        if (!std::isfinite(out[i])) return typeError("finite numbers", j);
    }
    return {};
}
}  // namespace codec_detail

// Strict on purpose of type: 0 and 1 are errors, not flags.
template <>
struct FieldCodec<bool> {
    static std::string read(const nlohmann::json& j, bool& v, LoadContext&) {
        if (!j.is_boolean()) return codec_detail::typeError("true or false", j);
        v = j.get<bool>();
        return {};
    }
    static nlohmann::json write(bool v, SaveContext&) { return v; }
};

// Covers integers of every width with one range check made before the cast: 300 for a uint8_t
// field is refused instead of becoming 44. 3.0 is refused as well, since JSON holds it as a
// floating-point number.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static std::string read(const nlohmann::json& j, T& v, LoadContext&) {
        if (!j.is_number_integer()) return codec_detail::typeError("a whole number", j);
        std::optional<int64_t> x = wholeNumber(j);
        if (!x || !std::in_range<T>(*x)) return codec_detail::typeError("a number in range", j);
        v = static_cast<T>(*x);
        return {};
    }
    static nlohmann::json write(T v, SaveContext&) { return v; }
};

// Whole numbers are welcome here, so 5 reads as 5.0. The finite check comes after the conversion
// because a value that fits a double can still overflow a float.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static std::string read(const nlohmann::json& j, T& v, LoadContext&) {
        if (!j.is_number()) return codec_detail::typeError("a number", j);
        v = j.get<T>();
        if (!std::isfinite(v)) return codec_detail::typeError("a finite number", j);
        return {};
    }
    static nlohmann::json write(T v, SaveContext&) { return v; }
};

template <>
struct FieldCodec<std::string> {
    static std::string read(const nlohmann::json& j, std::string& v, LoadContext&) {
        if (!j.is_string()) return codec_detail::typeError("a string", j);
        v = j.get<std::string>();
        return {};
    }
    static nlohmann::json write(const std::string& v, SaveContext&) { return v; }
};

// Small structs of floats, as arrays. minCount lets colours leave out alpha ([r, g, b]).
template <class T>
struct FloatArrayLayout;
// get() and set() of a layout must use the same element order, or a saved value would come back
// with its parts swapped.
template <>
struct FloatArrayLayout<Vec2> {
    static constexpr size_t count = 2, minCount = 2;
    static std::array<float, count> get(const Vec2& v) { return {v.x, v.y}; }
    static void set(Vec2& v, const float* f) { v = {f[0], f[1]}; }
};
template <>
struct FloatArrayLayout<Vec3> {
    static constexpr size_t count = 3, minCount = 3;
    static std::array<float, count> get(const Vec3& v) { return {v.x, v.y, v.z}; }
    static void set(Vec3& v, const float* f) { v = {f[0], f[1], f[2]}; }
};
template <>
struct FloatArrayLayout<Vec4> {
    static constexpr size_t count = 4, minCount = 4;
    static std::array<float, count> get(const Vec4& v) { return {v.x, v.y, v.z, v.w}; }
    static void set(Vec4& v, const float* f) { v = {f[0], f[1], f[2], f[3]}; }
};
// A position and a size, not two corners: [10, 20, 100, 50] reaches x = 110 and y = 70.
template <>
struct FloatArrayLayout<Rect> {
    static constexpr size_t count = 4, minCount = 4;
    static std::array<float, count> get(const Rect& v) { return {v.x, v.y, v.width, v.height}; }
    static void set(Rect& v, const float* f) { v = {f[0], f[1], f[2], f[3]}; }
};
// The only layout here whose minCount is below its count; the codec below decides what a missing
// alpha becomes.
template <>
struct FloatArrayLayout<Color> {
    static constexpr size_t count = 4, minCount = 3;
    static std::array<float, count> get(const Color& v) { return {v.r, v.g, v.b, v.a}; }
    static void set(Color& v, const float* f) { v = {f[0], f[1], f[2], f[3]}; }
};

// Chosen for any T that has a FloatArrayLayout; for other types the missing count removes this
// specialisation without an error. To support another small struct of floats, add a layout and
// nothing else.
template <class T>
struct FieldCodec<T, std::void_t<decltype(FloatArrayLayout<T>::count)>> {
    using L = FloatArrayLayout<T>;
    static std::string read(const nlohmann::json& j, T& v, LoadContext&) {
        float f[L::count];
        // Starting from the field's present value is what makes a short array work: [1, 0.5, 0]
        // read into a colour with alpha 0.25 gives alpha 0.25. The field itself is set only after
        // the whole array has been accepted.
        auto current = L::get(v);
        std::copy(current.begin(), current.end(), f);
        auto err = codec_detail::readFloats(j, f, L::minCount);
        if (err.empty()) L::set(v, f);
        return err;
    }
    static nlohmann::json write(const T& v, SaveContext&) {
        auto a = L::get(v);
        return nlohmann::json(std::vector<float>(a.begin(), a.end()));
    }
};

// Unlike Color, a missing alpha does not keep the field's value but becomes 255, so [255, 128, 0]
// is opaque. Each channel is checked before it is narrowed to a byte; 256 is an error and does not
// wrap to 0.
template <>
struct FieldCodec<Color32> {
    static std::string read(const nlohmann::json& j, Color32& v, LoadContext&) {
        if (!j.is_array() || j.size() < 3 || j.size() > 4)
            return codec_detail::typeError("[r, g, b(, a)] in 0..255", j);
        uint8_t c[4] = {0, 0, 0, 255};
        for (size_t i = 0; i < j.size(); ++i) {
            std::optional<int64_t> x = wholeNumber(j[i]);
            if (!x || *x < 0 || *x > 255) return codec_detail::typeError("[r, g, b(, a)] in 0..255", j);
            c[i] = static_cast<uint8_t>(*x);
        }
        v = {c[0], c[1], c[2], c[3]};
        return {};
    }
    static nlohmann::json write(Color32 v, SaveContext&) { return {v.r, v.g, v.b, v.a}; }
};

// Reading goes through the Vec3 codec, so exactly three finite numbers are needed, and the local
// vector keeps the field unchanged on error. Only the quaternion is stored: the angles written
// later are worked out from it and may differ from those first read, as several triples can
// describe one rotation.
template <>
struct FieldCodec<Quat> {
    static std::string read(const nlohmann::json& j, Quat& v, LoadContext& ctx) {
        Vec3 e;
        auto err = FieldCodec<Vec3>::read(j, e, ctx);
        if (err.empty()) v = Quat::euler(e);
        return err;
    }
    static nlohmann::json write(Quat v, SaveContext& ctx) {
        return FieldCodec<Vec3>::write(v.eulerAngles(), ctx);
    }
};

// Accepts a number or, where EnumNames is specialised, a name. A number only has to fit the
// underlying type; it is not looked up among the names.
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static std::string read(const nlohmann::json& j, E& v, LoadContext&) {
        if (j.is_number_integer()) {
            std::optional<int64_t> x = wholeNumber(j);
            if (!x || !std::in_range<std::underlying_type_t<E>>(*x))
                return codec_detail::typeError("one of the enumeration's values", j);
            v = static_cast<E>(*x);
            return {};
        }
        // Without an EnumNames specialisation this block is compiled out, so such an enum can
        // still be a field, but a string for it ends in the error below.
        if constexpr (requires { EnumNames<E>::values; }) {
            if (j.is_string())
                for (auto& [value, name] : EnumNames<E>::values)
                    if (j.get<std::string>() == name) {
                        v = value;
                        return {};
                    }
        }
        return codec_detail::typeError("one of the enumeration's names", j);
    }
    // Prefers the name and falls back to the number for a value that has none; read() takes both
    // forms. If two entries share a value, the first one is written.
    static nlohmann::json write(E v, SaveContext&) {
        if constexpr (requires { EnumNames<E>::values; }) {
            for (auto& [value, name] : EnumNames<E>::values)
                if (value == v) return name;
        }
        return static_cast<int>(v);
    }
};

// The new elements are gathered in a separate vector and replace the old ones only when all have
// been read. Errors nest, so a bad third entry reports "element 2: " before the element's own
// text.
template <class T>
struct FieldCodec<std::vector<T>> {
    static std::string read(const nlohmann::json& j, std::vector<T>& v, LoadContext& ctx) {
        if (!j.is_array()) return codec_detail::typeError("an array", j);
        std::vector<T> out(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            // Read into a local because out[i] of a std::vector<bool> is a proxy that cannot bind
            // to bool&. Each item starts from T{}, not from the element previously at this index,
            // so a colour without alpha takes the default colour's alpha.
            T item{};
            auto err = FieldCodec<T>::read(j[i], item, ctx);
            if (!err.empty()) return "element " + std::to_string(i) + ": " + err;
            out[i] = std::move(item);
        }
        v = std::move(out);
        return {};
    }
    static nlohmann::json write(const std::vector<T>& v, SaveContext& ctx) {
        nlohmann::json a = nlohmann::json::array();
        for (const T& item : v) a.push_back(FieldCodec<T>::write(item, ctx));
        return a;
    }
};

// Null clears the reference; any other value must be the path of an object that resolves. On error
// the field keeps its old reference.
template <class T>
struct FieldCodec<Ref<T>> {
    static std::string read(const nlohmann::json& j, Ref<T>& v, LoadContext& ctx) {
        if (j.is_null()) {
            v = nullptr;
            return {};
        }
        if (!j.is_string()) return codec_detail::typeError("an object path", j);
        GameObject* go = ctx.resolveObject(j.get<std::string>());
        if (!go) return "no object at path '" + j.get<std::string>() + "'";
        if constexpr (std::is_same_v<T, GameObject>) {
            v = go;
        } else if constexpr (std::is_same_v<T, Transform>) {
            v = &go->transform();
        } else {
            // T is known at compile time, so the component is fetched by type and needs no class
            // name in the file.
            T* c = go->getComponent<T>();
            if (!c) return "object '" + j.get<std::string>() + "' has no component of the field's type";
            v = c;
        }
        return {};
    }
    // An empty reference, or one whose object is gone, is written as null, which read() turns back
    // into an empty one. For a component only the path of its object is stored.
    static nlohmann::json write(const Ref<T>& v, SaveContext& ctx) {
        T* p = v.get();
        if (!p) return nullptr;
        if constexpr (std::is_same_v<T, GameObject>) {
            return ctx.objectRef(p);
        } else {
            return ctx.objectRef(&p->gameObject());
        }
    }
};

// Loads through the context and then narrows the result from Asset to T. The type index tells the
// loader which kind the field wants, and the cast below still checks what came back. The field
// changes only on success or on null.
template <class T>
struct FieldCodec<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
    static std::string read(const nlohmann::json& j, std::shared_ptr<T>& v, LoadContext& ctx) {
        if (j.is_null()) {
            v = nullptr;
            return {};
        }
        std::string error;
        auto a = ctx.loadAsset(std::type_index(typeid(T)), j, error);
        // The loader's own text wins, as it can say why loading failed; the general text serves
        // when it left none.
        if (!a) return error.empty() ? "asset not found: " + jsonExcerpt(j) : error;
        auto t = std::dynamic_pointer_cast<T>(a);
        if (!t) return "asset " + jsonExcerpt(j) + " is of another kind";
        v = std::move(t);
        return {};
    }
    static nlohmann::json write(const std::shared_ptr<T>& v, SaveContext& ctx) { return ctx.assetRef(v); }
};

// A full specialisation is not a template, so its functions are ordinary ones and are defined
// once, in field_codec.cpp.
template <>
struct FieldCodec<Event> {
    static std::string read(const nlohmann::json& j, Event& v, LoadContext& ctx);
    static nlohmann::json write(const Event& v, SaveContext& ctx);
};

// Converts a binding's argument to a method's parameter type.
template <class A>
A convertArgument(const BindingArgument& arg) {
    // Conversion never reports an error: an argument that does not suit the parameter gives the
    // type's zero or empty value, so a string bound to an int parameter arrives as 0. This branch
    // must precede the integral one, as bool is an integral type too. Here an int counts as true
    // unless it is 0, while a float gives false.
    if constexpr (std::is_same_v<A, bool>) {
        if (auto* b = std::get_if<bool>(&arg.value)) return *b;
        if (auto* i = std::get_if<int>(&arg.value)) return *i != 0;
        return false;
        // The branches differ in their types, which clang-tidy's clone check does not compare.
    } else if constexpr (std::is_integral_v<A>) {  // NOLINT(bugprone-branch-clone)
        if (auto* i = std::get_if<int>(&arg.value)) return static_cast<A>(*i);
        // The cast drops the fraction: 2.9 arrives as 2.
        if (auto* f = std::get_if<float>(&arg.value)) return static_cast<A>(*f);
        return A{};
    } else if constexpr (std::is_floating_point_v<A>) {
        if (auto* f = std::get_if<float>(&arg.value)) return static_cast<A>(*f);
        // Needed because the file's 1 is stored as an int even when the method takes a float.
        if (auto* i = std::get_if<int>(&arg.value)) return static_cast<A>(*i);
        return A{};
    } else if constexpr (std::is_same_v<A, std::string> || std::is_same_v<A, std::string_view>) {
        // A string_view result points into the binding's own string. Event::invoke() passes a copy
        // that ends with the call, so a method that wants to keep the text must copy it.
        if (auto* s = std::get_if<std::string>(&arg.value)) return A(*s);
        return A{};
    } else if constexpr (std::is_pointer_v<A>) {
        using T = std::remove_cv_t<std::remove_pointer_t<A>>;
        // Null when the argument names no object, the object is gone or it lacks the wanted
        // component, so methods with pointer parameters must expect null.
        GameObject* go = arg.object.get();
        if (!go) return nullptr;
        if constexpr (std::is_same_v<T, GameObject>) {
            return go;
        } else if constexpr (std::is_same_v<T, Transform>) {
            return &go->transform();
        } else {
            return go->getComponent<T>();
        }
    } else {
        // The condition depends on A so that it fails only when this branch is instantiated, not
        // whenever the header is included.
        static_assert(sizeof(A) == 0, "unsupported binding argument type");
    }
}

}  // namespace brindle
