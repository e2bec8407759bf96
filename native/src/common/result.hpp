#pragma once

#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace vd {

// The error side of a Result: a text meant for the user, as the commands answer it.
struct Error {
    std::string text;
};

inline Error fail(std::string text) {
    return Error{std::move(text)};
}

struct Unit {};

// A value or an error, returned across module boundaries instead of throwing.
template <class T, class E = Error>
class [[nodiscard]] Result {
  public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}  // NOLINT implicit
    Result(E error) : state_(std::in_place_index<1>, std::move(error)) {}  // NOLINT implicit
    template <class U>
    requires(std::is_constructible_v<T, U&&> && !std::is_same_v<std::decay_t<U>, T> &&
             !std::is_same_v<std::decay_t<U>, E> && !std::is_same_v<std::decay_t<U>, Result>)
        Result(U&& value)  // NOLINT implicit
        : state_(std::in_place_index<0>, T(std::forward<U>(value))) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & { return std::get<0>(state_); }
    const T& value() const& { return std::get<0>(state_); }
    T&& value() && { return std::get<0>(std::move(state_)); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }

    const E& error() const& { return std::get<1>(state_); }
    E&& error() && { return std::get<1>(std::move(state_)); }

  private:
    std::variant<T, E> state_;
};

using Status = Result<Unit>;

inline Status ok_status() {
    return Unit{};
}

}  // namespace vd
