// Scene objects and the handles that refer to them.
//
// Every GameObject and Component is an `Object`: it gets a slot in one process-wide registry
// when it is made, and leaves it when it is deleted. A `Ref<T>` stores the slot index and its
// generation, so an old handle to a destroyed object reads as null instead of dangling (the
// slot's generation has moved on). Index 0 is the null handle.
//
// Dereferencing a null or stale Ref (-> or *) is a programming error: debug builds stop at an
// assert; release builds log it and throw detail::StaleReference, which the engine catches where
// it calls component code (call_boundary.hpp), so the one call is abandoned and the frame goes on.
// get() is the unchecked access that reads null.
//
// Ownership is never expressed by a Ref: scenes own their objects, objects own their components.
// Everything runs on the main thread; the registry is not locked.
#pragma once

#include <cassert>
#include <cstdint>
#include <string>
#include <type_traits>

namespace brindle {

struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;
    friend constexpr bool operator==(ObjectId, ObjectId) = default;
    explicit constexpr operator bool() const { return index != 0; }
};

class Object {
  public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    ObjectId id() const { return id_; }
    // An object marked for destruction is still alive until the end of the frame.
    bool destroyPending() const { return destroyPending_; }

  protected:
    Object();

  private:
    friend class Scene;
    friend class GameObject;
    ObjectId id_;
    bool destroyPending_ = false;
};

namespace detail {
Object* resolveObject(ObjectId id);

// A null or stale Ref dereferenced in a release build. Not a std::exception on purpose: code
// that catches std::exception for its own failures does not swallow it.
class StaleReference {
  public:
    explicit StaleReference(ObjectId id) : id_(id) {}
    // "null Ref dereferenced" or "stale Ref dereferenced (object 12, generation 3)".
    std::string describe() const;

  private:
    ObjectId id_;
};

// Logs the dereference and throws StaleReference.
[[noreturn]] void failDereference(ObjectId id);
}  // namespace detail

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : id_(p ? static_cast<const Object*>(p)->id() : ObjectId{}) {}
    Ref(T& p) : id_(static_cast<const Object&>(p).id()) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const {
        Object* o = detail::resolveObject(id_);
        return o ? static_cast<T*>(o) : nullptr;
    }
    T* operator->() const {
        T* p = get();
#ifdef NDEBUG
        if (!p) [[unlikely]]
            detail::failDereference(id_);
#else
        assert(p && "dereferencing a null or destroyed Ref");
#endif
        return p;
    }
    T& operator*() const {
        return *operator->();
    }
    explicit operator bool() const {
        return get() != nullptr;
    }
    ObjectId id() const {
        return id_;
    }
    friend bool operator==(const Ref& a, const Ref& b) {
        return a.get() == b.get();
    }
    friend bool operator==(const Ref& a, std::nullptr_t) {
        return a.get() == nullptr;
    }

  private:
    ObjectId id_;
};

}  // namespace brindle
