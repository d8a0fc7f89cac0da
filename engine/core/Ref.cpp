/// Reference counts, weak handles and the end-of-frame pool.
#include "engine/core/Ref.h"

#include <algorithm>
#include <atomic>
#include <cassert>

namespace engine {
namespace {

// Objects may be made on worker threads (decoded pictures), so the count is atomic.
std::atomic<size_t> g_liveObjects{0};

}  // namespace

Ref::Ref() {
    ++g_liveObjects;
}

Ref::~Ref() {
    --g_liveObjects;
    if (_weak) {
        _weak->alive = false;
        if (_weak->handles == 0) delete _weak;
    }
}

void Ref::retain() {
    assert(_referenceCount > 0 && "retain of a destroyed object");
    ++_referenceCount;
}

void Ref::release() {
    assert(_referenceCount > 0 && "release of a destroyed object");
    if (--_referenceCount == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::current().add(this);
    return this;
}

size_t Ref::liveObjectCount() {
    return g_liveObjects.load();
}

WeakControl* Ref::weakControl() {
    if (!_weak) _weak = new WeakControl;
    return _weak;
}

namespace detail {

void releaseWeakControl(WeakControl* control) {
    // The object owns the block while it lives; the last handle frees it after the object has gone.
    if (--control->handles == 0 && !control->alive) delete control;
}

}  // namespace detail

AutoreleasePool& AutoreleasePool::current() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::add(Ref* object) {
    _objects.push_back(object);
}

void AutoreleasePool::drain() {
    // A destructor may autorelease more objects; they are released in the same drain.
    while (!_objects.empty()) {
        std::vector<Ref*> batch;
        batch.swap(_objects);
        for (Ref* object : batch)
            object->release();
    }
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(_objects.begin(), _objects.end(), object) != _objects.end();
}

}  // namespace engine
