// A value or the reason it could not be made. Loaders and writers of the generator return these
// so a failure carries its context (file, record) up to the command line instead of aborting.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace brindle::content {

class Status {
  public:
    static Status ok() { return Status{}; }
    static Status failure(std::string message) { return Status{std::move(message)}; }

    bool isOk() const { return !error_.has_value(); }
    const std::string& error() const { return *error_; }

  private:
    Status() = default;
    explicit Status(std::string message) : error_(std::move(message)) {}
    std::optional<std::string> error_;
};

template <typename T>
class Result {
  public:
    Result(T value) : value_(std::move(value)) {}  // NOLINT(google-explicit-constructor)
    static Result failure(std::string message) { return Result{Error{std::move(message)}}; }

    bool isOk() const { return value_.has_value(); }
    const T& value() const& { return *value_; }
    T&& value() && { return std::move(*value_); }
    const std::string& error() const { return error_; }
    Status status() const { return isOk() ? Status::ok() : Status::failure(error_); }

  private:
    struct Error {
        std::string message;
    };
    explicit Result(Error error) : error_(std::move(error.message)) {}
    std::optional<T> value_;
    std::string error_;
};

}  // namespace brindle::content
