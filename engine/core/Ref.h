/// Reference counting for every engine object: the counted base, strong and weak handles, and the end-of-frame
/// release pool that keeps a freshly created object alive until the frame ends.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

class WeakControl;

/// Base of every reference-counted object. A new object has one reference, which `autorelease` hands to the
/// current frame's pool; the object is destroyed when the last reference goes.
class Ref {
public:
    void retain();
    void release();
    /// Hands one reference to the end-of-frame pool and returns this object.
    Ref* autorelease();
    unsigned getReferenceCount() const { return _referenceCount; }

    /// How many reference-counted objects are alive in the process.
    static size_t liveObjectCount();

protected:
    Ref();
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

private:
    template <class T>
    friend class WeakPtr;
    WeakControl* weakControl();

    unsigned _referenceCount = 1;
    WeakControl* _weak = nullptr;
};

/// A new object autoreleased when its set-up succeeded (`ok`); otherwise it is deleted and the answer is null.
template <class T>
T* autoreleasedOrNull(T* object, bool ok) {
    if (!ok) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

/// The shared block that tells weak handles whether their object is still alive.
class WeakControl {
public:
    bool alive = true;
    unsigned handles = 0;
};

/// Holds one reference for as long as it holds the object.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* object) : _object(object) { retainObject(); }
    RefPtr(const RefPtr& other) : _object(other._object) { retainObject(); }
    RefPtr(RefPtr&& other) noexcept : _object(std::exchange(other._object, nullptr)) {}
    template <class U>
    RefPtr(const RefPtr<U>& other) : _object(other.get()) {
        retainObject();
    }
    ~RefPtr() { releaseObject(); }

    RefPtr& operator=(const RefPtr& other) {
        if (this != &other) reset(other._object);
        return *this;
    }
    RefPtr& operator=(RefPtr&& other) noexcept {
        if (this != &other) {
            releaseObject();
            _object = std::exchange(other._object, nullptr);
        }
        return *this;
    }
    RefPtr& operator=(T* object) { return reset(object), *this; }
    RefPtr& operator=(std::nullptr_t) { return reset(nullptr), *this; }

    void reset(T* object = nullptr) {
        if (object == _object) return;
        T* old = _object;
        _object = object;
        retainObject();
        if (old) old->release();
    }
    /// Gives up the reference without releasing it.
    T* detach() { return std::exchange(_object, nullptr); }

    T* get() const { return _object; }
    T* operator->() const { return _object; }
    T& operator*() const { return *_object; }
    explicit operator bool() const { return _object != nullptr; }
    operator T*() const { return _object; }

private:
    void retainObject() {
        if (_object) _object->retain();
    }
    void releaseObject() {
        if (_object) std::exchange(_object, nullptr)->release();
    }
    T* _object = nullptr;
};

/// Creates an object with `new`, hands its first reference to the handle.
template <class T, class... Args>
RefPtr<T> makeRef(Args&&... args) {
    RefPtr<T> handle(new T(std::forward<Args>(args)...));
    handle->release();
    return handle;
}

/// Sees an object without keeping it alive; `get` gives null once it is gone.
template <class T>
class WeakPtr {
public:
    WeakPtr() = default;
    WeakPtr(T* object) { assign(object); }
    WeakPtr(const WeakPtr& other) { copyFrom(other); }
    // Moves are noexcept, so that containers of records holding a weak handle move them instead of copying.
    WeakPtr(WeakPtr&& other) noexcept
        : _object(std::exchange(other._object, nullptr)), _control(std::exchange(other._control, nullptr)) {}
    WeakPtr& operator=(const WeakPtr& other) {
        if (this != &other) {
            drop();
            copyFrom(other);
        }
        return *this;
    }
    WeakPtr& operator=(WeakPtr&& other) noexcept {
        if (this != &other) {
            drop();
            _object = std::exchange(other._object, nullptr);
            _control = std::exchange(other._control, nullptr);
        }
        return *this;
    }
    WeakPtr& operator=(T* object) {
        drop();
        assign(object);
        return *this;
    }
    ~WeakPtr() { drop(); }

    T* get() const { return _control && _control->alive ? _object : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    RefPtr<T> lock() const { return RefPtr<T>(get()); }

private:
    void assign(T* object) {
        if (!object) return;
        _object = object;
        _control = static_cast<Ref*>(object)->weakControl();
        ++_control->handles;
    }
    void copyFrom(const WeakPtr& other) {
        _object = other._object;
        _control = other._control;
        if (_control) ++_control->handles;
    }
    void drop();

    T* _object = nullptr;
    WeakControl* _control = nullptr;
};

namespace detail {
void releaseWeakControl(WeakControl* control);
}

template <class T>
void WeakPtr<T>::drop() {
    if (!_control) return;
    detail::releaseWeakControl(_control);
    _control = nullptr;
    _object = nullptr;
}

/// The end-of-frame release pool. The director drains it after every frame.
class AutoreleasePool {
public:
    static AutoreleasePool& current();
    void add(Ref* object);
    /// Releases every object added so far, including those added while draining.
    void drain();
    bool contains(const Ref* object) const;
    size_t size() const { return _objects.size(); }

private:
    std::vector<Ref*> _objects;
};

}  // namespace engine
