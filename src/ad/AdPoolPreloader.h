/// Walks one pool's load strategy a unit at a time: starts a load, waits for the unit's report, steps the
/// strategy, and when the walk ends hands the units that loaded to whoever started it, from a later frame.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "ad/AdListeners.h"
#include "engine/core/Ref.h"

namespace ad {

class AdAdapter;
class PreloadStrategy;

class AdPoolPreloader : public AdPreloadListener, public engine::Ref {
public:
    using AdapterList = std::vector<engine::RefPtr<AdAdapter>>;
    using FinishCallback = std::function<void(AdapterList& loaded)>;
    using SuccessCallback = std::function<void()>;

    /// The end of a walk is reported this long after the last step.
    static constexpr float kFinishDelaySeconds = 0.1f;

    static AdPoolPreloader* create(PreloadStrategy* strategy);
    ~AdPoolPreloader() override;
    bool init(PreloadStrategy* strategy);

    /// Starts a walk from the strategy's root; refused while one runs (only the success callback is taken).
    void start(const FinishCallback& onFinish, const SuccessCallback& onEachSuccess);
    bool isRunning() const { return _isRunning; }
    PreloadStrategy* getStrategy() const { return _strategy; }
    const AdapterList& getLoadedAdapters() const { return _loadedAdapters; }

    void onLoadSuccess(AdAdapter* unit) override;
    void onLoadDelay(AdAdapter* unit) override;
    void onLoadTimeout(AdAdapter* unit) override;
    void onLoadFail(AdAdapter* unit) override;

private:
    void _preloadCurrentAd();
    void _finish();
    /// Ends the walk here when the strategy's current entry was already taken in this walk.
    bool _isRevisit();
    /// Only the unit the walk waits for may step it; a late answer of an earlier unit (after its time-out)
    /// would step the walk a second time.
    bool _isCurrentUnit(AdAdapter* unit) const;

    engine::RefPtr<PreloadStrategy> _strategy;
    AdapterList _loadedAdapters;
    FinishCallback _finishCallback;
    SuccessCallback _successCallback;
    bool _isRunning = false;
    /// The entries taken in the current walk: a cyclic strategy ends when it comes back to one.
    std::set<std::string> _visited;
};

}  // namespace ad
