/// Each folder that downloads and unpacks packages, with the staging folder it unpacks them in.
#include "app/StrayTemporaries.h"

#include "jigsaw/data/JigsawDownload.h"
#include "sdk/HouseAd/VorlundAd.h"
#include "sdk/Tool/PackageFolder.h"

void removeStrayTemporaries() {
    sdk::removeStrayTemporaries("", kJigsawStagingFolder);
    sdk::removeStrayTemporaries(VorlundAd::kFolder, VorlundAd::kStagingFolder);
}
