// AssetManager: finds and reads asset files by relative path.
//
// A lookup tries, in order, and reads the first regular file that exists:
//   1. the path itself (absolute, or relative to the working directory);
//   2. <caches>/<category>/path, or <caches>/path without a category, or,
//      when no caches directory is set, <the user's Documents>/path;
//   3. <documents>/assets/path, only when a documents directory is set;
//   4. <resources>/assets/path, the resources folder being the one found
//      from the executable's path (build tree or installation), else the
//      source tree's resources folder this engine was built from.
// A relative path with a ".." component is refused (logged, empty record):
// it could read any file of the machine.
//
// Ownership: AssetData.data holds one reference for the record's owner;
// AssetManager_ReleaseAssetData drops it, after which bytes is invalid.
// The settings are copies of host strings, kept for the process. Lookups run
// on the engine's thread; the settings are guarded anyway.
#pragma once

#include "runtime/HostBridge.h"

#include <cstdint>
#include <string>

struct AssetData {
    int32_t length;    // 0 when nothing was read
    const void* bytes; // owned by data; null when nothing was read
    HostObject data;   // one reference for the owner; null when nothing was read
};

// Does nothing on this platform.
void AssetManager_Configure(JNIEnv* env, HostObject assetSource);

// Each keeps the given host string (borrowed; a null or non-string object
// clears the setting).
void AssetManager_SetCachesDirectory(HostObject path);
void AssetManager_SetDocumentsDirectory(HostObject path);
void AssetManager_SetCategory(HostObject name);

// path: borrowed C string, may be null (then the record is all zeros).
AssetData AssetManager_GetAssetData(const char* path);
// Drops the record's reference (nothing when data is null) and clears it.
void AssetManager_ReleaseAssetData(AssetData* asset);

// Points the resources root (step 4) at another folder; null restores the
// one found from the executable. For tests and tools.
void AssetManager_SetResourcesDirectory(const char* path);
// The resources root lookups use now.
std::string AssetManager_GetResourcesDirectory();
