/// The first screen: a backdrop and a bar that fills as the game's sheets, pictures and sounds load in the
/// background. It knows nothing of what follows; its owner gives it the list and the callback for the end.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/widgets/ProgressTimer.h"
#include "ui/QCoreLayer.h"

class WXLoadingView : public QCoreLayer {
public:
    static constexpr const char* kClassName = "WXLoadingView";
    static constexpr const char* kSceneFile = "loadingLayer.kelream";

    static WXLoadingView* create();

    /// Replaces the list of files to load.
    void setProLoadRes(const std::vector<std::string>& names);
    /// Starts every load; with an empty list runs the finish callback at once.
    void loadingRes();
    /// Counts one finished file and moves the bar; at the last one runs `loadingFinished1`.
    void loadResCallback(const std::string& name);
    /// Runs the finish callback when one is set.
    void loadingFinished1();

    void onEnter() override;

    int total() const { return _total; }
    int loaded() const { return _loaded; }
    /// The bar's percentage; 0 before the layer entered.
    float progress() const;

    /// Run once when every file has finished; set by the owner.
    std::function<void()> _finishCallback;

private:
    void setUpProgressBar();
    void coverWithBackground();
    void loadSheet(const std::string& plistName);
    void loadPicture(const std::string& name);

    bool _started = false;
    int _total = 0;
    int _loaded = 0;
    std::vector<std::string> _resources;
    engine::RefPtr<engine::ProgressTimer> _progressBar;
};
