/// The part file of a download: what the downloader writes beside its target while the transfer runs, and renames
/// over the target when the whole body is in. A part that outlives its transfer was left by a kill.
#pragma once

#include <string>

namespace engine::net {

/// Follows the target's name; the X's become letters and digits when the part is made.
constexpr const char* kDownloadPartSuffix = ".part-XXXXXX";

/// Whether a file name is that of a part file: a target's name, ".part-" and six letters or digits.
bool isDownloadPartName(const std::string& fileName);

}  // namespace engine::net
