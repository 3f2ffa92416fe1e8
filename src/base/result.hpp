// The outcome of an operation that can fail for reasons outside the program (a file, a device, a
// download, a malformed document): a value or the error saying what went wrong and where.
//
//   Result<Mesh> loadMesh(const std::string& path) {
//       if (!exists(path)) return Error{"no such file: " + path};
//       return Mesh{...};
//   }
//   Status<> save(...) { ...; return {}; }                 // success
//   if (auto mesh = loadMesh(p); !mesh) return mesh.status(); // pass the error on
//
// Error carries a message; a library with more to say uses its own error type as E (the bundle
// reader's BundleError names the archive and the entry). Reading the value of a failure, or the
// error of a success, throws (std::bad_variant_access, std::bad_optional_access).
#pragma once

#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace brindle {

struct Error {
    std::string message;
};

template <class E = Error>
class [[nodiscard]] Status {
  public:
    Status() = default;  // success
    Status(E error) : error_(std::move(error)) {}

    bool ok() const { return !error_.has_value(); }
    explicit operator bool() const { return ok(); }
    const E& error() const { return error_.value(); }

  private:
    std::optional<E> error_;
};

template <class T, class E = Error>
class Result;

namespace detail {
// What a result's value can be made of: anything T is constructible from (a shared_ptr of a
// derived class, a string literal), except the result itself and its error.
template <class U, class T, class E>
concept ResultValueSource =
    std::is_constructible_v<T, U&&> && !std::is_same_v<std::remove_cvref_t<U>, Result<T, E>> &&
    !std::is_same_v<std::remove_cvref_t<U>, E>;
}  // namespace detail

template <class T, class E>
class [[nodiscard]] Result {
    static_assert(!std::is_same_v<std::remove_cv_t<T>, E>, "a result's value and error need distinct types");

  public:
    // The concept keeps Result and E out of U, which the forwarding-reference check cannot see.
    template <detail::ResultValueSource<T, E> U = T>
    // NOLINTNEXTLINE(bugprone-forwarding-reference-overload)
    explicit(!std::is_convertible_v<U&&, T>) Result(U&& value)
        : state_(std::in_place_index<0>, std::forward<U>(value)) {}
    Result(E error) : state_(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }
    T& value() & { return std::get<0>(state_); }
    const T& value() const& { return std::get<0>(state_); }
    T&& value() && { return std::get<0>(std::move(state_)); }
    const E& error() const { return std::get<1>(state_); }

    // Success, or this result's error: for functions that pass a failure on and drop the value.
    Status<E> status() const { return ok() ? Status<E>{} : Status<E>{error()}; }

  private:
    std::variant<T, E> state_;
};

}  // namespace brindle
