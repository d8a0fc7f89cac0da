// A scene file's timeline as the reader builds it: autoplay, a chain, the callback channel and base values.
#include <gtest/gtest.h>

#include "TimelineFixture.h"
#include "engine/core/EventDispatcher.h"
#include "kelream/ReaderFixture.h"
#include "kelream/SceneFileBuilder.h"

namespace tembril::test {
namespace {

constexpr int kByte = 12;
constexpr int kPosition = 0;

class SceneTimelineTest : public ReaderFixture {
protected:
    void SetUp() override {
        ReaderFixture::SetUp();
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        step(0);
    }
    void TearDown() override {
        engine::Director::destroyInstance();
        engine::AutoreleasePool::current().drain();
    }
    void step(float dt = 1.0f / 60) { engine::Director::getInstance()->mainLoop(dt, false); }

    engine::Scene* scene = nullptr;
};

void cue(KelreamInfo::Sequences* sequence, SceneFileBuilder& file, float time, const std::string& name) {
    KelreamInfo::CallbackKeyframe* key = sequence->add_callbackkeyframes();
    key->set_time(time);
    key->set_callbackname(file.str(name));
    key->set_targettype(3);
}

TEST_F(SceneTimelineTest, ChainedSequencesOfAFileReportInOrder) {
    SceneFileBuilder file;
    KelreamInfo::Node* root = file.root("Node");
    KelreamInfo::Node* gem = file.child(root, "Node");
    file.position(gem, 5, 6);
    file.property(gem, "opacity", kByte)->mutable_value()->set_intval(255);
    KelreamInfo::SequenceProperty* move = file.animate(gem, 0, "position", kPosition);
    for (float x : {0.0f, 50.0f}) {
        KelreamInfo::Keyframe* key = move->add_keyframes();
        key->set_time(x / 100);
        key->mutable_easing()->set_type(1);
        key->mutable_value()->mutable_vec2()->set_x(x);
    }
    KelreamInfo::SequenceProperty* fade = file.animate(gem, 1, "opacity", kByte);
    fade->add_keyframes()->mutable_value()->set_intval(0);
    cue(file.sequence("intro", 0, 0.5f, 1), file, 0.2f, "introCue");
    cue(file.sequence("outro", 1, 0.3f), file, 0.1f, "outroCue");
    file.file().set_autoplaysequenceid(0);
    file.write("chain.kelream");

    std::vector<std::string> notes;
    engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        kelream::KELAnimationManager::kCallbackEventName, [&](engine::EventCustom* event) {
            if (const std::string* name = event->payload<std::string>()) notes.push_back(*name);
        });
    engine::Node* loaded = load("chain");
    ASSERT_NE(loaded, nullptr);
    scene->addChild(loaded);
    kelream::KELAnimationManager* timeline = kelream::KELAnimationManager::fromNode(loaded);
    ASSERT_NE(timeline, nullptr);
    RecordingDelegate delegate;
    timeline->setDelegate(&delegate);
    engine::Node* node = loaded->getChildren().at(0);
    EXPECT_STREQ(timeline->getRunningSequenceName(), "intro");
    EXPECT_EQ(node->getOpacity(), 255);

    step(0);
    for (int i = 0; i < 36; ++i)
        step();
    EXPECT_STREQ(timeline->getRunningSequenceName(), "outro");
    // The chained sequence puts the position back on the file's value and fades.
    EXPECT_EQ(node->getPosition(), engine::Vec2(5, 6));
    EXPECT_EQ(node->getOpacity(), 0);
    for (int i = 0; i < 30; ++i)
        step();
    EXPECT_EQ(notes, (std::vector<std::string>{"introCue", "outroCue"}));
    EXPECT_EQ(delegate.notes, (std::vector<std::string>{"next:intro", "completed:intro", "completed:outro"}));
    EXPECT_EQ(timeline->getLastCompletedSequenceName(), "outro");
    timeline->setDelegate(nullptr);
}

}  // namespace
}  // namespace tembril::test
