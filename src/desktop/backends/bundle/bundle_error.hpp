// What went wrong while reading or writing a bundle, and the result type that carries it.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace brindle::bundle {

// `bundle` is the label of the archive (its file name, or the name given for bytes in memory);
// `entry` names the archive entry at fault, empty when the fault is the archive as a whole.
struct BundleError {
    std::string bundle;
    std::string entry;
    std::string message;

    // "bundle 'english_vo': entry 'clips/0.ogg': size differs from the manifest"
    std::string describe() const;
};

template <class T>
class [[nodiscard]] BundleResult {
  public:
    BundleResult(T value) : state_(std::move(value)) {}
    BundleResult(BundleError error) : state_(std::move(error)) {}

    bool ok() const { return std::holds_alternative<T>(state_); }
    explicit operator bool() const { return ok(); }
    T& value() & { return std::get<T>(state_); }
    T&& value() && { return std::get<T>(std::move(state_)); }
    const T& value() const& { return std::get<T>(state_); }
    const BundleError& error() const { return std::get<BundleError>(state_); }

  private:
    std::variant<T, BundleError> state_;
};

class [[nodiscard]] BundleStatus {
  public:
    BundleStatus() = default;
    BundleStatus(BundleError error) : error_(std::move(error)) {}

    bool ok() const { return !error_.has_value(); }
    explicit operator bool() const { return ok(); }
    const BundleError& error() const { return *error_; }

  private:
    std::optional<BundleError> error_;
};

}  // namespace brindle::bundle
