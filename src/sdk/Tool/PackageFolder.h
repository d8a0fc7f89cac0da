/// Packages made whole beside the folder they unpack to, and renamed into place only then, so that a folder under
/// a package's name is always the whole package; and the clean-up of what an interrupted download or unpack left.
#pragma once

#include <string>

namespace sdk {

/// Unpacks the zip `archiveName` that lies in `parent` and moves the package's folder `folderName` into `parent`.
/// `parent` is a folder of the writable path, given relative to it ("" or ending in '/'). The archive is first
/// moved into the staging folder `parent + staging`, which is unpacked into and removed afterwards, archive and
/// all, whatever happened; entries beside the package's folder go with it. Packages are unpacked one at a time,
/// each whole before the next begins. False when the unpack failed or the package holds no folder of that name;
/// nothing is then left under either name.
bool unpackPackageFolder(const std::string& parent, const std::string& staging, const std::string& archiveName,
                         const std::string& folderName, const std::string& password);

/// Removes from the folder `parent` (relative to the writable path, as above) what an interrupted download or
/// unpack left there: download parts, temporary files of whole-file writes, and the staging folder `staging`.
/// Nothing else goes, and nothing below the folders that stay is looked at.
void removeStrayTemporaries(const std::string& parent, const std::string& staging);

}  // namespace sdk
