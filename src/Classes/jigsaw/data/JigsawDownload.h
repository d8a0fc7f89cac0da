/// Fetching and unpacking one online level's package into the writable folder.
#pragma once

#include <functional>
#include <string>

/// Status 0 progress (percent 0..100), 1 done, 2 failed.
using JigsawDownloadCallback = std::function<void(int status, int progress)>;

enum JigsawDownloadStatus { kJigsawProgress = 0, kJigsawDone = 1, kJigsawFailed = 2 };

constexpr const char* kJigsawDownloadingEvent = "JigsawDownloading";
/// The folder of the writable path in which a package is unpacked before its level folder moves into place. A
/// level's folder always ends in "_pieces48", so this never names one.
constexpr const char* kJigsawStagingFolder = "jigsaw_staging";

/// Fetches `url` into writable + name + ".zip" and unpacks its `name` folder; a present folder reports done at once.
/// The player waits for it, so it goes in the gateway client's player lane, never behind a house-ad package.
void downloadJigsaw(const std::string& url, const std::string& name, int index, const JigsawDownloadCallback& callback);
/// The percentage after "DOWNLOAD_PROGRESS", truncated and clamped to 0..100; 0 when it does not parse.
int parseJigsawProgress(const std::string& text);
/// Unpacks writable + name + ".zip" in a fresh staging folder and moves only its `name` folder into place.
bool unpackJigsawPackage(const std::string& name, const std::string& password);
/// The package password from the build settings.
std::string jigsawPackagePassword();
