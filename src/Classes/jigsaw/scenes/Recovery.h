/// The resume record: which jigsaw scene was opened last and with which parameters, so that a later start can
/// reopen an unfinished level. A switchable module that starts off; while off it records and resumes nothing.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "jigsaw/scenes/JigsawRouting.h"
#include "util/CDataJsonSer.h"
#include "util/GB_UserDefault.h"
#include "util/PzModule.h"

class Recovery : public PzModule, public engine::Ref, public CDataJsonSer {
public:
    /// The recorded scene.
    enum Type : int { kJigsaw = 1, kGallery = 3, kDaily7070 = 4 };

    // Store keys and parameter names; stored texts, the spelling must stay.
    static const std::string Track;
    static const std::string ExtraData;
    static const std::string RecoveryFromJigsaw;
    static const std::string RecoveryFromStory;
    static const std::string RecoveryFrom7070;
    static const std::string RecoveryFromMap;
    static const std::string PlayLevel;
    static const std::string StoryMode;
    static const std::string BookIndex;
    static const std::string Over;
    static const std::string Score;
    /// The settings entry of the record once enabled.
    static const std::string MainDataKey;

    /// The one record, from load time.
    static Recovery* getInstance();

    Recovery();
    ~Recovery() override;

    /// Moves the store to its own entry and flushes it on every background event.
    void enableInit() override;
    /// Remembers the scene and its parameters and writes them at once; nothing while disabled.
    void trackGame(int type, const JigsawSceneParams& params);
    /// The level scene moved on to `level` in place: the last level record is kept with the new number.
    void toNextJigsaw(int level);
    /// Reopens the last jigsaw level when its saved state says it is unfinished; true when it did.
    bool quickStart();

    GB_UserDefault& store() { return _store; }
    const JigsawSceneParams& lastParams() const { return _lastParams; }

private:
    GB_UserDefault _store;
    JigsawSceneParams _lastParams;
};
