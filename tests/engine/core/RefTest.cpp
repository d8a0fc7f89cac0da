// Reference counts, weak handles and the end-of-frame pool.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Ref.h"

using namespace engine;

namespace {

class Probe : public Ref {
public:
    explicit Probe(std::function<void()> onDestroy = {}) : _onDestroy(std::move(onDestroy)) {}
    ~Probe() override {
        if (_onDestroy) _onDestroy();
    }

private:
    std::function<void()> _onDestroy;
};

}  // namespace

TEST(RefTest, WeakPointerSeesNullOnceTheObjectIsDestroyed) {
    const size_t start = Ref::liveObjectCount();
    auto strong = makeRef<Probe>();
    WeakPtr<Probe> weak(strong.get());
    WeakPtr<Probe> copy = weak;
    EXPECT_EQ(weak.get(), strong.get());
    EXPECT_EQ(Ref::liveObjectCount(), start + 1);

    strong = nullptr;
    EXPECT_EQ(weak.get(), nullptr);
    EXPECT_EQ(copy.get(), nullptr);
    EXPECT_FALSE(weak.lock());
    EXPECT_EQ(Ref::liveObjectCount(), start);
    // The handles outlive the object and its shared block is freed with the last of them (asan checks).
    copy = weak;
    EXPECT_EQ(copy.get(), nullptr);
}

TEST(RefTest, AMovedWeakPointerTakesOverTheHandle) {
    auto strong = makeRef<Probe>();
    WeakPtr<Probe> weak(strong.get());
    WeakPtr<Probe> moved = std::move(weak);
    EXPECT_EQ(moved.get(), strong.get());
    EXPECT_EQ(weak.get(), nullptr);  // NOLINT(bugprone-use-after-move): a moved-from handle is empty
    WeakPtr<Probe> other;
    other = std::move(moved);
    EXPECT_EQ(other.get(), strong.get());
    strong = nullptr;
    // The handle still counts on the shared block after the object is gone (asan checks the free).
    EXPECT_EQ(other.get(), nullptr);
}

TEST(RefTest, WeakPointerDoesNotKeepItsObjectAlive) {
    bool destroyed = false;
    WeakPtr<Probe> weak;
    {
        auto strong = makeRef<Probe>([&] { destroyed = true; });
        weak = strong.get();
        EXPECT_EQ(strong->getReferenceCount(), 1u);
    }
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(weak);
}

TEST(RefTest, PoolReleasesObjectsAddedWhileItDrains) {
    const size_t start = Ref::liveObjectCount();
    bool innerDestroyed = false;
    // The outer object's destructor autoreleases another object in the middle of the drain.
    auto* outer = new Probe([&] {
        auto* inner = new Probe([&] { innerDestroyed = true; });
        inner->autorelease();
    });
    outer->autorelease();
    EXPECT_TRUE(AutoreleasePool::current().contains(outer));
    AutoreleasePool::current().drain();
    EXPECT_TRUE(innerDestroyed);
    EXPECT_EQ(AutoreleasePool::current().size(), 0u);
    EXPECT_EQ(Ref::liveObjectCount(), start);
}

TEST(RefTest, HeldObjectSurvivesTheDrain) {
    auto* object = new Probe;
    object->autorelease();
    RefPtr<Probe> held(object);
    AutoreleasePool::current().drain();
    EXPECT_EQ(held->getReferenceCount(), 1u);
}
