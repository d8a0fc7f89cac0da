/// One house-ad placement: its id, its advertised items and the resources of each, with the show and click
/// records it sends.
///
/// An item is a JSON array of three texts: the advertised app's package name, the server's id of the ad, and its
/// resource: the package URL until the package is unpacked, then the folder name. Every resource folder and
/// downloaded archive lives in one subfolder of the writable path, so nothing a server names can reach the
/// game's own files.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "util/Json.h"

namespace engine {
class EventListenerCustom;
class Scheduler;
}  // namespace engine

/// The icon files of one item; an index of -1 means no icon.
struct IconStbiPathData {
    std::string spriteSheetPath;
    std::string layoutPath;
    int index = -1;
};

class VorlundAd {
public:
    /// The subfolder of the writable path that holds every package and resource folder.
    static constexpr const char* kFolder = "houseads/";
    /// The folder of the house-ad folder in which packages are unpacked before their folders move into place; no
    /// resource folder may take its name.
    static constexpr const char* kStagingFolder = ".staging";
    /// The layout of the full-screen ad; its presence marks a complete resource folder.
    static constexpr const char* kFullScreenLayout = "KelInterstitialAd.stbi";

    /// How long an adopted folder waits before the list is stored, so that a run of finished downloads costs one
    /// write, not one each. The items change at once; the store only tells a later launch, which adopts again
    /// any folder it finds under a stored URL, so a kill inside the wait loses nothing.
    static constexpr float kSaveDelaySeconds = 0.5f;

    explicit VorlundAd(std::string placementId);
    /// Drops a pending store of the list without writing it.
    virtual ~VorlundAd();
    // The pending store's timer and listener refer to this placement.
    VorlundAd(const VorlundAd&) = delete;
    VorlundAd& operator=(const VorlundAd&) = delete;

    /// Remembers the device id and asks the gateway for the placement's items.
    void requestAdArray(const std::string& deviceId);
    /// The scrambled payload of the placement request.
    std::string getRequestAdUrl(const std::string& placementId, const std::string& screen, const std::string& deviceId);
    /// Takes the gateway's answer to the placement request.
    void onRequestAnswer(const std::string& answer);

    /// Adopts unpacked folders and downloads the packages that are missing.
    void startDownloadTask();
    /// Takes the result of the download of item `index`.
    void onDownloadResult(int index, const std::string& result);

    /// The resource description of an item, or null JSON when the item has no usable resources.
    pz::Json getAdResData(int index);
    /// The icon files of an item; index -1 when it has none.
    IconStbiPathData getIconStbiPath(int index);
    /// Rebuilds the icon list: one entry per resource folder, with the index of its first item.
    void updateIconStbiPathArray();
    std::vector<IconStbiPathData> getIconStbiPathArray() const { return _icons; }

    /// Sends the show record of an item.
    void showAd(int index);
    std::string getShowAdUrl(const std::string& placementId, const std::string& deviceId, const std::string& adsId);
    /// Sends the click record and the tracking query of an item and opens its store page.
    void clickAd(int index);
    /// The same for an item known by its ids, which stay right when the list changes under an open ad.
    void clickAdItem(const std::string& productId, const std::string& adsId);
    std::string getClickAdUrl(const std::string& placementId, const std::string& deviceId, const std::string& adsId);
    std::string getClickAdUrl_s2s(const std::string& pn, const std::string& placementId, const std::string& deviceId,
                                  const std::string& adsId);

    /// The full-screen ad of this placement closed.
    virtual void closeAd();

    /// How many items the placement holds.
    int getAdMaxNum() const { return static_cast<int>(_items.size()); }
    const std::string& getAdPlacementId() const { return _placementId; }
    /// The adsId of an item, "0" for an index outside the list.
    std::string getAdPlacementIdByMapIndex(int index) const;
    /// "0" for no items, else every item's adsId, each preceded by a comma.
    std::string getAdPlacementIdSavedAll() const;
    /// The product id of an item, empty for an index outside the list.
    std::string getProductId(int index) const;

    /// Whether a folder name may be used: not empty, not "." or "..", not the staging folder's, no separator and
    /// no NUL.
    static bool isAcceptedFolderName(const std::string& name);
    /// The folder name a package URL unpacks to.
    static std::string folderNameForUrl(const std::string& url);
    /// The house-ad subfolder of the writable path, with a trailing separator.
    static std::string rootPath();

private:
    enum Field { kProductId = 0, kAdsId = 1, kResource = 2 };

    bool isValidIndex(int index) const { return index >= 0 && index < getAdMaxNum(); }
    std::string field(int index, Field which) const;
    void setResource(int index, const std::string& value);
    /// Stores the list now, and with it any change still waiting.
    void saveItems();
    /// Stores the list after `kSaveDelaySeconds`, or when the game goes to the background if that comes first.
    void saveItemsSoon();
    void cancelPendingSave();
    /// Gives every item whose resource is `url` the folder name `folder`; stores nothing.
    void adoptFolder(const std::string& url, const std::string& folder);
    /// The accepted folder name of an item, adopting the folder when its URL's folder exists; empty when the
    /// item has none (nothing must then be removed).
    std::string resolveFolder(int index);
    static int launchDay();
    std::string recordUrl(const char* command, const std::string& placementId, const std::string& deviceId,
                          const std::string& adsId, const char* logName, const char* scrambledLogName);

    std::string _placementId;
    std::string _deviceId;
    std::vector<pz::Json> _items;
    std::vector<IconStbiPathData> _icons;
    // Set while a store is waiting: the scheduler holding its timer, and the background listener.
    engine::WeakPtr<engine::Scheduler> _saveScheduler;
    engine::RefPtr<engine::EventListenerCustom> _backgroundListener;
};
