/// The skeleton node: loading, the track operations by name, the advance, and drawing as textured quads.
#include "engine/skeleton/SkeletonAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/skeleton/SkeletonFiles.h"
#include "engine/skeleton/SkeletonReader.h"

namespace engine {

SkeletonAnimation* SkeletonAnimation::create() {
    auto* node = new SkeletonAnimation();
    return autoreleasedOrNull(node, node->init());
}

// The node is returned even when loading fails; loadFiles logs the problem and leaves it without a
// skeleton.
SkeletonAnimation* SkeletonAnimation::createWithFiles(const std::string& dataFile, const std::string& atlasFile,
                                                      float scale) {
    SkeletonAnimation* node = create();
    if (node) node->loadFiles(dataFile, atlasFile, scale);
    return node;
}

bool SkeletonAnimation::init() {
    if (!Node::init()) return false;
    // It waits while the node is off the running scene, like every node's update.
    scheduleUpdate();
    return true;
}

// The four members belong together: the state's entries point into the skeleton's data, and the
// page lists are indexed by that data's atlas pages.
void SkeletonAnimation::reset() {
    _skeleton.reset();
    _state.reset();
    _pages.clear();
    _pageFailed.clear();
}

bool SkeletonAnimation::loadFiles(const std::string& dataFile, const std::string& atlasFile, float scale) {
    // The names are stored before loading, so they stay known after a failure for messages and for
    // a retry through setDataFile or setAtlasFile. The reset comes before the load too, so a
    // failure leaves the node empty instead of showing the old skeleton.
    _dataFile = dataFile;
    _atlasFile = atlasFile;
    reset();
    std::string error;
    std::shared_ptr<skel::SkeletonData> data = skel::SkeletonReader::load(dataFile, atlasFile, scale, error);
    if (!data) {
        skel::logSkeletonProblem(error);
        return false;
    }
    _skeleton = std::make_shared<skel::Skeleton>(data);
    _state = std::make_shared<skel::AnimationState>();
    // The scale is kept on the node and handed to each new state, so it survives a reload.
    _state->setTimeScale(_timeScale);
    // The node's listener is looked up at each completion, so one set before or after loading
    // works alike. Calling through a copy lets the listener replace itself while it runs.
    _state->setCompleteListener([this](TrackEntry* entry) {
        if (const TrackEntryListener listener = _onComplete) listener(entry);
    });
    // One empty place for each atlas page; pageTexture fills them when a page is first needed.
    _pages.resize(data->atlas->pages().size());
    _pageFailed.assign(_pages.size(), false);
    return true;
}

// Loading waits until both names are known: the first of the two setters only stores its name, the
// second loads at scale 1. Any later call loads again, which drops the tracks and the pose.
void SkeletonAnimation::setDataFile(const std::string& dataFile) {
    _dataFile = dataFile;
    if (!_atlasFile.empty()) loadFiles(_dataFile, _atlasFile, 1);
}

void SkeletonAnimation::setAtlasFile(const std::string& atlasFile) {
    _atlasFile = atlasFile;
    if (!_dataFile.empty()) loadFiles(_dataFile, _atlasFile, 1);
}

// The result points into the loaded skeleton's data and must not be used after that data is gone.
const skel::Animation* SkeletonAnimation::findAnimation(const std::string& name) const {
    return _skeleton ? _skeleton->data().findAnimation(name) : nullptr;
}

namespace {
void reportUnknownAnimation(const std::string& file, bool loaded, const std::string& name) {
    skel::logSkeletonProblem(loaded ? file + ": no animation '" + name + "'"
                                    : "no skeleton loaded for animation '" + name + "'");
}
}  // namespace

SkeletonAnimation::TrackEntry* SkeletonAnimation::setAnimation(int track, const std::string& name, bool loop) {
    const skel::Animation* animation = findAnimation(name);
    if (!animation) {
        reportUnknownAnimation(_dataFile, isLoaded(), name);
        return nullptr;
    }
    // _state is set here: an animation is found only with a skeleton loaded, and loadFiles and
    // reset set and clear the two together.
    TrackEntry* entry = _state->setAnimation(track, animation, loop);
    // The animation is known to exist, so null here means the track number is outside 0 to 63.
    if (!entry) skel::logSkeletonProblem(_dataFile + ": no track " + std::to_string(track));
    return entry;
}

SkeletonAnimation::TrackEntry* SkeletonAnimation::addAnimation(int track, const std::string& name, bool loop,
                                                               float delay) {
    const skel::Animation* animation = findAnimation(name);
    if (!animation) {
        reportUnknownAnimation(_dataFile, isLoaded(), name);
        return nullptr;
    }
    TrackEntry* entry = _state->addAnimation(track, animation, loop, delay);
    if (!entry) skel::logSkeletonProblem(_dataFile + ": no track " + std::to_string(track));
    return entry;
}

// With nothing loaded this returns null without logging, unlike the operations that take an
// animation name.
SkeletonAnimation::TrackEntry* SkeletonAnimation::setEmptyAnimation(int track) {
    return _state ? _state->setEmptyAnimation(track) : nullptr;
}

void SkeletonAnimation::setEmptyAnimations() {
    if (_state) _state->setEmptyAnimations();
}

void SkeletonAnimation::clearTrack(int track) {
    if (_state) _state->clearTrack(track);
}

void SkeletonAnimation::clearTracks() {
    if (_state) _state->clearTracks();
}

SkeletonAnimation::TrackEntry* SkeletonAnimation::getCurrent(int track) const {
    return _state ? _state->getCurrent(track) : nullptr;
}

void SkeletonAnimation::setCompleteListener(TrackEntryListener listener) {
    _onComplete = std::move(listener);
}

// An unknown name is logged and gives 0, the same value a zero-length animation has.
float SkeletonAnimation::getDuration(const std::string& name) const {
    if (const skel::Animation* animation = findAnimation(name)) return animation->duration;
    reportUnknownAnimation(_dataFile, isLoaded(), name);
    return 0;
}

std::vector<std::string> SkeletonAnimation::getAnimationNames() const {
    std::vector<std::string> names;
    if (_skeleton) {
        for (const skel::Animation& animation : _skeleton->data().animations)
            names.push_back(animation.name);
    }
    return names;
}

void SkeletonAnimation::setToSetupPose() {
    if (_skeleton) _skeleton->setToSetupPose();
}

void SkeletonAnimation::setBonesToSetupPose() {
    if (_skeleton) _skeleton->setBonesToSetupPose();
}

void SkeletonAnimation::setSlotsToSetupPose() {
    if (_skeleton) _skeleton->setSlotsToSetupPose();
}

bool SkeletonAnimation::setSkin(const std::string& name) {
    // An unknown skin and a node with nothing loaded both end in the message below, and the skin
    // in use stays as it was.
    if (_skeleton && _skeleton->setSkin(name)) return true;
    skel::logSkeletonProblem(_dataFile + ": no skin '" + name + "'");
    return false;
}

void SkeletonAnimation::setTimeScale(float scale) {
    _timeScale = scale;
    if (_state) _state->setTimeScale(scale);
}

void SkeletonAnimation::update(float dt) {
    // A listener may remove this node or load other files into it while the advance runs.
    RefPtr<SkeletonAnimation> keepAlive(this);
    // Both are held for the whole advance: the entries keep plain pointers to animations owned by
    // the skeleton's data, which a reload from a listener would otherwise free.
    std::shared_ptr<skel::Skeleton> skeleton = _skeleton;
    std::shared_ptr<skel::AnimationState> state = _state;
    if (!skeleton) return;
    state->update(dt);
    // A listener loaded other files or reset the node, so the old pose is dropped; the new
    // skeleton is advanced from the next update on.
    if (_skeleton != skeleton) return;
    // The tracks write local placements only, so the world transforms have to be computed after
    // them.
    state->apply(*skeleton);
    skeleton->updateWorldTransform();
}

Texture2D* SkeletonAnimation::pageTexture(int page) {
    // Both outcomes are remembered: a loaded page returns its texture, and a failed one returns
    // null without trying again.
    if (_pages[page] || _pageFailed[page]) return _pages[page].get();
    const std::string& path = _skeleton->data().atlas->pages()[page].path;
    _pages[page] = TextureCache::getInstance()->addImage(path);
    if (!_pages[page]) {
        // Once per page, so that a missing picture does not fill the log every frame.
        _pageFailed[page] = true;
        skel::logSkeletonProblem(_atlasFile + ": cannot load page '" + path + "'");
    }
    return _pages[page].get();
}

void SkeletonAnimation::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    (void)flags;
    if (!_skeleton || !renderer) return;
    // Repeated here because bones may have changed since the last update; setToSetupPose, for one,
    // changes only the local placements.
    _skeleton->updateWorldTransform();
    submitQuads(renderer, transform);
}

// Walks the slots in order, which is also the drawing order, and collects neighbours that share a
// page into one submission. Slots on pages 0, 0, 1, 0 make three submissions; merging the last
// with the first two would change what covers what.
void SkeletonAnimation::submitQuads(Renderer* renderer, const Mat4& transform) {
    const skel::SkeletonData& data = _skeleton->data();
    const Color3B tint = getDisplayedColor();
    const float nodeAlpha = getDisplayedOpacity() / 255.0f;
    // No page yet, so the flush made at the first visible slot submits nothing.
    int runPage = -1;
    auto flush = [&] {
        Texture2D* texture = runPage >= 0 ? pageTexture(runPage) : nullptr;
        // When the page has no texture its quads are dropped, but the list is still cleared below
        // so that they do not leak into the next run.
        if (texture && !_quads.empty()) {
            QuadSubmission submission;
            submission.globalZ = _globalZOrder;
            submission.texture = texture;
            submission.programState = _programState;
            submission.blend = texture->defaultBlendFunc();
            // Points into _quads, which is cleared and refilled after addQuads returns.
            submission.quads = _quads.data();
            submission.count = _quads.size();
            submission.transform = transform;
            renderer->addQuads(submission);
        }
        _quads.clear();
    };
    for (size_t i = 0; i < data.slots.size(); ++i) {
        const skel::SlotPose& slot = _skeleton->slot(static_cast<int>(i));
        float corners[8];
        const float alpha = slot.opacity * nodeAlpha;
        // Invisible and empty slots are skipped before the page test, so they do not split a run.
        // Getting past this line also means that slot.attachment is not null.
        if (alpha <= 0 || !_skeleton->slotCorners(static_cast<int>(i), corners)) continue;
        // Slots of one page in a row go out together.
        if (slot.attachment->page != runPage) {
            flush();
            runPage = slot.attachment->page;
        }
        Texture2D* texture = pageTexture(runPage);
        const bool premultiplied = texture && texture->hasPremultipliedAlpha();
        // A premultiplied texture needs the tint scaled by alpha as well. With a tint of 200 and
        // an alpha of 0.5 the channel is 100 for such a texture and 200 otherwise; the alpha byte
        // is 128 in both cases, as 127.5 rounds up.
        const float shade = premultiplied ? alpha : 1.0f;
        const Color4B colour(
            static_cast<uint8_t>(std::lround(tint.r * shade)), static_cast<uint8_t>(std::lround(tint.g * shade)),
            static_cast<uint8_t>(std::lround(tint.b * shade)), static_cast<uint8_t>(std::lround(alpha * 255)));
        const float* uv = slot.attachment->uvs;
        // Positions stay in skeleton space, and the node's transform goes along with the
        // submission. Corners and texture coordinates share one index order, so the same corner
        // number serves both.
        auto vertex = [&](int corner) {
            V3F_C4B_T2F v;
            v.vertices = Vec3(corners[corner * 2], corners[corner * 2 + 1], 0);
            v.colors = colour;
            v.u = uv[corner * 2];
            v.v = uv[corner * 2 + 1];
            return v;
        };
        // Corners come bottom-left, top-left, top-right, bottom-right; quads list tl, bl, tr, br.
        _quads.push_back(V3F_C4B_T2F_Quad{vertex(1), vertex(0), vertex(2), vertex(3)});
    }
    // The last run has no page change after it to send it out.
    flush();
}

std::string SkeletonAnimation::getDescription() const {
    return "<SkeletonAnimation | tag = " + std::to_string(_tag) + ", file = " + _dataFile + ">";
}

}  // namespace engine
