// The outcome of an operation that can fail for reasons outside the program (a device, a driver,
// a file): either a value or a message saying what went wrong and where.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace brindle::gl {

struct GlError {
    std::string message;
};

template <class T>
class [[nodiscard]] GlResult {
  public:
    GlResult(T value) : state_(std::move(value)) {}
    GlResult(GlError error) : state_(std::move(error)) {}

    bool ok() const { return std::holds_alternative<T>(state_); }
    explicit operator bool() const { return ok(); }
    T& value() & { return std::get<T>(state_); }
    T&& value() && { return std::get<T>(std::move(state_)); }
    const T& value() const& { return std::get<T>(state_); }
    const std::string& error() const { return std::get<GlError>(state_).message; }

  private:
    std::variant<T, GlError> state_;
};

// For operations that produce nothing but can fail.
class [[nodiscard]] GlStatus {
  public:
    GlStatus() = default;
    GlStatus(GlError error) : error_(std::move(error.message)) {}

    bool ok() const { return !error_.has_value(); }
    explicit operator bool() const { return ok(); }
    const std::string& error() const { return *error_; }

  private:
    std::optional<std::string> error_;
};

}  // namespace brindle::gl
