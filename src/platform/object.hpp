// Scene objects and the handles that refer to them.
//
// Every GameObject and Component is an `Object`: it gets a slot in one process-wide registry
// when it is made, and leaves it when it is deleted. A `Ref<T>` stores the slot index and its
// generation, so an old handle to a destroyed object reads as null instead of dangling (the
// slot's generation has moved on). Index 0 is the null handle.
//
// Ownership is never expressed by a Ref: scenes own their objects, objects own their components.
// Everything runs on the main thread; the registry is not locked.
#pragma once

#include <cassert>
#include <cstdint>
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
        assert(p && "dereferencing a null or destroyed Ref");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    ObjectId id() const { return id_; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

  private:
    ObjectId id_;
};

}  // namespace brindle
