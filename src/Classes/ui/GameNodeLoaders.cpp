// The game's keywords and their loaders, in the order start-up registers them.
#include "ui/GameNodeLoaders.h"

#include "app/WXLoadingView.h"
#include "gemGame/board/WXGameBoard.h"
#include "gemGame/scene/WXGameOver.h"
#include "gemGame/scene/WXGameView.h"
#include "jigsaw/scenes/CJigsawGameLayer.h"
#include "jigsaw/scenes/CJigsawMapLayer.h"
#include "sdk/layer/VorlundAdGameOverLayer.h"
#include "ui/PzCoreButton.h"
#include "ui/QCTableViewCell.h"
#include "ui/QCoreLayer.h"

NodeLoaderPairs gameNodeLoaders() {
    // "QCoreLayer" gets a loader object of its own, as the older files name the class both ways.
    return {
        {"VorlundAdGameOverLayer", VorlundAdGameOverLayerLoader::loader()},
        {"PzCoreLayer", QCoreLayerLoader::loader()},
        {"PzCoreButton", PzCoreButtonLoader::loader()},
        {"QCTableViewCell", QCTableViewCellLoader::loader()},
        {WXLoadingView::kClassName, QCoreLayerLoaderT<WXLoadingView>::loader()},
        {"WXGameView", WXGameViewLoader::loader()},
        {"WXGameBoard", WXGameBoardLoader::loader()},
        {"WXGameOver", WXGameOverLoader::loader()},
        {"QCoreLayer", QCoreLayerLoader::loader()},
        {CJigsawGameLayer::kClassName, CJigsawGameLayerLoader::loader()},
        {"CJigsawMapLayer", QCoreLayerLoaderT<CJigsawMapLayer>::loader()},
    };
}
